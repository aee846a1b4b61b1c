/*
 * Tests UndoHistory, which records one undo step at the end of an event-loop turn when anything it
 * covers has changed. The fixture wires file, scale-arrow and project-bundle controllers to one
 * AppState and runs turns by hand through ManualScheduler. Snapshot collects the covered settings,
 * datasets, file names and arrows as comparable values. Tests record a snapshot after each edit,
 * then check that undo and redo reach exactly those states, that typing merges, that transactions
 * group turns, that old steps drop off at the limit, and that steps share dataset cells instead of
 * copying them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/app/ManualScheduler.h"
#include "core/data/FilesController.h"
#include "core/history/UndoHistory.h"
#include "core/persist/ProjectBundle.h"
#include "core/plot/ScaleArrowController.h"
#include "core/plot/SeriesStyleEditor.h"
#include "support/FakeUiServices.h"

namespace quorvex::history {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Everything the history covers, as values that compare.
struct Snapshot {
    // Each setting is kept as its name, "=", and its text, in the order history_settings gives.
    std::vector<std::string> settings;
    std::vector<Dataset> datasets;
    std::vector<std::string> names;
    std::vector<plot::ScaleArrow> arrows;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class History : public ::testing::Test {
protected:
    // Members are built in declaration order, so state, ui and ctx exist before the controllers
    // that take ctx, and scheduler exists before history. After undo or redo puts lists back,
    // lists_restored reselects the file and rebuilds the arrow list so the values derived from
    // them follow.
    History() : ctx{state, ui, {}}, files(ctx), arrows(ctx), bundle(ctx, files), history(state, scheduler) {
        ctx.hooks._refresh_scale_arrow_list = [this] { arrows._refresh_scale_arrow_list(); };
        history.lists_restored = [this] {
            files.on_select_file();
            arrows._refresh_scale_arrow_list();
        };
        // The directory name holds the process id and the test name, so different tests and
        // processes do not share files; the destructor removes it.
        dir = fs::temp_directory_path() / ("quorvex-history-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~History() override { fs::remove_all(dir); }

    // Writes the text unchanged in binary mode and returns the full path, ready for add_paths.
    std::string file(const std::string& name, const std::string& text) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // The event loop runs once: the turn ends.
    void turn() { scheduler.advance(0ms); }
    Snapshot snapshot() {
        Snapshot s{{}, state.datasets, state.files.file_names_var.get(), state.scale_arrows};
        for (const auto& ref : history_settings(state)) s.settings.push_back(ref.name() + "=" + ref.text());
        return s;
    }
    // Undoes until nothing is left; with more steps than the limit, this reaches the oldest step
    // kept, not the start.
    void undo_all() {
        while (history.can_undo_var.get()) history.undo();
    }

    AppState state;
    testing::FakeUiServices ui;
    AppContext ctx;
    ManualScheduler scheduler;
    FilesController files;
    plot::ScaleArrowController arrows;
    persist::ProjectBundle bundle;
    UndoHistory history;
    fs::path dir;
};

// Each step runs an edit, ends the turn and records a snapshot, one step for each kind of edit.
// All steps are then undone to the first state and redone to the last, comparing whole snapshots.
TEST_F(History, EveryKindOfEditUndoesToTheStartAndRedoesToTheEnd) {
    const auto a = file("a.csv", "t,E,I\n0,1,2\n1,2,3\n2,3,4\n");
    const auto b = file("b.csv", "p,q\n1,2\n3,4\n");
    const auto project = (dir / "other.quorvexz").string();
    {  // another graph, saved to be loaded at the end
        // A separate state holding only b.csv and the title "loaded" is saved as a project, so
        // that loading it at the end replaces everything.
        AppState other;
        AppContext other_ctx{other, ui, {}};
        FilesController other_files(other_ctx);
        other_files.add_paths({b});
        other.plot.axes.title_var.set("loaded");
        other.scale_arrows.clear();
        ASSERT_TRUE(persist::ProjectBundle(other_ctx, other_files).save_to(project));
    }

    std::vector<Snapshot> states{snapshot()};
    const auto step = [&](const std::function<void()>& edit) {
        edit();
        turn();
        states.push_back(snapshot());
    };
    step([&] { state.read_defaults.default_header_rows_var.set(1); });
    step([&] { files.add_paths({a}); });
    step([&] {
        // Typing: one step for the whole word.
        for (const char* text : {"E", "E /", "E / V"}) {
            state.plot.axes.xlabel_var.set(text);
            turn();
        }
    });
    step([&] { state.plot.axes.grid_var.set(!state.plot.axes.grid_var.get()); });
    step([&] { files.add_paths({b}); });
    files.choose_file(1);  // choosing a file is no step
    turn();
    step([&] { files.move_selected_file(-1); });
    step([&] {
        state.files.sel_file_visible_var.set(false);
        files._on_toggle_selected_file_visible();
    });
    step([&] {
        ui.color_answers.push_back("#ff0000");
        files.choose_color_for_selected_file();
    });
    step([&] {
        state.files.file_y_expr_var.set("y*2");
        files._apply_file_expr();
    });
    // Choosing file 1 inside the step makes the header-row change and the reload apply to that
    // file.
    step([&] {
        files.choose_file(1);
        state.files.sel_header_rows_var.set(2);
        files.reload_selected_file();
    });
    step([&] {
        auto editor = plot::SeriesStyleEditor::for_chosen_file(ctx);
        ASSERT_TRUE(editor);
        editor->edit(0).label = "first";
        editor->ok();
    });
    step([&] { state.cvseg.cvseg_rules_text_var.set("1: #ff0000, -, 1.0, o, 2.0\n"); });
    step([&] {
        auto& e = state.plot.arrows;
        e.scale_arrow_enable_var.set(true);
        e.scale_arrow_x_var.set("1");
        e.scale_arrow_y1_var.set("0");
        e.scale_arrow_y2_var.set("2");
        arrows._add_scale_arrow_from_legacy_ui();
    });
    step([&] {
        files.choose_file(0);
        files.remove_selected_files();
    });
    step([&] {
        ui.path_answers.push_back(project);
        // The transaction is held while the project loads and ends with the lambda, before step's
        // turn, so the whole load is one undo step.
        const auto whole = history.transaction();
        bundle.load_project_bundle();
    });
    ASSERT_EQ(state.plot.axes.title_var.get(), "loaded");
    // Each step made exactly one undo step and changed the snapshot, so every undo below must land
    // on a distinct recorded state.
    ASSERT_EQ(history.undo_steps(), states.size() - 1);
    for (std::size_t k = 1; k < states.size(); ++k) ASSERT_NE(states[k], states[k - 1]) << "step " << k;

    for (std::size_t k = states.size() - 1; k > 0; --k) {
        history.undo();
        turn();  // whatever the put-back values set off makes no step of its own
        ASSERT_EQ(snapshot(), states[k - 1]) << "undo to " << k - 1;
    }
    EXPECT_FALSE(history.can_undo_var.get());
    EXPECT_EQ(history.redo_steps(), states.size() - 1);
    for (std::size_t k = 1; k < states.size(); ++k) {
        history.redo();
        turn();
        ASSERT_EQ(snapshot(), states[k]) << "redo to " << k;
    }
    EXPECT_FALSE(history.can_redo_var.get());
    EXPECT_EQ(state.files.file_names_var.get(), (std::vector<std::string>{"b.csv"}));
}

// Typing into one text field merges into a single step only while no other change comes between.
// Here "abc", the size change and "abcde" make three steps, and the second undo restores the size
// while the label stays "abc".
TEST_F(History, TypingMergesUntilSomethingElseComesBetween) {
    auto& label = state.plot.axes.xlabel_var;
    auto& size = state.plot.axes.axis_label_size_var;
    const std::string start = label.get();
    const auto type = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts) {
            label.set(t);
            turn();
        }
    };
    type({"a", "ab", "abc"});
    EXPECT_EQ(history.undo_steps(), 1u);
    size.set(size.get() + 1);
    turn();
    type({"abcd", "abcde"});
    ASSERT_EQ(history.undo_steps(), 3u);
    history.undo();
    EXPECT_EQ(label.get(), "abc");
    history.undo();
    EXPECT_EQ(label.get(), "abc");
    history.undo();
    EXPECT_EQ(label.get(), start);

    // After an undo, typing starts a step of its own; typing back to where it began is no step.
    history.redo();
    // redo brought back the "abc" step. "abcX" then makes a new step and clears the redo list, and
    // typing "abc" again returns that step to its start, so the step is dropped and one remains.
    type({"abcX"});
    EXPECT_EQ(history.undo_steps(), 2u);
    EXPECT_EQ(history.redo_steps(), 0u);
    type({"abc"});
    EXPECT_EQ(history.undo_steps(), 1u);

    // A check box clicked twice is two steps; a value set again unchanged is none.
    auto& grid = state.plot.axes.grid_var;
    for (int i = 0; i < 2; ++i) {
        grid.set(!grid.get());
        turn();
    }
    label.set(label.get());
    turn();
    // The two grid toggles add two steps to the one left, and setting the label to its own value
    // adds none: 1 + 2 = 3.
    EXPECT_EQ(history.undo_steps(), 3u);
}

TEST_F(History, OneOperationIsOneStepAndUndoRecordsNothing) {
    // Changes within one turn, or within a transaction over several, make one step.
    state.plot.axes.xlabel_var.set("x");
    state.plot.axes.ylabel_var.set("y");
    turn();
    {
        const auto whole = history.transaction();
        state.plot.axes.title_var.set("t");
        turn();
        state.plot.axes.grid_var.set(!state.plot.axes.grid_var.get());
        turn();
    }
    // The two labels set in one turn make one step, and the transaction over two turns makes
    // another.
    EXPECT_EQ(history.undo_steps(), 2u);
    // A turn that touches nothing the history covers makes no step.
    state.status_var.set("描画しました");
    state.analysis.selection.an_x_var.set("E");
    turn();
    EXPECT_EQ(history.undo_steps(), 2u);

    history.undo();
    turn();
    EXPECT_EQ(history.undo_steps(), 1u);
    EXPECT_EQ(history.redo_steps(), 1u);
    EXPECT_EQ(state.plot.axes.title_var.get(), AppState().plot.axes.title_var.get());
    // A new edit ends what could be redone.
    state.plot.axes.legend_var.set(!state.plot.axes.legend_var.get());
    turn();
    EXPECT_EQ(history.redo_steps(), 0u);
    EXPECT_FALSE(history.can_redo_var.get());
}

TEST_F(History, KeepsTheNewestStepsUpToItsLimit) {
    static_assert(UndoHistory::kStepLimit >= 200);
    auto& lw = state.plot.axes.spine_lw_var;
    auto& grid = state.plot.axes.grid_var;
    // With L = kStepLimit, the L + 50 edits are all separate steps. The first 50 (i = 0..49) are
    // dropped, and the last width set among them was at i = 48, which undo_all returns to.
    for (std::size_t i = 0; i < UndoHistory::kStepLimit + 50; ++i) {
        // Alternating settings, so that nothing merges.
        if (i % 2)
            grid.set(!grid.get());
        else
            lw.set(static_cast<double>(i));
        turn();
    }
    EXPECT_EQ(history.undo_steps(), UndoHistory::kStepLimit);
    undo_all();
    // The 50 oldest steps are gone: the width is that of the 25th.
    EXPECT_EQ(lw.get(), 48.0);
}

// A million-row file is loaded once, then a thousand edits cycle through colour, visibility, grid
// and X expression. The history must keep only records, so it stays under 2 MB while the cells
// take over 10 MB, and the current dataset still shares its cells with the copy taken after
// loading.
TEST_F(History, AThousandStepsOnAMillionRowFileShareItsCells) {
    std::string text = "x,y\n";
    for (int i = 0; i < 1'000'000; ++i) text += std::to_string(i) + "," + std::to_string(i % 977) + "\n";
    state.read_defaults.default_header_rows_var.set(1);
    files.add_paths({file("big.csv", text)});
    text = {};
    turn();
    ASSERT_EQ(state.datasets.at(0).rows.rows(), 1'000'000u);
    const Dataset loaded = state.datasets[0];
    const std::size_t cells = loaded.rows.memory_bytes();
    ASSERT_GT(cells, 10'000'000u);

    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
            case 0:
                // Consecutive colour answers alternate, so each colour edit is a real change.
                ui.color_answers.push_back(i % 8 ? "#ff0000" : "#00ff00");
                files.choose_color_for_selected_file();
                break;
            case 1:
                state.files.sel_file_visible_var.set(!state.files.sel_file_visible_var.get());
                files._on_toggle_selected_file_visible();
                break;
            case 2:
                state.plot.axes.grid_var.set(!state.plot.axes.grid_var.get());
                break;
            default:
                state.files.file_x_expr_var.set("x+" + std::to_string(i));
                files._apply_file_expr();
        }
        turn();
    }
    EXPECT_EQ(history.undo_steps(), UndoHistory::kStepLimit);
    // The steps hold records, never cells: far less than one copy of the file.
    EXPECT_LT(history.memory_bytes(), 2'000'000u);
    EXPECT_TRUE(state.datasets[0].rows.shares_cells(loaded.rows));

    undo_all();
    EXPECT_EQ(state.datasets.at(0), loaded);
    EXPECT_EQ(state.plot.axes.grid_var.get(), AppState().plot.axes.grid_var.get());

    // Cells read again are new; those they replace stay in the history, once each.
    files.reload_selected_file();
    turn();
    const std::size_t reread = state.datasets[0].rows.memory_bytes();
    files.reload_selected_file();
    turn();
    EXPECT_GE(history.memory_bytes(), cells + reread);
    EXPECT_LT(history.memory_bytes(), cells + reread + 2'000'000u);
    history.undo();
    history.undo();
    EXPECT_TRUE(state.datasets[0].rows.shares_cells(loaded.rows));
}

}  // namespace
}  // namespace quorvex::history
