#pragma once
// The figure of the drawing benchmarks: noisy signals like long measurements, on a figure of
// 8.8 × 5.6 in at 100 dpi (880 × 560 px, the canvas in the window).

#include "figure/Figure.h"

#include <QString>

#include <cmath>
#include <memory>
#include <random>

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

}  // namespace quorvex::bench
