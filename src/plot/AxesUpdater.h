#pragma once
// Appearance updates of the main graph: scales, limits, ticks, grid, inversion, title,
// labels, frame, zero lines and fonts. Each works on the existing axes in place, catches
// its own failures and asks for a deferred redraw.

#include <optional>
#include <string>

#include "core/app/AppContext.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

class AxesUpdater {
public:
    AxesUpdater(AppContext& ctx, PlotView& view) : ctx_(ctx), view_(view) {}

    void update_axis_scale();
    void apply_axis_limits();
    void load_current_limits_to_entries();
    void reset_axis_limits_to_data();
    void update_axis_inversion();
    void update_tick_locators(bool draw = true);
    void update_grid();
    void update_title_visibility();
    void update_axis_label_visibility();
    void update_ticklabel_visibility();
    void update_tick_direction();
    void update_tick_side_visibility();
    void update_tick_appearance();
    void update_spine_linewidth();
    void update_label_sizes();
    void update_zero_axes_lines();
    void _apply_only_bottom_left_axes();
    // Colour choosers of the zero lines: the choice is stored and the line redrawn with it.
    void choose_x0_color();
    void choose_y0_color();
    // "linearにリセット": both scale modes back to linear (their observers redraw once).
    void reset_axis_scale_modes();
    // "倍率を 1.0 にリセット": both global scale factors back to 1.0.
    void reset_scale_factors();
    // Applies font_family_var: the family of the title, the labels and (through the default
    // family) the tick labels, and the math font set that goes with it.
    void update_font_family();

    static std::optional<double> _parse_positive_float_or_none(const std::string& text);
    static std::optional<double> _parse_float_no_popup(const std::string& text);
    struct Range {
        double lo, hi;
    };
    // lo..hi widened by ratio m; a single value c widens to c -/+ max(1, |c|/100).
    static std::optional<Range> _pad(std::optional<Range> extent, double m);

private:
    void choose_zero_line_color(Var<std::string>& color, const std::string& title);
    template <typename F>
    void on_axes(const char* failure_log, F&& change);
    PlotSettings& settings() { return ctx_.state.plot; }
    void status(const std::string& text) { ctx_.state.status_var.set(text); }

    AppContext& ctx_;
    PlotView& view_;
};

}  // namespace quorvex::plot
