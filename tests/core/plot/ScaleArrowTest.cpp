/*
 * Drives ScaleArrowController's list of arrows in state.scale_arrows through a fake UI: adding
 * from the editor variables, choosing a line to load it into the editor, deleting, applying edits
 * and picking a colour. Every test counts redraws through ctx.hooks.plot to show which operations
 * replot and which leave the plot alone.
 */
#include <gtest/gtest.h>

#include "core/plot/ScaleArrowController.h"
#include "support/FakeUiServices.h"

namespace quorvex::plot {
namespace {

class ScaleArrowList : public ::testing::Test {
protected:
    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    ScaleArrowController ops{ctx};
    // e aliases the arrow editor variables in state; setting them is how the tests feed the
    // controller.
    ScaleArrowSettings& e = state.plot.arrows;
    int plots = 0;

    void SetUp() override {
        ctx.hooks.plot = [this] { ++plots; };
        // Refreshed once so the line list reflects the arrows state already holds before any test
        // acts.
        ops._refresh_scale_arrow_list();
    }
    // Fills the label and orientation variables as the editor would, then adds from them.
    void add(const std::string& label, const std::string& orientation = "縦") {
        e.scale_arrow_label_var.set(label);
        e.scale_arrow_orientation_var.set(orientation);
        ops._add_scale_arrow_from_legacy_ui();
    }
};

TEST_F(ScaleArrowList, StartsWithOneArrowAndAddsOnlyWhenShown) {
    EXPECT_EQ(e.scale_arrow_lines_var.get(), (std::vector<std::string>{"1: Δy (縦)"}));
    // Adding is gated on scale_arrow_enable_var, which is still off here.
    add("h1");
    EXPECT_EQ(state.scale_arrows.size(), 1u) << "switch off: nothing added";
    EXPECT_EQ(plots, 0);
    e.scale_arrow_enable_var.set(true);
    e.scale_arrow_x_var.set("0.5");
    e.scale_arrow_lw_var.set(2.5);
    add("h1", "横");
    ASSERT_EQ(state.scale_arrows.size(), 2u);
    EXPECT_EQ(state.scale_arrows[1].x_y, "0.5");
    EXPECT_EQ(state.scale_arrows[1].lw, 2.5);
    EXPECT_TRUE(state.scale_arrows[1].enable);
    // Each list line is the 1-based position, the label and the orientation.
    EXPECT_EQ(e.scale_arrow_lines_var.get().back(), "2: h1 (横)");
    EXPECT_EQ(plots, 1);
}

TEST_F(ScaleArrowList, ChoosingLoadsTheEditorWithoutRedrawing) {
    e.scale_arrow_enable_var.set(true);
    add("second");
    state.scale_arrows[1].enable = false;
    state.scale_arrows[1].color = "#ff0000";
    plots = 0;
    ops.choose(1);
    EXPECT_EQ(e.scale_arrow_sel_idx.get(), 1);
    EXPECT_EQ(e.scale_arrow_label_var.get(), "second");
    EXPECT_EQ(e.scale_arrow_color_var.get(), "#ff0000");
    EXPECT_FALSE(e.scale_arrow_enable_var.get()) << "a disabled arrow switches the master switch off";
    EXPECT_EQ(plots, 0);
    ops.choose(5);  // out of range: ignored
    EXPECT_EQ(e.scale_arrow_sel_idx.get(), 1);
}

TEST_F(ScaleArrowList, DeleteChoosesTheNextLineWithoutLoadingIt) {
    e.scale_arrow_enable_var.set(true);
    add("b");
    add("c");
    ops.choose(2);
    plots = 0;
    // Deleting the last of three arrows moves the choice to the new last line, index 1.
    ops._remove_scale_arrow();
    ASSERT_EQ(state.scale_arrows.size(), 2u);
    EXPECT_EQ(e.scale_arrow_choice_var.get(), 1) << "the new last line";
    EXPECT_EQ(e.scale_arrow_sel_idx.get(), 1);
    EXPECT_EQ(e.scale_arrow_label_var.get(), "c") << "the editor keeps the deleted arrow's values";
    EXPECT_EQ(plots, 1);
    ops.choose(0);
    ops._remove_scale_arrow();
    ops.choose(0);
    ops._remove_scale_arrow();
    EXPECT_TRUE(state.scale_arrows.empty());
    EXPECT_EQ(e.scale_arrow_sel_idx.get(), -1);
    ops._remove_scale_arrow();  // nothing chosen: nothing happens
    // Three deletes gave three redraws; the fourth, with nothing chosen, added none.
    EXPECT_EQ(plots, 3);
}

TEST_F(ScaleArrowList, ApplyWritesTheChosenLineAndColourGoesToTheLoadedArrow) {
    e.scale_arrow_enable_var.set(true);
    add("b");
    ops.choose(0);
    e.scale_arrow_label_var.set("peak");
    e.scale_arrow_y2_var.set("3");
    ops._apply_scale_arrow_ui_to_selected();
    EXPECT_EQ(state.scale_arrows[0].label, "peak");
    EXPECT_EQ(state.scale_arrows[0].y2_x2, "3");
    EXPECT_EQ(e.scale_arrow_lines_var.get()[0], "1: peak (縦)");
    EXPECT_EQ(e.scale_arrow_choice_var.get(), -1) << "refreshing leaves no line chosen";
    const int before = plots;
    ops._apply_scale_arrow_ui_to_selected();  // nothing chosen now
    EXPECT_EQ(plots, before);

    ui.color_answers.push_back("#00ff00");
    // The colour goes to the arrow at sel_idx, which outlived the refresh that cleared choice_var.
    ops.choose_scale_arrow_color();  // sel_idx is still 0
    EXPECT_EQ(state.scale_arrows[0].color, "#00ff00");
    EXPECT_EQ(e.scale_arrow_color_var.get(), "#00ff00");
    ui.color_answers.push_back(std::nullopt);
    ops.choose_scale_arrow_color();
    // The cancelled chooser (nullopt) neither changes the colour nor redraws, so only the first
    // pick added a plot.
    EXPECT_EQ(plots, before + 1);
}

}  // namespace
}  // namespace quorvex::plot
