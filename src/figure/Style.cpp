/*
 * Maps short text codes to line styles and markers and back, and gives each style its dash pattern
 * and each marker its outline centred on the origin. It also picks colours from a cycle and reads
 * colour strings. The functions are independent and share only the two enums. Each `*_code`
 * function returns a code that its `*_from_code` counterpart reads back to the same value; the
 * absence of a line or marker is read from several spellings but always written as "None".
 */
#include "figure/Style.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quorvex::figure {

std::optional<LineStyle> line_style_from_code(std::string_view code) {
    if (code == "-") return LineStyle::Solid;
    if (code == "--") return LineStyle::Dashed;
    if (code == ":") return LineStyle::Dotted;
    if (code == "-.") return LineStyle::DashDot;
    // Four spellings mean no line: "None", "none", the empty string and a single space.
    // line_style_code writes all of them back as "None".
    if (code == "None" || code == "none" || code.empty() || code == " ") return LineStyle::None;
    return std::nullopt;
}

std::string_view line_style_code(LineStyle style) {
    switch (style) {
        case LineStyle::Solid:
            return "-";
        case LineStyle::Dashed:
            return "--";
        case LineStyle::Dotted:
            return ":";
        case LineStyle::DashDot:
            return "-.";
        case LineStyle::None:
            return "None";
    }
    // Reached only when `style` holds a value not among the enum's named cases, which then reads
    // as solid.
    return "-";
}

std::optional<Marker> marker_from_code(std::string_view code) {
    if (code == "o") return Marker::Circle;
    if (code == "s") return Marker::Square;
    if (code == "^") return Marker::TriangleUp;
    if (code == "D") return Marker::Diamond;
    if (code == "x") return Marker::Cross;
    if (code == "+") return Marker::Plus;
    if (code == "*") return Marker::Star;
    if (code == "None" || code == "none" || code.empty() || code == " ") return Marker::None;
    return std::nullopt;
}

std::string_view marker_code(Marker marker) {
    switch (marker) {
        case Marker::Circle:
            return "o";
        case Marker::Square:
            return "s";
        case Marker::TriangleUp:
            return "^";
        case Marker::Diamond:
            return "D";
        case Marker::Cross:
            return "x";
        case Marker::Plus:
            return "+";
        case Marker::Star:
            return "*";
        case Marker::None:
            return "None";
    }
    return "None";
}

QVector<qreal> dash_pattern(LineStyle style) {
    // Proportions scientists know from their usual plotting tool, scaled by line width.
    switch (style) {
        case LineStyle::Dashed:
            return {3.7, 1.6};
        case LineStyle::Dotted:
            return {1.0, 1.65};
        case LineStyle::DashDot:
            return {6.4, 1.6, 1.0, 1.6};
        default:
            return {};
    }
}

QPainterPath marker_path(Marker marker, double size_px) {
    // Most shapes fit a square of side `size_px`. The diamond's corners lie at r·√2 so that it has
    // the square's area: size 10 gives r = 5, a half-diagonal of about 7.07 and an area of 2·7.07²
    // ≈ 100.
    const double r = size_px / 2.0;
    QPainterPath path;
    switch (marker) {
        case Marker::None:
            break;
        case Marker::Circle:
            path.addEllipse(QPointF(0, 0), r, r);
            break;
        case Marker::Square:
            path.addRect(QRectF(-r, -r, 2 * r, 2 * r));
            break;
        case Marker::TriangleUp:
            // The apex lies at y = −r, which is the top in Qt's downward y.
            path.moveTo(0, -r);
            path.lineTo(-r, r);
            path.lineTo(r, r);
            path.closeSubpath();
            break;
        case Marker::Diamond: {
            const double d = r * std::numbers::sqrt2;
            path.moveTo(0, -d);
            path.lineTo(d, 0);
            path.lineTo(0, d);
            path.lineTo(-d, 0);
            path.closeSubpath();
            break;
        }
        // The cross is two open subpaths started by moveTo and never closed, so it encloses no
        // area; the plus is built the same way. This is why marker_is_filled is false for both.
        case Marker::Cross:
            path.moveTo(-r, -r);
            path.lineTo(r, r);
            path.moveTo(-r, r);
            path.lineTo(r, -r);
            break;
        case Marker::Plus:
            path.moveTo(-r, 0);
            path.lineTo(r, 0);
            path.moveTo(0, -r);
            path.lineTo(0, r);
            break;
        case Marker::Star: {
            // Ten vertices alternate between radius r (even i) and the inner radius. They start
            // straight up at −π/2 and step by π/5 (36°), giving five points.
            const double inner = r * 0.381966;
            for (int i = 0; i < 10; ++i) {
                const double radius = (i % 2 == 0) ? r : inner;
                const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
                const QPointF p(radius * std::cos(angle), radius * std::sin(angle));
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            path.closeSubpath();
            break;
        }
    }
    return path;
}

bool marker_is_filled(Marker marker) {
    return marker != Marker::Cross && marker != Marker::Plus && marker != Marker::None;
}

QColor cycle_color(int n) {
    static const std::array<QColor, 10> palette{
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
        QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};
    // Wraps negative indices too: n = −1 gives (−1 + 10) % 10 = 9, the last colour, and n = 23
    // gives 3.
    const int i = ((n % 10) + 10) % 10;
    return palette[static_cast<size_t>(i)];
}

std::optional<QColor> parse_color(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    // Nine characters means '#' followed by eight hex digits. For "#ff000080", v = 0xff000080
    // gives red 255, green 0, blue 0 and alpha 128.
    if (s.startsWith('#') && s.size() == 9) {
        // #rrggbbaa: QColor reads 8 hex digits as #aarrggbb, so reorder.
        bool ok = false;
        const uint v = s.mid(1).toUInt(&ok, 16);
        // Any non-hex digit makes toUInt fail, and the colour is then unreadable.
        if (!ok) return std::nullopt;
        return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    }
    // All other forms, including "#rgb", "#rrggbb" and names, go through QColor::fromString; an
    // invalid result gives nullopt.
    QColor c = QColor::fromString(s);
    if (!c.isValid()) return std::nullopt;
    return c;
}

}  // namespace quorvex::figure
