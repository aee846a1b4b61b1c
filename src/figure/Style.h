#pragma once
// Line dashes, markers and colours shared by every artist.

#include <QColor>
#include <QPainterPath>
#include <QVector>

#include <optional>
#include <string_view>

namespace quorvex::figure {

enum class LineStyle { Solid, Dashed, Dotted, DashDot, None };
enum class Marker { None, Circle, Square, TriangleUp, Diamond, Cross, Plus, Star };

// "-", "--", ":", "-." and "None"/"" (no line). Unknown codes give nullopt.
std::optional<LineStyle> line_style_from_code(std::string_view code);
std::string_view line_style_code(LineStyle style);

// "o", "s", "^", "D", "x", "+", "*" and "None"/"" (no marker). Unknown codes give nullopt.
std::optional<Marker> marker_from_code(std::string_view code);
std::string_view marker_code(Marker marker);

// Dash pattern in units of the pen width (QPen's convention); empty for solid lines.
QVector<qreal> dash_pattern(LineStyle style);

// Outline of a marker of the given size (device pixels) centred on the origin, and
// whether it is filled (open markers such as "x" and "+" are stroked only).
QPainterPath marker_path(Marker marker, double size_px);
bool marker_is_filled(Marker marker);

// The ten-colour category palette used as the default colour cycle.
QColor cycle_color(int n);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; nullopt when unreadable.
std::optional<QColor> parse_color(std::string_view text);

}  // namespace quorvex::figure
