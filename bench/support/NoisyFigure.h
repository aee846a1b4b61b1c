#pragma once
// The figure of the drawing benchmarks: noisy signals like long measurements, on a figure of
// 8.8 × 5.6 in at 100 dpi (880 × 560 px, the canvas in the window).

#include "figure/Figure.h"

#include <QString>

#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <utility>

namespace quorvex::bench {

inline std::unique_ptr<figure::Figure> noisy_figure(int series, size_t points,
                                                    figure::Marker marker = figure::Marker::None) {
    auto fig = std::make_unique<figure::Figure>(8.8, 5.6, 100);
    figure::Axes& ax = fig->add_axes();
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 0.05);
    for (int s = 0; s < series; ++s) {
        std::vector<double> xs(points), ys(points);
        for (size_t i = 0; i < points; ++i) {
            xs[i] = static_cast<double>(i);
            ys[i] = s + std::sin(static_cast<double>(i) * 3e-5 * (s + 1)) + noise(rng);
        }
        figure::LineProps props;
        props.marker = marker;
        props.marker_size_pt = 2.0;  // the program's default markers
        ax.plot(std::move(xs), std::move(ys), props, QString("series %1").arg(s));
    }
    ax.xaxis().label.text = "t / s";
    ax.yaxis().label.text = "signal";
    ax.set_legend(figure::Legend(ax.legend_entries()));
    return fig;
}

// The view of a pan or zoom gesture, a frame at a time: `next()` moves the X limits by 1 % of
// their width (pan) or shrinks them by 4 % around their centre (zoom, back to the start once
// fewer than 50 points are in view).
class ViewSteps {
public:
    ViewSteps(figure::Axis& x, bool zoom) : x_(x), zoom_(zoom) {
        std::tie(lo0_, hi0_) = x.limits();
        lo_ = lo0_;
        hi_ = hi0_;
    }
    void next() {
        const double w = hi_ - lo_;
        if (zoom_) {
            lo_ += 0.02 * w;
            hi_ -= 0.02 * w;
            if (hi_ - lo_ < 50) std::tie(lo_, hi_) = std::pair(lo0_, hi0_);
        } else {
            lo_ += 0.01 * w;
            hi_ += 0.01 * w;
        }
        x_.set_limits(lo_, hi_);
    }

private:
    figure::Axis& x_;
    bool zoom_;
    double lo0_ = 0, hi0_ = 0, lo_ = 0, hi_ = 0;
};

}  // namespace quorvex::bench
