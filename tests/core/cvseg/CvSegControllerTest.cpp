/*
 * Exercises the controller that picks which loaded files take part in CV segmentation, counts
 * their segments and turns rule text into per-segment drawing plans. The fixture puts a
 * FilesController and a CvSegController on one AppContext and points the context's
 * _cvseg_refresh_target_list hook at the controller, so list changes made through the Files side
 * reach the target list the same way they do in the running program. Tests must add files through
 * add() so that the refresh runs after each append.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/AppContext.h"
#include "core/cvseg/CvSegController.h"
#include "core/data/FilesController.h"
#include "core/data/Reader.h"
#include "support/FakeUiServices.h"

namespace quorvex::cvseg {
namespace {

// Builds a dataset from inline text with the "auto" format, then sets the path and the X/Y column
// names directly so each test fixes its columns instead of relying on the column guess.
Dataset dataset(const std::string& path, const std::string& text, std::string x, std::vector<std::string> ys) {
    Dataset ds = parse_data_text(text, "auto", 1);
    ds.path = path;
    ds.x_name = std::move(x);
    ds.y_names = std::move(ys);
    return ds;
}

// Loads a file from the cvseg folder under QUORVEX_TEST_DATA as UTF-8 with an optional BOM, then
// fixes X to the potential column and Y to the current column.
Dataset fixture(const std::string& name) {
    Dataset ds = load_single_file(std::string(QUORVEX_TEST_DATA) + "/cvseg/" + name, "utf-8-sig", "auto", 20);
    ds.x_name = "Potential/V";
    ds.y_names = {"Current/A"};
    return ds;
}

class CvSegControllerTest : public ::testing::Test {
protected:
    CvSegControllerTest() {
        // The lambda captures this, so the hook is only valid while the fixture lives;
        // FilesController calls it after list changes, and add() calls it after each append.
        ctx.hooks._cvseg_refresh_target_list = [this] { cvseg._cvseg_refresh_target_list(); };
    }
    // As adding through the Files tab does: append, then refresh the targets.
    void add(Dataset ds) {
        files.append_dataset(std::move(ds), "name");
        ctx.hooks._cvseg_refresh_target_list();
    }
    // Returns a reference to the current text of the segment-count label, so each call reads the
    // value as it stands at that moment.
    const std::string& count() const { return state.cvseg.cvseg_segcount_var.get(); }

    // Members are initialised in declaration order: state and ui must exist before ctx refers to
    // them, and ctx before both controllers are built on it.
    AppState state;
    testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    FilesController files{ctx};
    CvSegController cvseg{ctx};
};

// The selection is stored as dataset positions rather than as files, and positions that no longer
// exist are dropped: after A is removed only 2 positions remain, so of {1, 2} only 1 survives, and
// it now names C.
TEST_F(CvSegControllerTest, TargetListFollowsTheFilesAndKeepsSelectedPositions) {
    add(dataset("/d/A.csv", "x,y\n0,1\n", "x", {"y"}));
    add(dataset("/d/B.csv", "x,y\n0,1\n", "x", {"y"}));
    add(dataset("/d/C.csv", "x,y\n0,1\n", "x", {"y"}));
    EXPECT_EQ(cvseg.target_labels_var.get(), (std::vector<std::string>{"A.csv", "B.csv", "C.csv"}));
    cvseg.set_target_rows({1, 2});
    EXPECT_EQ(cvseg._cvseg_get_target_indices(), (std::set<std::size_t>{1, 2}));

    files.choose_file(0);
    files.remove_selected_files();  // A goes; B moves to position 0, C to position 1
    EXPECT_EQ(cvseg.target_labels_var.get(), (std::vector<std::string>{"B.csv", "C.csv"}));
    EXPECT_EQ(cvseg.target_rows_var.get(), (std::vector<int>{1}));
    EXPECT_EQ(cvseg._cvseg_get_target_indices(), (std::set<std::size_t>{1}));

    // Hidden files are left out and rows map to dataset positions; a file without a path is
    // named by its position.
    add(dataset("", "x,y\n0,1\n", "x", {"y"}));
    // Hides the file at position 0 (B) through the same visibility toggle the Files tab uses; the
    // toggle also redraws, hence the no-op plot hook.
    files.choose_file(0);
    state.files.sel_file_visible_var.set(false);
    ctx.hooks.plot = [] {};
    files._on_toggle_selected_file_visible();
    // Unnamed files are numbered from one, so dataset position 2 shows as file_3; the index map
    // links row 0 to position 1 and row 1 to position 2, which puts the selected position 1 in row
    // 0.
    EXPECT_EQ(cvseg.target_labels_var.get(), (std::vector<std::string>{"C.csv", "file_3"}));
    EXPECT_EQ(cvseg._cvseg_index_map, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(cvseg.target_rows_var.get(), (std::vector<int>{0}));

    // Moving a file keeps the selection on the position, like every other list change.
    files.choose_file(2);
    files.move_selected_file(-1);
    // The moved file is now at position 1, so it shows as file_2 and takes over the selection held
    // on position 1, while the hidden B stays at position 0.
    EXPECT_EQ(cvseg.target_labels_var.get(), (std::vector<std::string>{"file_2", "C.csv"}));
    EXPECT_EQ(cvseg._cvseg_get_target_indices(), (std::set<std::size_t>{1}));

    // Only rows in the list are selected, so the hidden position 0 stays out.
    cvseg.select_all();
    EXPECT_EQ(cvseg._cvseg_get_target_indices(), (std::set<std::size_t>{1, 2}));
    cvseg.clear_selection();
    EXPECT_TRUE(cvseg._cvseg_get_target_indices().empty());
    cvseg.set_target_rows({0});
    // Clearing all files empties both the labels and the selection, even though row 0 was
    // selected.
    files.clear_files();
    EXPECT_TRUE(cvseg.target_labels_var.get().empty());
    EXPECT_TRUE(cvseg._cvseg_get_target_indices().empty());
}

// Checks the segment-count label text across different selections and dXmin texts, with
// segmentation switched on and off.
TEST_F(CvSegControllerTest, SegmentCountLabel) {
    add(fixture("cv_three_cycles.txt"));
    add(fixture("cv_three_cycles_noisy.txt"));
    // The X column contains one NaN and turns once, which gives two segments; a and b are counted,
    // while x (the X column itself) and zz (not a column) add nothing, for 4 in total.
    add(dataset("/d/two.csv", "x,a,b\n0,1,1\n1,1,1\n2,1,1\n1,1,1\nnan,1,1\n0,1,1\n", "x", {"a", "b", "x", "zz"}));
    // Its only Y name is the X column, so selecting this file adds neither segments nor a target
    // file.
    add(dataset("/d/noy.csv", "x,a\n0,1\n1,1\n0,1\n", "x", {"x"}));
    // While segmentation is off the count is shown as a dash, whatever the selection.
    EXPECT_EQ(count(), "セグメント数：-");
    state.cvseg.cvseg_enable_var.set(true);
    // Switched on with no rows selected, the label reads zero segments in zero files.
    EXPECT_EQ(count(), "セグメント数：0（対象0ファイル）");

    // Empty and non-numeric dXmin texts count as 0, as parse_dxmin does; the last case adds 6 from
    // the first fixture and 4 from two.csv, and counts 2 files because noy.csv contributes
    // nothing.
    const struct {
        std::vector<int> rows;
        const char* dxmin;
        const char* label;
    } cases[] = {
        {{0}, "0", "セグメント数：6（対象1ファイル）"},
        {{0}, "0.005", "セグメント数：6（対象1ファイル）"},
        {{0}, "1.5", "セグメント数：1（対象1ファイル）"},  // dXmin above the sweep step
        {{1}, "0.005", "セグメント数：6（対象1ファイル）"},
        {{2}, "", "セグメント数：4（対象1ファイル）"},   // two Y columns, NaN X dropped
        {{3}, "0", "セグメント数：0（対象0ファイル）"},  // no Y column other than X
        {{0, 2, 3}, "abc", "セグメント数：10（対象2ファイル）"},
    };
    for (const auto& c : cases) {
        cvseg.set_target_rows(c.rows);
        state.cvseg.cvseg_dxmin_var.set(c.dxmin);
        EXPECT_EQ(count(), c.label) << c.dxmin;
    }
    // The noisy potential splits into many more sweeps when every step counts.
    cvseg.set_target_rows({1});
    state.cvseg.cvseg_dxmin_var.set("0");
    // With dXmin 0, every small reversal in the noisy potential makes a turn, which gives 292
    // segments.
    EXPECT_EQ(count(), "セグメント数：292（対象1ファイル）");

    state.cvseg.cvseg_enable_var.set(false);
    // Switching off brings the dash back even though a target row is still selected.
    EXPECT_EQ(count(), "セグメント数：-");
}

// The rule box is an edit buffer kept apart from the cvseg rules setting: typing changes only the
// box, committing copies it into the setting, and setting the rules from elsewhere updates the
// box.
TEST_F(CvSegControllerTest, RuleBoxReachesTheSettingOnCommitAndWhenDrawing) {
    add(dataset("/d/A.csv", "x,y\n0,1\n1,1\n2,1\n1,1\n", "x", {"y"}));
    EXPECT_EQ(cvseg.rules_box_var.get(), kDefaultRules);
    cvseg.rules_box_var.set("2: #ff0000, --");
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), kDefaultRules);
    cvseg.commit_rules_box();
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), "2: #ff0000, --");
    state.cvseg.cvseg_rules_text_var.set("1: #00ff00, :\n");  // a loaded project, say
    EXPECT_EQ(cvseg.rules_box_var.get(), "1: #00ff00, :\n");

    // This X turns once at index 2, which gives segments [0,2] and [2,3].
    const std::vector<double> xs{0, 1, 2, 1};
    // plan_series returns an empty result in each case where the series is drawn unsplit:
    // segmentation off, dataset not selected, or fewer than two points.
    EXPECT_FALSE(cvseg.plan_series(0, xs, "#000000", "-", "L"));  // segmentation off
    state.cvseg.cvseg_enable_var.set(true);
    EXPECT_FALSE(cvseg.plan_series(0, xs, "#000000", "-", "L"));  // not a target
    cvseg.set_target_rows({0});
    EXPECT_FALSE(cvseg.plan_series(0, std::vector<double>{1}, "#000000", "-", "L"));  // one point

    // The box text is changed without a commit; the checks below show that plan_series commits it
    // first, so a drawing made while the box still has focus uses what was typed.
    cvseg.rules_box_var.set("2: #ff0000, --");  // typed, focus never left
    state.cvseg.cvseg_legend_mode_var.set("  ");
    // A blank legend mode still labels both segments here, because segment 1 matches no rule and
    // segment 2 matches the "2" rule.
    const auto plans = cvseg.plan_series(0, xs, "#000000", "-", "L");
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), "2: #ff0000, --");
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->size(), 2u);
    // Segment 1 matches no rule, so it keeps the colour passed in as the series base.
    EXPECT_EQ((*plans)[0].style.color, "#000000");
    EXPECT_EQ((*plans)[0].label, "L|seg 1");
    EXPECT_EQ((*plans)[1].style.color, "#ff0000");
    EXPECT_EQ((*plans)[1].style.ls, "--");
    EXPECT_EQ((*plans)[1].label, "L|seg 2");
    // Segment ranges are inclusive index pairs: the second segment starts at the turning point 2,
    // where the first one ends.
    EXPECT_EQ((*plans)[1].range, (Segment{2, 3}));
}

// Bulk colouring appends one rule line per comma-separated range token, in the colour picked from
// the dialog; it does nothing without a range or when the dialog is cancelled.
TEST_F(CvSegControllerTest, BulkColourAppendsOneLinePerRangeToken) {
    cvseg._cv_bulk_apply_color();  // no range: asks for one, no colour dialog
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"info", "情報", "対象範囲を入力してください。"}));

    state.cvseg.cvseg_range_var.set("1, 3-4");
    // A nullopt answer stands for a cancelled colour dialog, so the rules stay at their defaults.
    ui.color_answers.push_back(std::nullopt);
    cvseg._cv_bulk_apply_color();
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), kDefaultRules);

    ui.color_answers.push_back("#abcdef");
    cvseg._cv_bulk_apply_color();
    // Each of the two tokens gets its own line with the chosen colour, a solid line and width,
    // marker and size taken from the global series style, appended after the existing rule text.
    const std::string added = std::string(kDefaultRules) + "1: #abcdef, -, 1.0, o, 2.0\n3-4: #abcdef, -, 1.0, o, 2.0\n";
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), added);
    EXPECT_EQ(cvseg.rules_box_var.get(), added);
    // The picked colour is remembered in state after a successful bulk apply.
    EXPECT_EQ(state.cvseg.last_bulk_color, "#abcdef");

    // The global style gives width, marker and size; the box text (not yet committed) is the base.
    state.plot.series.linewidth_var.set(1.5);
    // The "none" marker choice is written into the rule line as None.
    state.plot.series.marker_var.set("なし (None)");
    state.plot.series.markersize_var.set(4.0);
    state.cvseg.cvseg_range_var.set("odd");
    cvseg.rules_box_var.set("2: #000000, :");
    ui.color_answers.push_back("#123456");
    cvseg._cv_bulk_apply_color();
    EXPECT_EQ(state.cvseg.cvseg_rules_text_var.get(), "2: #000000, :\nodd: #123456, -, 1.5, None, 4.0\n");
    // Only the first call in this test showed a message box; the cancel and the two applies added
    // none.
    EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace quorvex::cvseg
