/*
 * Keeps the CV segment block's target list, segment-count label and rule box in step with the
 * shared CV settings and the dataset list, and builds the segment plan of one series when it is
 * drawn. The constructor subscribes to three settings: a write of the rule text replaces the box,
 * toggling segmentation rebuilds the target list, and a dXmin change recounts. The selection
 * setters here all pass through set_target_rows, which recounts after storing the rows.
 * plan_series is the drawing path: it checks the target, splits the drawn X values, commits the
 * rule box and styles the segments from the parsed rules.
 */
#include "core/cvseg/CvSegController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/base/Log.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"
#include "core/plot/StyleTables.h"

namespace quorvex::cvseg {
namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// Rows whose X cell does not read as a finite number are skipped, so xs can be shorter than the
// row count; a missing X column gives an empty vector.
std::vector<double> _cv_raw_x_values(const Dataset& ds) {
    std::vector<double> xs;
    const int column = ds.column_index(ds.x_name);
    if (column < 0) return xs;
    xs.reserve(ds.rows.rows());
    for (std::size_t r = 0; r < ds.rows.rows(); ++r) {
        const double v = ds.rows.number(r, static_cast<std::size_t>(column));
        if (std::isfinite(v)) xs.push_back(v);
    }
    return xs;
}

CvSegController::CvSegController(AppContext& ctx)
    : rules_box_var(ctx.state.cvseg.cvseg_rules_text_var.get()), ctx_(ctx) {
    CvSegSettings& s = ctx_.state.cvseg;
    observers_.push_back(s.cvseg_rules_text_var.observe([this](const std::string& text) {
        // Skipping an equal write means that committing the box, which writes the setting, does
        // not set the box again with the same text.
        if (rules_box_var.get() != text) rules_box_var.set(text);
    }));
    observers_.push_back(s.cvseg_enable_var.observe([this](bool) { _cvseg_refresh_target_list(); }));
    observers_.push_back(s.cvseg_dxmin_var.observe([this](const std::string&) { _cvseg_update_segcount(); }));
}

void CvSegController::_cvseg_refresh_target_list() {
    // The selection is taken as dataset positions before the rebuild, so it follows the datasets
    // rather than the row numbers: with datasets 0, 1 and 2 visible and dataset 2 selected at row
    // 2, hiding dataset 0 leaves it selected at row 1.
    const std::set<std::size_t> before = _cvseg_get_target_indices();
    std::vector<std::string> labels;
    std::vector<std::size_t> index_map;
    std::vector<int> rows;
    const auto& datasets = ctx_.state.datasets;
    for (std::size_t k = 0; k < datasets.size(); ++k) {
        const Dataset& ds = datasets[k];
        if (!ds.visible) continue;
        // The row this dataset is about to get is the current label count.
        if (before.contains(k)) rows.push_back(static_cast<int>(labels.size()));
        // Unnamed datasets are labelled from 1, so position 0 shows as file_1.
        labels.push_back(ds.path.empty() ? fmt::format("file_{}", k + 1) : ds.display_name());
        index_map.push_back(k);
    }
    // The map must be replaced before set_target_rows, because the recount it triggers reads the
    // selected rows through this map.
    _cvseg_index_map = std::move(index_map);
    target_labels_var.set(std::move(labels));
    set_target_rows(std::move(rows));
}

std::set<std::size_t> CvSegController::_cvseg_get_target_indices() const {
    std::set<std::size_t> targets;
    for (int row : target_rows_var.get())
        if (row >= 0 && static_cast<std::size_t>(row) < _cvseg_index_map.size())
            targets.insert(_cvseg_index_map[static_cast<std::size_t>(row)]);
    return targets;
}

void CvSegController::set_target_rows(std::vector<int> rows) {
    target_rows_var.set(std::move(rows));
    _cvseg_update_segcount();
}

void CvSegController::select_all() {
    std::vector<int> rows(_cvseg_index_map.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    set_target_rows(std::move(rows));
}

void CvSegController::clear_selection() {
    set_target_rows({});
}

void CvSegController::_cvseg_update_segcount() {
    std::string text;
    try {
        // A failing count is logged and shown as "?" instead of escaping into the observer or
        // selection call that asked for it.
        text = segcount_text();
    } catch (const std::exception& e) {
        log::exception("cv segment count error", e);
        text = "セグメント数：?";
    }
    ctx_.state.cvseg.cvseg_segcount_var.set(text);
}

std::string CvSegController::segcount_text() const {
    const CvSegSettings& s = ctx_.state.cvseg;
    // "-" marks segmentation switched off, unlike the "0" shown when it is on with nothing
    // selected.
    if (!s.cvseg_enable_var.get()) return "セグメント数：-";
    const std::set<std::size_t> targets = _cvseg_get_target_indices();
    if (targets.empty()) return "セグメント数：0（対象0ファイル）";
    const double dx_min = parse_dxmin(s.cvseg_dxmin_var.get());
    std::size_t total = 0, files = 0;
    for (std::size_t k : targets) {
        // Positions past the end of the dataset list are skipped.
        if (k >= ctx_.state.datasets.size()) continue;
        const Dataset& ds = ctx_.state.datasets[k];
        if (!ds.visible || ds.headers.empty() || ds.rows.empty()) continue;
        if (ds.column_index(ds.x_name) < 0) continue;
        // Only Y columns that exist in the headers and are not the X column itself are counted as
        // drawn series.
        const auto y_count = std::count_if(ds.y_names.begin(), ds.y_names.end(), [&](const std::string& y) {
            return y != ds.x_name && contains(ds.headers, y);
        });
        if (y_count == 0) continue;
        const std::vector<double> xs = _cv_raw_x_values(ds);
        const auto segments = _cv_segments_from_turns(xs.size(), _cv_turning_indices(xs, dx_min));
        // Each counted Y column is split at the same X turns, so segments multiply by columns: 3
        // segments and 2 Y columns add 6. The split here uses the raw X values, not the drawn ones
        // plan_series gets.
        total += segments.size() * static_cast<std::size_t>(y_count);
        ++files;
    }
    return fmt::format("セグメント数：{}（対象{}ファイル）", total, files);
}

void CvSegController::commit_rules_box() {
    ctx_.state.cvseg.cvseg_rules_text_var.set(rules_box_var.get());
}

// An empty target range would append a line no segment can match, so the button asks for
// one before the colour dialog opens.
void CvSegController::_cv_bulk_apply_color() {
    CvSegSettings& s = ctx_.state.cvseg;
    if (_cv_range_tokens(s.cvseg_range_var.get()).empty()) {
        ctx_.ui.show_info("情報", "対象範囲を入力してください。");
        return;
    }
    // The chooser starts at the last bulk colour; an empty result means it was cancelled and
    // nothing changes.
    const auto colour = ctx_.ui.choose_color("CVルールの色", s.last_bulk_color);
    if (!colour) return;
    s.last_bulk_color = *colour;
    const auto& g = ctx_.state.plot.series;
    // The new lines are appended to what the box holds now, so uncommitted typing is kept; writing
    // the setting then replaces the box through the observer.
    const std::string text = _cv_bulk_rule_text(
        rules_box_var.get(), s.cvseg_range_var.get(), *colour, format_shortest(g.linewidth_var.get()),
        plot::_marker_text_to_code(g.marker_var.get()), format_shortest(g.markersize_var.get()));
    s.cvseg_rules_text_var.set(text);  // the box follows
}

std::optional<std::vector<CvSegmentPlan>> CvSegController::plan_series(std::size_t k, std::span<const double> xs,
                                                                       const std::string& base_color,
                                                                       const std::string& base_ls,
                                                                       const std::string& label) {
    const CvSegSettings& s = ctx_.state.cvseg;
    // No plan tells the caller to draw the series whole.
    if (!s.cvseg_enable_var.get() || !_cvseg_get_target_indices().contains(k)) return std::nullopt;
    std::vector<Segment> segments;
    try {
        // A failure while finding turning points is logged and the series falls back to being
        // drawn whole.
        segments = _cv_segments_from_turns(xs.size(), _cv_turning_indices(xs, parse_dxmin(s.cvseg_dxmin_var.get())));
    } catch (const std::exception& e) {
        log::exception("cv turning points error", e);
        return std::nullopt;
    }
    // A series of fewer than two points has no segments.
    if (segments.empty()) return std::nullopt;
    try {
        // The box is committed first so the rules parsed below are what is typed now; if the copy
        // fails it is logged and the previous rule text is used.
        commit_rules_box();
    } catch (const std::exception& e) {
        log::exception("cv rules copy error", e);
    }
    // The legend mode is trimmed, so surrounding spaces do not make a known mode fall through to
    // "no entries".
    const CvLegendOptions legend{std::string(unicode::trim(s.cvseg_legend_mode_var.get())),
                                 s.cvseg_hide_unspecified_var.get()};
    return _cv_plan_segments(segments, _cv_parse_rules(s.cvseg_rules_text_var.get()), base_color, base_ls, label,
                             legend);
}

}  // namespace quorvex::cvseg
