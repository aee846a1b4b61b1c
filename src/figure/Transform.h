#pragma once
// Data coordinates to device pixels of an axes frame and back, fixed for one drawing or
// one mouse event. Used by the renderer and by anything that maps pointer positions to
// data (zooming, panning, picking).

#include "figure/Axes.h"

#include <QPointF>
#include <QRectF>

namespace quorvex::figure {

// One axis: scale space mapped linearly onto a pixel interval (either direction).
class AxisTransform {
public:
    AxisTransform(const Axis& axis, double pixel_start, double pixel_end);

    // Pixel coordinate; NaN when the value cannot be shown (non-positive on log axes).
    double to_pixel(double v) const {
        const double t = scale_ == Scale::Log10 ? (v > 0 ? std::log10(v) : NAN) : v;
        return p0_ + (t - t0_) / (t1_ - t0_) * (p1_ - p0_);
    }
    double to_value(double pixel) const;
    // The same map as a gain and offset, for loops over many values.
    ScaleMap map() const;

private:
    Scale scale_;
    double t0_, t1_;  // scale-space values at the start and end of the axis
    double p0_, p1_;  // their pixel coordinates
};

class DataTransform {
public:
    // `box` is the axes frame in device pixels (Figure::axes_box()).
    DataTransform(const Axes& axes, const QRectF& box);

    const AxisTransform& x() const { return x_; }
    const AxisTransform& y() const { return y_; }

    // False when the point cannot be shown; far-off points are clamped to a range raster
    // engines handle exactly.
    bool to_pixel(double x, double y, QPointF& out) const;
    QPointF to_data(QPointF pixel) const { return QPointF(x_.to_value(pixel.x()), y_.to_value(pixel.y())); }

private:
    AxisTransform x_, y_;
};

}  // namespace quorvex::figure
