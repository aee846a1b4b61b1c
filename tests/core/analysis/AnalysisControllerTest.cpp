/*
 * Tests drive the Analysis tab's controller with no window. A fake UI service records messages and
 * dialogs and hands out queued answers for paths, file lists and colours. A FilesController on the
 * same AppState stands in for the Files tab. The plot and overlay hooks are swapped for counters,
 * so tests can check how often the main plot is redrawn and how often the preview overlay is
 * applied or removed. Results are read back from the state's variables, the record list, the
 * preview cache and files in a temporary directory that each test makes and removes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/analysis/AnalysisController.h"
#include "core/data/Reader.h"
#include "support/FakeUiServices.h"

namespace quorvex::analysis {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using Message = HeadlessUiServices::Message;

class AnalysisTab : public ::testing::Test {
protected:
    // ctx is built from state and ui before files and an, which both take it; the members below
    // are declared in that order, and construction follows declaration order.
    AnalysisTab() : ctx{state, ui, {}}, files(ctx), an(ctx, files) {
        ctx.hooks.plot = [this] { ++plots; };
        an.overlay.apply = [this] { ++applied; };
        an.overlay.remove = [this] { ++removed; };
        // The process id and the test name make the directory unique, so tests running side by
        // side never share files.
        dir = fs::temp_directory_path() / ("quorvex-an-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~AnalysisTab() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& bytes) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Builds a Files-tab dataset from text with automatic separator detection and one header row,
    // taking the first header as X; an empty path stands for data without a file.
    void add_files_dataset(const std::string& path, const std::string& text, bool visible = true) {
        Dataset ds = parse_data_text(text, "auto", 1);
        ds.path = path;
        ds.x_name = ds.headers.front();
        ds.visible = visible;
        files.append_dataset(std::move(ds), path);
    }
    // A record holding the text, made current.
    void current(const std::string& text, const std::string& x, const std::string& y) {
        // Adds the record as "r" and selects it, then overwrites the X and Y pickers with the
        // given names, empty ones included.
        AnalysisDataset rec = record_from_reader(parse_data_text(text, "auto", 1));
        an._an_add_dataset(std::move(rec), "r", true);
        state.analysis.selection.an_x_var.set(x);
        state.analysis.selection.an_y_var.set(y);
    }
    Message last() const { return ui.messages.back(); }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx;
    FilesController files;
    AnalysisController an;
    fs::path dir;
    int plots = 0, applied = 0, removed = 0;
};

// With no Files-tab choice, sending only shows an info message; once a file is chosen it is added
// and selected, and sending it again adds nothing.
TEST_F(AnalysisTab, SendsFromTheFilesTabSkipDuplicatesAndSelectOnce) {
    an.send_selected_to_analysis();
    EXPECT_EQ(last(), (Message{"info", "情報", "解析に追加するファイルを選択してください。"}));

    add_files_dataset("/d/a.csv", "t,v\n0,1\n");
    add_files_dataset("", "p,q\n0,1\n");
    add_files_dataset("/d/hidden.csv", "p,q\n0,1\n", false);
    files.choose_file(0);
    an.send_selected_to_analysis();
    EXPECT_EQ(state.status_var.get(), "解析に追加：1件");
    EXPECT_EQ(state.an_panel.an_list_choice_var.get(), 0);
    EXPECT_EQ(state.analysis.selection.an_file_idx_var.get(), 0);
    EXPECT_EQ(state.an_panel.an_columns_var.get(), (Names{"t", "v"}));
    an.send_selected_to_analysis();
    EXPECT_EQ(state.status_var.get(), "解析に追加：0件（または重複によりスキップ）");

    // With the selection cleared, sending the visible files skips a.csv, which is already known,
    // and hidden.csv, which is not visible, and adds the path-less dataset as an_2.
    an.choose_file(-1);
    an.send_visible_to_analysis();  // a.csv is known; the empty path is new; hidden.csv is not visible
    EXPECT_EQ(state.status_var.get(), "解析に追加（表示中）：1件");
    EXPECT_EQ(state.an_panel.an_file_names_var.get(), (Names{"a.csv", "an_2"}));
    EXPECT_EQ(state.an_panel.an_list_choice_var.get(), 1);  // nothing was selected: the last row

    // A visible copy of the path-less dataset counts as already sent, so the list stays at two
    // records.
    state.datasets.push_back(state.datasets[1]);  // another file without a path
    state.datasets.back().visible = true;
    an.send_visible_to_analysis();
    EXPECT_EQ(state.status_var.get(), "解析に追加（表示中）：0件（または重複によりスキップ）");
    EXPECT_EQ(state.an_datasets.size(), 2u);
}

// Adding without selecting keeps the current record at 0, adding with selecting moves it to the
// new index 2, and the same name may appear twice in the list.
TEST_F(AnalysisTab, AddingWithoutSelectLeavesTheSelection) {
    current("a,b\n1,2\n", "", "");
    AnalysisDataset other = record_from_reader(parse_data_text("x,y\n1,2\n", "auto", 1));
    an._an_add_dataset(other, "other", false);
    EXPECT_EQ(state.analysis.selection.an_file_idx_var.get(), 0);
    an._an_add_dataset(other, "other", true);
    EXPECT_EQ(state.analysis.selection.an_file_idx_var.get(), 2);
    EXPECT_EQ(state.an_panel.an_file_names_var.get(), (Names{"r", "other", "other"}));
}

TEST_F(AnalysisTab, PickersFollowTheCurrentRecord) {
    struct Case {
        std::string text, x_before, y_before, want_x, want_y;
    };
    const Case cases[] = {
        {"time,E,I\n0,1,2\n", "", "", "time", "E"},  // Y skips the record's X
        {"E,time,I\n0,1,2\n", "", "", "time", "E"},  // first header is not X: it is Y
        {"v\n1\n", "", "", "v", "v"},                // one column serves both
        {"a,b\n1,2\n", "zz", "b", "zz", "b"},        // a set X stays, a known Y stays
    };
    // Records pile up across the cases, so after the loop indices 0 to 3 exist, and the last of
    // them has the columns a and b.
    for (const auto& c : cases) {
        state.analysis.selection.an_x_var.set(c.x_before);
        state.analysis.selection.an_y_var.set(c.y_before);
        an._an_add_dataset(record_from_reader(parse_data_text(c.text, "auto", 1)), "r", true);
        EXPECT_EQ(state.analysis.selection.an_x_var.get(), c.want_x) << c.text;
        EXPECT_EQ(state.analysis.selection.an_y_var.get(), c.want_y) << c.text;
    }
    an._an_on_pick_cross_file('B', "");  // every record above has an empty title: the last is taken
    EXPECT_EQ(state.analysis.selection.an_cross_fileB_idx_var.get(), 3);
    EXPECT_EQ(state.an_panel.an_cross_columnsB_var.get(), (Names{"a", "b"}));
}

TEST_F(AnalysisTab, AddRemoveClearAndReload) {
    state.read_defaults.default_enc_var.set("utf-8");
    state.analysis.selection.an_header_rows_var.set(1);
    const auto a = file("a.csv", "t,v\n0,1\n");
    // The open dialog returns one existing path and one missing path: the existing file is added,
    // and the failure is reported under the missing file's name.
    ui.open_files_answers.push_back({a, (dir / "missing.csv").string()});
    an.an_add_files();
    EXPECT_EQ(ui.dialogs.back().title, "（解析）CSV/TSV/TXT を選択（複数可）");
    EXPECT_EQ(state.status_var.get(), "(解析) 追加 1件 / 合計 1件");
    EXPECT_EQ(last().title, "一部失敗");
    EXPECT_TRUE(last().text.starts_with("以下の（解析）ファイルは読み込みに失敗しました：\nmissing.csv: "));
    EXPECT_EQ(state.an_panel.an_list_choice_var.get(), -1);  // adding does not select

    an.an_reload_selected_file();
    EXPECT_EQ(last(), (Message{"info", "情報", "再読込する（解析）ファイルを選択してください。"}));
    an.choose_file(0);
    // The file gains a title line, so with two header rows the reload takes its headers from the
    // second line.
    file("a.csv", "title\nt,v,w\n0,1,2\n");
    state.analysis.selection.an_header_rows_var.set(2);
    an.an_reload_selected_file();
    EXPECT_EQ(state.an_datasets[0].headers, (Names{"t", "v", "w"}));
    EXPECT_EQ(state.status_var.get(), "(解析) 再読込：a.csv（ヘッダー行数=2）");

    // A record made inside the program has no path, so reloading it gives exactly one error
    // message.
    an._an_add_dataset(AnalysisDataset{}, "sim", true);  // made inside the program: no path
    const auto before = ui.messages.size();
    an.an_reload_selected_file();
    ASSERT_EQ(ui.messages.size(), before + 1);
    EXPECT_EQ(last().kind, "error");
    EXPECT_EQ(last().title, "再読込エラー");

    // Removing record 0 leaves only "sim" and resets the current index to -1; clearing then
    // empties the list.
    an.choose_file(0);
    an.an_remove_selected_files();
    EXPECT_EQ(state.status_var.get(), "(解析) 削除 1件 / 合計 1件");
    EXPECT_EQ(state.analysis.selection.an_file_idx_var.get(), -1);
    EXPECT_EQ(state.an_panel.an_file_names_var.get(), Names{"sim"});
    an.an_clear_files();
    EXPECT_TRUE(state.an_datasets.empty());
    EXPECT_EQ(state.status_var.get(), "(解析) リストをすべてクリアしました。");
}

TEST_F(AnalysisTab, ColumnFilterDialog) {
    an.an_open_column_filter_dialog();
    EXPECT_EQ(last(), (Message{"info", "情報", "列を選択する（解析）ファイルを選んでください。"}));
    an._an_add_dataset(AnalysisDataset{}, "empty", true);
    an.an_open_column_filter_dialog();
    EXPECT_EQ(last(), (Message{"info", "情報", "このファイルには列がありません。"}));

    current("t,E,I\n0,1,2\n", "t", "I");
    ColumnFilterRequest seen;
    an.column_filter_dialog = [&](const ColumnFilterRequest& r) -> std::optional<std::vector<std::size_t>> {
        seen = r;
        EXPECT_FALSE(an.accept_column_choice({}));
        return std::vector<std::size_t>{1, 2};
    };
    an.an_open_column_filter_dialog();
    // The warning from the refused empty choice is still the last message, so accepting columns 1
    // and 2 adds no message and keeps E and I.
    EXPECT_EQ(last(), (Message{"warning", "警告", "少なくとも1列を選んでください。"}));
    EXPECT_EQ(seen.headers, (Names{"t", "E", "I"}));
    EXPECT_EQ(state.an_datasets.back().headers, (Names{"E", "I"}));
    EXPECT_EQ(state.an_panel.an_columns_var.get(), (Names{"E", "I"}));

    // Returning no value acts as a cancel and leaves the columns as they were.
    an.column_filter_dialog = [](const ColumnFilterRequest&) { return std::optional<std::vector<std::size_t>>{}; };
    an.an_open_column_filter_dialog();  // cancelled
    EXPECT_EQ(state.an_datasets.back().headers, (Names{"E", "I"}));
}

TEST_F(AnalysisTab, IntegralPreviewChecksItsChoicesAndKeepsTheLastResult) {
    an._an_preview_intxy();
    EXPECT_EQ(last(), (Message{"warning", "警告", "解析ファイルを選択してください。"}));
    // The unreadable abc makes Y at X = 1 unusable, so the intervals on both sides of it add
    // nothing and only the last interval adds 1, giving 0, 0, 0, 1.
    current("x,y\n0,1\n1,abc\n2,1\n3,1\n", "x", "y");
    an._an_preview_intxy();
    EXPECT_EQ(state.an_panel.an_preview_text_var.get(), "x_int,y_int\n0,0\n1,0\n2,0\n3,1\n");
    EXPECT_EQ(applied, 1);

    // An unknown Y name leaves a warning and keeps the earlier integral in the cache.
    state.analysis.selection.an_y_var.set("nope");
    an._an_preview_diff();
    EXPECT_EQ(last(), (Message{"warning", "警告", "X 列または Y 列が未選択/不正です。"}));
    EXPECT_EQ(state.an_preview_cache->y_name, "y_int");  // unchanged

    state.analysis.selection.an_y_var.set(" y ");  // choices are compared stripped
    // A blank output name falls back to y_diff; the midpoint mode puts X at 0.5, 1.5 and 2.5, and
    // the two intervals that touch the unusable Y get NaN slopes.
    state.analysis.derivative.an_diff_outy_name_var.set("  ");
    state.analysis.derivative.an_diff_mode_var.set("区間の中点（n-1点）");
    an._an_preview_diff();
    EXPECT_EQ(state.an_panel.an_preview_text_var.get(), "x_diff,y_diff\n0.5,nan\n1.5,nan\n2.5,0\n");
}

// In LSV mode each 0.001 step adds 1 × 0.001 divided by the scan rate; the expected 0.01 per step
// means the untouched rate setting is read as 0.1.
TEST_F(AnalysisTab, LsvIntegralConvertsPotentialStepsToTime) {
    current("E,I\n0.000,1\n0.001,1\n0.002,1\n", "E", "I");
    state.analysis.integral.an_lsv_mode_var.set(true);
    state.analysis.integral.an_dx_sign_mode_var.set("|dx|（面積）");
    state.analysis.integral.an_int_method_var.set("矩形則（右端）");
    an._an_preview_intxy();
    EXPECT_EQ(state.an_panel.an_preview_text_var.get(), "x_int,y_int\n0,0\n0.001,0.01\n0.002,0.02\n");
    // An empty, unreadable, zero or negative rate makes every interval add nothing, so Y stays 0,
    // 0, 0.
    for (const char* rate : {"", "abc", "0", "-1"}) {
        state.analysis.integral.an_lsv_scanrate_var.set(rate);
        an._an_preview_intxy();
        EXPECT_EQ(state.an_preview_cache->ys, (std::vector<double>{0, 0, 0})) << rate;
    }
}

TEST_F(AnalysisTab, SavingWritesTheChosenFormat) {
    an._an_save_current_preview();
    EXPECT_EQ(last(), (Message{"info", "情報", "先にプレビューを実行してください。"}));

    // A long-layout preview with a NaN Y. The first save is cancelled by a null path, yet the
    // dialog still shows the tsv extension and three filters.
    an.show_preview({"電位", "y", {2, 0.1}, {std::nan(""), 3}}, PreviewLayout::Long);
    ui.path_answers.push_back(std::nullopt);
    state.analysis.selection.an_out_delim_var.set("tsv");
    an._an_save_current_preview();  // cancelled: nothing shown
    EXPECT_EQ(ui.dialogs.back().title, "解析結果を保存");
    EXPECT_EQ(ui.dialogs.back().default_extension, ".tsv");
    EXPECT_EQ(ui.dialogs.back().filters.size(), 3u);

    const auto out = (dir / "out.csv").string();
    state.analysis.selection.an_out_delim_var.set("csv");
    state.analysis.selection.an_out_enc_var.set("cp932");
    state.analysis.selection.an_out_include_header_var.set(true);
    ui.path_answers.push_back(out);
    an._an_save_current_preview();
    EXPECT_EQ(last(), (Message{"info", "保存完了", "解析結果を保存しました：\n\n" + out}));
    // The header is written in cp932 with CRLF line ends, the numbers get one decimal, and the NaN
    // Y becomes an empty field.
    EXPECT_EQ(slurp(out), "\x93\x64\x88\xCA,y\r\n2.0,\r\n0.1,3.0\r\n");

    // A header that cp932 cannot encode makes the save end with an error message.
    an.show_preview({"x", "y😀", {1}, {1}}, PreviewLayout::Long);
    ui.path_answers.push_back(out);
    an._an_save_current_preview();
    EXPECT_EQ(last().kind, "error");
    EXPECT_EQ(last().title, "保存エラー");
}

TEST_F(AnalysisTab, SendingThePreviewToFiles) {
    an._an_send_preview_to_files();
    EXPECT_EQ(last(), (Message{"info", "プレビューをファイルへ",
                               "プレビュー結果がありません。先にプレビューを実行してください。"}));
    // A preview with no rows is refused. A preview with rows becomes a second Files-tab dataset
    // named AN_prev_2 and is chosen; its header is stripped, its separator is comma and its NaN is
    // kept.
    an.show_preview({"x", "y", {}, {}}, PreviewLayout::Long);
    an._an_send_preview_to_files();
    EXPECT_EQ(last(), (Message{"info", "プレビューをファイルへ", "出力行がありません。"}));

    add_files_dataset("/d/a.csv", "t,v\n0,1\n");
    an.show_preview({" x_int ", "y_int", {0, 1}, {std::nan(""), 2.5}}, PreviewLayout::Long);
    const int removed_before = removed;
    an._an_send_preview_to_files();
    EXPECT_EQ(last(),
              (Message{"info", "プレビューをファイルへ", "プレビュー結果をファイルタブに追加し、描画しました。"}));
    EXPECT_EQ(state.status_var.get(), "解析プレビューをファイルタブに送って描画しました。");
    ASSERT_EQ(state.datasets.size(), 2u);
    const Dataset& ds = state.datasets[1];
    EXPECT_EQ(ds.headers, (Names{"x_int", "y_int"}));
    EXPECT_EQ(ds.x_name, "x_int");
    EXPECT_EQ(ds.y_names, Names{"y_int"});
    EXPECT_EQ(ds.sep_choice, "comma");
    EXPECT_TRUE(std::isnan(ds.rows.number(0, 1)));
    EXPECT_EQ(ds.rows.number(1, 1), 2.5);
    EXPECT_EQ(state.files.file_names_var.get().back(), "AN_prev_2");
    EXPECT_EQ(state.files.file_choice_var.get(), 1);
    // Sending plots once and removes the overlay once, but keeps the cached result and its text.
    EXPECT_EQ(plots, 1);
    EXPECT_EQ(removed, removed_before + 1);
    EXPECT_TRUE(state.an_preview_cache);  // the result and its text stay
    EXPECT_FALSE(state.an_panel.an_preview_text_var.get().empty());
}

TEST_F(AnalysisTab, OverlayFollowsItsSwitchAndStyle) {
    // Showing a preview applies the overlay and a marker change applies it again; turning off
    // display on the main plot removes it without applying, and the cache stays.
    an.show_preview({"x", "y", {0, 1}, {0, 1}}, PreviewLayout::Long);
    EXPECT_EQ(applied, 1);
    state.analysis.preview.an_preview_marker_var.set("四角 (s)");
    EXPECT_EQ(applied, 2);
    const int removed_before = removed;
    state.analysis.preview.an_preview_show_on_main_var.set(false);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(removed, removed_before + 1);
    EXPECT_TRUE(state.an_preview_cache);

    // The queued colour answers the picker; clearing with true then drops both the cache and the
    // preview text.
    ui.color_answers.push_back("#00ff00");
    an._an_pick_preview_color();
    EXPECT_EQ(state.analysis.preview.an_preview_color_var.get(), "#00ff00");

    an._an_clear_preview_artists(true);
    EXPECT_FALSE(state.an_preview_cache);
    EXPECT_EQ(state.an_panel.an_preview_text_var.get(), "");
}

}  // namespace
}  // namespace quorvex::analysis
