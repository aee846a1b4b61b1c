/*
 * Turns the function-plot settings into two results: a curve to draw, built by
 * sample_function_curve, and a series for the Analysis tab, built by _func_generate_series. Both
 * place sample k at the same x through sample_x, so a drawn sample and a sent sample with the same
 * k and n share one x. The drawing path replaces unreadable inputs with defaults and clamps the
 * sample count. The sending path throws Error with a user message on any bad input and drops
 * points without a finite real value. Neither function changes the settings.
 */
#include "core/expr/FunctionPlot.h"

#include <algorithm>
#include <cmath>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"
#include "core/expr/FileExpr.h"
#include "core/expr/SafeExpr.h"
#include "core/plot/StyleTables.h"

namespace quorvex::expr {
namespace {

std::string stripped(const std::string& s) {
    return std::string(unicode::trim(s));
}

std::string or_default(std::string s, const char* fallback) {
    return s.empty() ? std::string(fallback) : s;
}

// x_k = x0 + k (x1 - x0) / (n - 1), the same for drawing and sending.
double sample_x(double x0, double x1, std::int64_t k, std::int64_t n) {
    // For n = 5 over [0, 1] the samples are 0, 0.25, 0.5, 0.75 and 1, the last equal to x1 up to
    // rounding. n must be at least 2 or the division is by zero; drawing clamps n to at least 10
    // and sending refuses n below 2.
    return x0 + static_cast<double>(k) * (x1 - x0) / static_cast<double>(n - 1);
}

}  // namespace

FunctionCurve sample_function_curve(const plot::FunctionPlotSettings& s) {
    FunctionCurve c;
    auto x0 = parse_float(or_default(stripped(s.func_xmin_var.get()), "0"));
    auto x1 = parse_float(or_default(stripped(s.func_xmax_var.get()), "1"));
    // If either bound fails to parse, both go back to 0 and 1, so a parsed bound is never paired
    // with a default one.
    if (!x0 || !x1) {
        x0 = 0.0;
        x1 = 1.0;
    }
    double lo = *x0, hi = *x1;
    // An empty range would put every sample at one x, so it is widened by half a unit on each
    // side: 3 and 3 become 2.5 and 3.5.
    if (lo == hi) {
        lo -= 0.5;
        hi += 0.5;
    }
    // Out-of-range counts are clamped, not refused: 5 becomes 10 and 50000 becomes 20000, so the
    // drawing always has samples.
    const std::int64_t n = std::clamp(s.func_samples_var.get(), kFuncDrawMinSamples, kFuncDrawMaxSamples);
    const ExtendedExpr f(or_default(stripped(s.func_expr_var.get()), "x"));
    c.xs.resize(static_cast<std::size_t>(n));
    c.ys.resize(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
        const double x = sample_x(lo, hi, k, n);
        c.xs[static_cast<std::size_t>(k)] = x;
        // The point passes the sample index and count along with x, and no y value.
        c.ys[static_cast<std::size_t>(k)] = f(Point{x, std::nullopt, k, n});
    }
    c.label = or_default(stripped(s.func_label_var.get()), "f(x)");
    c.color = or_default(s.func_color_var.get(), "#aa3377");
    c.linestyle = plot::_ls_text_to_code(s.func_ls_var.get());
    const double lw = s.func_lw_var.get();
    c.linewidth = std::isnan(lw) ? 1.4 : lw;
    // Only the exact trimmed right-axis label selects the right axis; any other text, including an
    // empty one, keeps the left.
    c.right_axis = stripped(s.func_axis_var.get()) == "右Y軸";
    return c;
}

GeneratedSeries _func_generate_series(const plot::FunctionPlotSettings& s, const std::string& x_scale_text,
                                      const std::string& y_scale_text) {
    const std::string text = stripped(s.func_expr_var.get());
    if (text.empty()) throw Error("式が空です。");
    const auto x0 = parse_float(or_default(stripped(s.func_xmin_var.get()), "0"));
    // An empty maximum reads as 0, like an empty minimum, so two empty bounds are refused below as
    // equal instead of defaulted.
    const auto x1 = parse_float(or_default(stripped(s.func_xmax_var.get()), "0"));
    if (!x0 || !x1) throw Error("X最小 / X最大 は数値で入力してください。");
    if (!std::isfinite(*x0) || !std::isfinite(*x1)) throw Error("X最小 / X最大 が有限実数ではありません。");
    if (*x0 == *x1) throw Error("X最小 と X最大 が同じです。");
    const std::int64_t n = s.func_samples_var.get();
    // Unlike drawing, the count is checked, not clamped, and it also bounds the number of
    // evaluations and rows.
    if (n < 2 || n > kFuncSendMaxSamples) throw Error("分割数は 2～2,000,000 の範囲で指定してください。");

    std::vector<double> xs, ys;
    for (std::int64_t k = 0; k < n; ++k) {
        const double x = sample_x(*x0, *x1, k, n);
        // Each point goes through the basic evaluator with y given as 0.0. It is skipped when
        // evaluation gives nothing, the result has no real value, or either coordinate is not
        // finite, so xs and ys always stay the same length.
        const auto v = _safe_eval_expr_xy(text, x, 0.0, k, n);
        const auto y = v ? result_to_double(*v) : std::nullopt;
        if (!y || !std::isfinite(x) || !std::isfinite(*y)) continue;
        xs.push_back(x);
        ys.push_back(*y);
    }
    // A valid n can still leave fewer than two points, for example when the expression fails on
    // every sample.
    if (xs.size() < 2) throw Error("有効な点が足りません（2点以上必要）。");
    // Factors are applied after filtering, so scaling cannot drop points; a factor of exactly 1
    // skips its pass.
    const double fx = scale_factor(x_scale_text), fy = scale_factor(y_scale_text);
    if (fx != 1.0) std::for_each(xs.begin(), xs.end(), [fx](double& v) { v *= fx; });
    if (fy != 1.0) std::for_each(ys.begin(), ys.end(), [fy](double& v) { v *= fy; });

    GeneratedSeries out;
    out.y_label = or_default(stripped(s.func_label_var.get()), "f(x)");
    out.headers = {"x", out.y_label};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        out.rows.begin_row();
        out.rows.append_cell(format_general(xs[i], 12));
        out.rows.append_cell(format_general(ys[i], 12));
    }
    out.points = xs.size();
    return out;
}

}  // namespace quorvex::expr
