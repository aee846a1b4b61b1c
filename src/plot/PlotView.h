#pragma once
// The main graph as the plot operations see it: the figure, its main axes, the right twin
// when one is in use, the zero lines and the fit report of the last drawing. Axes and
// artists are kept by identity, so whatever removed or cleared them meanwhile, a kept
// reference reads as gone instead of pointing at freed or reused memory.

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
    figure::AxesHandle ax;
    figure::AxesHandle ax2;
    figure::ArtistId x0_line;
    figure::ArtistId y0_line;
    std::vector<std::string> _fit_report_lines;

    // Deferred, coalesced redraw; and a redraw that happens before returning.
    std::function<void()> request_redraw;
    std::function<void()> draw_now;

    figure::Axes& main_axes() {
        if (!ax) ax = figure::AxesHandle(fig, fig.add_axes());
        return *ax;
    }
    figure::Axes& ensure_right_axis() {
        if (!ax2) ax2 = figure::AxesHandle(fig, fig.twinx(main_axes()));
        return *ax2;
    }
    void remove_right_axis() {
        fig.remove_axes(ax2.id());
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
