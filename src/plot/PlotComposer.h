#pragma once
// `plot`: turns the loaded files and every appearance setting into the main graph, from
// cleared axes, synchronously. Also the legend operations and clearing the graph.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/AppContext.h"
#include "plot/AxesUpdater.h"
#include "plot/PlotView.h"
#include "plot/SeriesStyleResolver.h"

namespace quorvex::plot {

// X and Y values of one column pair, finite numbers only, equal lengths.
struct SeriesValues {
    std::vector<double> xs, ys;
};

// One series as drawn, for the steps that follow it (fits).
struct DrawnSeries {
    std::string label;
    QColor color;
    figure::Axes* axes;
    bool on_right;
    const SeriesValues* values;
};

// Steps owned by subsystems that plug in later; empty hooks do nothing.
struct PlotHooks {
    Hook<void()> remove_detection_markers;
    Hook<void()> remove_analysis_overlay;
    // Draws the regression of a plainly drawn series (only called with fitting switched on).
    Hook<void(const DrawnSeries&)> add_fit;
    // Draws the segments of a CV series; false when the series is to be drawn plainly.
    Hook<bool(std::size_t dataset_index, const DrawnSeries&, const figure::LineProps&, bool scatter)> draw_cv_segments;
    // Draws the y = f(x) curve on the given axes; throws on failure.
    Hook<void(figure::Axes&)> draw_function_curve;
    Hook<void()> _draw_scale_arrow;
    Hook<void(const std::vector<std::string>&)> refill_fit_report;
};

class PlotComposer {
public:
    PlotComposer(AppContext& ctx, PlotView& view, AxesUpdater& axes) : ctx_(ctx), view_(view), axes_(axes) {}

    // The figure as the window starts with it: empty graph, start title, labels, grid.
    void init_figure();

    void plot();
    void update_legend();
    void _rebuild_legend_from_visible();
    void clear_current_plot();

    // The values drawn for one Y column: the file's expressions and the global factors applied.
    SeriesValues series_values(const Dataset& ds, const std::string& y_name) const;

    PlotHooks hooks;

private:
    struct Pass;
    void draw_dataset(Pass& pass, std::size_t dataset_index);
    void draw_series(Pass& pass, std::size_t dataset_index, const std::string& y_name);
    // The right twin, created on first use; using it marks it as used for this drawing.
    figure::Axes& right_axes(Pass& pass);
    // Labels, limits, ticks, zero lines, scale arrows, legend and fonts after the series.
    void finish_axes(Pass& pass);

    AppContext& ctx_;
    PlotView& view_;
    AxesUpdater& axes_;
};

}  // namespace quorvex::plot
