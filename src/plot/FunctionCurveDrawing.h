#pragma once
// The y = f(x) curve as `plot` draws it, after every dataset.

#include "core/plot/PlotSettings.h"
#include "figure/Axes.h"

namespace quorvex::plot {

// One line through the samples, gaps where the expression fails; throws when the curve cannot
// be drawn (an unusable colour).
void draw_function_curve(const FunctionPlotSettings& settings, figure::Axes& axes);

}  // namespace quorvex::plot
