#pragma once

#include <QPainterPath>
#include <QString>

namespace quorvex::figure::text::detail {

// A laid-out piece of text: outlines with the origin at the left end of the baseline, y
// pointing down (device convention). Ascent and descent are distances from the baseline.
struct TextBox {
    QPainterPath path;
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double italic_correction = 0.0;  // how far the last glyph leans past its advance
    QString glyphs;                  // the characters drawn, in order

    // Places `other` after this box, its baseline raised by `rise`.
    void append(const TextBox& other, double rise = 0.0);
    // Places `other` with its origin at (x, -rise) without moving the pen.
    void overlay(const TextBox& other, double x, double rise);
    void add_space(double w) {
        width += w;
        italic_correction = 0.0;
    }
};

}  // namespace quorvex::figure::text::detail
