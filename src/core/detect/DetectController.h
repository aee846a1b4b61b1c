#pragma once
// Operations of the Detect tab: the list of drawn series it can search, the run with its
// markers, the results table, saving and the marker colours. Every dialog text is here, so
// the tab is a thin widget layer. What it needs of the graph (the drawn series, the view
// limits, the markers) comes through hooks the plot layer fills.

#include <optional>
#include <string>
#include <vector>

#include "core/app/AppContext.h"
#include "core/detect/DetectOutput.h"
#include "core/detect/DetectSeries.h"

namespace quorvex::detect {

// The markers of one series and one peak type, on the axes of its side.
struct MarkerRequest {
    bool right = false;
    std::vector<double> xs, ys;
    std::string color;  // colour text as set
    double area_pt2 = 36.0;
};

// The graph as a run sees it; filled by the plot layer.
struct DetectPlotHooks {
    // `_det_collect_all_series`: the left axes' series, then the right axes'.
    Hook<std::vector<SeriesEntry>()> collect_all_series;
    // Current limits of the left (false) or right (true) axes; absent when that axes is not there.
    Hook<std::optional<XLimits>(bool right)> x_limits;
    Hook<std::optional<XLimits>(bool right)> y_limits;
    // Draws markers above everything else, without legend entry (on the left axes when
    // there is no right one); throws when it cannot.
    Hook<void(MarkerRequest)> draw_markers;
    // `_det_clear_annotations`: takes every marker of the last run off the graph.
    Hook<void()> clear_annotations;
    // The main legend again from the labelled series of both axes.
    Hook<void()> rebuild_legend;
    Hook<void()> request_redraw;
};

class DetectController {
public:
    explicit DetectController(AppContext& ctx) : ctx_(ctx) {}
    DetectController(const DetectController&) = delete;
    DetectController& operator=(const DetectController&) = delete;

    // "シリーズ再取得": the list again from the graph, for the target axis, all lines selected.
    void _det_refresh_series_list();
    void select_all();
    void clear_selection();
    // The rows the user selected, in any order.
    void set_selection(std::vector<int> rows);

    void _det_run();
    void _det_save_results();
    // The table from det_results_cache (at most kDetTableLimit lines, the y-range option applied).
    void _det_tree_fill();
    void _det_tree_clear();
    // which: "max" or "min".
    void _det_pick_color(const std::string& which);

    const std::vector<SeriesEntry>& _det_series_entries() const { return entries_; }

    // The list lines and the selected rows (ascending); the table lines shown.
    Var<std::vector<std::string>> det_series_lines_var;
    Var<std::vector<int>> det_selection_var;
    Var<std::vector<DetectTableRow>> det_table_var;

    DetectPlotHooks plot;

private:
    std::optional<XLimits> limits(const Hook<std::optional<XLimits>(bool)>& hook, bool right) const;
    void draw_markers(const SeriesEntry& entry, const PeakIndexes& found);

    AppContext& ctx_;
    std::vector<SeriesEntry> entries_;
};

}  // namespace quorvex::detect
