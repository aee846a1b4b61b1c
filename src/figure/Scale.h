#pragma once
// Axis scales: the map from data values to a linear "scale space" along the axis.

#include <cmath>

namespace quorvex::figure {

enum class Scale { Linear, Log10 };

// Value in scale space; NaN for values the scale cannot show (non-positive on log10).
inline double scale_forward(Scale scale, double v) {
    if (scale == Scale::Log10) return v > 0 ? std::log10(v) : NAN;
    return v;
}

inline double scale_inverse(Scale scale, double t) {
    return scale == Scale::Log10 ? std::pow(10.0, t) : t;
}

// Values to pixels along one axis: gain * t + offset, t being the value in scale space.
struct ScaleMap {
    Scale scale = Scale::Linear;
    double gain = 1, offset = 0;
    double operator()(double v) const { return gain * scale_forward(scale, v) + offset; }
    bool operator==(const ScaleMap&) const = default;
};

inline bool scale_accepts(Scale scale, double v) {
    return std::isfinite(v) && (scale == Scale::Linear || v > 0);
}

}  // namespace quorvex::figure
