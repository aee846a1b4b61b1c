// "プレビュー" of the integral and derivative groups.

#include "core/analysis/AnalysisController.h"
#include "core/analysis/Calculus.h"
#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"

namespace quorvex::analysis {
namespace {

// Builds an owned string from the trimmed view, so the result stays valid independently of the
// Var's text.
std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

// The entry's text stripped, or the default when that is empty.
std::string name_or(const Var<std::string>& entry, const char* fallback) {
    std::string s = stripped(entry.get());
    return s.empty() ? fallback : s;
}

constexpr Notice kNoRecord{Notice::Kind::Warning, "警告", "解析ファイルを選択してください。"};
constexpr Notice kBadColumns{Notice::Kind::Warning, "警告", "X 列または Y 列が未選択/不正です。"};

}  // namespace

void AnalysisController::_an_preview_intxy() {
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.integral;
    // Any text not starting with "矩形", empty text included, selects the trapezoid rule.
    const bool trapezoid = !stripped(s.an_int_method_var.get()).starts_with("矩形");
    const std::string dx_text = stripped(s.an_dx_sign_mode_var.get());
    // An empty sign field counts as signed dx, the same as the "符号" choice.
    const bool signed_dx = dx_text.empty() || dx_text.starts_with("符号");
    // The LSV flag alone picks dt mode. A scan rate that is missing or not positive then makes
    // _integrate_xy keep the integral at 0.
    const IntegralMode mode = s.an_lsv_mode_var.get() ? IntegralMode::dt : IntegralMode::dx;
    // parse_float may give no value, and the absence is passed on unchanged.
    const std::optional<double> scanrate = parse_float(stripped(s.an_lsv_scanrate_var.get()));

    PreviewResult result;
    result.x_name = name_or(s.an_intxy_outx_name_var, "x_int");
    result.y_name = name_or(s.an_intxy_outy_name_var, "y_int");
    // The integral must be computed here, while cols->xs is still intact; the move below empties
    // it.
    result.ys = _integrate_xy(cols->xs, cols->ys, mode, scanrate, trapezoid, signed_dx);
    // The X column keeps the raw X: in LSV mode the potential, not the time.
    result.xs = std::move(cols->xs);
    show_preview(std::move(result), PreviewLayout::Long);
}

void AnalysisController::_an_preview_diff() {
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.derivative;
    // Only text starting with "点" selects point mode; anything else, empty included, gives segment
    // mode.
    const DiffMode mode = stripped(s.an_diff_mode_var.get()).starts_with("点") ? DiffMode::point : DiffMode::segment;
    const DiffEdge edge =
        stripped(s.an_diff_edge_var.get()).starts_with("最近") ? DiffEdge::copy : DiffEdge::forward_backward;

    Derivative d = _differentiate_xy(cols->xs, cols->ys, mode, edge);
    PreviewResult result;
    result.x_name = name_or(s.an_diff_outx_name_var, "x_diff");
    result.y_name = name_or(s.an_diff_outy_name_var, "y_diff");
    // X comes from the derivative rather than the input, because segment mode has one value per
    // interval, at the midpoints, one fewer than the input.
    result.xs = std::move(d.xs);
    result.ys = std::move(d.slope);
    show_preview(std::move(result), PreviewLayout::Long);
}

}  // namespace quorvex::analysis
