#pragma once
// The figure's default text layouter: text with math between dollar signs is set by the
// math-text library as outlines; anything else is plain text, drawn as real text so PDF
// files keep it selectable.

#include "figure/TextLayout.h"

namespace quorvex::figure {

class MathTextLayouter : public TextLayouter {
public:
    TextLayout layout(const QString& text, const FontSpec& font, double dpi) const override;

    // Whether `text` holds a pair of unescaped dollar signs.
    static bool has_math(const QString& text);

private:
    PlainTextLayouter plain_;
};

}  // namespace quorvex::figure
