/*
 * Connects each plot setting variable to the refresh step it affects, so a change shows without a
 * full drawing where it can. The `on` helper subscribes a callback that ignores the new value and
 * runs a refresh on the AxesUpdater, the composer or the view. The returned subscriptions keep
 * these callbacks attached. Every callback captures the state, updater, composer, view and
 * debouncer by reference, so these must outlive the subscriptions. Axis scale mode and marker
 * changes need a whole new drawing, which goes through the debouncer under the key "plot".
 */
#include "plot/Observers.h"

#include <chrono>

#include "core/base/Unicode.h"

namespace quorvex::plot {

std::vector<Subscription> install_plot_observers(AppState& state, AxesUpdater& axes, PlotComposer& composer,
                                                 PlotView& view, Debouncer& debouncer) {
    using namespace std::chrono_literals;
    std::vector<Subscription> subs;
    // `fn` is copied into each subscription, and `subs` is captured by reference only while this
    // function runs.
    const auto on = [&subs](auto& var, auto fn) { subs.push_back(var.observe([fn](const auto&) { fn(); })); };
    auto& a = state.plot.axes;
    auto& r = state.plot.range;

    on(a.legend_var, [&composer] { composer.update_legend(); });
    on(a.grid_var, [&axes] { axes.update_grid(); });
    for (auto* v : {&a.minor_grid_var, &a.minor_ticks_var})
        on(*v, [&axes] {
            // The locators are rebuilt before the grid is updated.
            axes.update_tick_locators(false);
            axes.update_grid();
        });
    on(a.title_show_var, [&axes] { axes.update_title_visibility(); });
    on(a.tick_dir_var, [&axes] { axes.update_tick_direction(); });
    for (auto* v : {&a.show_x0_var, &a.show_y0_var}) on(*v, [&axes] { axes.update_zero_axes_lines(); });
    for (auto* v : {&a.x0_ls_var, &a.y0_ls_var}) on(*v, [&axes] { axes.update_zero_axes_lines(); });
    for (auto* v : {&a.x0_lw_var, &a.y0_lw_var}) on(*v, [&axes] { axes.update_zero_axes_lines(); });
    for (auto* v : {&a.x_major_interval_var, &a.x_minor_interval_var, &a.y_major_interval_var, &a.y_minor_interval_var})
        on(*v, [&axes] { axes.update_tick_locators(false); });
    on(a.spine_lw_var, [&axes] { axes.update_spine_linewidth(); });
    for (auto* v :
         {&a.tick_major_length_var, &a.tick_major_width_var, &a.tick_minor_length_var, &a.tick_minor_width_var})
        on(*v, [&axes] { axes.update_tick_appearance(); });
    for (auto* v : {&a.axis_label_size_var, &a.tick_label_size_var}) on(*v, [&axes] { axes.update_label_sizes(); });
    on(a.right_ylabel_var, [&view, &a] {
        // Without a right twin nothing changes now; finish_axes takes the label from this variable
        // the next time a series uses the right axis.
        if (view.ax2) {
            view.ax2->yaxis().label.text = QString::fromStdString(a.right_ylabel_var.get());
            view.redraw_later();
        }
    });
    on(a.font_family_var, [&axes] { axes.update_font_family(); });
    for (auto* v : {&a.xlabel_show_var, &a.ylabel_show_var, &a.right_ylabel_show_var})
        on(*v, [&axes] { axes.update_axis_label_visibility(); });
    for (auto* v : {&a.xticklabel_show_var, &a.yticklabel_show_var, &a.right_yticklabel_show_var})
        on(*v, [&axes] { axes.update_ticklabel_visibility(); });
    for (auto* v :
         {&a.xbottom_ticks_show_var, &a.xtop_ticks_show_var, &a.left_y_ticks_show_var, &a.right_y_ticks_show_var})
        on(*v, [&axes] { axes.update_tick_side_visibility(); });

    for (auto* v : {&r.x_invert_var, &r.y_invert_var, &r.right_y_invert_var})
        on(*v, [&axes] { axes.update_axis_inversion(); });
    for (auto* v : {&r.x_axis_scale_mode_var, &r.y_axis_scale_mode_var})
        on(*v, [&debouncer, &composer] {
            // A scale mode change needs a full drawing, because compose applies the axis scale to
            // freshly cleared axes; it is queued with no delay.
            debouncer._debounce(
                "plot", [&composer] { composer.plot(); }, 0ms);
        });
    for (auto* v : {&r.x_scale_var, &r.y_scale_var})
        on(*v, [&state] { state.status_var.set("倍率を更新しました（描画で反映）"); });
    on(state.plot.series.markers_enabled_var, [&debouncer, &composer] {
        // Marker changes also redraw fully, but after a 150 ms delay.
        debouncer._debounce(
            "plot", [&composer] { composer.plot(); }, 150ms);
    });
    return subs;
}

}  // namespace quorvex::plot
