/*
 * Builds the linear maps between data values and device pixels for one axes frame. AxisTransform
 * stores the scale-space values at the two ends of an axis's view and the pixels they fall on.
 * DataTransform pairs an x map running left to right with a y map running from the box's bottom to
 * its top, so larger y values sit higher.
 */
#include "figure/Transform.h"

#include <algorithm>

namespace quorvex::figure {

AxisTransform::AxisTransform(const Axis& axis, double pixel_start, double pixel_end)
    : scale_(axis.scale()), p0_(pixel_start), p1_(pixel_end) {
    const auto [lo, hi] = axis.view_interval();
    // An inverted axis puts the high end of the view at pixel_start, so the same linear formula in
    // to_pixel and to_value runs the other way with no extra branch.
    t0_ = scale_forward(scale_, axis.inverted() ? hi : lo);
    t1_ = scale_forward(scale_, axis.inverted() ? lo : hi);
}

double AxisTransform::to_value(double pixel) const {
    return scale_inverse(scale_, t0_ + (pixel - p0_) / (p1_ - p0_) * (t1_ - t0_));
}

ScaleMap AxisTransform::map() const {
    const double gain = (p1_ - p0_) / (t1_ - t0_);
    return {scale_, gain, p0_ - t0_ * gain};
}

DataTransform::DataTransform(const Axes& axes, const QRectF& box)
    : x_(axes.xaxis(), box.left(), box.right()), y_(axes.yaxis(), box.bottom(), box.top()) {}

bool DataTransform::to_pixel(double x, double y, QPointF& out) const {
    // Raster engines lose precision far beyond the device; such points are off-screen anyway.
    constexpr double kFar = 1e7;
    const double px = x_.to_pixel(x), py = y_.to_pixel(y);
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    out = QPointF(std::clamp(px, -kFar, kFar), std::clamp(py, -kFar, kFar));
    return true;
}

}  // namespace quorvex::figure
