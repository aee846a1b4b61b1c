#pragma once
// Geometry of everything an axes draws around its data: tick marks, tick labels, offset
// texts, axis labels, title, frame lines and grid lines, for a given frame box. Both the
// renderer (to draw) and the automatic layout (to make room) use it, so what is measured
// is what is drawn. Device pixels at the figure's dpi, y down.

#include "figure/Axes.h"
#include "figure/Figure.h"
#include "figure/TextLayout.h"

#include <QLineF>
#include <QRectF>

#include <vector>

namespace quorvex::figure {

inline double points_to_px(double pt, double dpi) {
    return pt * dpi / 72.0;
}

struct PlacedText {
    TextLayout layout;
    QPointF anchor;           // rotation centre
    QPointF offset;           // layout origin relative to the anchor, before rotation
    double rotation_deg = 0;  // counter-clockwise
    QColor color = Qt::black;

    QRectF bounds() const;
};

PlacedText place_text(const QString& text, const FontSpec& font, QColor color, QPointF anchor, HAlign ha, VAlign va,
                      double rotation_deg, double dpi);

struct StrokeItem {
    QLineF line;
    double width_px = 1;
    QColor color = Qt::black;
    LineStyle style = LineStyle::Solid;
    Qt::PenCapStyle cap = Qt::FlatCap;
};

struct AxesDecor {
    QRectF box;
    std::vector<StrokeItem> grid;   // below the data
    std::vector<StrokeItem> frame;  // spines and tick marks, above the data
    std::vector<PlacedText> texts;  // tick labels, offset texts, axis labels, title

    // Everything but the grid (which stays inside the box).
    QRectF bounds() const;
};

// Twins draw only their own Y axis; the shared X axis is drawn by the host.
// `taken_above` is room above the frame already used by others (a twin's offset text),
// which the title keeps clear of.
AxesDecor decorate_axes(const Axes& axes, const QRectF& box, double dpi, double taken_above = 0);

struct DecoratedAxes {
    const Axes* axes;
    AxesDecor decor;
};

// Every axes of the figure in drawing order (hosts, then twins), in the current frame.
std::vector<DecoratedAxes> decorate_figure(const Figure& figure, const QRectF& box);

// Ticks of `axis` as drawn in the figure's current frame, for instance to pin them with
// FixedLocators before the figure is drawn at another size.
AxisTicks drawn_ticks(const Figure& figure, const Axis& axis);

// Legend content laid out at the origin; the caller moves it into place.
struct LegendRow {
    const Artist* handle;
    QRectF handle_box;  // where the handle is drawn
    PlacedText text;
};

struct LegendLayout {
    QSizeF size;
    std::vector<LegendRow> rows;
};

LegendLayout layout_legend(const Legend& legend, double dpi);

}  // namespace quorvex::figure
