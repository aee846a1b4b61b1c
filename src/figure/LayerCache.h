#pragma once
// Drawn layers of long series, kept by an interactive canvas from one drawing to the next.
// A series whose data, look and view have not changed is not drawn again: its layer is laid
// down as it was. While `drafts` is on (the pointer is dragging the view), a series whose
// view moved or was scaled shows its last layer moved and scaled to the new view instead,
// and the drawing says it was a draft; the next drawing with drafts off draws it afresh.

#include "figure/Identity.h"
#include "figure/Scale.h"
#include "figure/Simplify.h"
#include "figure/Style.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace quorvex::figure {

// How a series is drawn, in device units: what its drawing depends on besides the data
// and the view.
struct SeriesLook {
    QColor color;
    double line_px = 0;  // no line when 0
    LineStyle line_style = LineStyle::None;
    Marker marker = Marker::None;
    double marker_px = 0;
    double edge_px = 0;
    bool operator==(const SeriesLook&) const = default;
};

// Everything a series' layer was drawn from.
struct LayerKey {
    ArtistId artist;
    std::uint64_t data = 0;  // PointSeries::data_version
    SeriesLook look;
    QRect area;  // device pixels the layer covers: the frame
    double dpi = 0;
    SimplifyOptions simplify;
    ScaleMap x, y;  // the view

    // Drawn from the same: the view may differ by rounding in the last digits (a layout done
    // again can land there), which moves no pixel of the frame by a thousandth.
    bool matches(const LayerKey& other) const;
    // Equal but for the view (the frame may have moved too), which is the same kind of scale
    // on both axes.
    bool same_but_view(const LayerKey& other) const;
    // What moves this key's pixels to where the other view puts them (figure pixels).
    QTransform view_change(const LayerKey& to) const;
};

// One series drawn on its own, over the frame, with what the drawing learnt about it.
struct Layer {
    struct Piece {
        QRect area;    // device pixels
        QImage image;  // premultiplied, `area` in size
    };
    LayerKey key;
    std::vector<Piece> pieces;        // side by side over `key.area`, drawn at once on several cores
    QRectF bounds;                    // what it inked, in figure pixels
    std::vector<QPolygonF> lines;     // where its lines and markers are, for placing a legend
    QPolygonF points;

    // Takes in the pieces another drawing of the same series made.
    void merge(Layer&& other);
};

class LayerCache {
public:
    bool drafts = false;

    const Layer* find(ArtistId artist) const;
    void keep(Layer layer);
    // Forgets the layers of every artist not in `drawn`.
    void keep_only(const std::vector<ArtistId>& drawn);
    void clear() { layers_.clear(); }
    size_t size() const { return layers_.size(); }

private:
    std::vector<Layer> layers_;
};

}  // namespace quorvex::figure
