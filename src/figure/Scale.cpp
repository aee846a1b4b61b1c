#include "figure/Scale.h"
