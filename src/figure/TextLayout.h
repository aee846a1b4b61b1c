#pragma once
// Text measurement and layout. Every text of a figure (labels, tick labels, legend,
// annotations) goes through one TextLayouter, so a richer layouter (math markup) can be
// installed without touching the callers. Geometry is in device pixels at a given dpi,
// with the origin on the baseline at the left end of the text.

#include <QFont>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvex::figure {

struct FontSpec {
    QStringList families;  // empty: the default families (see default_font_families)
    double size_pt = 10.0;
    bool bold = false;
    bool italic = false;
};

// Families tried in order for every text that names none: the default family of the font
// settings (figure/text/Fonts.h, the one place fonts are chosen), then faces that cover
// what it lacks (Japanese).
QStringList default_font_families();

// Whether negative numbers use U+2212 or the ASCII hyphen-minus (the font settings' switch).
bool unicode_minus();
void set_unicode_minus(bool on);

// A QFont for drawing on `device` so that it comes out at spec.size_pt at `dpi` pixels per inch.
QFont make_font(const FontSpec& spec, double dpi, const QPaintDevice* device);

// One piece of text in one font at an offset from the layout origin.
struct GlyphRun {
    QString text;
    FontSpec font;
    QPointF origin;  // baseline-left, device pixels, y down
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    std::vector<QRectF> rules;  // filled bars (fraction lines of math text)
    QPainterPath outlines;      // text already set as outlines (math text), filled as is
    double width = 0;
    double ascent = 0;   // above the baseline of the first line
    double descent = 0;  // below the baseline of the first line (includes further lines)

    QRectF bounds() const { return QRectF(0, -ascent, width, ascent + descent); }
    bool empty() const { return runs.empty() && rules.empty() && outlines.isEmpty(); }
};

class TextLayouter {
public:
    virtual ~TextLayouter() = default;
    virtual TextLayout layout(const QString& text, const FontSpec& font, double dpi) const = 0;
};

// Plain text, with "\n" starting a new line. The default layouter (MathTextLayouter.h)
// sends text without math here.
class PlainTextLayouter : public TextLayouter {
public:
    TextLayout layout(const QString& text, const FontSpec& font, double dpi) const override;
};

const TextLayouter& text_layouter();
void set_text_layouter(std::shared_ptr<const TextLayouter> layouter);

// A device whose logical dpi is `dpi`, for measuring text outside a paint pass.
const QPaintDevice* measuring_device(double dpi);

}  // namespace quorvex::figure
