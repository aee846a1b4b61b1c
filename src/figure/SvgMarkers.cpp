/*
 * Collects the markers of each series while an SVG is drawn, and splices them into the written
 * file afterwards. `place` stores each series' markers as ready-made SVG text under a fresh token,
 * which it returns for the renderer to draw as a text element. `finish` then copies the file, adds
 * a `<defs>` block after the root tag and replaces each token's whole text element with the stored
 * markers. Distinct outline-and-style definitions are shared across placements through `symbols_`,
 * so each is defined once. All `place` calls must come before `finish`, and the tokens must appear
 * in the file in the order they were placed.
 */
#include "figure/SvgMarkers.h"

#include <QRandomGenerator>

#include <cmath>
#include <cstdlib>

namespace quorvex::figure {

namespace {

// A coordinate to a hundredth of a pixel, without trailing zeros.
QByteArray number(double v) {
    // Rounds to hundredths, prints two decimals, then trims: 3.10 becomes "3.1", 2.00 becomes "2",
    // and −0.001 becomes "-0.00", then "-0", then "0".
    QByteArray text = QByteArray::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    if (text == "-0") text = "0";
    return text;
}

// A count of hundredths as a decimal, without trailing zeros.
QByteArray hundredths(long long v) {
    // Works on whole integers so that no floating-point error shows in the output. −105 gives
    // whole 1 and rest 5, hence "-1.05". 50 gives ".5" with no leading zero, which SVG path data
    // accepts. 0 gives "0".
    const long long whole = std::llabs(v) / 100, rest = std::llabs(v) % 100;
    QByteArray text = whole != 0 || rest == 0 ? QByteArray::number(whole) : QByteArray();
    if (rest != 0) {
        text += '.' + QByteArray::number(rest).rightJustified(2, '0');
        if (text.endsWith('0')) text.chop(1);
    }
    return v < 0 ? '-' + text : text;
}

QByteArray path_data(const QPainterPath& path) {
    // By element type: move, line, curve, and the curve's further points.
    static constexpr char kCommand[] = {'M', 'L', 'C', ' '};
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        d += kCommand[e.type];
        d += number(e.x) + ',' + number(e.y);
    }
    return d;
}

QByteArray colour(const QColor& c, const char* what) {
    QByteArray out = QByteArray(" ") + what + "=\"" + c.name(QColor::HexRgb).toLatin1() + '"';
    // The opacity attribute is written only for translucent colours, with three significant
    // digits.
    if (c.alpha() < 255) out += QByteArray(" ") + what + "-opacity=\"" + QByteArray::number(c.alphaF(), 'g', 3) + '"';
    return out;
}

QByteArray style(const QPen& edge, const QBrush& fill) {
    QByteArray out = fill.style() == Qt::NoBrush ? QByteArray(" fill=\"none\"") : colour(fill.color(), "fill");
    if (edge.style() == Qt::NoPen) return out + " stroke=\"none\"";
    out += colour(edge.color(), "stroke") + " stroke-width=\"" + number(edge.widthF()) + '"';
    // Join styles other than round and bevel are written as miter, and caps other than round and
    // square as butt.
    out += edge.joinStyle() == Qt::RoundJoin   ? " stroke-linejoin=\"round\""
           : edge.joinStyle() == Qt::BevelJoin ? " stroke-linejoin=\"bevel\""
                                               : " stroke-linejoin=\"miter\"";
    out += edge.capStyle() == Qt::RoundCap    ? " stroke-linecap=\"round\""
           : edge.capStyle() == Qt::SquareCap ? " stroke-linecap=\"square\""
                                              : " stroke-linecap=\"butt\"";
    return out;
}

}  // namespace

// The random base-36 part makes it unlikely that a token matches other text in the file.
SvgMarkers::SvgMarkers() : nonce_(QByteArray::number(QRandomGenerator::global()->generate64(), 36)) {}

QString SvgMarkers::place(const QPainterPath& shape, const QPen& edge, const QBrush& fill, const QPolygonF& centres,
                          bool disc) {
    Placement p;
    // The placement count makes each token distinct within one SvgMarkers.
    p.token = "quorvexmarkers" + nonce_ + 'n' + QByteArray::number(static_cast<qulonglong>(placements_.size()));
    if (markers_as_dots(edge, fill, disc)) {
        const QColor colour = fill.color();
        // One dot per marker, each placed relative to the one before: whole hundredths of a
        // pixel, so the steps add up exactly.
        const double width = marker_dot_width(shape, edge);
        p.uses = "<path fill=\"none\" stroke=\"" + colour.name(QColor::HexRgb).toLatin1() + "\" stroke-width=\"" +
                 number(width) + "\" stroke-linecap=\"round\" d=\"";
        p.uses.reserve(static_cast<qsizetype>(centres.size()) * 14 + p.uses.size());
        // After "h.01" the current point sits one hundredth to the right of the centre, so each
        // relative move starts from there (qx = x + 1). For centres (1, 2) and (1.5, 2) this gives
        // "M1 2h.01m.49 0h.01".
        long long qx = 0, qy = 0;
        bool first = true;
        for (const QPointF& c : centres) {
            const long long x = std::llround(c.x() * 100.0), y = std::llround(c.y() * 100.0);
            p.uses += first ? 'M' : 'm';
            p.uses += hundredths(first ? x : x - qx);
            const long long dy = first ? y : y - qy;
            // A space is needed only before a non-negative dy, since a minus sign already
            // separates the two numbers.
            if (dy >= 0) p.uses += ' ';
            // A hundredth of a pixel long: some renderers pass over strokes of no length.
            p.uses += hundredths(dy) + "h.01";
            qx = x + 1;
            qy = y;
            first = false;
        }
        p.uses += "\"/>\n";
    } else {
        const QByteArray definition = " d=\"" + path_data(shape) + '"' + style(edge, fill);
        // emplace keeps the existing id for a repeated definition and otherwise assigns the
        // current size. Ids therefore run 0, 1, 2… in first-use order.
        const int id = symbols_.emplace(definition, static_cast<int>(symbols_.size())).first->second;
        const QByteArray head = "<use xlink:href=\"#qm" + QByteArray::number(id) + "\" x=\"";
        p.uses.reserve(static_cast<qsizetype>(centres.size()) * 44);
        // Each `<use>` element shifts the origin-centred symbol to the marker's centre.
        for (const QPointF& c : centres) p.uses += head + number(c.x()) + "\" y=\"" + number(c.y()) + "\"/>\n";
    }
    placements_.push_back(std::move(p));
    return QString::fromLatin1(placements_.back().token);
}

std::optional<QByteArray> SvgMarkers::finish(const QByteArray& svg) const {
    // With no placements the file is returned unchanged, without a `<defs>` block.
    if (placements_.empty()) return svg;
    QByteArray out;
    out.reserve(svg.size());
    qsizetype from = 0;
    // The definitions open the document, right after the root element's tag.
    const qsizetype root = svg.indexOf("<svg");
    const qsizetype body = root < 0 ? -1 : svg.indexOf('>', root);
    if (body < 0) return std::nullopt;
    {
        out += svg.mid(0, body + 1);
        out += "\n<defs>\n";
        for (const auto& [definition, id] : symbols_)
            out += "<path id=\"qm" + QByteArray::number(id) + '"' + definition + "/>\n";
        out += "</defs>\n";
        from = body + 1;
    }
    for (const Placement& p : placements_) {
        // The placeholder is the content of a text element of its own.
        const qsizetype at = svg.indexOf(p.token, from);
        const qsizetype start = at < 0 ? -1 : svg.lastIndexOf("<text", at);
        const qsizetype end = at < 0 ? -1 : svg.indexOf("</text>", at);
        if (start < from || end < 0) return std::nullopt;
        out += svg.mid(from, start - from);
        out += p.uses;
        // sizeof counts the literal's terminating zero, hence the −1. Copying resumes just after
        // the closing tag.
        from = end + static_cast<qsizetype>(sizeof "</text>" - 1);
    }
    out += svg.mid(from);
    return out;
}

}  // namespace quorvex::figure
