// The Detect tab on the drawn graph: which series it offers, where its markers go, and that
// every redraw takes them off while the results stay.

#include <cmath>
#include <filesystem>

#include "plot/DetectMarkers.h"
#include "plot/GraphFixture.h"

namespace quorvex::plot::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> labels_of(const std::vector<detect::SeriesEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.kind + ":" + e.label + ":" + e.side);
    return out;
}

// Lines, and scatters with at least three points, are offered. Lines are skipped when hidden, when
// their label starts with "_", is blank or carries the "｜回帰" suffix, or when they have fewer than
// three distinct finite X or Y values. Sticks are never offered. In the result all lines come
// first, in drawing order, and then the scatters, even though "dots" was added first.
TEST(DetectCollect, SkipRulesAndOrder) {
    figure::Axes ax;
    const std::vector<double> x{0, 1, 2, 3}, y{0, 2, 1, 3};
    ax.scatter({0, 1, 0}, {0, 1, 1}, {}, "dots");  // scatter: no distinct-value rule
    ax.plot(x, y, {}, "kept");
    ax.plot(x, y, {}, "hidden").visible = false;
    ax.plot(x, y, {}, "_private");
    ax.plot(x, y, {}, "kept｜回帰(直線)");
    ax.plot(x, y, {}, "  ");
    ax.plot({0, 1}, {0, 1}, {}, "two points");
    // The X values are 0, 1, NaN, 0, 1, so only two finite values are distinct and the line is
    // skipped.
    ax.plot({0, 1, kNaN, 0, 1}, {0, 1, 2, 3, 4}, {}, "two X values");
    // The X values have three distinct values, but the Y values are only 5 and 6, so the Y rule
    // alone drops this line.
    ax.plot({0, 1, 2, 3}, {5, 5, kNaN, 6}, {}, "two Y values");
    // Here X has 0, 1 and 2 with the NaN ignored, and the Y values are all distinct, so the line
    // is kept.
    ax.plot({0, 1, kNaN, 2}, {5, 6, 7, 8}, {}, "three X values");
    ax.scatter({0, 1}, {0, 1}, {}, "two dots");
    ax.sticks(x, y, 0.0, {}, "sticks");
    EXPECT_EQ(labels_of(_det_collect_series_from_axis(ax, "left")),
              (std::vector<std::string>{"line:kept:left", "line:three X values:left", "scatter:dots:left"}));
}

// Loads two files with the same X column, putting b.csv's series on the right axis so that the
// composer creates the twin axes view.ax2.
class DetectOnGraph : public GraphFixture {
protected:
    void draw_two_files() {
        files.append_dataset(dataset("/d/a.csv", "x,y\n0,0\n1,2\n2,0\n3,3\n4,-1\n5,1\n", "x", {"y"}), "a.csv");
        Dataset b = dataset("/d/b.csv", "x,z\n0,10\n1,12\n2,9\n3,13\n4,8\n5,11\n", "x", {"z"});
        b.series_styles["z"].axis = "right";
        files.append_dataset(std::move(b), "b.csv");
        composer.plot();
    }
    // Detect markers are drawn as Scatter artists, so this lists every marker group on one axes,
    // or nothing when the axes pointer is null.
    std::vector<const figure::Scatter*> markers(const figure::Axes* axes) { return artists_of<figure::Scatter>(axes); }
};

TEST_F(DetectOnGraph, MarkersOnTheSeriesSideRemovedByEveryRedraw) {
    draw_two_files();
    app.detect._det_refresh_series_list();
    // Each entry in the series list is prefixed [L] or [R] according to the axis side its series
    // is drawn on.
    EXPECT_EQ(app.detect.det_series_lines_var.get(),
              (std::vector<std::string>{"[L] line : a.csv : y", "[R] line : b.csv : z"}));
    state.detect.det_find_min_var.set(true);
    state.detect.det_min_pts_var.set(1);
    app.detect._det_run();
    // The z values 10, 12, 9, 13, 8, 11 give interior maxima 12 and 13 and minima 9 and 8, which
    // is four results. The y values give four more, eight in all.
    ASSERT_EQ(state.det_results_cache.size(), 8u);
    const auto right = markers(view.ax2);
    // Each axes gets one Scatter for the maxima (magenta) and one for the minima (green), not one
    // per result.
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->zorder, 10);
    EXPECT_EQ(right[0]->props.color, QColor("#ff00ff"));
    EXPECT_EQ(right[0]->props.area_pt2, 24.0);
    EXPECT_EQ(right[0]->ys(), (std::vector<double>{12, 13}));
    EXPECT_EQ(right[1]->props.color, QColor("#00ff00"));
    // The markers carry no label, which is why the legend entry count checked below stays at two.
    EXPECT_TRUE(right[0]->label.isEmpty());
    EXPECT_EQ(markers(view.ax).size(), 2u);
    // The legend keeps listing the two series only.
    ASSERT_NE(view.ax->legend(), nullptr);
    EXPECT_EQ(view.ax->legend()->entries().size(), 2u);
    // The marker controller keeps every marker it drew, across both axes, so that a redraw can
    // remove them.
    EXPECT_EQ(app.det_markers.det_artists().size(), 4u);

    // A redraw wipes the markers but keeps the result cache and the result table filled.
    composer.plot();
    EXPECT_TRUE(markers(view.ax).empty());
    EXPECT_TRUE(markers(view.ax2).empty());
    EXPECT_TRUE(app.det_markers.det_artists().empty());
    EXPECT_EQ(state.det_results_cache.size(), 8u);
    EXPECT_EQ(app.detect.det_table_var.get().size(), 8u);

    app.detect._det_run();
    composer.clear_current_plot();
    EXPECT_TRUE(app.det_markers.det_artists().empty());
    EXPECT_TRUE(markers(view.ax).empty());
}

// Only the visible X range counts, whatever the order of the limits. Here that is 2.5..4.5, so
// only x=3 (y=3) and x=4 remain, and with no minimum search the single result is the maximum at
// index 3.
TEST_F(DetectOnGraph, ViewLimitsOfTheGraphAndNoRightAxes) {
    files.append_dataset(dataset("/d/a.csv", "x,y\n0,0\n1,2\n2,0\n3,3\n4,-1\n5,1\n", "x", {"y"}), "a.csv");
    composer.plot();
    view.ax->xaxis().set_limits(4.5, 2.5);
    app.detect._det_refresh_series_list();
    state.detect.det_min_pts_var.set(1);
    app.detect._det_run();
    ASSERT_EQ(state.det_results_cache.size(), 1u);
    EXPECT_EQ(state.det_results_cache[0].index, 3);
    // A right-side request without right axes goes to the main axes.
    app.det_markers.draw({true, {1}, {1}, "#000000", 36.0});
    EXPECT_EQ(markers(view.ax).size(), 2u);
    // An unparseable colour makes draw throw instead of drawing a marker.
    EXPECT_THROW(app.det_markers.draw({false, {1}, {1}, "not a colour", 36.0}), std::exception);
}

// A centred moving average of 15 points, cut at the ends, as a stand-in for the Analysis
// tab's filter.
std::vector<double> moving_average(std::span<const double>, std::span<const double> ys) {
    // At each end the window is cut short. For example, for i=0 only k=0..7 is summed, so count is
    // 8 there, while interior points average 15 values.
    std::vector<double> out(ys.size());
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ys.size()), h = 7;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double sum = 0;
        int count = 0;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, i - h); k <= std::min(n - 1, i + h); ++k, ++count)
            sum += ys[k];
        out[i] = sum / count;
    }
    return out;
}

// Three cycles of a noisy voltammogram as a potentiostat exports it (metadata, then
// potential and current): the noise alone gives many extrema, the filtered search one
// anodic and one cathodic peak per cycle, reported at the measured current.
TEST_F(DetectOnGraph, VoltammogramPeaksOfEachCycleWithTheLowPassOption) {
    // The first 14 rows of the export are metadata and are skipped as header rows.
    state.read_defaults.default_header_rows_var.set(14);
    files.add_paths({std::string(QUORVEX_TEST_DATA) + "/detect/cv_3cycles.txt"});
    ASSERT_EQ(state.datasets.size(), 1u);
    state.datasets[0].x_name = "Potential/V";
    state.datasets[0].y_names = {"Current/A"};
    composer.plot();
    app.detect._det_refresh_series_list();
    ASSERT_EQ(app.detect._det_series_entries().size(), 1u);
    const auto& drawn = app.detect._det_series_entries()[0];
    // There are 2401 points, which is six half-cycles of 400 points plus one. That is why
    // index/400 below gives the half-cycle number.
    ASSERT_EQ(drawn.xs.size(), 2401u);
    state.detect.det_find_min_var.set(true);
    state.detect.det_min_pts_var.set(20);

    app.detect._det_run();
    // On the raw data, noise yields more than 20 extrema even with a window of 20 points.
    EXPECT_GT(state.det_results_cache.size(), 20u);

    // The low-pass option calls this hook, which the test swaps for moving_average.
    ctx.hooks._an_lowpass_series = moving_average;
    state.detect.det_use_lpf_var.set(true);
    app.detect._det_run();
    const auto& r = state.det_results_cache;
    // The results are ordered with the three maxima first, one per cycle, and then the three
    // minima.
    ASSERT_EQ(r.size(), 6u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const auto& anodic = r[cycle];
        const auto& cathodic = r[3 + cycle];
        EXPECT_EQ(anodic.peak_type, "max");
        EXPECT_EQ(cathodic.peak_type, "min");
        // Forward half of the cycle, then the reverse half.
        EXPECT_EQ(anodic.index / 400, 2 * cycle) << anodic.index;
        EXPECT_EQ(cathodic.index / 400, 2 * cycle + 1) << cathodic.index;
        EXPECT_NEAR(anodic.x, 0.25, 0.02);
        EXPECT_NEAR(cathodic.x, 0.175, 0.02);
        EXPECT_GT(anodic.y, 1.4e-5);
        EXPECT_LT(cathodic.y, -1.1e-5);
        // The filter only locates the peak. The reported y is the unfiltered drawn current at that
        // index.
        EXPECT_EQ(anodic.y, drawn.ys[anodic.index]);
        EXPECT_EQ(cathodic.y, drawn.ys[cathodic.index]);
    }
    // The six results still produce only two marker artists, one for the maxima and one for the
    // minima.
    EXPECT_EQ(markers(view.ax).size(), 2u);
}

}  // namespace
}  // namespace quorvex::plot::testing
