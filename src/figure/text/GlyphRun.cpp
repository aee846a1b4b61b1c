#include "figure/text/GlyphRun.h"

#include "figure/text/Fonts.h"

#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvex::figure::text::detail {

namespace {

// Faces are loaded once, unhinted, at a size where the font's own 26.6 fixed-point metrics are
// exact, and scaled from there: text then grows exactly in proportion to the device size.
constexpr double kReferencePixels = 2048.0;

// A loaded face with the outlines of the glyphs asked for so far; extracting an outline from
// the font file is the expensive step, and labels repeat the same few glyphs on every redraw.
class Face {
public:
    explicit Face(QRawFont raw) : raw_(std::move(raw)) {}

    const QRawFont& raw() const { return raw_; }
    const QPainterPath& outline(quint32 glyph) {
        auto it = outlines_.find(glyph);
        if (it == outlines_.end()) it = outlines_.emplace(glyph, raw_.pathForGlyph(glyph)).first;
        return it->second;
    }

private:
    QRawFont raw_;
    std::unordered_map<quint32, QPainterPath> outlines_;
};

Face& load_face(const FaceSpec& face) {
    static std::map<std::tuple<QString, int, bool>, Face> cache;  // node-based: stable references
    const auto key = std::make_tuple(face.family, int(face.weight), face.italic);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font(face.family);
        font.setWeight(face.weight);
        font.setItalic(face.italic);
        font.setPixelSize(int(kReferencePixels));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        it = cache.emplace(key, Face(QRawFont::fromFont(font))).first;
    }
    return it->second;
}

// The faces tried in turn for each character. Japanese fonts have no italic, so the
// fallback to them is upright.
std::vector<Face*> face_chain(const FaceSpec& face) {
    const FaceSpec chain[] = {
        {resolve_family(face.family), face.weight, face.italic},
        {resolve_family(QString()), face.weight, face.italic},
        {QStringLiteral("Noto Sans CJK JP"), face.weight, false},
        {QStringLiteral("DejaVu Sans"), face.weight, face.italic},
    };
    std::vector<Face*> fonts;
    for (const FaceSpec& spec : chain) {
        Face& loaded = load_face(spec);
        if (loaded.raw().isValid()) fonts.push_back(&loaded);
    }
    return fonts;
}

std::size_t pick_font(const std::vector<Face*>& fonts, char32_t code_point) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i]->raw().supportsCharacter(code_point)) return i;
    }
    return 0;  // nobody has it: let the first face draw its missing-glyph box
}

}  // namespace

TextBox shape_run(const QString& text, const FaceSpec& face, double pixel_size, BoxMetrics metrics) {
    TextBox box;
    const std::vector<Face*> fonts = face_chain(face);
    if (fonts.empty()) return box;
    const double scale = pixel_size / kReferencePixels;
    const QTransform to_device = QTransform::fromScale(scale, scale);

    double ink_top = 0.0;
    double ink_bottom = 0.0;
    double last_overhang = 0.0;
    bool has_ink = false;
    std::vector<bool> used(fonts.size(), false);

    // Split the text into runs that one face sets, so that kerning applies inside a run.
    const QList<uint> code_points = text.toUcs4();
    qsizetype i = 0;
    while (i < code_points.size()) {
        const std::size_t font_index = pick_font(fonts, code_points[i]);
        qsizetype end = i + 1;
        while (end < code_points.size() && pick_font(fonts, code_points[end]) == font_index) ++end;
        const QString run = QString::fromUcs4(reinterpret_cast<const char32_t*>(code_points.data() + i), end - i);
        Face& font = *fonts[font_index];
        const QRawFont& raw = font.raw();
        used[font_index] = true;
        const QList<quint32> glyphs = raw.glyphIndexesForString(run);
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            const QPainterPath outline = to_device.map(font.outline(glyphs[g]));
            const double advance = advances[g].x() * scale;
            if (!outline.isEmpty()) {
                const QRectF bounds = outline.boundingRect();
                box.path.addPath(outline.translated(box.width, 0.0));
                ink_top = has_ink ? std::min(ink_top, bounds.top()) : bounds.top();
                ink_bottom = has_ink ? std::max(ink_bottom, bounds.bottom()) : bounds.bottom();
                has_ink = true;
                last_overhang = face.italic ? std::max(0.0, bounds.right() - advance) : 0.0;
            } else {
                last_overhang = 0.0;
            }
            box.width += advance;
        }
        i = end;
    }
    box.glyphs = text;
    box.italic_correction = last_overhang;

    if (metrics == BoxMetrics::Ink) {
        box.ascent = has_ink ? std::max(0.0, -ink_top) : 0.0;
        box.descent = has_ink ? std::max(0.0, ink_bottom) : 0.0;
    } else {
        for (std::size_t f = 0; f < fonts.size(); ++f) {
            if (!used[f] && !(f == 0 && text.isEmpty())) continue;
            box.ascent = std::max(box.ascent, fonts[f]->raw().ascent() * scale);
            box.descent = std::max(box.descent, fonts[f]->raw().descent() * scale);
        }
    }
    return box;
}

LineMetrics face_metrics(const FaceSpec& face, double pixel_size) {
    const QRawFont& raw = load_face({resolve_family(face.family), face.weight, face.italic}).raw();
    if (!raw.isValid()) return {};
    const double scale = pixel_size / kReferencePixels;
    return {raw.ascent() * scale, raw.descent() * scale};
}

}  // namespace quorvex::figure::text::detail
