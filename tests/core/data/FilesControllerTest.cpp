/*
 * Tests FilesController on the Files tab: adding files from the dialog, from paths and from
 * dropped items, guessing the columns, moving and removing entries, reloading, applying
 * expressions, colour and visibility, and reading large files through a job runner. The fixture
 * gives each test its own temporary folder, counts calls to the plot and CV-target-refresh hooks,
 * and sets the default header rows to 1. UI answers such as chosen files or colours are queued on
 * the fake UI services before the call that consumes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/DroppedFiles.h"
#include "core/data/FilesController.h"
#include "support/FakeUiServices.h"
#include "support/StepJobRunner.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
// The status texts put a no-break space between a number and its counter word, so expected strings
// are built with this UTF-8 sequence.
const std::string kNbsp = "\xC2\xA0";

class FilesTab : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so concurrent test processes and
    // separate tests never share files.
    FilesTab() : ctx{state, ui, {}}, files(ctx) {
        ctx.hooks.plot = [this] { ++plots; };
        ctx.hooks._cvseg_refresh_target_list = [this] { ++cv_refreshes; };
        dir = fs::temp_directory_path() / ("quorvex-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        state.read_defaults.default_header_rows_var.set(1);
    }
    // The folder and everything written into it are removed when each test ends.
    ~FilesTab() override { fs::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        // Binary mode writes the bytes exactly as given, with no newline translation.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Queues the answer for the open-files dialog, then runs the same action as the Add button; an
    // empty list stands for a cancelled dialog.
    void add(std::vector<std::string> paths) {
        ui.open_files_answers.push_back(std::move(paths));
        files.add_files();
    }

    AppState state;
    testing::FakeUiServices ui;
    AppContext ctx;
    FilesController files;
    fs::path dir;
    // Counts of hook calls, checked to show when a call redraws or refreshes the CV target list.
    int plots = 0, cv_refreshes = 0;
};

TEST_F(FilesTab, AddGuessesColumnsSelectsFirstAndReportsFailures) {
    const auto a = file("cv.csv", "time,E,I1,I2,I3\n0,1,2,3,4\n");
    const auto b = file("raw.csv", "p,q\n1,2\n");
    add({a, (dir / "missing.csv").string(), b});

    ASSERT_EQ(state.datasets.size(), 2u);
    EXPECT_EQ(state.datasets[0].x_name, "time");
    EXPECT_EQ(state.datasets[0].y_names, (Names{"E", "I1", "I2"}));
    EXPECT_EQ(state.datasets[1].x_name, "p");
    EXPECT_EQ(state.datasets[1].y_names, (Names{"q"}));
    EXPECT_EQ(state.files.file_names_var.get(), (Names{"cv.csv", "raw.csv"}));
    EXPECT_EQ(state.files.file_choice_var.get(), 0);
    EXPECT_EQ(state.files.sel_file_name_var.get(), "cv.csv");
    // The chosen Y entries are header indices: 1 to 3 stand for E, I1 and I2.
    EXPECT_EQ(state.files.sel_y_chosen_var.get(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(state.status_var.get(), "追加" + kNbsp + "2件 / 合計" + kNbsp + "2件");

    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "CSV/TSV/TXT を選択（複数可）");
    const auto& warning = ui.last_message();
    EXPECT_EQ(warning.kind, "warning");
    EXPECT_EQ(warning.title, "一部失敗");
    EXPECT_TRUE(warning.text.starts_with("以下のファイルは読み込みに失敗しました：\nmissing.csv: 読み込み失敗: "))
        << warning.text;
    // Adding does not redraw, and the CV target list is refreshed once for the whole batch.
    EXPECT_EQ(plots, 0);
    EXPECT_EQ(cv_refreshes, 1);
}

// A cancelled dialog adds nothing and does not refresh the CV targets; only the work-record status
// text is set.
TEST_F(FilesTab, CancelledDialogOnlyLogsTheWorkRecord) {
    add({});
    EXPECT_TRUE(state.datasets.empty());
    EXPECT_EQ(state.status_var.get(), "作業記録：Quorvexでファイルを読み込みました。");
    EXPECT_EQ(cv_refreshes, 0);
}

TEST_F(FilesTab, MoveSwapsAndRedrawsWithinBounds) {
    add({file("a.csv", "x,y\n1,2\n"), file("b.csv", "x,y\n1,2\n")});
    // The first entry cannot move up, so nothing happens and nothing is redrawn.
    files.move_selected_file(-1);  // first entry up: nothing
    EXPECT_EQ(plots, 0);
    files.move_selected_file(+1);
    EXPECT_EQ(state.files.file_names_var.get(), (Names{"b.csv", "a.csv"}));
    EXPECT_EQ(state.datasets[1].display_name(), "a.csv");
    // The choice follows the moved file to its new position, and the swap redraws once.
    EXPECT_EQ(state.files.file_choice_var.get(), 1);
    EXPECT_EQ(plots, 1);
}

TEST_F(FilesTab, RemovingTheOnlyFileClearsThePanel) {
    add({file("a.csv", "x,y\n1,2\n")});
    files.remove_selected_files();
    EXPECT_TRUE(state.datasets.empty());
    // With no file left, the panel shows the placeholder name and falls back to the default header
    // rows.
    EXPECT_EQ(state.files.sel_file_name_var.get(), "（未選択）");
    EXPECT_EQ(state.files.sel_header_rows_var.get(), 1);
    EXPECT_EQ(state.status_var.get(), "削除" + kNbsp + "1件 / 合計" + kNbsp + "0件");
}

// The file is first read with 2 header rows, giving headers t, E, I, J; the reload uses 1 header
// row on a rewritten file whose header is a, E2, I.
TEST_F(FilesTab, ReloadWithFewerColumnsFallsBackAndFiltersStyles) {
    const auto p = file("d.csv", "units,,,\nt,E,I,J\n0,1,2,3\n");
    state.read_defaults.default_header_rows_var.set(2);
    add({p});
    Dataset& ds = state.datasets[0];
    ds.x_name = "E";
    ds.y_names = {"I", "J"};
    ds.x_expr = "x*2";
    ds.series_styles["I"] = SeriesStyle{.color = "#ff0000",
                                        .linestyle = "dotted",
                                        .linewidth = 2.0,
                                        .marker = "o",
                                        .markersize = -1.0,
                                        .label = "  ",
                                        .axis = "right"};
    ds.series_styles["J"] = SeriesStyle{.axis = "right"};
    ds.color = "#123456";

    state.files.sel_header_rows_var.set(1);  // "units" line becomes the header: E is gone
    std::ofstream(p, std::ios::binary) << "a,E2,I\n0,1,2\n";
    files.reload_selected_file();

    const Dataset& fresh = state.datasets[0];
    EXPECT_EQ(fresh.headers, (Names{"a", "E2", "I"}));
    EXPECT_EQ(fresh.x_name, "a");
    EXPECT_EQ(fresh.y_names, (Names{"I"}));
    EXPECT_EQ(fresh.color, "#123456");
    EXPECT_TRUE(fresh.x_expr.empty());
    ASSERT_EQ(fresh.series_styles.size(), 1u);  // J vanished; I keeps only its valid keys
    // Only colour, width and marker survive for I; the other style keys set above are not kept.
    EXPECT_EQ(fresh.series_styles.at("I"), (SeriesStyle{.color = "#ff0000", .linewidth = 2.0, .marker = "o"}));
    EXPECT_EQ(state.status_var.get(), "再読込完了: d.csv");

    std::filesystem::remove(p);
    // With the file deleted, the reload shows an error box and the dataset stays as it was.
    files.reload_selected_file();
    EXPECT_EQ(ui.last_message().title, "再読込エラー");
    EXPECT_EQ(state.datasets[0].headers, (Names{"a", "E2", "I"}));  // unchanged
}

TEST_F(FilesTab, OperationsWithoutAChoiceAskForOne) {
    // Member pointers let one loop check every action that needs a chosen file; no file was added,
    // so each shows its own info prompt.
    const std::pair<void (FilesController::*)(), const char*> cases[] = {
        {&FilesController::save_selected_file_settings, "設定を保存するファイルを選択してください。"},
        {&FilesController::reload_selected_file, "再読込するファイルを選択してください。"},
        {&FilesController::choose_color_for_selected_file, "色を設定するファイルを選択してください。"},
        {&FilesController::reset_color_for_selected_file, "自動色に戻すファイルを選択してください。"},
    };
    for (const auto& [op, text] : cases) {
        (files.*op)();
        EXPECT_EQ(ui.last_message(), (testing::FakeUiServices::Message{"info", "情報", text}));
    }
}

// A text the expression language rejects is named, in the status line and a warning, and the
// expressions in force stay; accepted texts (empty ones too) are stored and drawn.
TEST_F(FilesTab, ApplyNamesARejectedExpressionAndKeepsThePrevious) {
    add({file("a.csv", "x,y\n1,2\n")});
    // Surrounding spaces are trimmed before the expression is stored.
    state.files.file_x_expr_var.set(" x-0.1 ");
    state.files.file_y_expr_var.set("y*1000");
    files._apply_file_expr();
    EXPECT_EQ(state.datasets[0].x_expr, "x-0.1");
    EXPECT_EQ(state.datasets[0].y_expr, "y*1000");
    EXPECT_EQ(state.status_var.get(), "任意数式（ファイル）を適用しました。");
    EXPECT_EQ(plots, 1);

    // 201 characters is enough to be rejected as too long.
    const std::string too_long(201, 'x');
    const struct {
        const char* x;
        const char* y;
        const char* label;
        const char* reason;  // how the rejection text begins
    } rejected[] = {
        {"x", "y*", "Y式", "式の構文エラー"},
        {"x*", "y*", "X式", "式の構文エラー"},  // the X text is checked first
        {"x", "foo(y)", "Y式", "未許可の関数: foo"},
        {too_long.c_str(), "", "X式", "式が長すぎます"},
    };
    for (const auto& r : rejected) {
        // Messages are cleared so each case can be checked for exactly one warning.
        ui.messages.clear();
        state.files.file_x_expr_var.set(r.x);
        state.files.file_y_expr_var.set(r.y);
        files._apply_file_expr();
        ASSERT_EQ(ui.messages.size(), 1u) << r.x << " / " << r.y;
        const auto& warning = ui.last_message();
        EXPECT_EQ(warning.kind, "warning");
        EXPECT_EQ(warning.title, r.label);
        EXPECT_TRUE(warning.text.starts_with(r.reason)) << warning.text;
        EXPECT_EQ(state.status_var.get(), std::string(r.label) + "を適用できません: " + warning.text);
        EXPECT_EQ(state.datasets[0].x_expr, "x-0.1");
        EXPECT_EQ(state.datasets[0].y_expr, "y*1000");
        // A rejected apply never redraws, so the count stays at the one draw from the accepted
        // apply.
        EXPECT_EQ(plots, 1);
    }

    // Blank and empty texts are accepted and clear both expressions, which redraws.
    state.files.file_x_expr_var.set("  ");
    state.files.file_y_expr_var.set("");
    files._apply_file_expr();
    EXPECT_TRUE(state.datasets[0].x_expr.empty());
    EXPECT_TRUE(state.datasets[0].y_expr.empty());
    EXPECT_EQ(plots, 2);
}

// A file that looks binary still reads, and the status line names it; so does re-reading it.
TEST_F(FilesTab, BinaryFilesAreNamedInTheStatusLine) {
    // The length is given explicitly so the zero bytes inside the first part stay in the string.
    const std::string elf = std::string(
                                "\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10) +
                            "\x03\0>\0,x\n1,2\n";
    add({file("text.csv", "x,y\n1,2\n"), file("tool.csv", elf), file("blob.csv", std::string(64, '\x01'))});
    ASSERT_EQ(state.datasets.size(), 3u);
    // When a batch holds files that look binary, the status line names them instead of showing the
    // usual added count.
    EXPECT_EQ(state.status_var.get(), "バイナリファイルの可能性があります: tool.csv, blob.csv");

    add({file("plain.csv", "x,y\n1,2\n")});
    // A batch of plain files brings back the usual added and total count.
    EXPECT_EQ(state.status_var.get(), "追加" + kNbsp + "1件 / 合計" + kNbsp + "4件");

    files.choose_file(1);
    files.reload_selected_file();
    // Reloading a binary-looking file names it again; reloading a plain file reports a normal
    // reload.
    EXPECT_EQ(state.status_var.get(), "バイナリファイルの可能性があります: tool.csv");
    files.choose_file(0);
    files.reload_selected_file();
    EXPECT_EQ(state.status_var.get(), "再読込完了: text.csv");
}

TEST_F(FilesTab, SaveSettingsColourAndVisibility) {
    add({file("a.csv", "x,y,z\n1,2,3\n")});
    state.files.sel_x_combo_var.set("y");
    // y is also the X column now, so it drops out of the saved Y list and only x remains.
    state.files.sel_y_chosen_var.set({0, 1});  // x and y chosen; y is the X column now
    state.files.file_y_expr_var.set("  y*1000 ");
    files.save_selected_file_settings();
    EXPECT_EQ(state.datasets[0].x_name, "y");
    EXPECT_EQ(state.datasets[0].y_names, (Names{"x"}));
    EXPECT_EQ(state.datasets[0].y_expr, "y*1000");

    ui.color_answers.push_back("#00ff00");
    files.choose_color_for_selected_file();
    EXPECT_EQ(state.datasets[0].color, "#00ff00");
    EXPECT_EQ(state.files.sel_color_var.get(), "#00ff00");
    // A cancelled colour dialog keeps the colour, and resetting clears it back to the automatic
    // colour.
    ui.color_answers.push_back(std::nullopt);
    files.choose_color_for_selected_file();
    EXPECT_EQ(state.datasets[0].color, "#00ff00");
    files.reset_color_for_selected_file();
    EXPECT_FALSE(state.datasets[0].color.has_value());

    state.files.sel_file_visible_var.set(false);
    files._on_toggle_selected_file_visible();
    EXPECT_FALSE(state.datasets[0].visible);
    EXPECT_EQ(state.status_var.get(), "このファイルを表示：OFF");
    // Over the whole sequence above, only one redraw is counted.
    EXPECT_EQ(plots, 1);
}

// A file of `rows` rows of four numbers, a few MB for a few hundred thousand rows.
std::string numbers_csv(int rows) {
    std::string text = "time,E,I,Q\n";
    for (int i = 0; i < rows; ++i) text += std::to_string(i) + ",0.125,-3.5e-06,42\n";
    return text;
}

// reading_text shows bytes as megabytes of 1,000,000 bytes, rounded to the nearest: 12.4 MB shows
// as 12, and 12.6 MB as 13.
TEST(FilesReadingText, MegabytesRounded) {
    const struct {
        std::uint64_t done, total;
        const char* text;
    } cases[] = {
        {0, 50'000'000, "読み込み中… 0 MB / 50 MB"},
        {12'400'000, 50'000'000, "読み込み中… 12 MB / 50 MB"},
        {12'600'000, 49'600'000, "読み込み中… 13 MB / 50 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FilesController::reading_text(c.done, c.total), c.text);
}

// Large files go to the runner: nothing changes until its result is applied, the status line
// shows the progress, and a cancelled read adds nothing.
TEST_F(FilesTab, LargeFilesAreReadByTheRunner) {
    // The step runner only records jobs, so the test runs each job's work, tick and done by hand,
    // in the order the real runner would.
    testing::StepJobRunner runner;
    files.set_runner(&runner);
    const auto small = file("small.csv", "x,y\n1,2\n");
    const auto big = file("big.csv", numbers_csv(250'000));
    // Guards the test: if the file were under the threshold, it would be read at once and the
    // checks below would not hold.
    ASSERT_GT(fs::file_size(big), FilesController::kBackgroundBytes);
    // The total is the whole batch, big plus small, rounded to the nearest MB as reading_text
    // rounds.
    const std::string mb = std::to_string((fs::file_size(big) + fs::file_size(small) + 500'000) / 1'000'000);

    add({small});  // small enough to read at once
    EXPECT_TRUE(runner.jobs.empty());
    ASSERT_EQ(state.datasets.size(), 1u);

    // A batch that holds a large file goes to a single job, small files included.
    add({big, small});
    ASSERT_EQ(runner.jobs.size(), 1u);
    EXPECT_EQ(files.reads_running(), 1);
    EXPECT_EQ(state.datasets.size(), 1u);
    EXPECT_EQ(state.status_var.get(), "読み込み中… 0 MB / " + mb + " MB");
    // work reads the files and tick reports the progress; neither touches the list, which only
    // done changes.
    runner.jobs.front().work();
    runner.jobs.front().tick();
    EXPECT_EQ(state.status_var.get(), "読み込み中… " + mb + " MB / " + mb + " MB");
    EXPECT_EQ(state.datasets.size(), 1u);  // the list changes on the caller's thread only
    runner.jobs.front().done();
    runner.jobs.clear();
    EXPECT_EQ(files.reads_running(), 0);
    ASSERT_EQ(state.datasets.size(), 3u);
    // The batch keeps its order: big.csv comes before the second small.csv.
    EXPECT_EQ(state.datasets[1].rows.rows(), 250'000u);
    EXPECT_EQ(state.datasets[1].y_names, (Names{"E", "I", "Q"}));
    EXPECT_EQ(state.files.file_names_var.get(), (Names{"small.csv", "big.csv", "small.csv"}));
    EXPECT_EQ(state.status_var.get(), "追加" + kNbsp + "2件 / 合計" + kNbsp + "3件");

    // Cancelled before the read starts or after its last check: nothing is added.
    for (const bool before_work : {true, false}) {
        add({big});
        ASSERT_EQ(runner.jobs.size(), 1u);
        auto job = runner.jobs.front();
        runner.jobs.clear();
        if (before_work) job.control->cancel.store(true);
        job.work();
        job.control->cancel.store(true);
        job.done();
        EXPECT_EQ(state.datasets.size(), 3u);
        EXPECT_EQ(state.files.file_names_var.get().size(), 3u);
        EXPECT_EQ(state.status_var.get(), "読み込みを中止しました。");
    }
    // No warnings were shown, and the CV targets were refreshed only for the synchronous add and
    // the completed job.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(cv_refreshes, 2);
}

// Whoever asked for the files hears once they are in the list (or the read ended otherwise),
// however long the read took; the count of files is what the list holds by then.
TEST_F(FilesTab, TheCallerHearsOnceTheReadIsOver) {
    testing::StepJobRunner runner;
    files.set_runner(&runner);
    const auto small = file("small.csv", "x,y\n1,2\n");
    const auto big = file("big.csv", numbers_csv(250'000));
    std::vector<std::size_t> heard;  // the list's length each time
    const auto hear = [&] { heard.push_back(state.datasets.size()); };

    // A read done at once calls back before add_paths returns.
    files.add_paths({small}, hear);
    EXPECT_EQ(heard, (std::vector<std::size_t>{1}));

    files.add_paths({big}, hear);
    ASSERT_EQ(runner.jobs.size(), 1u);
    EXPECT_EQ(heard.size(), 1u);  // not before the read is over
    runner.finish_next();
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 2}));

    files.add_paths({big}, hear);
    // The callback comes even for a cancelled read, with the list length unchanged.
    runner.jobs.front().control->cancel.store(true);
    runner.finish_next();
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 2, 2}));

    // Opening files from outside: after the project, and after the data files if there are any.
    ctx.hooks.open_project = [&](const std::string&) { heard.push_back(100); };
    files.open_dropped({(dir / "p.quorvexz").string()}, hear);
    files.open_dropped({(dir / "p.quorvexz").string(), small}, hear);
    files.open_dropped({}, hear);
    // A project alone calls back after it loads; a project plus a data file loads first, then adds
    // the file and calls back with 3; an empty drop still calls back.
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 2, 2, 100, 2, 100, 3, 3}));
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// Only names that end in the project extension and have something before it count as projects,
// whatever the case of the extension; a bare ".quorvexz", a longer suffix and other files stay
// data files, in the order they were given.
TEST(DroppedFiles, ProjectsAreSortedFromDataFilesByTheirExtension) {
    const DroppedFiles sorted = sort_dropped_files(
        {"/d/a.csv", "/d/p.quorvexz", "/d/B.QuorvexZ", "/d/notes.txt", "/d/.quorvexz", "/d/p.quorvexz.bak", "/d/z.zip"});
    EXPECT_EQ(sorted.projects, (Names{"/d/p.quorvexz", "/d/B.QuorvexZ"}));
    EXPECT_EQ(sorted.data_files, (Names{"/d/a.csv", "/d/notes.txt", "/d/.quorvexz", "/d/p.quorvexz.bak", "/d/z.zip"}));
    EXPECT_EQ(sort_dropped_files({}), DroppedFiles{});
}

// The project is loaded before the data files join the list: loading replaces the list.
TEST_F(FilesTab, DroppedFilesAreAddedAfterTheProjectIsLoaded) {
    std::vector<std::string> events;
    ctx.hooks.open_project = [&](const std::string& path) {
        events.push_back("load " + fs::path(path).filename().string() + " with " +
                         std::to_string(state.datasets.size()) + " files");
    };
    // The project is loaded while the list is still empty, then the data files are added in drop
    // order, and a missing file is reported in one warning.
    files.open_dropped({file("a.csv", "x,y\n1,2\n"), (dir / "p.quorvexz").string(), (dir / "gone.csv").string(),
                        file("b.csv", "x,y\n1,2\n")});
    EXPECT_EQ(events, (Names{"load p.quorvexz with 0 files"}));
    EXPECT_EQ(state.files.file_names_var.get(), (Names{"a.csv", "b.csv"}));
    EXPECT_EQ(state.status_var.get(), "追加" + kNbsp + "2件 / 合計" + kNbsp + "2件");
    ASSERT_EQ(ui.messages.size(), 1u);  // one box for the file that failed, as "追加" shows it
    EXPECT_EQ(ui.messages[0].title, "一部失敗");
    EXPECT_TRUE(ui.messages[0].text.starts_with("以下のファイルは読み込みに失敗しました：\ngone.csv: "));
    // Dropped files skip the open dialog.
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(FilesTab, OfSeveralDroppedProjectsTheFirstIsLoaded) {
    Names loaded;
    ctx.hooks.open_project = [&](const std::string& path) { loaded.push_back(path); };
    const auto first = (dir / "first.quorvexz").string();
    // Of several dropped projects only the first is loaded, after an info box that names it.
    files.open_dropped({first, (dir / "second.quorvexz").string()});
    EXPECT_EQ(loaded, (Names{first}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"info", "プロット読込",
                                           "プロジェクトは一度に1つだけ読み込みます。\nfirst.quorvexz を読み込みます。"}));
    EXPECT_TRUE(state.datasets.empty());
    // A drop with no data file never refreshes the CV targets.
    EXPECT_EQ(cv_refreshes, 0);  // no data file: the list was not touched
}

}  // namespace
}  // namespace quorvex
