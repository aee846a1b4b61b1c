/*
 * Holds the process-wide text settings and the current text layouter, which is a MathTextLayouter
 * until replaced. It builds fonts whose size is right at the figure's dpi on any paint device.
 * Measuring is done on a cached one-pixel image per dpi, so metrics come out at that dpi; the
 * plain layouter uses this to stack lines of unformatted text.
 */
#include "figure/TextLayout.h"

#include "figure/MathTextLayouter.h"
#include "figure/text/Fonts.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <map>

namespace quorvex::figure {

namespace {

std::shared_ptr<const TextLayouter>& layouter_storage() {
    // A function-local static, created on first use; set_text_layouter replaces what it holds.
    static std::shared_ptr<const TextLayouter> layouter = std::make_shared<MathTextLayouter>();
    return layouter;
}

}  // namespace

QStringList default_font_families() {
    QStringList families{text::font_settings().default_family, "Noto Sans CJK JP", "DejaVu Sans"};
    families.removeDuplicates();
    // Drops an empty family, as when the settings' default family is left empty.
    families.removeAll(QString());
    return families;
}

bool unicode_minus() {
    return text::font_settings().unicode_minus;
}
void set_unicode_minus(bool on) {
    text::font_settings().unicode_minus = on;
}

QFont make_font(const FontSpec& spec, double dpi, const QPaintDevice* device) {
    QFont font;
    // The defaults stay behind a chosen family, so scripts it lacks still find a face.
    QStringList families = spec.families + default_font_families();
    families.removeDuplicates();
    font.setFamilies(families);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Qt converts points with the device's own dpi; scale so the text has its size at the
    // figure's dpi whatever device it lands on.
    const double device_dpi = device ? device->logicalDpiY() : dpi;
    // Example: 10 pt at figure dpi 200 on a device of logical dpi 100 is set as 20 pt. The 0.01
    // floor keeps the size positive for zero or negative input.
    font.setPointSizeF(std::max(0.01, spec.size_pt * dpi / device_dpi));
    return device ? QFont(font, device) : font;
}

const QPaintDevice* measuring_device(double dpi) {
    static std::map<int, QImage> devices;
    // Keys are the dpi in hundredths, so 72.001 and 72 share an image. std::map nodes do not move,
    // so returned pointers stay valid after later insertions.
    const int key = static_cast<int>(std::lround(dpi * 100));
    auto it = devices.find(key);
    if (it == devices.end()) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Converts dots per inch to dots per metre, at 0.0254 m to the inch.
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        it = devices.emplace(key, std::move(image)).first;
    }
    return &it->second;
}

TextLayout PlainTextLayouter::layout(const QString& text, const FontSpec& spec, double dpi) const {
    TextLayout out;
    if (text.isEmpty()) return out;
    const QPaintDevice* device = measuring_device(dpi);
    const QFontMetricsF metrics(make_font(spec, dpi, device), const_cast<QPaintDevice*>(device));
    const QStringList lines = text.split('\n');
    // Each line advances 1.2 line heights. Empty lines add no run but still take their step.
    const double line_step = metrics.height() * 1.2;
    double y = 0;
    for (const QString& line : lines) {
        out.width = std::max(out.width, metrics.horizontalAdvance(line));
        if (!line.isEmpty()) out.runs.push_back(GlyphRun{line, spec, QPointF(0, y)});
        y += line_step;
    }
    out.ascent = metrics.ascent();
    // The descent also covers every line after the first: three lines add two line steps below the
    // first baseline.
    out.descent = metrics.descent() + line_step * static_cast<double>(lines.size() - 1);
    return out;
}

const TextLayouter& text_layouter() {
    return *layouter_storage();
}

void set_text_layouter(std::shared_ptr<const TextLayouter> layouter) {
    // A null layouter is ignored, and the current one stays.
    if (layouter) layouter_storage() = std::move(layouter);
}

}  // namespace quorvex::figure
