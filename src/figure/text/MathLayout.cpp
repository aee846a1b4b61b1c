/*
 * Turns a parsed math list into a TextBox by walking the tree recursively with a Layouter, which
 * carries the font set, the current pixel size and the script depth. Runs of characters in one
 * face go to shape_run with ink metrics, and binary operators and relations get space according to
 * the classes of their neighbours. Scripts, fractions and roots build child layouters at smaller
 * sizes and overlay the child boxes at computed offsets. Each length is a fixed proportion of an
 * em multiplied by the current pixel size, so one Context sets every measure of the subtree it
 * lays out.
 */
#include "figure/text/MathLayout.h"

#include "figure/text/GlyphRun.h"

#include <QChar>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvex::figure::text::detail {

namespace {

// Proportions in ems of the current size, after TeX's text-style font parameters.
constexpr double kScriptScale = 0.7;  // each script level is this much smaller
// layout_math starts at depth 0, and script() stops shrinking once depth reaches 2. At 10 px,
// scripts are 7 px, scripts of scripts 4.9 px, and anything nested deeper stays at 4.9 px.
constexpr int kMaxScriptDepth = 2;    // deeper scripts stop shrinking
// scripts() multiplies kSup1, kSub1 and kSub2 by the base's em, but kSupDrop and kSubDrop by the
// script's em.
constexpr double kSup1 = 0.413;       // least raise of a superscript
constexpr double kSub1 = 0.15;        // least drop of a lone subscript
constexpr double kSub2 = 0.247;       // least drop of a subscript under a superscript
constexpr double kSupDrop = 0.386;    // compound bases: raise measured from their top
constexpr double kSubDrop = 0.05;     // ... and drop from their bottom (script ems)
constexpr double kXHeight = 0.53;
constexpr double kRule = 0.045;         // fraction bars, root vincula
constexpr double kScriptSpace = 0.05;   // after a script
constexpr double kOperatorSpace = 0.2;  // each side of a binary operator or relation

struct Context {
    MathFontSet fontset;
    double px;
    int depth;

    Context script() const { return depth >= kMaxScriptDepth ? *this : Context{fontset, px * kScriptScale, depth + 1}; }
};

// Only DejaVuSerif selects the serif family; every other MathFontSet value uses DejaVu Sans.
QString roman_family(MathFontSet set) {
    return set == MathFontSet::DejaVuSerif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
}

// Latin, Greek lower-case and Cyrillic letters lean in plain math; Greek capitals, digits,
// signs and Japanese do not.
bool leans_by_default(char32_t ch) {
    // Greek capitals are letters below U+0530, so they are tested first or they would lean. For
    // example, 'x' and 'λ' lean, while 'Γ', '7' and kana do not.
    if (ch >= 0x0391 && ch <= 0x03A9) return false;
    return ch < 0x0530 && QChar::isLetter(ch);
}

// The upright flag only matters for Default and Italic. Roman and Text both end in the plain
// upright roman face below.
FaceSpec face_for(const MathNode& node, MathFontSet set) {
    const QString roman = roman_family(set);
    switch (node.alphabet) {
        case MathAlphabet::Default:
            return {roman, QFont::Normal, !node.upright && leans_by_default(node.ch)};
        case MathAlphabet::Italic:
            return {roman, QFont::Normal, !node.upright};
        case MathAlphabet::Bold:
            return {roman, QFont::Bold, false};
        case MathAlphabet::SansSerif:
            return {QStringLiteral("DejaVu Sans"), QFont::Normal, false};
        case MathAlphabet::Typewriter:
            return {QStringLiteral("DejaVu Sans Mono"), QFont::Normal, false};
        case MathAlphabet::Roman:
        case MathAlphabet::Text:
            break;
    }
    return {roman, QFont::Normal, false};
}

bool same_face(const FaceSpec& a, const FaceSpec& b) {
    return a.family == b.family && a.weight == b.weight && a.italic == b.italic;
}

// A base made of characters only takes scripts at fixed heights; a compound one (scripts,
// fractions, roots inside) has them measured from its own top and bottom.
bool is_simple(const MathList& list) {
    // An empty list counts as simple, so a script with an empty base uses the fixed heights.
    // Groups are checked recursively: {ab}^2 is simple, while {a^2}^3 or a fraction base is not.
    return std::all_of(list.begin(), list.end(), [](const MathNode& n) {
        return n.kind == MathNode::Kind::Symbol || n.kind == MathNode::Kind::Space ||
               (n.kind == MathNode::Kind::Group && is_simple(n.body));
    });
}

// Lays out one list at one size; scripts, fraction parts and root indices are set by child
// layouters made with ctx_.script().
class Layouter {
public:
    explicit Layouter(Context ctx) : ctx_(ctx) {}

    // Walks the nodes left to right and remembers the class of the last atom, so a binary operator
    // can tell whether it stands between two operands.
    TextBox list(const MathList& nodes) const {
        TextBox box;
        std::optional<SymbolClass> previous;  // spacing class of the last atom set
        std::size_t i = 0;
        while (i < nodes.size()) {
            const MathNode& node = nodes[i];
            if (node.kind == MathNode::Kind::Space) {
                box.add_space(node.em * ctx_.px);
                ++i;
                continue;
            }
            // A relation is always spaced. A binary operator is spaced only when the atom before
            // it is Ordinary or Close and the atom after it is Ordinary, Open or Binary. In "a+b"
            // the plus gets 0.2 em on each side. In "a=-b" the minus follows a relation, so it is
            // set tight and counts as Ordinary afterwards.
            if (node.kind == MathNode::Kind::Symbol &&
                (node.cls == SymbolClass::Binary || node.cls == SymbolClass::Relation)) {
                const std::optional<SymbolClass> next = next_class(nodes, i + 1);
                const bool spaced = node.cls == SymbolClass::Relation ||
                                    (previous && operand_before(*previous) && next && operand_after(*next));
                const SymbolClass effective = spaced ? node.cls : SymbolClass::Ordinary;
                const double space = kOperatorSpace * ctx_.px;
                // No space goes before an operator that starts the list or after one that ends it,
                // so a leading "=" gets room on its right only.
                if (spaced && previous) box.add_space(space);
                box.append(symbols(nodes, i, i + 1));
                if (spaced && next) box.add_space(space);
                previous = effective;
                ++i;
                continue;
            }
            if (node.kind == MathNode::Kind::Symbol) {
                // Neighbouring characters in one face are set as one run, so that kerning applies.
                const FaceSpec face = face_for(node, ctx_.fontset);
                // A run stops at operators, so they keep their own spacing, and at any change of
                // face. Open, Close and Punctuation symbols join runs, and the class of the run's
                // last symbol becomes the previous class.
                std::size_t end = i + 1;
                while (end < nodes.size() && nodes[end].kind == MathNode::Kind::Symbol &&
                       nodes[end].cls != SymbolClass::Binary && nodes[end].cls != SymbolClass::Relation &&
                       same_face(face_for(nodes[end], ctx_.fontset), face)) {
                    ++end;
                }
                box.append(symbols(nodes, i, end));
                previous = nodes[end - 1].cls;
                i = end;
                continue;
            }
            // Groups, scripts, fractions and roots all count as ordinary operands for the spacing
            // of whatever follows them.
            box.append(compound(node));
            previous = SymbolClass::Ordinary;
            ++i;
        }
        return box;
    }

private:
    static bool operand_before(SymbolClass c) { return c == SymbolClass::Ordinary || c == SymbolClass::Close; }
    static bool operand_after(SymbolClass c) {
        return c == SymbolClass::Ordinary || c == SymbolClass::Open || c == SymbolClass::Binary;
    }

    // Spaces are skipped when looking ahead, and any non-symbol node counts as Ordinary. nullopt
    // means nothing follows in this list.
    static std::optional<SymbolClass> next_class(const MathList& nodes, std::size_t from) {
        for (std::size_t j = from; j < nodes.size(); ++j) {
            if (nodes[j].kind == MathNode::Kind::Space) continue;
            return nodes[j].kind == MathNode::Kind::Symbol ? nodes[j].cls : SymbolClass::Ordinary;
        }
        return std::nullopt;
    }

    TextBox symbols(const MathList& nodes, std::size_t begin, std::size_t end) const {
        QString text;
        for (std::size_t j = begin; j < end; ++j) {
            const char32_t ch = nodes[j].ch;
            text += QString::fromUcs4(&ch, 1);
        }
        // Every character is shaped in the face of the first node; list only passes runs whose
        // faces match.
        return shape_run(text, face_for(nodes[begin], ctx_.fontset), ctx_.px, BoxMetrics::Ink);
    }

    TextBox compound(const MathNode& node) const {
        switch (node.kind) {
            case MathNode::Kind::Group:
                return list(node.body);
            case MathNode::Kind::Scripts:
                return scripts(node);
            case MathNode::Kind::Fraction:
                return fraction(node);
            case MathNode::Kind::Root:
                return root(node);
            case MathNode::Kind::Symbol:
            case MathNode::Kind::Space:
                break;
        }
        return {};
    }

    // up is the superscript's raise and down the subscript's drop. Each is the largest of the
    // offset from a compound base, a fixed minimum, and a clearance from the script's own ink. At
    // 10 px, a lone subscript drops at least 1.5 px, and a subscript under a superscript at least
    // 2.47 px.
    TextBox scripts(const MathNode& node) const {
        const double em = ctx_.px;
        TextBox box = list(node.body);
        const Layouter small(ctx_.script());
        const double script_em = small.ctx_.px;
        const bool simple = is_simple(node.body);

        double up = simple ? 0.0 : box.ascent - kSupDrop * script_em;
        double down = simple ? 0.0 : box.descent + kSubDrop * script_em;
        std::optional<TextBox> sup;
        std::optional<TextBox> sub;
        if (node.has_upper) {
            sup = small.list(node.upper);
            // The superscript's lowest ink must end at least a quarter x-height above the
            // baseline, which is 1.325 px at 10 px.
            up = std::max({up, kSup1 * em, sup->descent + 0.25 * kXHeight * em});
        }
        if (node.has_lower) {
            sub = small.list(node.lower);
            // The subscript's top ink may rise at most 0.8 x-height above the baseline.
            down = std::max({down, sup ? kSub2 * em : kSub1 * em, sub->ascent - 0.8 * kXHeight * em});
        }
        if (sup && sub) {
            // Keep a clear gap between the two scripts, lifting the superscript if need be.
            const double min_gap = 4.0 * kRule * em;
            // gap runs from the superscript's lowest ink to the subscript's highest. At 10 px
            // min_gap is 1.8, so a gap of 1.0 first pushes the subscript down by 0.8. If the
            // superscript's bottom then lies under 4.24 px, both scripts rise by the shortfall,
            // which leaves the gap at 1.8.
            const double gap = (up - sup->descent) - (sub->ascent - down);
            if (gap < min_gap) {
                down += min_gap - gap;
                const double lift = 0.8 * kXHeight * em - (up - sup->descent);
                if (lift > 0) {
                    up += lift;
                    down -= lift;
                }
            }
        }
        const double x = box.width;
        double end = x;
        if (sup) {
            // Only the superscript is shifted by the base's italic correction, so it clears a
            // leaning letter while the subscript tucks in under it.
            const double sup_x = x + box.italic_correction;
            box.overlay(*sup, sup_x, up);
            end = std::max(end, sup_x + sup->width);
        }
        if (sub) {
            box.overlay(*sub, x, -down);
            end = std::max(end, x + sub->width);
        }
        // The box ends after the wider script plus the script space. The italic correction is
        // cleared because the scripts now form the right edge.
        box.width = end + kScriptSpace * em;
        box.italic_correction = 0.0;
        return box;
    }

    // Height of the math axis (the middle of a minus sign), where fraction bars sit.
    double axis_height() const {
        const TextBox minus = shape_run(QStringLiteral("\u2212"), {roman_family(ctx_.fontset), QFont::Normal, false},
                                        ctx_.px, BoxMetrics::Ink);
        // The axis is the midpoint of the minus sign's ink, (ascent − descent) / 2. A minus with
        // no ascent falls back to a quarter em.
        return minus.ascent > 0 ? minus.ascent - 0.5 * (minus.ascent + minus.descent) : 0.25 * ctx_.px;
    }

    // Numerator and denominator are both set one script level down, so frac, dfrac and tfrac come
    // out alike. At 10 px the bar is 0.45 px thick, centred on the axis, with 0.675 px between it
    // and each part's ink.
    TextBox fraction(const MathNode& node) const {
        const double em = ctx_.px;
        const Layouter small(ctx_.script());
        const TextBox num = small.list(node.upper);
        const TextBox den = small.list(node.lower);
        const double rule = kRule * em;
        const double pad = 0.1 * em;
        const double gap = 1.5 * rule;
        const double axis = axis_height();
        // The bar spans pad/2 to width − pad/2, so it overhangs the wider part by half a pad on
        // each side, and both parts are centred over it.
        const double width = std::max(num.width, den.width) + 2 * pad;

        TextBox box;
        box.overlay(num, (width - num.width) / 2, axis + rule / 2 + gap + num.descent);
        box.overlay(den, (width - den.width) / 2, axis - rule / 2 - gap - den.ascent);
        box.path.addRect(QRectF(pad / 2, -(axis + rule / 2), width - pad, rule));
        box.width = width;
        return box;
    }

    TextBox root(const MathNode& node) const {
        const double em = ctx_.px;
        const TextBox body = list(node.body);
        const double rule = kRule * em;
        const double gap = 0.12 * em;
        // At least half an em of height and a tenth of an em of depth are kept, so an empty or
        // flat body still gets a visible sign. For a body with ascent 7 and descent 2 at 10 px:
        // top = 8.65, bottom = 2, height = 10.65.
        const double top = std::max(body.ascent, 0.5 * em) + gap + rule;
        const double bottom = std::max(body.descent, 0.1 * em);
        const double height = top + bottom;

        double indent = 0.0;
        TextBox box;
        if (node.has_upper) {
            // The index is set two script levels down, fewer if the depth cap is reached. Only its
            // width beyond 0.2 em pushes the sign right, and its lowest ink is raised to 0.55 of
            // height − bottom.
            const Layouter tiny(ctx_.script().script());
            const TextBox index = tiny.list(node.upper);
            indent = std::max(0.0, index.width - 0.2 * em);
            box.overlay(index, 0.0, 0.55 * height - bottom + index.descent);
        }
        // The radical sign is drawn as strokes so that it can grow with its body.
        const double sign_width = 0.55 * em;
        const double body_x = indent + sign_width + 0.05 * em;
        // The bar's stroke is centred rule/2 below top, so its upper edge lands at top, which
        // becomes the box's ascent.
        const double bar_y = -(top - rule / 2);
        QPainterPath sign;
        // The sign runs from a short upstroke down to the bottom of the descent, then up to the
        // bar and along it to 0.05 em past the body. Path y grows downward, which is why the
        // heights are negated.
        sign.moveTo(indent, -(0.42 * height - bottom));
        sign.lineTo(indent + 0.12 * em, -(0.5 * height - bottom));
        sign.lineTo(indent + 0.28 * em, bottom);
        sign.lineTo(indent + sign_width, bar_y);
        sign.lineTo(body_x + body.width + 0.05 * em, bar_y);
        // Stroking turns the polyline into a filled outline of rule width, so it joins the box
        // path alongside the glyph outlines.
        QPainterPathStroker stroker;
        stroker.setWidth(rule);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        box.path.addPath(stroker.createStroke(sign));
        box.overlay(body, body_x, 0.0);
        box.ascent = std::max(box.ascent, top);
        box.descent = std::max(box.descent, bottom);
        box.width = body_x + body.width + 0.1 * em;
        return box;
    }

    Context ctx_;
};

}  // namespace

TextBox layout_math(const MathList& list, MathFontSet fontset, double pixel_size) {
    return Layouter({fontset, pixel_size, 0}).list(list);
}

}  // namespace quorvex::figure::text::detail
