#pragma once
// The main graph as the plot operations see it: the figure, its main axes, the right twin
// when one is in use, the zero lines and the fit report of the last drawing.

#include <functional>
#include <string>
#include <vector>

#include "figure/Figure.h"

namespace quorvex::plot {

// Whether an axes holds any line or scatter series (what limits and legends are made from).
inline bool holds_series(const figure::Axes* axes) {
    if (!axes) return false;
    for (const auto& a : axes->artists())
        if (a->kind() == figure::ArtistKind::Line || a->kind() == figure::ArtistKind::Scatter) return true;
    return false;
}

struct PlotView {
    explicit PlotView(figure::Figure& figure) : fig(figure) {}

    figure::Figure& fig;
    figure::Axes* ax = nullptr;
    figure::Axes* ax2 = nullptr;
    figure::AxLine* x0_line = nullptr;
    figure::AxLine* y0_line = nullptr;
    std::vector<std::string> _fit_report_lines;

    // Deferred, coalesced redraw; and a redraw that happens before returning.
    std::function<void()> request_redraw;
    std::function<void()> draw_now;

    figure::Axes& main_axes() {
        if (!ax) ax = &fig.add_axes();
        return *ax;
    }
    figure::Axes& ensure_right_axis() {
        if (!ax2) ax2 = &fig.twinx(main_axes());
        return *ax2;
    }
    void remove_right_axis() {
        if (ax2) fig.remove_axes(ax2);
        ax2 = nullptr;
    }
    void redraw_later() {
        if (request_redraw) request_redraw();
    }
    void redraw_now() {
        if (draw_now) draw_now();
    }
};

}  // namespace quorvex::plot
