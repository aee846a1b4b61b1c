/*
 * Runs the Detect tab's operations over shared state. A refresh copies the graph's series into
 * entries_ and selects every list line. A run searches each selected entry, stores all results in
 * det_results_cache and draws markers; the table and the CSV save both read that cache afterwards.
 * All graph access goes through the hooks in plot, which the plot layer fills. Selection rows
 * index entries_, so rows outside the current list are skipped.
 */
#include "core/detect/DetectController.h"

#include <algorithm>
#include <cmath>

#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"

namespace quorvex::detect {
namespace {

// Marker area from the size setting: 0 means the default area, and tiny areas are raised so
// a marker stays visible; NaN draws none.
std::optional<double> marker_area(double size) {
    // NaN draws no markers at all and 0 gives the default 36; anything else is raised to at least
    // 2, so 0.5 becomes 2.0 while 10 stays 10.
    if (std::isnan(size)) return std::nullopt;
    if (size == 0.0) return 36.0;
    return std::max(2.0, size);
}

// The bounds may come in either order, so an inverted axis with limits 10 and 2 still accepts 5.
bool within(double v, const XLimits& lim) {
    return v >= std::min(lim.first, lim.second) && v <= std::max(lim.first, lim.second);
}

}  // namespace

// value_or(std::nullopt) folds an absent hook result and an absent axes into the same "no limit".
std::optional<XLimits> DetectController::limits(const Hook<std::optional<XLimits>(bool)>& hook, bool right) const {
    return hook(right).value_or(std::nullopt);
}

void DetectController::_det_refresh_series_list() {
    entries_.clear();
    // Only the two axis texts filter; any other target keeps every series, in collect order.
    std::string target(unicode::trim(ctx_.state.detect.det_target_axis_var.get()));
    for (SeriesEntry& e : plot.collect_all_series().value_or(std::vector<SeriesEntry>{})) {
        if (target == "左Y軸" && e.side != "left") continue;
        if (target == "右Y軸" && e.side != "right") continue;
        entries_.push_back(std::move(e));
    }
    std::vector<std::string> lines;
    for (const auto& e : entries_) lines.push_back(series_list_line(e));
    det_series_lines_var.set(std::move(lines));
    // The selection is sized from the lines just set, so every refresh selects the whole new list.
    select_all();
}

void DetectController::select_all() {
    std::vector<int> rows(det_series_lines_var.get().size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    det_selection_var.set(std::move(rows));
}

void DetectController::clear_selection() {
    det_selection_var.set({});
}

void DetectController::set_selection(std::vector<int> rows) {
    // Sorting and deduplicating gives a run each series once, in list order; {3,1,3} becomes
    // {1,3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    det_selection_var.set(std::move(rows));
}

void DetectController::_det_run() {
    AppState& st = ctx_.state;
    if (det_selection_var.get().empty()) {
        ctx_.ui.show_info("情報", "先にシリーズを選択してください。");
        return;
    }
    const DetectOptions options = read_detect_options(st.detect);
    if (!options.find_max && !options.find_min) {
        ctx_.ui.show_warning("警告", "極大・極小のいずれかを有効にしてください。");
        return;
    }
    // Failing to clear the previous markers does not stop the run.
    try {
        plot.clear_annotations();
    } catch (...) {
    }
    // Indexed by side (false left, true right); left empty unless the in-view option is on, so the
    // search gets no X limit.
    std::optional<XLimits> view[2];
    if (st.detect.det_only_in_view_var.get())
        for (const bool right : {false, true}) view[right] = limits(plot.x_limits, right);

    // Every series is searched before the results are stored, so that their list is sized
    // once; a noisy series can have hundreds of thousands of extrema.
    std::vector<std::pair<const SeriesEntry*, PeakIndexes>> found;
    std::size_t total = 0;
    for (const int row : det_selection_var.get()) {
        // Stale or negative rows, e.g. after the list shrank, are skipped.
        if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) continue;
        const SeriesEntry& entry = entries_[row];
        try {
            // A series whose search throws is logged and left out; the other series still run.
            PeakIndexes peaks = search_series(entry, options, view[entry.side == "right"], ctx_.hooks);
            total += peaks.maxima.size() + peaks.minima.size();
            found.emplace_back(&entry, std::move(peaks));
        } catch (const std::exception& e) {
            log::exception("detection error: " + entry.label, e);
        }
    }
    // The previous run's storage is reused: its results are replaced either way.
    std::vector<DetectResult>& results = st.det_results_cache;
    results.clear();
    results.reserve(total);
    for (const auto& [entry, peaks] : found) {
        append_results(*entry, peaks, results);
        // Results are stored whether or not markers are drawn.
        if (st.detect.det_annotate_var.get()) draw_markers(*entry, peaks);
    }
    _det_tree_fill();
    // The legend is rebuilt only when shown, before the single redraw.
    if (st.plot.axes.legend_var.get()) plot.rebuild_legend();
    plot.request_redraw();
}

void DetectController::draw_markers(const SeriesEntry& entry, const PeakIndexes& found) {
    const DetectSettings& s = ctx_.state.detect;
    const auto area = marker_area(s.det_marker_size_var.get());
    if (!area) return;
    const auto draw = [&](const std::vector<std::size_t>& indexes, const std::string& color, const char* fallback) {
        if (indexes.empty()) return;
        // An empty colour setting falls back to the fixed default for that peak type.
        MarkerRequest m{entry.side == "right", {}, {}, color.empty() ? fallback : color, *area};
        m.xs.reserve(indexes.size());
        m.ys.reserve(indexes.size());
        // The indexes point into the drawn values, so markers sit on the drawn curve even after a
        // filtered search.
        for (const std::size_t k : indexes) {
            m.xs.push_back(entry.xs[k]);
            m.ys.push_back(entry.ys[k]);
        }
        try {
            plot.draw_markers(std::move(m));
        } catch (...) {
            // A marker that cannot be drawn does not stop the run.
        }
    };
    draw(found.maxima, s.det_color_max_var.get(), "#d62728");
    draw(found.minima, s.det_color_min_var.get(), "#1f77b4");
}

void DetectController::_det_tree_fill() {
    const AppState& st = ctx_.state;
    std::vector<DetectTableRow> rows;
    try {
        std::optional<XLimits> y_view[2];
        const bool only_y = st.detect.det_only_in_view_y_var.get();
        if (only_y)
            for (const bool right : {false, true}) y_view[right] = limits(plot.y_limits, right);
        for (const DetectResult& r : st.det_results_cache) {
            // The limit counts rows kept after the Y filter, so results filtered out do not use up
            // the 800.
            if (rows.size() >= kDetTableLimit) break;
            const auto& lim = y_view[r.side == "right"];
            // The Y filter applies only when the option is on and that side has limits.
            if (only_y && lim && !within(r.y, *lim)) continue;
            rows.push_back(det_table_row(r));
        }
    } catch (const std::exception& e) {
        log::exception("detection table error", e);
    }
    det_table_var.set(std::move(rows));
}

void DetectController::_det_tree_clear() {
    det_table_var.set({});
}

void DetectController::_det_save_results() {
    const auto& results = ctx_.state.det_results_cache;
    if (results.empty()) {
        ctx_.ui.show_info("情報", "検出結果がありません。先に「検出を実行」してください。");
        return;
    }
    const auto path =
        ctx_.ui.save_file({"検出結果を保存", {{"CSV", "*.csv"}, {"すべてのファイル", "*.*"}}, ".csv", "", ""});
    // A cancelled dialog writes nothing.
    if (!path) return;
    try {
        // A failed write shows the error and skips the success message.
        write_file_checked(*path, det_results_csv(results));
    } catch (const std::exception& e) {
        ctx_.ui.show_error("保存エラー", e.what());
        return;
    }
    ctx_.ui.show_info("保存完了", "検出結果を保存しました：\n" + *path);
}

void DetectController::_det_pick_color(const std::string& which) {
    DetectSettings& s = ctx_.state.detect;
    // Any value other than "max" edits the Min colour.
    Var<std::string>& var = which == "max" ? s.det_color_max_var : s.det_color_min_var;
    const auto chosen = ctx_.ui.choose_color(which == "max" ? "Maxの色" : "Minの色", var.get());
    // Cancelling the chooser leaves the colour as it was.
    if (chosen) var.set(*chosen);
}

}  // namespace quorvex::detect
