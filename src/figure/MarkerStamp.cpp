#include "figure/MarkerStamp.h"

#include <QPaintEngine>

#include <cmath>

namespace quorvex::figure {

MarkerStamp::MarkerStamp(QPainterPath shape, QPen pen, QBrush brush)
    : shape_(std::move(shape)), pen_(std::move(pen)), brush_(std::move(brush)) {
    const QRectF r = shape_.boundingRect();
    const double extent = std::max({std::abs(r.left()), std::abs(r.right()), std::abs(r.top()), std::abs(r.bottom())});
    const double stroke = pen_.style() == Qt::NoPen ? 0 : pen_.widthF();
    half_ = static_cast<int>(std::ceil(extent + stroke)) + 2;
}

bool MarkerStamp::usable(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Sprites are made at one device pixel per unit: scaled painters and high-dpi
    // screens draw the shapes instead.
    return engine && engine->type() == QPaintEngine::Raster && painter.device() &&
           painter.device()->devicePixelRatio() == 1 && painter.worldTransform().type() <= QTransform::TxTranslate;
}

const QImage& MarkerStamp::sprite(int fx, int fy) {
    std::optional<QImage>& slot = sprites_[static_cast<size_t>(fy * kSteps + fx)];
    if (!slot) {
        QImage image(2 * half_ + 1, 2 * half_ + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen_);
        p.setBrush(brush_);
        // Pixel centres sit at +0.5; the marker centre lands at the sub-pixel offset.
        p.translate(half_ + static_cast<double>(fx) / kSteps, half_ + static_cast<double>(fy) / kSteps);
        p.drawPath(shape_);
        p.end();
        slot = std::move(image);
    }
    return *slot;
}

void MarkerStamp::draw(QPainter& painter, const QPolygonF& points) {
    const QPointF shift(painter.worldTransform().dx(), painter.worldTransform().dy());
    painter.save();
    painter.resetTransform();
    for (const QPointF& p : points) {
        const long long qx = std::llround((p.x() + shift.x()) * kSteps);
        const long long qy = std::llround((p.y() + shift.y()) * kSteps);
        const long long ix = qx >= 0 ? qx / kSteps : -((-qx + kSteps - 1) / kSteps);
        const long long iy = qy >= 0 ? qy / kSteps : -((-qy + kSteps - 1) / kSteps);
        const int fx = static_cast<int>(qx - ix * kSteps), fy = static_cast<int>(qy - iy * kSteps);
        painter.drawImage(QPoint(static_cast<int>(ix) - half_, static_cast<int>(iy) - half_), sprite(fx, fy));
    }
    painter.restore();
}

}  // namespace quorvex::figure
