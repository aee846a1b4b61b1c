#pragma once

#include "figure/text/MathParser.h"
#include "figure/text/TextBox.h"
#include "figure/text/TextStyle.h"

namespace quorvex::figure::text::detail {

// Sets a parsed math list at `pixel_size` in the given math font set.
TextBox layout_math(const MathList& list, MathFontSet fontset, double pixel_size);

}  // namespace quorvex::figure::text::detail
