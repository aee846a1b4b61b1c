// The low-pass group: its "プレビュー", the series filter peak detection shares, and
// "fc 推定".

#include <cmath>

#include <fmt/format.h>

#include "core/analysis/AnalysisController.h"
#include "core/analysis/LowPass.h"
#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::analysis {
namespace {

std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

// A number field: "0" when empty, 0 when no number.
double number_or_zero(const Var<std::string>& entry) {
    const std::string s = stripped(entry.get());
    return s.empty() ? 0.0 : parse_float(s).value_or(0.0);
}

constexpr Notice kNoRecord{Notice::Kind::Info, "情報", "先に解析ファイルを選択してください。"};
constexpr Notice kBadColumns{Notice::Kind::Warning, "警告", "X または Y の指定が不正です。"};
constexpr const char* kFc = "fc 推定";

}  // namespace

std::vector<double> AnalysisController::_an_lowpass_series(std::span<const double> xs, std::span<const double> ys) {
    // The length check runs before any setting is read, so a mismatch reaches the caller as an
    // Error.
    if (xs.size() != ys.size()) throw Error("X と Y の長さが一致しません。");
    const auto& s = ctx_.state.analysis.lowpass;
    std::string method = stripped(s.an_lpf_method_var.get());
    // An empty method field behaves as the moving average.
    if (method.empty()) method = "移動平均";
    LowPassOptions o;
    // Methods are matched by prefix, and any text matching neither of the first two selects
    // Butterworth.
    o.method = method.starts_with("移動平均")  ? LowPassMethod::moving_average
               : method.starts_with("一次IIR") ? LowPassMethod::one_pole
                                               : LowPassMethod::butterworth;
    // Every setting is copied even when the chosen method ignores it, so LowPassOptions is always
    // filled completely.
    o.window = s.an_lpf_ma_window_var.get();
    o.fc = number_or_zero(s.an_lpf_iir_fc_var);
    o.order = s.an_lpf_bt_order_var.get();
    o.cv_mode = s.an_lpf_cv_mode_var.get();
    o.scan_rate = number_or_zero(s.an_lpf_cv_scanrate_var);
    o.reset_at_turns = s.an_lpf_cv_split_at_turn_var.get();
    o.zero_phase = s.an_lpf_zero_phase_var.get();
    return lowpass_series(xs, ys, o);
}

void AnalysisController::_an_preview_lpf() {
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    // Infinities stay; only pairs with a missing value are left out.
    PreviewResult result;
    // Only pairs with a NaN in either column are dropped. The filters and the turning points then
    // see only the kept X, and infinities pass through.
    for (std::size_t i = 0; i < cols->xs.size(); ++i) {
        if (std::isnan(cols->xs[i]) || std::isnan(cols->ys[i])) continue;
        result.xs.push_back(cols->xs[i]);
        result.ys.push_back(cols->ys[i]);
    }
    if (result.xs.empty()) {
        ctx_.ui.show_warning("警告", "有効な数値データがありません。");
        return;
    }
    result.ys = _an_lowpass_series(result.xs, result.ys);
    const auto& s = ctx_.state.analysis.lowpass;
    // The name fields are used as typed, not trimmed; only an exactly empty field takes the
    // default.
    result.x_name = s.an_lpf_outx_name_var.get().empty() ? "x" : s.an_lpf_outx_name_var.get();
    result.y_name = s.an_lpf_outy_name_var.get().empty() ? "y_lp" : s.an_lpf_outy_name_var.get();
    show_preview(std::move(result), PreviewLayout::Short);
}

void AnalysisController::_an_estimate_fc() {
    const AnalysisDataset* rec = record_or_list_choice();
    if (!rec) {
        ctx_.ui.show_info(kFc, "解析ファイルを選択してください。");
        return;
    }
    const std::string x = stripped(ctx_.state.analysis.selection.an_x_var.get());
    const auto headers = stripped_headers(*rec);
    // The chosen X must equal one of the stripped headers exactly.
    if (std::find(headers.begin(), headers.end(), x) == headers.end()) {
        ctx_.ui.show_info(kFc, "X列を選択してください。");
        return;
    }
    // median_step skips non-finite values, so unparsed cells do not stop the estimate.
    const auto median = median_step(column_values(*rec, x));
    if (!median) {
        ctx_.ui.show_warning(kFc, "有効な ΔX が見つかりませんでした。");
        return;
    }
    auto& s = ctx_.state.analysis.lowpass;
    std::optional<double> scan_rate;
    // The scan rate is read only in CV mode, and must then be positive; a 0 from an empty or
    // unparsable field stops the estimate with a warning.
    if (s.an_lpf_cv_mode_var.get()) {
        scan_rate = number_or_zero(s.an_lpf_cv_scanrate_var);
        // A NaN rate is no positive rate either.
        if (!(*scan_rate > 0)) {
            ctx_.ui.show_warning(kFc, "走査速度 v を正の数で入力してください。");
            return;
        }
    }
    const FcEstimate e = estimate_fc(*median, scan_rate);
    // The estimate is written into the fc field with 6 significant digits, so the next filter run
    // uses it.
    s.an_lpf_iir_fc_var.set(format_general(e.fc, 6));
    _log(ctx_.state, fmt::format("fc 推定: fs≈{} Hz, Nyq≈{} Hz → fc≈{} Hz（k=0.1）", format_general(e.fs, 4),
                                 format_general(e.nyquist, 4), format_general(e.fc, 4)));
}

}  // namespace quorvex::analysis
