/*
 * Draws simulator plots either on the main graph or in a new window. `draw` picks the target axes.
 * For a popup, `_new_popup_ax` opens and sets up a window. Otherwise, `cleared_main_axes` removes
 * the other tools' overlay and markers, clears the main axes and resets the zero-line references,
 * and then labels and grid are forced on. Both paths add the series, rebuild the legend from the
 * axes' entries when the legend setting is on, and redraw straight away.
 */
#include "plot/SimFigures.h"

namespace quorvex::plot {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Any exception from the hook is swallowed, so a failed removal does not stop the simulator
// drawing.
void quietly(const Hook<void()>& hook) {
    try {
        hook();
    } catch (...) {
    }
}

}  // namespace

void SimFigures::_apply_labels_force_visible(figure::Axes& ax, const std::string& title, const std::string& xlabel,
                                             const std::string& ylabel) {
    // An exception from any axes call is swallowed, leaving the axes partly set instead of
    // aborting the draw.
    try {
        if (!title.empty()) ax.title.text = q(title);
        if (!xlabel.empty()) ax.xaxis().label.text = q(xlabel);
        if (!ylabel.empty()) ax.yaxis().label.text = q(ylabel);
        ax.title.visible = true;
        ax.xaxis().label.visible = true;
        ax.yaxis().label.visible = true;
        ax.xaxis().tick_side(figure::Side::Bottom).labels = true;
        ax.xaxis().tick_side(figure::Side::Top).labels = false;
        ax.yaxis().tick_side(figure::Side::Left).labels = true;
        ax.yaxis().tick_side(figure::Side::Right).labels = false;
    } catch (...) {
    }
}

figure::Axes& SimFigures::_new_popup_ax(const std::string& title, const std::string& xlabel, const std::string& ylabel,
                                        FigureWindows::Id& id) {
    // The window is square: kPopupSize by kPopupSize inches at kPopupDpi.
    id = windows_.open(kPopupTitle, kPopupSize, kPopupSize, kPopupDpi);
    figure::Figure* fig = windows_.figure(id);
    figure::Axes& ax = fig->add_axes();
    if (!title.empty()) ax.title.text = q(title);
    if (!xlabel.empty()) ax.xaxis().label.text = q(xlabel);
    if (!ylabel.empty()) ax.yaxis().label.text = q(ylabel);
    ax.xaxis().major_grid.visible = true;
    ax.yaxis().major_grid.visible = true;
    fig->tight_layout();
    return ax;
}

figure::Axes& SimFigures::cleared_main_axes() {
    // The overlay and the markers belong to other tools; they go while their artists exist.
    quietly(composer_.hooks.remove_analysis_overlay);
    quietly(composer_.hooks.remove_detection_markers);
    figure::Axes& ax = view_.main_axes();
    ax.clear();
    // `ax.clear()` has just removed whatever the zero-line ids referred to, so both are reset to
    // empty.
    view_.x0_line = {};
    view_.y0_line = {};
    // The title font goes back to the defaults, at 12 pt and black, whatever the main graph had
    // set.
    ax.title.font = figure::FontSpec{};
    ax.title.font.size_pt = 12.0;
    ax.title.color = Qt::black;
    return ax;
}

void SimFigures::add_series(figure::Axes& ax, const sim::SimPlot& plot) const {
    for (const auto& s : plot.series) {
        figure::LineProps props;
        props.color = QColor(q(s.color));
        props.width_pt = s.width;
        // Round markers are a fixed 2 pt, whatever the series width.
        if (s.round_markers) {
            props.marker = figure::Marker::Circle;
            props.marker_size_pt = 2.0;
        }
        ax.plot(s.xs, s.ys, props, q(s.label));
    }
    if (plot.surface_points.empty()) return;
    // Each surface point is a single scatter point at x = 0. It is drawn above the series at
    // zorder 200 and left unclipped so it shows on the axis edge.
    for (const auto& p : plot.surface_points) {
        figure::ScatterProps props;
        props.color = QColor(q(p.color));
        props.area_pt2 = 20.0;
        auto& point = ax.scatter({0.0}, {p.y}, props, q(p.label));
        point.zorder = 200;
        point.clip = false;
    }
    // Only when surface points exist, an autoscaled X range that starts above zero is widened down
    // to 0 so those points are in view. For example, limits (0.5, 3) become (0, 3).
    ax.autoscale_view();
    const auto [lo, hi] = ax.xaxis().limits();
    if (lo > 0) ax.xaxis().set_limits(0.0, hi);
}

void SimFigures::draw(const sim::SimPlot& plot, bool popup) {
    // Only the popup path writes id.
    FigureWindows::Id id = 0;
    figure::Axes& ax = popup ? _new_popup_ax(plot.title, plot.xlabel, plot.ylabel, id) : cleared_main_axes();
    if (!popup) {
        _apply_labels_force_visible(ax, plot.title, plot.xlabel, plot.ylabel);
        ax.xaxis().major_grid.visible = true;
        ax.yaxis().major_grid.visible = true;
    }
    add_series(ax, plot);
    // Any previous legend is removed first. A new one is set only when the setting is on and some
    // artist has an entry.
    ax.remove_legend();
    if (ctx_.state.plot.axes.legend_var.get()) {
        auto entries = ax.legend_entries();
        if (!entries.empty()) ax.set_legend(figure::Legend(std::move(entries)));
    }
    // A popup redraws its own window; the main view is drawn before returning, not deferred.
    if (popup)
        windows_.draw(id);
    else
        view_.redraw_now();
}

}  // namespace quorvex::plot
