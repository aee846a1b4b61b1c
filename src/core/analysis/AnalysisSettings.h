/*
 * Holds the Analysis tab's settings as one struct of observable Vars per group, each paired with a
 * table that gives every member its key, and gathers the groups in AnalysisSettings.
 * append_settings walks the ten tables in member order and adds a SettingRef for each row, so a
 * member reaches the settings list only through a table row. Typed-in numbers such as factors,
 * limits and rates are kept as strings, while counts, widths and flags use int, double and bool.
 */
#pragma once
// Settings of the Analysis tab, one struct per group of the tab, each followed by its table.
// The list of records and the preview result are added with the workbench itself.

#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::analysis {

// The current record, the column choices and the output format (shared by every transform).
struct SelectionSettings {
    // When this is -1, record_or_list_choice falls back to the list box's selected row.
    Var<int> an_file_idx_var{-1};  // index into the analysis list; -1 for none
    // chosen_columns trims this before looking it up among the current record's trimmed headers,
    // so padding around a name does not matter; the same holds for an_y_var.
    Var<std::string> an_x_var{""};
    Var<std::string> an_y_var{""};
    // Indices into the analysis list for the two records of the cross transform, -1 for none, as
    // with an_file_idx_var.
    Var<int> an_cross_fileA_idx_var{-1};
    Var<int> an_cross_fileB_idx_var{-1};
    // The names offered for these come from an_cross_columnsA_var and an_cross_columnsB_var of the
    // panel.
    Var<std::string> an_cross_xA_var{""};
    Var<std::string> an_cross_yA_var{""};
    Var<std::string> an_cross_xB_var{""};
    Var<std::string> an_cross_yB_var{""};
    Var<int> an_header_rows_var{0};            // used when this tab reads or re-reads a file
    // output_format turns this into the delimiter; the save dialog suggests ".csv" only for a
    // comma and ".tsv" otherwise.
    Var<std::string> an_out_delim_var{"csv"};  // "csv" or "tsv"
    // Passed unchanged as the encoding of saved results; a result sent to the Files list is marked
    // utf-8 regardless.
    Var<std::string> an_out_enc_var{"utf-8"};  // "utf-8", "utf-8-sig" or "cp932"
    // Also decides whether show_preview's text of the result lists the header; off by default.
    Var<bool> an_out_include_header_var{false};
};

// Each key is the member name without _var; a member missing from this table is not among the
// SettingRefs append_settings lists.
inline constexpr SettingField<SelectionSettings> kSelectionSettingsTable[] = {
    {"an_file_idx", &SelectionSettings::an_file_idx_var},
    {"an_x", &SelectionSettings::an_x_var},
    {"an_y", &SelectionSettings::an_y_var},
    {"an_cross_fileA_idx", &SelectionSettings::an_cross_fileA_idx_var},
    {"an_cross_fileB_idx", &SelectionSettings::an_cross_fileB_idx_var},
    {"an_cross_xA", &SelectionSettings::an_cross_xA_var},
    {"an_cross_yA", &SelectionSettings::an_cross_yA_var},
    {"an_cross_xB", &SelectionSettings::an_cross_xB_var},
    {"an_cross_yB", &SelectionSettings::an_cross_yB_var},
    {"an_header_rows", &SelectionSettings::an_header_rows_var},
    {"an_out_delim", &SelectionSettings::an_out_delim_var},
    {"an_out_enc", &SelectionSettings::an_out_enc_var},
    {"an_out_include_header", &SelectionSettings::an_out_include_header_var},
};

// How the preview result is drawn over the main graph.
struct PreviewStyleSettings {
    // When false, _an_refresh_graph_preview removes the overlay instead of drawing it, keeping the
    // preview text and the cached result.
    Var<bool> an_preview_show_on_main_var{true};
    // _an_pick_preview_color opens its chooser on this value, or on this same default when it is
    // empty.
    Var<std::string> an_preview_color_var{"#ff00aa"};
    Var<std::string> an_preview_mode_var{"ライン"};  // "ライン", "マーカー", "スティック"
    Var<std::string> an_preview_ls_var{"破線 (--)"};
    Var<double> an_preview_lw_var{1.6};
    Var<std::string> an_preview_stick_base_var{"0.0"};
    Var<std::string> an_preview_marker_var{"丸 (o)"};
    Var<double> an_preview_ms_var{3.0};
};

inline constexpr SettingField<PreviewStyleSettings> kPreviewStyleSettingsTable[] = {
    {"an_preview_show_on_main", &PreviewStyleSettings::an_preview_show_on_main_var},
    {"an_preview_color", &PreviewStyleSettings::an_preview_color_var},
    {"an_preview_mode", &PreviewStyleSettings::an_preview_mode_var},
    {"an_preview_ls", &PreviewStyleSettings::an_preview_ls_var},
    {"an_preview_lw", &PreviewStyleSettings::an_preview_lw_var},
    {"an_preview_stick_base", &PreviewStyleSettings::an_preview_stick_base_var},
    {"an_preview_marker", &PreviewStyleSettings::an_preview_marker_var},
    {"an_preview_ms", &PreviewStyleSettings::an_preview_ms_var},
};

// x' = a*x + b, y' = c*y + d.
struct LinearSettings {
    Var<std::string> an_axb_ax_var{"1.0"};
    Var<std::string> an_axb_bx_var{"0.0"};
    Var<std::string> an_axb_a_var{"1.0"};
    Var<std::string> an_axb_b_var{"0.0"};
    Var<std::string> an_outx_name_var{"x_conv"};
    Var<std::string> an_outy_name_var{"y_conv"};
};

inline constexpr SettingField<LinearSettings> kLinearSettingsTable[] = {
    {"an_axb_ax", &LinearSettings::an_axb_ax_var},       {"an_axb_bx", &LinearSettings::an_axb_bx_var},
    {"an_axb_a", &LinearSettings::an_axb_a_var},         {"an_axb_b", &LinearSettings::an_axb_b_var},
    {"an_outx_name", &LinearSettings::an_outx_name_var}, {"an_outy_name", &LinearSettings::an_outy_name_var},
};

// y' = a*yA (+/-) b*yB over two records (their choice lives in SelectionSettings).
struct CrossSettings {
    // Factors a and b of y' = a*yA (+/-) b*yB, kept as text. With both at 1.0 and op "-", yA = 2
    // and yB = 3 give y' = -1.
    Var<std::string> an_cross_yA_factor_var{"1.0"};
    Var<std::string> an_cross_op_var{"+"};
    Var<std::string> an_cross_yB_factor_var{"1.0"};
    Var<std::string> an_cross_align_var{"x"};  // "x" (X match) or "index" (row number)
    Var<std::string> an_cross_outx_name_var{"x_AB"};
    Var<std::string> an_cross_outy_name_var{"y_AB"};
};

// The choice of the two records and their columns is stored through kSelectionSettingsTable, not
// here.
inline constexpr SettingField<CrossSettings> kCrossSettingsTable[] = {
    {"an_cross_yA_factor", &CrossSettings::an_cross_yA_factor_var},
    {"an_cross_op", &CrossSettings::an_cross_op_var},
    {"an_cross_yB_factor", &CrossSettings::an_cross_yB_factor_var},
    {"an_cross_align", &CrossSettings::an_cross_align_var},
    {"an_cross_outx_name", &CrossSettings::an_cross_outx_name_var},
    {"an_cross_outy_name", &CrossSettings::an_cross_outy_name_var},
};

// Free expressions of x and y.
struct ExprSettings {
    Var<std::string> an_expr_x_expr_var{"x"};
    Var<std::string> an_expr_y_expr_var{"y"};
    Var<std::string> an_expr_outx_name_var{"x_expr"};
    Var<std::string> an_expr_outy_name_var{"y_expr"};
};

inline constexpr SettingField<ExprSettings> kExprSettingsTable[] = {
    {"an_expr_x_expr", &ExprSettings::an_expr_x_expr_var},
    {"an_expr_y_expr", &ExprSettings::an_expr_y_expr_var},
    {"an_expr_outx_name", &ExprSettings::an_expr_outx_name_var},
    {"an_expr_outy_name", &ExprSettings::an_expr_outy_name_var},
};

// Extraction of an X range or a row range.
struct ClipSettings {
    Var<std::string> an_clip_mode_var{"x"};  // "x" or "index"
    // Empty by default; _an_clip_fill_from_axes writes the main axes' X limits into this pair, the
    // left limit into the minimum.
    Var<std::string> an_clip_xmin_var{""};
    Var<std::string> an_clip_xmax_var{""};
    // The row range, used when an_clip_mode_var is "index".
    Var<std::string> an_clip_i_start_var{""};
    Var<std::string> an_clip_i_end_var{""};
    Var<std::string> an_clip_outx_var{"x_clip"};
    Var<std::string> an_clip_outy_var{"y_clip"};
};

inline constexpr SettingField<ClipSettings> kClipSettingsTable[] = {
    {"an_clip_mode", &ClipSettings::an_clip_mode_var},   {"an_clip_xmin", &ClipSettings::an_clip_xmin_var},
    {"an_clip_xmax", &ClipSettings::an_clip_xmax_var},   {"an_clip_i_start", &ClipSettings::an_clip_i_start_var},
    {"an_clip_i_end", &ClipSettings::an_clip_i_end_var}, {"an_clip_outx", &ClipSettings::an_clip_outx_var},
    {"an_clip_outy", &ClipSettings::an_clip_outy_var},
};

// Running integral, with the LSV conversion of potential steps to time.
struct IntegralSettings {
    Var<std::string> an_intxy_outx_name_var{"x_int"};
    Var<std::string> an_intxy_outy_name_var{"y_int"};
    // _integrate_xy either averages y over each interval (trapezoid) or uses its right-hand y
    // alone. An interval with a non-finite end adds nothing, and the running sum carries over it.
    // For X 0,1,2 and Y 0,2,4 the trapezoid gives 0, 1, 4 and the right-hand rule 0, 2, 6.
    Var<std::string> an_int_method_var{"台形則（推奨）"};
    // With signed steps, a decreasing X contributes with reversed sign; otherwise each step uses
    // |dx|.
    Var<std::string> an_dx_sign_mode_var{"符号付き（∫y dx）"};
    // In the dt mode of _integrate_xy each step is |dx| divided by the scan rate, so dx = 0.01 at
    // 0.10 is a step of 0.1. A rate that is zero, negative or NaN adds nothing, and the integral
    // stays 0 throughout.
    Var<bool> an_lsv_mode_var{false};
    Var<std::string> an_lsv_scanrate_var{"0.10"};
};

inline constexpr SettingField<IntegralSettings> kIntegralSettingsTable[] = {
    {"an_intxy_outx_name", &IntegralSettings::an_intxy_outx_name_var},
    {"an_intxy_outy_name", &IntegralSettings::an_intxy_outy_name_var},
    {"an_int_method", &IntegralSettings::an_int_method_var},
    {"an_dx_sign_mode", &IntegralSettings::an_dx_sign_mode_var},
    {"an_lsv_mode", &IntegralSettings::an_lsv_mode_var},
    {"an_lsv_scanrate", &IntegralSettings::an_lsv_scanrate_var},
};

// dY/dX.
struct DerivativeSettings {
    Var<std::string> an_diff_outx_name_var{"x_diff"};
    Var<std::string> an_diff_outy_name_var{"y_diff"};
    // _differentiate_xy offers two modes. Per point gives n results at the original X: inner
    // points take both neighbouring slopes, each weighted by the opposite interval's width, and
    // the ends take their one-sided slope. Per segment gives n - 1 results at interval midpoints.
    // For X 0,1,3 and Y 0,1,9 the segments give slopes 1 and 4 at 0.5 and 2, and the middle point
    // gets (2*1 + 1*4)/3 = 2.
    Var<std::string> an_diff_mode_var{"点ごと（n点）"};
    Var<std::string> an_diff_edge_var{"前進/後退"};
};

inline constexpr SettingField<DerivativeSettings> kDerivativeSettingsTable[] = {
    {"an_diff_outx_name", &DerivativeSettings::an_diff_outx_name_var},
    {"an_diff_outy_name", &DerivativeSettings::an_diff_outy_name_var},
    {"an_diff_mode", &DerivativeSettings::an_diff_mode_var},
    {"an_diff_edge", &DerivativeSettings::an_diff_edge_var},
};

// Low-pass filters; peak detection filters with the same settings.
struct LowPassSettings {
    Var<std::string> an_lpf_method_var{"移動平均"};  // "移動平均", "一次IIR（RC）", "バターワース"
    Var<int> an_lpf_ma_window_var{5};
    // Kept as text; the "fc" entry of kPreviewOps writes its estimate into this field instead of
    // producing a preview.
    Var<std::string> an_lpf_iir_fc_var{"10"};
    Var<int> an_lpf_bt_order_var{4};
    Var<bool> an_lpf_cv_mode_var{false};
    Var<std::string> an_lpf_cv_scanrate_var{"0.10"};
    Var<bool> an_lpf_cv_split_at_turn_var{true};
    Var<bool> an_lpf_zero_phase_var{false};
    Var<std::string> an_lpf_outx_name_var{"x"};
    Var<std::string> an_lpf_outy_name_var{"y_lp"};
};

inline constexpr SettingField<LowPassSettings> kLowPassSettingsTable[] = {
    {"an_lpf_method", &LowPassSettings::an_lpf_method_var},
    {"an_lpf_ma_window", &LowPassSettings::an_lpf_ma_window_var},
    {"an_lpf_iir_fc", &LowPassSettings::an_lpf_iir_fc_var},
    {"an_lpf_bt_order", &LowPassSettings::an_lpf_bt_order_var},
    {"an_lpf_cv_mode", &LowPassSettings::an_lpf_cv_mode_var},
    {"an_lpf_cv_scanrate", &LowPassSettings::an_lpf_cv_scanrate_var},
    {"an_lpf_cv_split_at_turn", &LowPassSettings::an_lpf_cv_split_at_turn_var},
    {"an_lpf_zero_phase", &LowPassSettings::an_lpf_zero_phase_var},
    {"an_lpf_outx_name", &LowPassSettings::an_lpf_outx_name_var},
    {"an_lpf_outy_name", &LowPassSettings::an_lpf_outy_name_var},
};

// Extraction of a range of CV segments.
struct SegmentExtractSettings {
    // A display label stored as a setting: _an_segdiv_update_segcount rewrites it, and the
    // "segments" entry of kPreviewOps reports it beside its outcome.
    Var<std::string> an_segdiv_segcount_var{"セグメント数：-"};  // label text
    // Segment numbers bounding the range, as text; the default range is 1 to 2.
    Var<std::string> an_segdiv_start_var{"1"};
    Var<std::string> an_segdiv_end_var{"2"};
    Var<std::string> an_segdiv_dxmin_var{"0"};
    Var<std::string> an_segdiv_outx_name_var{"x_seg"};
    Var<std::string> an_segdiv_outy_name_var{"y_seg"};
};

inline constexpr SettingField<SegmentExtractSettings> kSegmentExtractSettingsTable[] = {
    {"an_segdiv_segcount", &SegmentExtractSettings::an_segdiv_segcount_var},
    {"an_segdiv_start", &SegmentExtractSettings::an_segdiv_start_var},
    {"an_segdiv_end", &SegmentExtractSettings::an_segdiv_end_var},
    {"an_segdiv_dxmin", &SegmentExtractSettings::an_segdiv_dxmin_var},
    {"an_segdiv_outx_name", &SegmentExtractSettings::an_segdiv_outx_name_var},
    {"an_segdiv_outy_name", &SegmentExtractSettings::an_segdiv_outy_name_var},
};

// One member per group of the tab; append_settings visits them in this order.
struct AnalysisSettings {
    SelectionSettings selection;
    PreviewStyleSettings preview;
    LinearSettings linear;
    CrossSettings cross;
    ExprSettings expr;
    ClipSettings clip;
    IntegralSettings integral;
    DerivativeSettings derivative;
    LowPassSettings lowpass;
    SegmentExtractSettings segdiv;
};

// Every settings table of the tab, in the order of the members above.
inline void append_settings(std::vector<SettingRef>& out, AnalysisSettings& a) {
    // SettingRefs are appended in the order of these calls, group by group.
    quorvex::append_settings(out, a.selection, kSelectionSettingsTable);
    quorvex::append_settings(out, a.preview, kPreviewStyleSettingsTable);
    quorvex::append_settings(out, a.linear, kLinearSettingsTable);
    quorvex::append_settings(out, a.cross, kCrossSettingsTable);
    quorvex::append_settings(out, a.expr, kExprSettingsTable);
    quorvex::append_settings(out, a.clip, kClipSettingsTable);
    quorvex::append_settings(out, a.integral, kIntegralSettingsTable);
    quorvex::append_settings(out, a.derivative, kDerivativeSettingsTable);
    quorvex::append_settings(out, a.lowpass, kLowPassSettingsTable);
    quorvex::append_settings(out, a.segdiv, kSegmentExtractSettingsTable);
}

}  // namespace quorvex::analysis
