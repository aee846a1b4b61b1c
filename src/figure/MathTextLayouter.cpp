/*
 * Sends text with at least two unescaped dollar signs to the math-text library and copies its
 * outline path, width, ascent and descent into a TextLayout. Any other text goes to the plain
 * layouter.
 */
#include "figure/MathTextLayouter.h"

#include "figure/text/TextOutlines.h"

namespace quorvex::figure {

bool MathTextLayouter::has_math(const QString& text) {
    // A backslash skips the next character. So "a\$b$c$" counts two dollars.
    int dollars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;  // an escaped character, "\$" included
            continue;
        }
        if (text[i] == '$') ++dollars;
    }
    return dollars >= 2;
}

TextLayout MathTextLayouter::layout(const QString& text, const FontSpec& font, double dpi) const {
    if (!has_math(text)) return plain_.layout(text, font, dpi);
    text::TextStyle style;
    // Only the first family is passed on; an empty list gives an empty family name.
    style.family = font.families.value(0);
    style.size_pt = font.size_pt;
    style.weight = font.bold ? QFont::Bold : QFont::Normal;
    style.italic = font.italic;
    const text::TextOutlines set = text::layout_text(text, style, dpi);
    TextLayout out;
    out.outlines = set.path;
    out.width = set.width;
    out.ascent = set.ascent;
    out.descent = set.descent;
    return out;
}

}  // namespace quorvex::figure
