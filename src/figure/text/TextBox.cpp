/*
 * Joins laid-out boxes. append draws a box at the current pen and then moves the pen past it.
 * overlay merges outlines, extents and glyphs at a chosen offset.
 */
#include "figure/text/TextBox.h"

#include <algorithm>

namespace quorvex::figure::text::detail {

void TextBox::append(const TextBox& other, double rise) {
    overlay(other, width, rise);
    width += other.width;
    italic_correction = other.italic_correction;
}

void TextBox::overlay(const TextBox& other, double x, double rise) {
    if (!other.path.isEmpty()) path.addPath(other.path.translated(x, -rise));
    // Raising by rise lifts both edges. Ascent 5 with rise 3 reaches 8, and descent 2 becomes -1.
    ascent = std::max(ascent, other.ascent + rise);
    descent = std::max(descent, other.descent - rise);
    glyphs += other.glyphs;
}

}  // namespace quorvex::figure::text::detail
