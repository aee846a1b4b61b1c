/*
 * These tests drive PlotComposer through GraphFixture. Datasets and settings go into state, plot()
 * draws into view.ax and view.ax2, and outcomes are reported through state.status_var and ui
 * messages. The axis updater is also called on its own to apply manual limits and inversion. Above
 * PlotComposer::kBackgroundPoints points, plot() hands preparation to the job runner and changes
 * the graph only when that job is done.
 */
#include <gtest/gtest.h>

#include "plot/GraphFixture.h"
#include "support/StepJobRunner.h"

namespace quorvex::plot {
namespace {

using figure::Axes;
using testing::artists_of;
using testing::dataset;
using Composer = testing::GraphFixture;

// With no datasets, plot only shows an info message; it neither clears nor redraws the start
// graph.
TEST_F(Composer, NoFilesAsksForFilesAndLeavesTheGraph) {
    composer.plot();
    EXPECT_EQ(ui.last_message(),
              (quorvex::testing::FakeUiServices::Message{"info", "情報", "先にファイルを追加してください。"}));
    // The start graph stays as the window opened with it.
    ASSERT_NE(view.ax, nullptr);
    EXPECT_EQ(view.ax->title.text, "くおるべくす 1.0.0 ");
    EXPECT_TRUE(view.ax->artists().empty());
}

// The hidden file still takes palette slot 0, so abc.csv, listed second, gets the second palette
// colour for all of its columns.
TEST_F(Composer, SeriesLabelsColoursAndSkipLines) {
    state.datasets.push_back(dataset("/d/hidden.csv", "x,y\n1,2\n", "x", {"y"}));
    state.datasets.back().visible = false;
    state.datasets.push_back(dataset("/d/abc.csv", "x,a,b,c\n0,1,2,3\n1,2,3,4\n", "x", {"a", "b", "c"}));
    // A column with no finite point is dropped without appearing in the skip message.
    state.datasets.push_back(dataset("/d/text.csv", "x,t\n0,abc\n1,def\n", "x", {"t"}));  // no finite point
    state.datasets.push_back(dataset("/d/nox.csv", "x,y\n1,2\n", "missing", {"y"}));
    state.datasets.push_back(dataset("/d/noy.csv", "x,y\n1,2\n", "x", {"x", "z"}));
    // This style belongs to a column not selected as Y, so it has no effect.
    state.datasets.back().series_styles["y"].label = "ignored";
    state.datasets.push_back(dataset("/d/empty.csv", "x,y\n", "x", {"y"}));  // a header and no rows
    composer.plot();

    EXPECT_EQ(labels(view.ax), (std::vector<QString>{"abc.csv : a", "abc.csv : b", "abc.csv : c"}));
    for (const auto* line : artists_of<figure::Line>(view.ax)) EXPECT_EQ(line->props.color, QColor("#ff7f0e"));
    // Only files lacking an X column, lacking Y columns or having no rows are listed in the skip
    // message, one line each.
    EXPECT_EQ(state.status_var.get(), "描画完了（いくつかスキップあり）");
    EXPECT_EQ(ui.last_message(), (quorvex::testing::FakeUiServices::Message{
                                     "info", "スキップ情報",
                                     "nox.csv: X列が未設定/不在。スキップ\nnoy.csv: Y列が未設定/不在。スキップ\n"
                                     "empty.csv: データがありません。スキップ"}));
}

TEST_F(Composer, SeriesStylesRightAxisAndMarkers) {
    state.datasets.push_back(dataset("/d/s.csv", "x,p,q\n0,1,2\n1,2,3\n", "x", {"p", "q"}));
    SeriesStyle& p = state.datasets[0].series_styles["p"];
    p.marker = "s";
    // An unknown line style and a negative width both fall back to the defaults, solid and 1.0.
    p.linestyle = "weird";
    p.linewidth = -1;
    p.color = "#00ff00";
    p.label = "  電流  ";
    // The axis text is trimmed and case-insensitive, so this puts q on the right axis.
    state.datasets[0].series_styles["q"].axis = " Right ";
    state.plot.series.markers_enabled_var.set(false);
    composer.plot();

    ASSERT_NE(view.ax2, nullptr);
    const auto left = artists_of<figure::Line>(view.ax);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->label, "電流");
    EXPECT_EQ(left[0]->props.marker, figure::Marker::None);  // markers off on the line type
    EXPECT_EQ(left[0]->props.style, figure::LineStyle::Solid);
    EXPECT_EQ(left[0]->props.width_pt, 1.0);
    EXPECT_EQ(left[0]->props.color, QColor("#00ff00"));
    EXPECT_EQ(labels(view.ax2), std::vector<QString>{"s.csv : q"});
    EXPECT_TRUE(state.plot.axes.right_y_ticks_show_var.get());
    EXPECT_EQ(view.ax2->yaxis().label.text, "右Y軸");
    ASSERT_NE(view.ax->legend(), nullptr);
    // A single legend on the left axis gathers the entries of both axes.
    EXPECT_EQ(view.ax->legend()->entries().size(), 2u);

    // On a scatter with the right axis refused, ax2 is removed and q moves to the left. The
    // default marker size of 2 becomes an area of 2² = 4.
    state.plot.series.plot_type_var.set("散布図");
    state.plot.axes.only_bottom_left_axes_var.set(true);
    composer.plot();
    EXPECT_EQ(view.ax2, nullptr);
    const auto points = artists_of<figure::Scatter>(view.ax);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->props.marker, figure::Marker::Square);  // scatter keeps the style's squares
    EXPECT_EQ(points[1]->props.marker, figure::Marker::Circle);
    EXPECT_DOUBLE_EQ(points[1]->props.area_pt2, 4.0);
}

// A title of only spaces counts as empty. The data X range 0..10 is padded by 5% of 10 on each
// side, giving −0.5..10.5.
TEST_F(Composer, TitleLegendAndLimits) {
    state.datasets.push_back(dataset("/d/a.csv", "x,y\n0,5\n10,5\n", "x", {"y"}));
    state.plot.axes.title_var.set("   ");
    state.plot.axes.legend_var.set(false);
    composer.plot();
    EXPECT_TRUE(view.ax->title.text.isEmpty());
    EXPECT_TRUE(view.ax->legend() == nullptr || !view.ax->legend()->visible);
    EXPECT_EQ(view.ax->xaxis().limits(), std::make_pair(-0.5, 10.5));
    EXPECT_EQ(view.ax->yaxis().limits(), std::make_pair(4.0, 6.0));  // one value: +-1

    // Equal manual limits are rejected: the axis returns to automatic limits and the status says
    // why.
    state.plot.range.x_auto_var.set(false);
    state.plot.range.xmin_var.set("3");
    state.plot.range.xmax_var.set("3");
    axes.apply_axis_limits();
    EXPECT_EQ(state.status_var.get(), "X軸の手動設定が不正のため、自動に切替。");
    EXPECT_EQ(view.ax->xaxis().limits(), std::make_pair(-0.5, 10.5));

    state.plot.range.xmin_var.set("10");
    state.plot.range.xmax_var.set("0");
    axes.apply_axis_limits();
    // Manual limits are applied in the order typed, and only update_axis_inversion reorders them
    // to ascending under these settings.
    EXPECT_EQ(view.ax->xaxis().limits(), std::make_pair(10.0, 0.0));  // as typed
    axes.update_axis_inversion();
    EXPECT_EQ(view.ax->xaxis().limits(), std::make_pair(0.0, 10.0));
}

// A zero-width range is widened around its value, by 1 at 5 and at 0 but by 10 at 1000. A margin
// of 0 leaves a real range unchanged, and an absent range passes through as absent.
TEST(AxesUpdaterRules, PadAndPositiveIntervals) {
    using R = AxesUpdater::Range;
    const auto pad = [](double lo, double hi, double m) { return *AxesUpdater::_pad(R{lo, hi}, m); };
    EXPECT_EQ(pad(5, 5, 0.05).lo, 4.0);
    EXPECT_EQ(pad(1000, 1000, 0.05).hi, 1010.0);
    EXPECT_EQ(pad(0, 0, 0.05).lo, -1.0);
    EXPECT_EQ(pad(0, 10, 0.0).hi, 10.0);
    EXPECT_FALSE(AxesUpdater::_pad(std::nullopt, 0.05).has_value());
    EXPECT_EQ(AxesUpdater::_parse_positive_float_or_none(" 0.5 "), 0.5);
    // Only a finite number above zero is accepted; surrounding spaces are trimmed.
    for (const char* bad : {"", "-1", "0", "abc", "nan"})
        EXPECT_FALSE(AxesUpdater::_parse_positive_float_or_none(bad).has_value()) << bad;
}

// Clearing resets the title, and the next plot adds the zero line exactly once, so lines do not
// pile up across clears.
TEST_F(Composer, ZeroLinesComeBackOnceAfterClearing) {
    state.datasets.push_back(dataset("/d/a.csv", "x,y\n-1,-1\n1,1\n", "x", {"y"}));
    state.plot.axes.show_y0_var.set(true);
    state.plot.axes.y0_color_var.set("#ff0000");
    composer.plot();
    composer.clear_current_plot();
    EXPECT_EQ(state.status_var.get(), "グラフをクリアしました。");
    EXPECT_EQ(view.ax->title.text, "ここにグラフが表示されます");
    composer.plot();
    const auto lines = artists_of<figure::AxLine>(view.ax);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->props.color, QColor("#ff0000"));
}

// A large list is prepared by the runner: the graph changes only when the preparation is
// applied, from the list as it was when drawing was asked for; a later drawing supersedes an
// earlier one, and a cancelled one leaves the graph as it was.
TEST_F(Composer, LargeListsArePreparedByTheRunner) {
    // The step runner only queues jobs. The test calls work and done by hand, or finish_next, to
    // decide when preparation runs and when its result is applied.
    quorvex::testing::StepJobRunner runner;
    composer.set_runner(&runner);
    std::string text = "t,a,b,c\n";
    // Column b holds only NaN, so it must be dropped, the same as any column without a finite
    // value.
    for (int i = 0; i < 110'000; ++i) text += std::to_string(i) + ",1,nan,3\n";
    state.datasets.push_back(dataset("/d/big.csv", text, "t", {"a", "b", "c"}));
    // This precondition makes plot take the background path instead of drawing at once.
    ASSERT_GT(drawn_points(state.datasets), PlotComposer::kBackgroundPoints);
    const QString start_title = view.ax->title.text;

    composer.plot();
    ASSERT_EQ(runner.jobs.size(), 1u);
    EXPECT_TRUE(composer.preparing());
    EXPECT_EQ(state.status_var.get(), "描画中… 0%");
    // The work runs on a snapshot taken when plot was called, so clearing the datasets now does
    // not change what will be drawn.
    runner.jobs.front().work();
    state.datasets.clear();  // an edit while preparing shows at the next drawing
    EXPECT_EQ(view.ax->title.text, start_title);
    EXPECT_TRUE(view.ax->artists().empty());
    // Only done applies the prepared lines and resets the status.
    runner.jobs.front().done();
    runner.jobs.clear();
    EXPECT_FALSE(composer.preparing());
    const auto lines = artists_of<figure::Line>(view.ax);
    ASSERT_EQ(lines.size(), 2u);  // b holds no finite value
    EXPECT_EQ(labels(view.ax), (std::vector<QString>{"big.csv : a", "big.csv : c"}));
    EXPECT_EQ(lines[1]->xs().size(), 110'000u);
    EXPECT_EQ(lines[1]->ys().back(), 3.0);
    EXPECT_EQ(state.status_var.get(), "描画完了");

    state.datasets.push_back(dataset("/d/big.csv", text, "t", {"c"}));
    state.datasets.push_back(dataset("/d/big2.csv", text, "t", {"a", "c"}));
    composer.plot();
    // A second request marks the queued first job as cancelled instead of waiting for it.
    composer.plot();
    ASSERT_EQ(runner.jobs.size(), 2u);
    EXPECT_TRUE(runner.jobs.front().control->cancel.load());
    // Finishing the superseded job changes neither the graph nor the status.
    runner.finish_next();  // superseded: nothing happens
    EXPECT_EQ(artists_of<figure::Line>(view.ax).size(), 2u);
    EXPECT_EQ(state.status_var.get(), "描画中… 0%");
    runner.jobs.front().control->cancel.store(true);
    // A job cancelled without a newer request leaves the previous graph in place and reports the
    // cancellation.
    runner.finish_next();
    EXPECT_EQ(labels(view.ax), (std::vector<QString>{"big.csv : a", "big.csv : c"}));
    EXPECT_EQ(state.status_var.get(), "描画を中止しました。");
    composer.plot();
    runner.finish_next();
    EXPECT_EQ(labels(view.ax), (std::vector<QString>{"big.csv : c", "big2.csv : a", "big2.csv : c"}));
    // No path in this test raises a message box.
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace quorvex::plot
