// "プレビュー" of the linear, cross-file, expression and clip groups, and the clip's
// "現在の表示範囲を使用".

#include <cmath>

#include <fmt/format.h>

#include "core/analysis/AnalysisController.h"
#include "core/analysis/Transforms.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::analysis {
namespace {

std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

// The entry's text stripped, or the fallback when that is empty.
std::string stripped_or(const Var<std::string>& entry, std::string fallback) {
    std::string s = stripped(entry.get());
    // Text of only spaces counts as empty too, so a blank field takes the fallback just as an
    // untouched one does.
    return s.empty() ? fallback : s;
}

// Exact comparison; callers pass stripped names and stripped headers, so spaces around either
// never decide a match.
bool has(const std::vector<std::string>& headers, const std::string& name) {
    return std::find(headers.begin(), headers.end(), name) != headers.end();
}

// Given to chosen_columns by the linear and expression previews, for a missing record and for
// unusable X or Y names.
constexpr Notice kNoRecord{Notice::Kind::Info, "情報", "先に解析ファイルを選択してください。"};
constexpr Notice kBadColumns{Notice::Kind::Warning, "警告", "X または Y の指定が不正です。"};

constexpr const char* kClip = "範囲抽出";
constexpr Notice kClipNoRecord{Notice::Kind::Warning, kClip, "解析ファイルを選択してください。"};
constexpr Notice kClipBadColumns{Notice::Kind::Warning, kClip, "X列とY列を選択してください。"};

PreviewResult result_of(std::string x_name, std::string y_name, Columns cols) {
    return {std::move(x_name), std::move(y_name), std::move(cols.xs), std::move(cols.ys)};
}

// A row number typed into a clip field, truncated toward zero and held within what a
// position can be; absent for text that is no finite number.
std::optional<long long> row_number(const std::string& text) {
    const auto v = parse_float(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    // Truncates toward zero (3.9 gives 3, -2.7 gives -2); the ±9e18 clamp keeps the cast within
    // the range of long long.
    return static_cast<long long>(std::clamp(std::trunc(*v), -9.0e18, 9.0e18));
}

}  // namespace

void AnalysisController::_an_preview_axb() {
    // When chosen_columns gives nothing the preview stops; otherwise cols carries the chosen X and
    // Y values and their names.
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.linear;
    struct Constant {
        const Var<std::string>& entry;
        const char* fallback;
        const char* message;
    };
    // Each constant with its identity default for an empty field (scale 1, offset 0) and the
    // message for text that does not parse.
    const Constant constants[] = {
        {s.an_axb_ax_var, "1", "x' の a は数値で入力してください。"},
        {s.an_axb_bx_var, "0", "x' の b は数値で入力してください。"},
        {s.an_axb_a_var, "1", "y' の c は数値で入力してください。"},
        {s.an_axb_b_var, "0", "y' の d は数値で入力してください。"},
    };
    double k[4];
    // Stops at the first constant that fails, in the order a, b, c, d, so only one message is
    // shown at a time.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = parse_float(stripped_or(constants[i].entry, constants[i].fallback));
        if (!v) {
            ctx_.ui.show_warning("警告", constants[i].message);
            return;
        }
        k[i] = *v;
    }
    std::string x_name = stripped_or(s.an_outx_name_var, cols->x_name + "_conv");
    std::string y_name = stripped_or(s.an_outy_name_var, cols->y_name + "_conv");
    show_preview(
        result_of(std::move(x_name), std::move(y_name), linear_transform(cols->xs, cols->ys, k[0], k[1], k[2], k[3])),
        PreviewLayout::Short);
}

void AnalysisController::_an_preview_cross() {
    const AppState& st = ctx_.state;
    const auto& sel = st.analysis.selection;
    const auto& s = st.analysis.cross;
    auto fa = parse_float(stripped_or(s.an_cross_yA_factor_var, "1.0"));
    auto fb = parse_float(stripped_or(s.an_cross_yB_factor_var, "1.0"));
    // A factor that does not parse resets both to 1.0 without a warning: factors "x" and "2"
    // preview as 1 and 1.
    if (!fa || !fb) fa = fb = 1.0;

    const int ia = sel.an_cross_fileA_idx_var.get(), ib = sel.an_cross_fileB_idx_var.get();
    // The stored indexes are checked against the current list before use, so -1 or an index past
    // the end shows the notice instead of indexing.
    const auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < st.an_datasets.size(); };
    if (!valid(ia) || !valid(ib)) {
        ctx_.ui.show_info("情報", "別ファイル：ファイルA/Bを指定してください。");
        return;
    }
    const AnalysisDataset& ra = st.an_datasets[static_cast<std::size_t>(ia)];
    const AnalysisDataset& rb = st.an_datasets[static_cast<std::size_t>(ib)];
    // X falls back from the picker to the record's x_name, then to its first header; Y has no
    // fallback, so an empty Y fails the check below.
    const auto x_choice = [](const Var<std::string>& choice, const AnalysisDataset& rec) {
        std::string x = stripped(choice.get());
        if (x.empty()) x = stripped(rec.x_name);
        if (x.empty() && !rec.headers.empty()) x = stripped(rec.headers.front());
        return x;
    };
    const std::string xa = x_choice(sel.an_cross_xA_var, ra), xb = x_choice(sel.an_cross_xB_var, rb);
    const std::string ya = stripped(sel.an_cross_yA_var.get()), yb = stripped(sel.an_cross_yB_var.get());
    const auto ha = stripped_headers(ra), hb = stripped_headers(rb);
    if (!has(ha, xa) || !has(ha, ya) || !has(hb, xb) || !has(hb, yb)) {
        ctx_.ui.show_warning("警告", "X(A)/Y(A) または X(B)/Y(B) の指定が不正です。");
        return;
    }
    // Any operator text other than "+" subtracts; an empty field counts as "+".
    const bool subtract = stripped_or(s.an_cross_op_var, "+") != "+";
    const auto xsa = column_values(ra, xa), ysa = column_values(ra, ya);
    const auto xsb = column_values(rb, xb), ysb = column_values(rb, yb);
    const CrossSide a{xsa, ysa}, b{xsb, ysb};
    // Only the align value "index" pairs rows by position; every other value pairs them by equal
    // X.
    Columns out = s.an_cross_align_var.get() == "index" ? cross_by_index(a, b, *fa, *fb, subtract)
                                                        : cross_by_x(a, b, *fa, *fb, subtract);
    show_preview(result_of(stripped_or(s.an_cross_outx_name_var, "x_AB"), stripped_or(s.an_cross_outy_name_var, "y_AB"),
                           std::move(out)),
                 PreviewLayout::Short);
}

void AnalysisController::_an_preview_expr() {
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.expr;
    const std::string fx = stripped_or(s.an_expr_x_expr_var, "x"), fy = stripped_or(s.an_expr_y_expr_var, "y");
    std::string x_name = stripped_or(s.an_expr_outx_name_var, cols->x_name + "_expr");
    std::string y_name = stripped_or(s.an_expr_outy_name_var, cols->y_name + "_expr");
    show_preview(result_of(std::move(x_name), std::move(y_name), expression_transform(cols->xs, cols->ys, fx, fy)),
                 PreviewLayout::Short);
}

void AnalysisController::_an_preview_clip() {
    auto cols = chosen_columns(kClipNoRecord, kClipBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.clip;
    // Non-finite rows are dropped first, so the row numbers of the row mode count only the
    // remaining points.
    const Columns points = finite_points(cols->xs, cols->ys);
    if (points.xs.empty()) {
        ctx_.ui.show_warning(kClip, "有効なデータ点が見つかりません。");
        return;
    }
    Columns kept;
    // Any mode text other than "x" selects row mode; an empty field counts as "x".
    if (stripped_or(s.an_clip_mode_var, "x") == "x") {
        const auto lo = parse_float(s.an_clip_xmin_var.get()), hi = parse_float(s.an_clip_xmax_var.get());
        if (!lo || !hi) {
            ctx_.ui.show_warning(kClip, "X最小/最大を数値で入力してください。");
            return;
        }
        kept = clip_by_x(points, *lo, *hi);
    } else {
        const auto first = row_number(s.an_clip_i_start_var.get()), last = row_number(s.an_clip_i_end_var.get());
        if (!first || !last) {
            ctx_.ui.show_warning(kClip, "開始/終了行を入力してください。");
            return;
        }
        // Typed rows count from 1 with both ends included; this makes the half-open range
        // clip_rows takes. Start 3, end 5 gives [2, 5); a start of 0 or below becomes 0 and an end
        // past the last point is cut to it.
        const long long i0 = std::max(0LL, *first - 1);
        const long long i1 = std::min(*last, static_cast<long long>(points.xs.size()));
        if (i0 >= i1) {
            ctx_.ui.show_warning(kClip, "開始行は終了行より小さくしてください。");
            return;
        }
        kept = clip_rows(points, static_cast<std::size_t>(i0), static_cast<std::size_t>(i1));
    }
    // Row mode always keeps at least one point after the check above, so only the X range can
    // arrive here empty.
    if (kept.xs.empty()) {
        ctx_.ui.show_warning(kClip, "指定範囲にデータがありません。");
        return;
    }
    const std::size_t n = kept.xs.size();
    // Output names are used as typed, not stripped; only an empty name takes x or y.
    const std::string& ox = s.an_clip_outx_var.get();
    const std::string& oy = s.an_clip_outy_var.get();
    show_preview(result_of(ox.empty() ? "x" : ox, oy.empty() ? "y" : oy, std::move(kept)), PreviewLayout::Plain);
    _log(ctx_.state, fmt::format("範囲抽出：{} 点をプレビューしました。", n));
}

void AnalysisController::_an_clip_fill_from_axes() {
    const auto limits = main_x_limits();
    if (!limits) return;
    auto& s = ctx_.state.analysis.clip;
    s.an_clip_xmin_var.set(format_general(limits->first, 6));
    s.an_clip_xmax_var.set(format_general(limits->second, 6));
}

}  // namespace quorvex::analysis
