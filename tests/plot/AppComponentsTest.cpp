#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

namespace fs = std::filesystem;
using App = testing::GraphFixture;

// The root wires the Files operations to the graph: adding a file and pressing 描画 (the plot
// hook every button reaches) draws it, and オートXY reaches the axes.
TEST_F(App, AddsAFileAndDrawsItThroughTheHooks) {
    const auto path = (fs::temp_directory_path() / ("quorvex-root-" + std::to_string(::getpid()) + ".csv")).string();
    std::ofstream(path) << "t,v\n0,1\n1,4\n2,9\n";
    state.read_defaults.default_header_rows_var.set(1);
    ui.open_files_answers.push_back({path});
    files.add_files();
    fs::remove(path);
    ASSERT_EQ(state.datasets.size(), 1u);

    ctx.hooks.plot();
    const auto lines = testing::artists_of<figure::Line>(view.ax);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->label.toStdString(), fs::path(path).filename().string() + " : v");

    view.ax->xaxis().set_limits(100, 200);
    ctx.hooks.reset_axis_limits_to_data();
    const auto [lo, hi] = view.ax->xaxis().limits();
    EXPECT_LE(lo, 0.0);
    EXPECT_GE(hi, 2.0);
    EXPECT_LT(hi, 100.0);

    ctx.hooks.clear_current_plot();
    EXPECT_TRUE(testing::artists_of<figure::Line>(view.ax).empty());
    EXPECT_EQ(state.status_var.get(), "グラフをクリアしました。");
}

// Settings changed between drawings reach the graph through the observers the root installs.
TEST_F(App, ObserversAreInstalled) {
    state.plot.axes.grid_var.set(false);
    EXPECT_FALSE(view.ax->xaxis().major_grid.visible);
    state.plot.axes.grid_var.set(true);
    EXPECT_TRUE(view.ax->xaxis().major_grid.visible);
}

TEST_F(App, SeparateFigureWindowsOpenDrawAndClose) {
    const auto a = windows.open("Quorvex: Plot", 6.0, 4.0);
    const auto b = windows.open("Quorvex: Plot", 6.0, 4.0);
    ASSERT_NE(windows.figure(a), nullptr);
    EXPECT_NE(windows.figure(a), windows.figure(b));
    windows.figure(a)->add_axes().plot(std::vector<double>{0, 1}, std::vector<double>{0, 1}, {}, "s");
    windows.draw(a);
    EXPECT_EQ(windows.draw_count(a), 1);
    windows.close(a);
    EXPECT_EQ(windows.figure(a), nullptr);
    EXPECT_EQ(windows.open_ids(), std::vector<FigureWindows::Id>{b});
    EXPECT_EQ(windows.title(b), "Quorvex: Plot");
}

}  // namespace
}  // namespace quorvex::plot
