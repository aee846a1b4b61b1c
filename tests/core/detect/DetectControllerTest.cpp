// The Detect tab's operations against a scripted graph: the series list, a run with the
// low-pass option and markers, the table limit and the y-range option, saving and colours.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/detect/DetectController.h"
#include "support/FakeUiServices.h"

namespace quorvex::detect {
namespace {

namespace fs = std::filesystem;
using Message = HeadlessUiServices::Message;

// A wave with maxima at 2 and 6 and minima at 4 and 8 (X = index).
SeriesEntry wave(const std::string& label, const std::string& side, double offset = 0.0) {
    // X runs 0..9, so each X equals its index; offset lifts every Y, so with offset 10 the maxima
    // sit at 13 and the minima at 7.
    SeriesEntry e{label, "line", {}, {0, 1, 3, 1, -3, 1, 3, 1, -3, 0}, side};
    for (std::size_t i = 0; i < e.ys.size(); ++i) {
        e.xs.push_back(static_cast<double>(i));
        e.ys[i] += offset;
    }
    return e;
}

// Records what the colour dialogs were opened with.
struct RecordingUi : quorvex::testing::FakeUiServices {
    // One (title, initial colour) pair per dialog, in call order, so a test can check what each
    // chooser was seeded with.
    std::vector<std::pair<std::string, std::string>> colour_dialogs;
    std::optional<std::string> choose_color(const std::string& title, const std::string& initial) override {
        colour_dialogs.emplace_back(title, initial);
        // Delegating leaves the queued colour_answers in charge of what the chooser returns.
        return FakeUiServices::choose_color(title, initial);
    }
};

class DetectTab : public ::testing::Test {
protected:
    // ctx and det are built from state and ui, which are declared before them, so the member
    // declaration order below must stay as it is.
    DetectTab() : ctx{state, ui, {}}, det(ctx) {
        // Each plot hook reads the fixture's members only when it is called, so a test can change
        // drawn or the limits before a run without rebuilding the controller.
        det.plot.collect_all_series = [this] { return drawn; };
        // The limit arrays are indexed by the right flag: [0] is the left axis and [1] the right;
        // an empty optional hands the hook no limits.
        det.plot.x_limits = [this](bool right) { return x_limits[right]; };
        det.plot.y_limits = [this](bool right) { return y_limits[right]; };
        det.plot.draw_markers = [this](MarkerRequest m) { markers.push_back(std::move(m)); };
        // Clearing also empties markers, so after a run markers holds only that run's requests,
        // and clears counts the runs that got past the input checks.
        det.plot.clear_annotations = [this] {
            markers.clear();
            ++clears;
        };
        det.plot.rebuild_legend = [this] { ++legends; };
        det.plot.request_redraw = [] {};
        // The name carries the process id, so concurrent runs of this binary get different
        // directories; the destructor removes it with its contents.
        dir = fs::temp_directory_path() / ("quorvex-det-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~DetectTab() override { fs::remove_all(dir); }

    // Reads one column of the controller's table rows in order; as the tests use them, column 0 is
    // the axis side, 4 the X and 6 the index.
    std::vector<std::string> table_column(std::size_t column) const {
        std::vector<std::string> out;
        for (const auto& row : det.det_table_var.get()) out.push_back(row[column]);
        return out;
    }

    AppState state;
    RecordingUi ui;
    AppContext ctx;
    DetectController det;
    std::vector<SeriesEntry> drawn{wave("a : y", "left"), wave("b : y", "right", 10.0)};
    std::optional<XLimits> x_limits[2], y_limits[2];
    std::vector<MarkerRequest> markers;
    int clears = 0, legends = 0;
    fs::path dir;
};

TEST_F(DetectTab, ListFollowsTheTargetAxisAndSelectsEverything) {
    det._det_refresh_series_list();
    EXPECT_EQ(det.det_series_lines_var.get(), (std::vector<std::string>{"[L] line : a : y", "[R] line : b : y"}));
    EXPECT_EQ(det.det_selection_var.get(), (std::vector<int>{0, 1}));
    // Choosing the right-axis target drops the left series from the list.
    state.detect.det_target_axis_var.set("右Y軸");
    det._det_refresh_series_list();
    EXPECT_EQ(det.det_series_lines_var.get(), (std::vector<std::string>{"[R] line : b : y"}));
    state.detect.det_target_axis_var.set("左Y軸");
    det._det_refresh_series_list();
    EXPECT_EQ(det._det_series_entries().front().label, "a : y");
    det.clear_selection();
    EXPECT_TRUE(det.det_selection_var.get().empty());
}

TEST_F(DetectTab, RunRefusesWithoutSelectionOrKind) {
    // The list was never refreshed, so nothing is selected yet.
    det._det_run();
    EXPECT_EQ(ui.messages.back(), (Message{"info", "情報", "先にシリーズを選択してください。"}));
    det._det_refresh_series_list();
    // Minima are off unless a test turns them on, so turning maxima off leaves no kind to search.
    state.detect.det_find_max_var.set(false);
    det._det_run();
    EXPECT_EQ(ui.messages.back(), (Message{"warning", "警告", "極大・極小のいずれかを有効にしてください。"}));
    // Neither refusal clears the plot's annotations or puts a result in the cache.
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(state.det_results_cache.empty());
}

TEST_F(DetectTab, RunSearchesFilteredValuesAndReportsDrawnOnes) {
    // A filter that moves the maxima: the results must sit at the drawn values of the
    // filtered curve's extrema, and a failing filter leaves a series as drawn.
    ctx.hooks._an_lowpass_series = [](std::span<const double> xs, std::span<const double> ys) {
        // Series b starts at 10, so only it makes the filter throw; a gets a curve whose single
        // maximum is at index 3, where its drawn Y is 1.
        if (ys.front() >= 10) throw std::runtime_error("filter failed");
        std::vector<double> out(ys.size(), 0.0);
        out[3] = 5;  // one maximum at index 3 only
        (void)xs;
        return out;
    };
    state.detect.det_use_lpf_var.set(true);
    state.detect.det_find_min_var.set(true);
    state.detect.det_min_pts_var.set(1);
    // An empty max colour and a marker size of 0 lead to the colour #d62728 and the area 36
    // checked below.
    state.detect.det_color_max_var.set("");
    state.detect.det_marker_size_var.set(0.0);
    det._det_refresh_series_list();
    det._det_run();
    const auto& r = state.det_results_cache;
    // Five results: a's one filtered maximum, then b's raw maxima at 2 and 6 and minima at 4 and
    // 8, each series listing its maxima before its minima.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].index, 3);
    EXPECT_EQ(r[0].y, 1.0);  // unfiltered
    EXPECT_EQ(r[1].side, "right");
    EXPECT_EQ(r[1].peak_type, "max");
    EXPECT_EQ(r[1].y, 13.0);
    EXPECT_EQ(r[3].peak_type, "min");
    // b's two maxima share one request, as do its two minima.
    ASSERT_EQ(markers.size(), 3u);  // left max; right max and min
    EXPECT_EQ(markers[0].color, "#d62728");
    EXPECT_EQ(markers[0].area_pt2, 36.0);
    EXPECT_EQ(markers[0].ys, std::vector<double>{1.0});
    EXPECT_TRUE(markers[1].right);
    EXPECT_EQ(markers[2].color, "#00ff00");
    // Column 4 is X, which equals the index here, so it shows the order of the results.
    EXPECT_EQ(table_column(4), (std::vector<std::string>{"3", "2", "6", "4", "8"}));
    EXPECT_EQ(legends, 1);
    // A failing filter raises no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DetectTab, EachSideUsesItsOwnViewAndStaleLinesAreSkipped) {
    // The left window reads as 1..7 and keeps a's maxima 2 and 6; the right window 5..9 keeps only
    // b's maximum at 6.
    x_limits[0] = XLimits{7, 1};  // inverted
    x_limits[1] = XLimits{5, 9};
    state.detect.det_min_pts_var.set(1);
    state.detect.det_marker_size_var.set(1.0);
    det._det_refresh_series_list();
    // The selection comes back sorted without duplicates; index 5 names no drawn line and the run
    // skips it.
    det.set_selection({5, 1, 0, 1});
    EXPECT_EQ(det.det_selection_var.get(), (std::vector<int>{0, 1, 5}));
    det._det_run();
    std::vector<std::pair<std::string, int>> got;
    for (const auto& r : state.det_results_cache) got.emplace_back(r.side, r.index);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"left", 2}, {"left", 6}, {"right", 6}}));
    // Marker size 1 becomes an area of 2.
    EXPECT_EQ(markers.at(0).area_pt2, 2.0);

    // Markers off, or a size that is no number: results without markers.
    state.detect.det_marker_size_var.set(std::nan(""));
    det._det_run();
    EXPECT_TRUE(markers.empty());
    EXPECT_EQ(state.det_results_cache.size(), 3u);
    // Each of the two runs cleared the annotations once.
    EXPECT_EQ(clears, 2);
}

TEST_F(DetectTab, TableShowsAtMost800LinesAndTheFileHoldsAll) {
    SeriesEntry saw{"saw", "line", {}, {}, "left"};
    // Odd indexes hold 1 and even ones 0, so the maxima are the odd indexes 1..1999; 2001 is the
    // last point and is no extremum, which leaves 1000.
    for (int i = 0; i < 2002; ++i) {
        saw.xs.push_back(i);
        saw.ys.push_back(i % 2 ? 1.0 : 0.0);
    }
    drawn = {saw};
    state.detect.det_min_pts_var.set(1);
    det._det_refresh_series_list();
    det._det_run();
    EXPECT_EQ(state.det_results_cache.size(), 1000u);
    EXPECT_EQ(det.det_table_var.get().size(), 800u);
    // The 800th maximum sits at 2 × 799 + 1 = 1599.
    EXPECT_EQ(det.det_table_var.get().back()[6], "1599");

    const std::string path = (dir / "peaks.csv").string();
    ui.path_answers.push_back(path);
    det._det_save_results();
    EXPECT_EQ(ui.dialogs.back().title, "検出結果を保存");
    EXPECT_EQ(ui.dialogs.back().default_extension, ".csv");
    EXPECT_EQ(ui.dialogs.back().filters.size(), 2u);
    EXPECT_EQ(ui.messages.back(), (Message{"info", "保存完了", "検出結果を保存しました：\n" + path}));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // One header line plus 1000 rows, each ending in CRLF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1001);
    EXPECT_TRUE(text.ends_with("left,saw,line,max,1999.0,1.0,1999\r\n"));
}

TEST_F(DetectTab, YRangeOptionUsesTheAxesOfEachResultsSide) {
    state.detect.det_min_pts_var.set(1);
    state.detect.det_only_in_view_y_var.set(true);
    // XLimits also carries the Y ranges here.
    y_limits[0] = XLimits{0, 2};    // left maxima (3) are above it
    y_limits[1] = XLimits{14, 12};  // right maxima (13) inside, inverted
    det._det_refresh_series_list();
    det._det_run();
    // The cache keeps all four maxima; only the table is filtered by the Y view.
    EXPECT_EQ(state.det_results_cache.size(), 4u);
    EXPECT_EQ(table_column(0), (std::vector<std::string>{"right", "right"}));
    y_limits[1] = XLimits{0, 12};
    // _det_tree_fill reapplies the current Y limits to the cached results without a new search: 13
    // now lies outside 0..12.
    det._det_tree_fill();
    EXPECT_TRUE(det.det_table_var.get().empty());
    state.detect.det_only_in_view_y_var.set(false);
    det._det_tree_fill();
    EXPECT_EQ(det.det_table_var.get().size(), 4u);
    // Clearing the table leaves the cache untouched.
    det._det_tree_clear();
    EXPECT_TRUE(det.det_table_var.get().empty());
    EXPECT_EQ(state.det_results_cache.size(), 4u);
}

TEST_F(DetectTab, SavingDialogsAndFailures) {
    det._det_save_results();
    EXPECT_EQ(ui.messages.back(), (Message{"info", "情報", "検出結果がありません。先に「検出を実行」してください。"}));
    state.det_results_cache = {{"left", "a", "line", "max", 1.0, 2.0, 1}};
    ui.path_answers.push_back(std::nullopt);
    det._det_save_results();
    // A cancelled dialog adds no message, so only the first one is there.
    EXPECT_EQ(ui.messages.size(), 1u);  // cancelled: nothing said
    // A directory that does not exist makes the write fail.
    ui.path_answers.push_back((dir / "missing" / "x.csv").string());
    det._det_save_results();
    EXPECT_EQ(ui.messages.back().kind, "error");
    EXPECT_EQ(ui.messages.back().title, "保存エラー");
    EXPECT_FALSE(ui.messages.back().text.empty());
}

TEST_F(DetectTab, ColourChoosers) {
    ui.color_answers.push_back("#123456");
    det._det_pick_color("max");
    EXPECT_EQ(state.detect.det_color_max_var.get(), "#123456");
    ui.color_answers.push_back(std::nullopt);
    // A cancelled chooser leaves the min colour at its previous value.
    det._det_pick_color("min");
    EXPECT_EQ(state.detect.det_color_min_var.get(), "#00ff00");
    using Asked = std::vector<std::pair<std::string, std::string>>;
    // Each dialog was seeded with the colour held at that moment: #ff00ff for max before it
    // changed, and #00ff00 for min.
    EXPECT_EQ(ui.colour_dialogs, (Asked{{"Maxの色", "#ff00ff"}, {"Minの色", "#00ff00"}}));
}

}  // namespace
}  // namespace quorvex::detect
