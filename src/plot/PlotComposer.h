#pragma once
// `plot`: turns the loaded files and every appearance setting into the main graph, from
// cleared axes. Also the legend operations and clearing the graph.
//
// A drawing has a pure part, the numbers of every series made from the cells, and the part
// that changes the figure. For large files and with a runner set (the window), the pure part
// runs on a copy of the list away from the window's thread and the figure is changed when it
// is done; otherwise both run before `plot` returns.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/AppContext.h"
#include "core/app/JobRunner.h"
#include "figure/SeriesSummary.h"
#include "plot/AxesUpdater.h"
#include "plot/PlotView.h"
#include "plot/SeriesStyleResolver.h"

namespace quorvex::plot {

// X and Y values of one column pair, finite numbers only, equal lengths; for a long series,
// made in the background, also its drawing summary.
struct SeriesValues {
    std::vector<double> xs, ys;
    std::shared_ptr<const figure::SeriesSummary> summary;
};

// The drawn values of every series of a list, by dataset position and Y column.
using SeriesTable = std::map<std::pair<std::size_t, std::string>, SeriesValues>;

// The Y columns of a dataset that `plot` draws: its Y names that are headers, other than X.
std::vector<std::string> drawn_y_columns(const Dataset& ds);
// The values of one Y column: the file's expressions and the global factors applied, finite
// pairs only. Pure: safe on any thread while `ds` is not changed.
SeriesValues drawn_series_values(const Dataset& ds, const std::string& y_name, std::string_view x_scale_text,
                                 std::string_view y_scale_text);
// The values of every series `plot` draws from the list (visible files with X and Y columns).
// `control`, when given, hears the fraction done and may stop the work.
SeriesTable drawn_series_table(const std::vector<Dataset>& datasets, std::string_view x_scale_text,
                               std::string_view y_scale_text, JobControl* control = nullptr);
// How many points `plot` would make from the list: rows times drawn Y columns.
std::uint64_t drawn_points(const std::vector<Dataset>& datasets);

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
    // Lists making more points than this are prepared by the runner (when one is set).
    static constexpr std::uint64_t kBackgroundPoints = 300'000;

    PlotComposer(AppContext& ctx, PlotView& view, AxesUpdater& axes) : ctx_(ctx), view_(view), axes_(axes) {}

    // nullptr: every drawing before `plot` returns.
    void set_runner(JobRunner* runner) { runner_ = runner; }
    // A drawing is being prepared in the background.
    bool preparing() const { return static_cast<bool>(preparing_); }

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
    struct Preparation;
    // Starts the pure part on the runner; the drawing follows when it is done.
    void prepare_in_background();
    // Everything after the pure part: clears the axes and draws the list with its values.
    void compose(const std::vector<Dataset>& datasets, SeriesTable values);
    void draw_dataset(Pass& pass, std::size_t dataset_index);
    void draw_series(Pass& pass, std::size_t dataset_index, const std::string& y_name);
    // The right twin, created on first use; using it marks it as used for this drawing.
    figure::Axes& right_axes(Pass& pass);
    // Labels, limits, ticks, zero lines, scale arrows, legend and fonts after the series.
    void finish_axes(Pass& pass);

    AppContext& ctx_;
    PlotView& view_;
    AxesUpdater& axes_;
    JobRunner* runner_ = nullptr;
    std::shared_ptr<Preparation> preparing_;
};

}  // namespace quorvex::plot
