#pragma once
// Appearance settings of the main graph: what `plot` and the appearance updates read.
// Texts the user types stay text and are parsed where they are used, with their fallbacks.

#include <string>

#include "core/base/Var.h"

namespace quorvex::plot {

// Drawing type, styles and markers of the data series.
struct SeriesSettings {
    Var<std::string> plot_type_var{"折れ線"};
    Var<std::string> linestyle_var{"実線 (-)"};
    Var<double> linewidth_var{1.0};
    Var<std::string> marker_var{"丸 (o)"};
    Var<double> markersize_var{2.0};
    Var<bool> markers_enabled_var{true};
};

// Limits, scales, inversion and the global scale factors.
struct RangeSettings {
    Var<bool> x_auto_var{true};
    Var<bool> y_auto_var{true};
    Var<std::string> xmin_var{""};
    Var<std::string> xmax_var{""};
    Var<std::string> ymin_var{""};
    Var<std::string> ymax_var{""};
    Var<bool> no_margin_mode_var{false};
    Var<std::string> x_axis_scale_mode_var{"linear"};
    Var<std::string> y_axis_scale_mode_var{"linear"};
    Var<bool> x_invert_var{false};
    Var<bool> y_invert_var{false};
    Var<bool> right_y_invert_var{false};
    Var<std::string> x_scale_var{"1.0"};
    Var<std::string> y_scale_var{"1.0"};
};

// Title, labels, ticks, grid, frame and zero lines.
struct AxesSettings {
    Var<std::string> title_var{"XY折れ線グラフ"};
    Var<std::string> xlabel_var{"X軸"};
    Var<std::string> ylabel_var{"Y軸"};
    Var<std::string> right_ylabel_var{"右Y軸"};
    Var<bool> title_show_var{true};
    Var<bool> xlabel_show_var{true};
    Var<bool> ylabel_show_var{true};
    Var<bool> right_ylabel_show_var{true};
    Var<bool> xticklabel_show_var{true};
    Var<bool> yticklabel_show_var{true};
    Var<bool> right_yticklabel_show_var{true};
    Var<bool> legend_var{true};
    Var<bool> grid_var{true};
    Var<bool> minor_grid_var{false};
    Var<bool> minor_ticks_var{false};
    Var<std::string> tick_dir_var{"外側"};
    Var<bool> only_bottom_left_axes_var{false};
    Var<bool> xbottom_ticks_show_var{true};
    Var<bool> xtop_ticks_show_var{false};
    Var<bool> left_y_ticks_show_var{true};
    Var<bool> right_y_ticks_show_var{false};
    Var<std::string> x_major_interval_var{""};
    Var<std::string> x_minor_interval_var{""};
    Var<std::string> y_major_interval_var{""};
    Var<std::string> y_minor_interval_var{""};
    Var<double> spine_lw_var{1.0};
    Var<double> tick_major_length_var{6.0};
    Var<double> tick_major_width_var{1.0};
    Var<double> tick_minor_length_var{4.0};
    Var<double> tick_minor_width_var{0.8};
    Var<double> axis_label_size_var{11.0};
    Var<double> tick_label_size_var{10.0};
    Var<bool> show_x0_var{false};
    Var<bool> show_y0_var{false};
    Var<std::string> x0_color_var{"#666666"};
    Var<std::string> y0_color_var{"#666666"};
    Var<std::string> x0_ls_var{"実線 (-)"};
    Var<std::string> y0_ls_var{"実線 (-)"};
    Var<double> x0_lw_var{1.0};
    Var<double> y0_lw_var{1.0};
    Var<std::string> font_family_var{"自動（推奨）"};
};

// Least-squares regression overlay.
struct FitSettings {
    Var<bool> fit_enable_var{false};
    Var<bool> fit_show_eq_var{true};
    Var<std::string> fit_type_var{"直線（1次）"};
    Var<int> fit_degree_var{2};
    Var<std::string> fit_ls_var{"破線 (--)"};
    Var<double> fit_lw_var{1.2};
};

// The y = f(x) curve switches that `plot` reads (the curve's own settings live with it).
struct FunctionCurveSwitches {
    Var<bool> func_enable_var{false};
    Var<std::string> func_axis_var{"左Y軸"};
};

struct PlotSettings {
    SeriesSettings series;
    RangeSettings range;
    AxesSettings axes;
    FitSettings fit;
    FunctionCurveSwitches func;
};

}  // namespace quorvex::plot
