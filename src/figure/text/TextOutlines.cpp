#include "figure/text/TextOutlines.h"

#include "figure/text/Fonts.h"
#include "figure/text/GlyphRun.h"
#include "figure/text/MathLayout.h"
#include "figure/text/MathParser.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quorvex::figure::text {

namespace {

using detail::BoxMetrics;
using detail::FaceSpec;
using detail::TextBox;

constexpr double kLineSpacing = 1.2;  // baseline to baseline, in font sizes

struct Segment {
    QString text;
    bool math = false;
};

// Splits a line at unescaped dollar signs into plain and math segments; "\\$" in plain text
// is a dollar. A line without a pair of them (none, or an odd count) is one plain segment.
std::vector<Segment> split_math(const QString& line) {
    std::vector<Segment> segments(1);
    int dollars = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size() && line[i + 1] == u'$') {
            // In math the escape is the parser's business.
            segments.back().text += segments.back().math ? QStringLiteral("\\$") : QStringLiteral("$");
            ++i;
        } else if (c == u'$') {
            ++dollars;
            segments.push_back({QString(), !segments.back().math});
        } else {
            segments.back().text += c;
        }
    }
    if (dollars % 2 != 0) {
        QString plain = line;
        return {{plain.replace(QStringLiteral("\\$"), QStringLiteral("$")), false}};
    }
    return segments;
}

struct Line {
    TextBox box;
    bool literal = false;
};

Line layout_line(const QString& line, const TextStyle& style, double px) {
    const FaceSpec plain{resolve_family(style.family), style.weight, style.italic};
    const FontSettings& settings = font_settings();
    const MathFontSet fontset = style.math_fontset.value_or(settings.math_fontset);
    const bool unicode_minus = style.unicode_minus.value_or(settings.unicode_minus);

    // Every line stands on the plain font's strut, so labels with and without math align.
    const detail::LineMetrics strut = detail::face_metrics(plain, px);
    Line result;
    result.box.ascent = strut.ascent;
    result.box.descent = strut.descent;

    const auto plain_run = [&](QString text) {
        if (unicode_minus) text.replace(u'-', QChar(0x2212));
        return detail::shape_run(text, plain, px, BoxMetrics::Font);
    };
    try {
        for (const Segment& segment : split_math(line)) {
            if (segment.text.isEmpty()) continue;
            result.box.append(segment.math ? detail::layout_math(detail::parse_math(segment.text), fontset, px)
                                           : plain_run(segment.text));
        }
    } catch (const detail::MathSyntaxError&) {
        result = Line{};
        result.box.ascent = strut.ascent;
        result.box.descent = strut.descent;
        result.box.append(detail::shape_run(line, plain, px, BoxMetrics::Font));
        result.literal = true;
    }
    return result;
}

}  // namespace

TextOutlines layout_text(const QString& text, const TextStyle& style, double dpi) {
    const double px = std::max(0.0, style.size_pt) * dpi / 72.0;
    TextOutlines layout;
    if (px <= 0.0) return layout;

    const QStringList lines = text.split(u'\n');
    std::vector<Line> set;
    set.reserve(lines.size());
    for (const QString& line : lines) {
        set.push_back(layout_line(line, style, px));
        layout.width = std::max(layout.width, set.back().box.width);
    }

    for (std::size_t k = 0; k < set.size(); ++k) {
        const TextBox& box = set[k].box;
        const double baseline = double(k) * kLineSpacing * px;
        double x = 0.0;
        if (style.multiline_align == HAlign::Center) x = (layout.width - box.width) / 2;
        if (style.multiline_align == HAlign::Right) x = layout.width - box.width;
        layout.path.addPath(box.path.translated(x, baseline));
        if (k == 0) layout.ascent = box.ascent;
        layout.descent = std::max(layout.descent, baseline + box.descent);
        if (k > 0) layout.glyph_text += u'\n';
        layout.glyph_text += box.glyphs;
        layout.literal = layout.literal || set[k].literal;
    }
    // Glyph outlines are meant for non-zero winding; overlapping glyphs must not cancel out.
    layout.path.setFillRule(Qt::WindingFill);
    layout.ink = layout.path.boundingRect();
    return layout;
}

}  // namespace quorvex::figure::text
