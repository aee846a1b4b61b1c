#include "figure/MarkerStamp.h"

#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvex::figure {

MarkerSprites::MarkerSprites(QPainterPath shape, QPen pen, QBrush brush)
    : shape_(std::move(shape)), pen_(std::move(pen)), brush_(std::move(brush)) {
    const QRectF r = shape_.boundingRect();
    const double extent = std::max({std::abs(r.left()), std::abs(r.right()), std::abs(r.top()), std::abs(r.bottom())});
    const double stroke = pen_.style() == Qt::NoPen ? 0 : pen_.widthF();
    half_ = static_cast<int>(std::ceil(extent + stroke)) + 2;
}

MarkerSprites::Placement MarkerSprites::place(double x, double y) const {
    const long long qx = nearest(x * kSteps), qy = nearest(y * kSteps);
    const long long ix = qx >= 0 ? qx / kSteps : -((-qx + kSteps - 1) / kSteps);
    const long long iy = qy >= 0 ? qy / kSteps : -((-qy + kSteps - 1) / kSteps);
    const int fx = static_cast<int>(qx - ix * kSteps), fy = static_cast<int>(qy - iy * kSteps);
    return {static_cast<int>(ix) - half_, static_cast<int>(iy) - half_, fy * kSteps + fx};
}

const QImage& MarkerSprites::sprite(int index) {
    std::optional<QImage>& slot = sprites_[static_cast<size_t>(index)];
    if (!slot) {
        QImage image(extent(), extent(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen_);
        p.setBrush(brush_);
        // Pixel centres sit at +0.5; the marker centre lands at the sub-pixel offset.
        p.translate(half_ + static_cast<double>(index % kSteps) / kSteps,
                    half_ + static_cast<double>(index / kSteps) / kSteps);
        p.drawPath(shape_);
        p.end();
        slot = std::move(image);
    }
    return *slot;
}

bool MarkerStamp::usable(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Sprites are made at one device pixel per unit: scaled painters and high-dpi
    // screens draw the shapes instead.
    return engine && engine->type() == QPaintEngine::Raster && painter.device() &&
           painter.device()->devicePixelRatio() == 1 && painter.worldTransform().type() <= QTransform::TxTranslate;
}

void MarkerStamp::draw(QPainter& painter, const QPolygonF& points) {
    const QPointF shift(painter.worldTransform().dx(), painter.worldTransform().dy());
    painter.save();
    painter.resetTransform();
    for (const QPointF& p : points) {
        const MarkerSprites::Placement at = sprites_.place(p.x() + shift.x(), p.y() + shift.y());
        painter.drawImage(QPoint(at.left, at.top), sprites_.sprite(at.sprite));
    }
    painter.restore();
}

namespace {

// Below this a pixel's remaining background is less than half a step of an 8-bit channel.
constexpr float kSaturated = 0.5f / 255.0f;

QColor layer_color(const QPen& pen, const QBrush& brush) {
    QColor c = brush.style() != Qt::NoBrush ? brush.color() : pen.color();
    c.setAlpha(255);
    return c;
}

}  // namespace

MarkerLayer::MarkerLayer(QPainterPath shape, QPen pen, QBrush brush, QRect area, QPointF origin, Overlap overlap)
    : sprites_(std::move(shape), pen, brush),
      color_(layer_color(pen, brush)),
      overlap_(overlap),
      area_(area),
      origin_(origin) {
    const int n = sprites_.extent();
    ink_rows_.assign(static_cast<size_t>(n), {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    for (int s = 0; s < MarkerSprites::kSteps * MarkerSprites::kSteps; ++s) {
        const QImage& image = sprites_.sprite(s);
        Mask m;
        m.uncovered.resize(static_cast<size_t>(n * n));
        for (int y = 0; y < n; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < n; ++x) {
                const int alpha = qAlpha(line[x]);
                m.uncovered[static_cast<size_t>(y * n + x)] = 1.0f - static_cast<float>(alpha) / 255.0f;
                if (alpha > 0) m.ink |= QRect(x, y, 1, 1);
                if (alpha > 0) {
                    auto& rows = ink_rows_[static_cast<size_t>(x)];
                    rows = {std::min(rows.first, y), std::max(rows.second, y)};
                }
            }
        }
        ink_ |= m.ink;
        masks_.push_back(std::move(m));
    }
    // The square of pixels every sprite covers in full, around the centre: markers on a grid
    // of that spacing leave nothing between them uncovered.
    const int centre = n / 2;
    int full = 0;
    const auto covered = [&](int x, int y) {
        for (const Mask& m : masks_)
            if (m.uncovered[static_cast<size_t>(y * n + x)] > 0.0f) return false;
        return true;
    };
    while (centre - full - 1 >= 0 && centre + full + 1 < n) {
        bool ring = true;
        for (int k = -(full + 1); k <= full + 1 && ring; ++k)
            ring = covered(centre + k, centre - full - 1) && covered(centre + k, centre + full + 1) &&
                   covered(centre - full - 1, centre + k) && covered(centre + full + 1, centre + k);
        if (!ring) break;
        ++full;
    }
    // The covered square is 2 * full + 1 pixels across (when its middle is covered at all);
    // markers a pixel less apart than that overlap their squares.
    spacing_ = covered(centre, centre) ? std::max(1.0, 2.0 * full) : 1.0;
    if (area_.isEmpty()) return;
    words_ = (area_.height() + 63) / 64;
    uncovered_.assign(static_cast<size_t>(area_.width()) * static_cast<size_t>(area_.height()), 1.0f);
    full_.assign(static_cast<size_t>(area_.width()) * static_cast<size_t>(words_), 0);
}

bool MarkerLayer::saturated(int x, int top, int bottom) const {
    const std::uint64_t* column = full_.data() + static_cast<size_t>(x) * static_cast<size_t>(words_);
    const int w0 = top / 64, w1 = bottom / 64;
    for (int w = w0; w <= w1; ++w) {
        const int lo = w == w0 ? top % 64 : 0, hi = w == w1 ? bottom % 64 : 63;
        const std::uint64_t want =
            (hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1) & ~((std::uint64_t{1} << lo) - 1);
        if ((column[w] & want) != want) return false;
    }
    return true;
}

bool MarkerLayer::hides(const QRectF& centres) {
    const MarkerSprites::Placement a = sprites_.place(centres.left() + origin_.x(), centres.top() + origin_.y());
    const MarkerSprites::Placement b = sprites_.place(centres.right() + origin_.x(), centres.bottom() + origin_.y());
    // Column by column, the rows some marker centred in the box can reach: around a narrow
    // box that is a rounded outline rather than the whole surrounding rectangle.
    const int narrow = b.left - a.left <= 2;
    for (int x = std::max(a.left + ink_.left(), area_.left()); x <= std::min(b.left + ink_.right(), area_.right());
         ++x) {
        int top = ink_.top(), bottom = ink_.bottom();
        if (narrow) {
            top = std::numeric_limits<int>::max();
            bottom = std::numeric_limits<int>::min();
            for (int left = a.left; left <= b.left; ++left) {
                const int c = x - left;
                if (c < 0 || c >= static_cast<int>(ink_rows_.size())) continue;
                top = std::min(top, ink_rows_[static_cast<size_t>(c)].first);
                bottom = std::max(bottom, ink_rows_[static_cast<size_t>(c)].second);
            }
            if (top > bottom) continue;
        }
        top = std::max(a.top + top, area_.top()) - area_.top();
        bottom = std::min(b.top + bottom, area_.bottom()) - area_.top();
        if (top <= bottom && !saturated(x - area_.left(), top, bottom)) return false;
    }
    return true;
}

namespace {

// What a pixel leaves uncovered once a marker leaving `marker` of it is added.
template <Overlap overlap>
float after(float pixel, float marker) {
    if constexpr (overlap == Overlap::Unite)
        return std::min(pixel, marker);
    else
        return pixel * marker;
}

// Whether a marker row moves some pixel of the layer row by half a colour step or more. No
// early exit: rows are a few pixels wide, and a loop without one is done several at a time.
template <Overlap overlap>
bool row_shows(const float* into, const float* from, int count) {
    int shows = 0;
    for (int x = 0; x < count; ++x) shows |= static_cast<int>(after<overlap>(into[x], from[x]) <= into[x] - kSaturated);
    return shows != 0;
}

template <Overlap overlap>
void compose_row(float* into, const float* from, int count) {
    // A marker pixel leaving all of the pixel uncovered leaves it as it was.
    for (int x = 0; x < count; ++x) into[x] = after<overlap>(into[x], from[x]);
}

}  // namespace

bool MarkerLayer::add(QPointF p) {
    const MarkerSprites::Placement at = sprites_.place(p.x() + origin_.x(), p.y() + origin_.y());
    const Mask& m = masks_[static_cast<size_t>(at.sprite)];
    const QRect pixels = (m.ink.translated(at.left, at.top) & area_).translated(-area_.topLeft());
    if (pixels.isEmpty()) return false;
    bool all_saturated = true;
    for (int x = pixels.left(); x <= pixels.right() && all_saturated; ++x)
        all_saturated = saturated(x, pixels.top(), pixels.bottom());
    if (all_saturated) return false;
    const int n = sprites_.extent();
    // Sprite pixel (sx, sy) lands on area pixel (sx + dx, sy + dy).
    const int dx = at.left - area_.left(), dy = at.top - area_.top();
    const size_t width = static_cast<size_t>(area_.width());
    const int count = pixels.width();
    const auto marker_row = [&](int y) { return m.uncovered.data() + static_cast<size_t>((y - dy) * n - dx + pixels.left()); };
    const auto layer_row = [&](int y) { return uncovered_.data() + static_cast<size_t>(y) * width + pixels.left(); };
    // Skipped unless it moves some pixel by half a colour step or more.
    bool shows = false;
    for (int y = pixels.top(); y <= pixels.bottom() && !shows; ++y)
        shows = overlap_ == Overlap::Unite ? row_shows<Overlap::Unite>(layer_row(y), marker_row(y), count)
                                           : row_shows<Overlap::Compose>(layer_row(y), marker_row(y), count);
    if (!shows) return false;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        float* into = layer_row(y);
        if (overlap_ == Overlap::Unite)
            compose_row<Overlap::Unite>(into, marker_row(y), count);
        else
            compose_row<Overlap::Compose>(into, marker_row(y), count);
        // Marks the saturated pixels (again, for those already marked).
        std::uint64_t* column = full_.data() + static_cast<size_t>(pixels.left()) * static_cast<size_t>(words_) +
                                static_cast<size_t>(y / 64);
        const std::uint64_t bit = std::uint64_t{1} << (y % 64);
        for (int x = 0; x < count; ++x, column += words_) *column |= into[x] < kSaturated ? bit : 0;
    }
    dirty_ |= pixels;
    return true;
}

void MarkerLayer::paint(QPainter& painter) const {
    if (dirty_.isEmpty()) return;
    QImage image(dirty_.size(), QImage::Format_ARGB32_Premultiplied);
    const size_t width = static_cast<size_t>(area_.width());
    const float r = static_cast<float>(color_.red()), g = static_cast<float>(color_.green()),
                b = static_cast<float>(color_.blue());
    for (int y = 0; y < dirty_.height(); ++y) {
        const float* from = uncovered_.data() + static_cast<size_t>(y + dirty_.top()) * width + dirty_.left();
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < dirty_.width(); ++x) {
            const float a = 1.0f - from[x];
            const auto channel = [a](float v) { return static_cast<int>(v * a + 0.5f); };
            line[x] = qRgba(channel(r), channel(g), channel(b), channel(255.0f));
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(area_.topLeft() + dirty_.topLeft(), image);
    painter.restore();
}

}  // namespace quorvex::figure
