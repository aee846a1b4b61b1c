// The segment extraction group: its "プレビュー" and the segment count shown beside the
// column pickers.

#include <cmath>

#include <fmt/format.h>

#include "core/analysis/AnalysisController.h"
#include "core/analysis/Transforms.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/cvseg/CvSegments.h"

namespace quorvex::analysis {
namespace {

std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

// A whole number as the integer syntax reads it: an optional sign, then decimal digits of
// any script with single underscores between them. Absent for anything else (such as "2.5").
std::optional<long long> whole_number(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    bool digit_before = false, any = false;
    while (pos < text.size()) {
        const char32_t cp = unicode::next_code_point(text, pos);
        if (cp == U'_' && digit_before) {
            digit_before = false;
            continue;
        }
        const int d = unicode::decimal_digit_value(cp);
        if (d < 0) return std::nullopt;
        // Far beyond any segment count; saturating keeps the order of the two fields.
        value = value > 100'000'000'000'000'000LL ? value : value * 10 + d;
        digit_before = any = true;
    }
    if (!any || !digit_before) return std::nullopt;
    return negative ? -value : value;
}

// The segments of these X values with the dXmin text; one segment over all of them when the
// turning points give none.
std::vector<cvseg::Segment> segments_of(std::span<const double> xs, const std::string& dxmin_text) {
    const auto turns = cvseg::_cv_turning_indices(xs, cvseg::parse_dxmin(dxmin_text));
    auto segments = cvseg::_cv_segments_from_turns(xs.size(), turns);
    if (segments.empty() && !xs.empty()) segments.emplace_back(0, xs.size() - 1);
    return segments;
}

constexpr Notice kNoRecord{Notice::Kind::Warning, "警告", "解析対象のファイルを選択してください。"};
constexpr Notice kBadColumns{Notice::Kind::Warning, "警告", "X列／Y列の指定が正しくありません。"};

}  // namespace

void AnalysisController::_an_preview_segdiv() {
    auto cols = chosen_columns(kNoRecord, kBadColumns);
    if (!cols) return;
    const auto& s = ctx_.state.analysis.segdiv;
    const Columns points = finite_points(cols->xs, cols->ys);
    if (points.xs.empty()) {
        ctx_.ui.show_warning("警告", "有効なデータ点がありません。");
        return;
    }
    const auto segments = segments_of(points.xs, s.an_segdiv_dxmin_var.get());
    const auto field = [](const Var<std::string>& entry) {
        const std::string t = stripped(entry.get());
        return whole_number(t.empty() ? "1" : t);
    };
    auto first = field(s.an_segdiv_start_var), last = field(s.an_segdiv_end_var);
    if (!first || !last) first = last = 1;
    const std::string ox = stripped(s.an_segdiv_outx_name_var.get()), oy = stripped(s.an_segdiv_outy_name_var.get());
    Columns out = pick_segments(points, segments, *first, *last);
    show_preview({ox.empty() ? "x_seg" : ox, oy.empty() ? "y_seg" : oy, std::move(out.xs), std::move(out.ys)},
                 PreviewLayout::Short);
}

void AnalysisController::_an_segdiv_update_segcount() {
    auto& label = ctx_.state.analysis.segdiv.an_segdiv_segcount_var;
    try {
        const AnalysisDataset* rec = current_record();
        const auto& sel = ctx_.state.analysis.selection;
        const std::string x = stripped(sel.an_x_var.get()), y = stripped(sel.an_y_var.get());
        const auto headers = rec ? stripped_headers(*rec) : std::vector<std::string>{};
        const auto has = [&](const std::string& n) {
            return std::find(headers.begin(), headers.end(), n) != headers.end();
        };
        if (!rec || !has(x) || !has(y)) {
            label.set("セグメント数：-");
            return;
        }
        // Only the X column counts here: a gap in Y does not move a turning point.
        std::vector<double> xs = column_values(*rec, x);
        std::erase_if(xs, [](double v) { return !std::isfinite(v); });
        label.set(fmt::format("セグメント数：{}",
                              segments_of(xs, ctx_.state.analysis.segdiv.an_segdiv_dxmin_var.get()).size()));
    } catch (const std::exception& e) {
        log::exception("segment count error", e);
        label.set("セグメント数：?");
    }
}

}  // namespace quorvex::analysis
