#pragma once
// Fast markers on raster devices. A marker is rendered once per quarter-pixel offset and
// then copied to each point, so thousands of markers cost little more than copying small
// images; positions snap to a quarter pixel, below what the eye can tell apart.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <array>
#include <optional>

namespace quorvex::figure {

class MarkerStamp {
public:
    // `shape` is centred on the origin; pen and brush as for drawing it directly.
    MarkerStamp(QPainterPath shape, QPen pen, QBrush brush);

    // Draws a marker centred on each point, snapped to a quarter pixel of the device (the
    // painter's transform must be a plain translation, which is undone here).
    void draw(QPainter& painter, const QPolygonF& points);

    static bool usable(const QPainter& painter);

private:
    static constexpr int kSteps = 4;
    const QImage& sprite(int fx, int fy);

    QPainterPath shape_;
    QPen pen_;
    QBrush brush_;
    int half_ = 0;  // sprite centre, pixels from its top-left corner
    std::array<std::optional<QImage>, kSteps * kSteps> sprites_;
};

}  // namespace quorvex::figure
