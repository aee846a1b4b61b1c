#pragma once

#include "figure/text/TextStyle.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace quorvex::figure::text {

// Label text set as outlines, ready to be filled by any renderer (screen, PNG, SVG, PDF) and
// rotated at will. Device pixels; the origin is the left end of the first line's baseline and
// y points down, so the outlines lie between y = -ascent and y = +descent.
struct TextOutlines {
    QPainterPath path;
    double width = 0.0;    // advance width (the widest line)
    double ascent = 0.0;   // above the first baseline
    double descent = 0.0;  // below the first baseline, later lines included
    QRectF ink;            // bounds of the outlines
    QString glyph_text;    // the characters drawn, in order (math markup resolved)
    bool literal = false;  // the math could not be read and the text was drawn as typed

    bool empty() const { return path.isEmpty(); }
    double height() const { return ascent + descent; }
};

// Sets `text` in `style` for a device of `dpi` dots per inch (a size of s points becomes
// s * dpi / 72 pixels). Math between pairs of unescaped dollar signs is typeset; "\$" is a
// literal dollar. Lines break at '\n'. Never fails: unreadable math is drawn literally.
// Needs a QGuiApplication and runs on its thread (faces and outlines are cached there).
TextOutlines layout_text(const QString& text, const TextStyle& style, double dpi);

}  // namespace quorvex::figure::text
