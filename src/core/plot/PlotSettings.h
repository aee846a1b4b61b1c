/*
 * Groups the main graph's appearance settings into five structs plus ScaleArrowSettings, each
 * member a Var holding its starting value. Each struct is paired with a constexpr table that maps
 * a key name to a member pointer. PlotSettings gathers the six groups, and append_settings walks
 * their tables in member order to build one SettingRef list for the whole graph. Only members
 * listed in a table are passed on, so a new setting needs both its member and its table entry.
 */
#pragma once
// Appearance settings of the main graph: what `plot` and the appearance updates read.
// Texts the user types stay text and are parsed where they are used, with their fallbacks.
// Each struct is followed by its settings table (names without "_var").

#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"
#include "core/plot/ScaleArrowSettings.h"

namespace quorvex::plot {

// Drawing type, styles and markers of the data series.
struct SeriesSettings {
    // Line styles and markers are kept as menu labels with the drawing code in parentheses ("-",
    // "o"). The project document stores them by that code.
    Var<std::string> plot_type_var{"折れ線"};
    Var<std::string> linestyle_var{"実線 (-)"};
    // Widths and sizes are real numbers, while the labels above are text.
    Var<double> linewidth_var{1.0};
    Var<std::string> marker_var{"丸 (o)"};
    Var<double> markersize_var{2.0};
    // This switch is kept apart from marker_var, so the chosen marker survives while it is off.
    Var<bool> markers_enabled_var{true};
};

// Each key is the member name without "_var". The array is unsized, so its length follows the
// entries: six here, one for each member.
inline constexpr SettingField<SeriesSettings> kSeriesSettingsTable[] = {
    {"plot_type", &SeriesSettings::plot_type_var},   {"linestyle", &SeriesSettings::linestyle_var},
    {"linewidth", &SeriesSettings::linewidth_var},   {"marker", &SeriesSettings::marker_var},
    {"markersize", &SeriesSettings::markersize_var}, {"markers_enabled", &SeriesSettings::markers_enabled_var},
};

// Limits, scales, inversion and the global scale factors.
struct RangeSettings {
    // Both auto switches start true, with the four limit texts below empty.
    Var<bool> x_auto_var{true};
    Var<bool> y_auto_var{true};
    Var<std::string> xmin_var{""};
    Var<std::string> xmax_var{""};
    Var<std::string> ymin_var{""};
    Var<std::string> ymax_var{""};
    Var<bool> no_margin_mode_var{false};
    // Scale modes are plain text, starting at "linear" for both axes.
    Var<std::string> x_axis_scale_mode_var{"linear"};
    Var<std::string> y_axis_scale_mode_var{"linear"};
    Var<bool> x_invert_var{false};
    Var<bool> y_invert_var{false};
    // Inversion is tracked separately for the right Y axis, alongside the X and left Y switches.
    Var<bool> right_y_invert_var{false};
    // The global scale factors are text ("1.0") like the limits, not doubles like the widths, so
    // what the user typed is kept until it is parsed.
    Var<std::string> x_scale_var{"1.0"};
    Var<std::string> y_scale_var{"1.0"};
};

// There are fourteen entries, in the same order as the members of RangeSettings.
inline constexpr SettingField<RangeSettings> kRangeSettingsTable[] = {
    {"x_auto", &RangeSettings::x_auto_var},
    {"y_auto", &RangeSettings::y_auto_var},
    {"xmin", &RangeSettings::xmin_var},
    {"xmax", &RangeSettings::xmax_var},
    {"ymin", &RangeSettings::ymin_var},
    {"ymax", &RangeSettings::ymax_var},
    {"no_margin_mode", &RangeSettings::no_margin_mode_var},
    {"x_axis_scale_mode", &RangeSettings::x_axis_scale_mode_var},
    {"y_axis_scale_mode", &RangeSettings::y_axis_scale_mode_var},
    {"x_invert", &RangeSettings::x_invert_var},
    {"y_invert", &RangeSettings::y_invert_var},
    {"right_y_invert", &RangeSettings::right_y_invert_var},
    {"x_scale", &RangeSettings::x_scale_var},
    {"y_scale", &RangeSettings::y_scale_var},
};

// Title, labels, ticks, grid, frame and zero lines.
struct AxesSettings {
    // The default title and axis labels are display text. Each has its own visibility switch
    // further down.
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
    // Only the x-bottom and left-y tick switches start true. The top and right ones start false.
    Var<bool> only_bottom_left_axes_var{false};
    Var<bool> xbottom_ticks_show_var{true};
    Var<bool> xtop_ticks_show_var{false};
    Var<bool> left_y_ticks_show_var{true};
    Var<bool> right_y_ticks_show_var{false};
    // The major and minor tick intervals are text and start empty.
    Var<std::string> x_major_interval_var{""};
    Var<std::string> x_minor_interval_var{""};
    Var<std::string> y_major_interval_var{""};
    Var<std::string> y_minor_interval_var{""};
    // The frame width and the tick lengths and widths are doubles: 1.0, 6.0 and 1.0 for major
    // ticks, 4.0 and 0.8 for minor.
    Var<double> spine_lw_var{1.0};
    Var<double> tick_major_length_var{6.0};
    Var<double> tick_major_width_var{1.0};
    Var<double> tick_minor_length_var{4.0};
    Var<double> tick_minor_width_var{0.8};
    Var<double> axis_label_size_var{11.0};
    Var<double> tick_label_size_var{10.0};
    // The zero lines start hidden, with colour "#666666", the same line-style label format as the
    // series, and width 1.0.
    Var<bool> show_x0_var{false};
    Var<bool> show_y0_var{false};
    Var<std::string> x0_color_var{"#666666"};
    Var<std::string> y0_color_var{"#666666"};
    Var<std::string> x0_ls_var{"実線 (-)"};
    Var<std::string> y0_ls_var{"実線 (-)"};
    Var<double> x0_lw_var{1.0};
    Var<double> y0_lw_var{1.0};
    // The font family is stored as its menu label text.
    Var<std::string> font_family_var{"自動（推奨）"};
};

// There are forty-one entries, one for each AxesSettings member, in declaration order.
inline constexpr SettingField<AxesSettings> kAxesSettingsTable[] = {
    {"title", &AxesSettings::title_var},
    {"xlabel", &AxesSettings::xlabel_var},
    {"ylabel", &AxesSettings::ylabel_var},
    {"right_ylabel", &AxesSettings::right_ylabel_var},
    {"title_show", &AxesSettings::title_show_var},
    {"xlabel_show", &AxesSettings::xlabel_show_var},
    {"ylabel_show", &AxesSettings::ylabel_show_var},
    {"right_ylabel_show", &AxesSettings::right_ylabel_show_var},
    {"xticklabel_show", &AxesSettings::xticklabel_show_var},
    {"yticklabel_show", &AxesSettings::yticklabel_show_var},
    {"right_yticklabel_show", &AxesSettings::right_yticklabel_show_var},
    {"legend", &AxesSettings::legend_var},
    {"grid", &AxesSettings::grid_var},
    {"minor_grid", &AxesSettings::minor_grid_var},
    {"minor_ticks", &AxesSettings::minor_ticks_var},
    {"tick_dir", &AxesSettings::tick_dir_var},
    {"only_bottom_left_axes", &AxesSettings::only_bottom_left_axes_var},
    {"xbottom_ticks_show", &AxesSettings::xbottom_ticks_show_var},
    {"xtop_ticks_show", &AxesSettings::xtop_ticks_show_var},
    {"left_y_ticks_show", &AxesSettings::left_y_ticks_show_var},
    {"right_y_ticks_show", &AxesSettings::right_y_ticks_show_var},
    {"x_major_interval", &AxesSettings::x_major_interval_var},
    {"x_minor_interval", &AxesSettings::x_minor_interval_var},
    {"y_major_interval", &AxesSettings::y_major_interval_var},
    {"y_minor_interval", &AxesSettings::y_minor_interval_var},
    {"spine_lw", &AxesSettings::spine_lw_var},
    {"tick_major_length", &AxesSettings::tick_major_length_var},
    {"tick_major_width", &AxesSettings::tick_major_width_var},
    {"tick_minor_length", &AxesSettings::tick_minor_length_var},
    {"tick_minor_width", &AxesSettings::tick_minor_width_var},
    {"axis_label_size", &AxesSettings::axis_label_size_var},
    {"tick_label_size", &AxesSettings::tick_label_size_var},
    {"show_x0", &AxesSettings::show_x0_var},
    {"show_y0", &AxesSettings::show_y0_var},
    {"x0_color", &AxesSettings::x0_color_var},
    {"y0_color", &AxesSettings::y0_color_var},
    {"x0_ls", &AxesSettings::x0_ls_var},
    {"y0_ls", &AxesSettings::y0_ls_var},
    {"x0_lw", &AxesSettings::x0_lw_var},
    {"y0_lw", &AxesSettings::y0_lw_var},
    {"font_family", &AxesSettings::font_family_var},
};

// Least-squares regression overlay.
struct FitSettings {
    Var<bool> fit_enable_var{false};
    Var<bool> fit_show_eq_var{true};
    // The fit type starts at a first-order label, while fit_degree_var starts at 2. The degree is
    // a separate int, not derived from the type text.
    Var<std::string> fit_type_var{"直線（1次）"};
    // If this degree reaches _polyfit_normal_eq, values below 1 give no fit. Degree d also needs
    // at least d + 1 points, and d + 1 distinct X values when the stable fallback is taken.
    Var<int> fit_degree_var{2};
    Var<std::string> fit_ls_var{"破線 (--)"};
    Var<double> fit_lw_var{1.2};
};

// There are six entries, laid out two per line.
inline constexpr SettingField<FitSettings> kFitSettingsTable[] = {
    {"fit_enable", &FitSettings::fit_enable_var}, {"fit_show_eq", &FitSettings::fit_show_eq_var},
    {"fit_type", &FitSettings::fit_type_var},     {"fit_degree", &FitSettings::fit_degree_var},
    {"fit_ls", &FitSettings::fit_ls_var},         {"fit_lw", &FitSettings::fit_lw_var},
};

// The y = f(x) curve drawn after the data; none of it is saved in project files.
struct FunctionPlotSettings {
    Var<bool> func_enable_var{false};
    // The expression and the x range are text. Only the sample count is an int (400).
    Var<std::string> func_expr_var{"sin(x)"};
    Var<std::string> func_color_var{"#aa3377"};
    Var<std::string> func_label_var{"f(x)"};
    Var<std::string> func_xmin_var{"0"};
    Var<std::string> func_xmax_var{"6.28318"};
    Var<int> func_samples_var{400};
    // The target axis is stored as its label text, in the same style as right_ylabel_var's
    // default.
    Var<std::string> func_axis_var{"左Y軸"};
    Var<std::string> func_ls_var{"実線 (-)"};
    Var<double> func_lw_var{1.4};
};

// There are ten entries. This group is still appended to the settings list, even though project
// files leave it out.
inline constexpr SettingField<FunctionPlotSettings> kFunctionPlotSettingsTable[] = {
    {"func_enable", &FunctionPlotSettings::func_enable_var},   {"func_expr", &FunctionPlotSettings::func_expr_var},
    {"func_color", &FunctionPlotSettings::func_color_var},     {"func_label", &FunctionPlotSettings::func_label_var},
    {"func_xmin", &FunctionPlotSettings::func_xmin_var},       {"func_xmax", &FunctionPlotSettings::func_xmax_var},
    {"func_samples", &FunctionPlotSettings::func_samples_var}, {"func_axis", &FunctionPlotSettings::func_axis_var},
    {"func_ls", &FunctionPlotSettings::func_ls_var},           {"func_lw", &FunctionPlotSettings::func_lw_var},
};

// The member order here is the order in which append_settings emits the groups.
struct PlotSettings {
    SeriesSettings series;
    RangeSettings range;
    AxesSettings axes;
    FitSettings fit;
    FunctionPlotSettings func;
    // The arrow settings and their table come from ScaleArrowSettings.h.
    ScaleArrowSettings arrows;
};

// Every settings table of the main graph, in the order of the members above.
inline void append_settings(std::vector<SettingRef>& out, PlotSettings& p) {
    // Each call names quorvex::append_settings explicitly to reach the generic table walker rather
    // than this overload. The results are appended to out in turn: series entries first, arrow
    // entries last.
    quorvex::append_settings(out, p.series, kSeriesSettingsTable);
    quorvex::append_settings(out, p.range, kRangeSettingsTable);
    quorvex::append_settings(out, p.axes, kAxesSettingsTable);
    quorvex::append_settings(out, p.fit, kFitSettingsTable);
    // The function-plot entries sit between the fit and arrow entries.
    quorvex::append_settings(out, p.func, kFunctionPlotSettingsTable);
    quorvex::append_settings(out, p.arrows, kScaleArrowSettingsTable);
}

}  // namespace quorvex::plot
