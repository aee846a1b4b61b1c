#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace quorvex::figure::text {

// The two font sets math between dollar signs can be drawn with.
enum class MathFontSet { DejaVuSans, DejaVuSerif };

enum class HAlign { Left, Center, Right };

// How a piece of label text is to be set. Colour is the renderer's business: the layout
// only produces outlines.
struct TextStyle {
    QString family;         // empty: the current default family (font_settings())
    double size_pt = 10.0;  // font size in points
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    std::optional<MathFontSet> math_fontset;  // unset: the current global math font set
    std::optional<bool> unicode_minus;        // unset: the current global switch
    HAlign multiline_align = HAlign::Left;    // how lines of a multi-line text line up
};

}  // namespace quorvex::figure::text
