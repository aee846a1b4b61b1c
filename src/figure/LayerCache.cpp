#include "figure/LayerCache.h"

#include <algorithm>
#include <cmath>

namespace quorvex::figure {

bool LayerKey::same_but_view(const LayerKey& other) const {
    return artist == other.artist && data == other.data && look == other.look && dpi == other.dpi && simplify == other.simplify && x.scale == other.x.scale && y.scale == other.y.scale &&
           x.gain != 0 && y.gain != 0;
}

bool LayerKey::matches(const LayerKey& other) const {
    if (!same_but_view(other) || area != other.area) return false;
    // Where the other view puts what this one shows at the frame's edges.
    const auto close = [](const ScaleMap& a, const ScaleMap& b, double p0, double p1) {
        for (const double p : {p0, p1}) {
            const double t = (p - a.offset) / a.gain;
            if (!(std::abs(b.gain * t + b.offset - p) <= 1e-3)) return false;
        }
        return true;
    };
    return close(x, other.x, area.left(), area.right() + 1) && close(y, other.y, area.top(), area.bottom() + 1);
}

QTransform LayerKey::view_change(const LayerKey& to) const {
    // A pixel p of this view shows the scale value (p - offset) / gain; the other view puts
    // that value at gain' * (p - offset) / gain + offset'.
    const double sx = to.x.gain / x.gain, sy = to.y.gain / y.gain;
    return QTransform(sx, 0, 0, sy, to.x.offset - sx * x.offset, to.y.offset - sy * y.offset);
}

void Layer::merge(Layer&& other) {
    for (Piece& piece : other.pieces) pieces.push_back(std::move(piece));
    bounds |= other.bounds;
    for (QPolygonF& line : other.lines) lines.push_back(std::move(line));
    points += other.points;
}

const Layer* LayerCache::find(ArtistId artist) const {
    for (const Layer& l : layers_)
        if (l.key.artist == artist) return &l;
    return nullptr;
}

void LayerCache::keep(Layer layer) {
    for (Layer& l : layers_)
        if (l.key.artist == layer.key.artist) {
            l = std::move(layer);
            return;
        }
    layers_.push_back(std::move(layer));
}

void LayerCache::keep_only(const std::vector<ArtistId>& drawn) {
    std::erase_if(layers_, [&](const Layer& l) { return std::find(drawn.begin(), drawn.end(), l.key.artist) == drawn.end(); });
}

}  // namespace quorvex::figure
