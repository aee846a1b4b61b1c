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
#include <QRect>

#include "figure/Simplify.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quorvex::figure {

// The integer nearest to v, halves rounded up; inline, unlike std::llround.
inline long long nearest(double v) {
    const double up = v + 0.5;
    const auto t = static_cast<long long>(up);
    return static_cast<double>(t) > up ? t - 1 : t;
}

// The 4 × 4 quarter-pixel renderings of one marker shape.
class MarkerSprites {
public:
    static constexpr int kSteps = 4;

    // `shape` is centred on the origin; pen and brush as for drawing it directly.
    MarkerSprites(QPainterPath shape, QPen pen, QBrush brush);

    // Where a marker centred on device position p goes: the top-left pixel of its sprite
    // and which sprite.
    struct Placement {
        int left, top, sprite;
    };
    Placement place(double x, double y) const;
    const QImage& sprite(int index);
    int extent() const { return 2 * half_ + 1; }

private:
    QPainterPath shape_;
    QPen pen_;
    QBrush brush_;
    int half_ = 0;  // sprite centre, pixels from its top-left corner
    std::array<std::optional<QImage>, kSteps * kSteps> sprites_;
};

class MarkerStamp {
public:
    MarkerStamp(QPainterPath shape, QPen pen, QBrush brush)
        : sprites_(std::move(shape), std::move(pen), std::move(brush)) {}

    // Draws a marker centred on each point, snapped to a quarter pixel of the device (the
    // painter's transform must be a plain translation, which is undone here).
    void draw(QPainter& painter, const QPolygonF& points);

    static bool usable(const QPainter& painter);

private:
    MarkerSprites sprites_;
};

// Many markers of one colour over a pixel area, composed as drawing them one after another
// would. Where markers of one colour overlap, a pixel ends up that colour over the
// background by one minus the product of what each marker leaves uncovered of it, in
// whatever order they come: so only that product is kept per pixel, and the layer is
// drawn once at the end. A marker that would move no pixel by half a colour step is
// skipped, as drawing it would round away. A pixel left uncovered by less than half a step
// is saturated: no marker moves it any more, and a box of marker centres whose markers
// reach saturated pixels only is passed over without visiting them. Inside a dense cloud
// that is nearly every marker: the cost follows the pixels a series covers, not its points.
//
// Positions are in the caller's coordinates; `origin` is where their (0, 0) lies on the
// pixel grid. Without painting the layer, the same bookkeeping tells which markers of a
// vector drawing would show at one device pixel.
//
// Markers drawn as one shape (a vector file's single path of discs) do not add up where they
// overlap: a pixel is as covered as the union of the markers over it, at least as much as
// the marker covering it most. With `Overlap::Unite` that lower bound is kept instead of the
// product, so no marker the shape needs is taken for hidden.
enum class Overlap { Compose, Unite };

class MarkerLayer : public MarkerSieve {
public:
    MarkerLayer(QPainterPath shape, QPen pen, QBrush brush, QRect area, QPointF origin,
                Overlap overlap = Overlap::Compose);

    // Adds the marker centred on p; false when it is skipped.
    bool add(QPointF p) override;
    // True when no marker centred within `centres` would change a pixel of the area.
    bool hides(const QRectF& centres) override;
    // Draws what was added (the painter's transform must be the translation by `origin`).
    void paint(QPainter& painter) const;
    // Markers this far apart cover every pixel between them in full.
    double covering_spacing() const override { return spacing_; }

private:
    struct Mask {
        std::vector<float> uncovered;  // per sprite pixel, row by row
        QRect ink;                     // pixels the marker touches, relative to the sprite
    };
    // Whether rows top to bottom of column x (area pixels) are all saturated.
    bool saturated(int x, int top, int bottom) const;

    MarkerSprites sprites_;
    QColor color_;
    Overlap overlap_;
    QRect area_;
    QPointF origin_;
    std::vector<Mask> masks_;                    // one per sprite
    QRect ink_;                                  // union of the masks' inks
    std::vector<std::pair<int, int>> ink_rows_;  // per sprite column, first and last row any mask inks
    std::vector<float> uncovered_;               // per area pixel, row by row
    std::vector<std::uint64_t> full_;            // saturated pixels, a bit each, column by column
    int words_ = 0;                              // 64-bit words per column
    QRect dirty_;
    double spacing_ = 1.0;
};

}  // namespace quorvex::figure
