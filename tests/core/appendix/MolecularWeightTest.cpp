/*
 * Drives the molecular-weight calculator through its settings object. Each run stores text in
 * ap_formula_var and calls _ap_calc_mw_run, which does one of three things: appends a report block
 * to ap_result_text, shows a dialog through the fake UI services, or sets ap_g16_frame_shown. The
 * tests cover element blocks, short and full formula blocks, blocks piling up across runs, failure
 * dialogs that leave the result text unchanged, and the access word that is read from a setting.
 */
#include <gtest/gtest.h>

#include "core/appendix/MolecularWeight.h"
#include "support/FakeUiServices.h"

namespace quorvex::appendix {
namespace {

using testing::FakeUiServices;

// Each test gets fresh settings and a fresh fake UI, so result text and recorded messages build up
// only within one test.
struct Calculator : ::testing::Test {
    AppendixSettings s;
    FakeUiServices ui;

    // The calculator takes its input from ap_formula_var, so the text must be set before the call.
    void run(const std::string& text) {
        s.ap_formula_var.set(text);
        _ap_calc_mw_run(s, ui);
    }
};

TEST_F(Calculator, ElementBlock) {
    run("Na");
    EXPECT_EQ(s.ap_result_text.get(),
              "===== Element =====\n"
              "元素記号：Na\n"
              "元素名　：Sodium\n"
              "原子番号：11\n"
              "原子量　：22.9898\n"
              "密度　　：0.971\n"
              "共有結合半径：1.66\n\n");
    // Og has no measured density or covalent radius, and each missing value prints as a dash.
    run("Og");  // no measured density or radius
    EXPECT_NE(s.ap_result_text.get().find("原子量　：294\n密度　　：-\n共有結合半径：-\n\n"), std::string::npos);
    EXPECT_TRUE(ui.messages.empty());
}

// With a capital I, "KI" is not an element symbol, so it is read as a formula of K and I. Having
// no counts, it gets the short composition heading. Worked value: K is 23.5528 % of 166.0028.
TEST_F(Calculator, TwoLetterTextThatIsNoElementGivesTheShortBlock) {
    run("KI");
    EXPECT_EQ(s.ap_result_text.get(),
              "===== Chemical Formula =====\n"
              "KI の分子量：166.0028\n"
              "\n"
              "== 組成（質量分率 %）==\n"
              "K: 23.5528 %\n"
              "I: 76.4472 %\n\n");
}

// The surrounding blanks are trimmed. The space in the second input prints as a middle dot, and
// the composition heading merges the counts: O is 4 + 7 = 11 and H is 2 × 7 = 14. Elements are
// listed in order of first appearance, and the second block is appended after the first.
TEST_F(Calculator, FullBlockNamesTheCountsAndBlocksAccumulate) {
    run(" C6H12O6 ");
    run("FeSO4 7H2O");
    EXPECT_EQ(s.ap_result_text.get(),
              "===== Chemical Formula =====\n"
              "C6H12O6 の分子量：180.1560\n"
              "\n"
              "== C6H12O6 の組成 ==\n"
              "C: 40.0020 %\n"
              "H: 6.7142 %\n"
              "O: 53.2838 %\n"
              "\n"
              "===== Chemical Formula =====\n"
              "FeSO4·7H2O の分子量：278.0060\n"
              "\n"
              "== FeSO11H14 の組成 ==\n"
              "Fe: 20.0877 %\n"
              "S: 11.5321 %\n"
              "O: 63.3040 %\n"
              "H: 5.0761 %\n\n");
}

// Blank input raises an info dialog. An unknown symbol raises an error dialog that quotes the
// input and the parser's message. Neither path touches the earlier H2O block.
TEST_F(Calculator, EmptyAndFailingInputShowDialogsAndAppendNothing) {
    run("H2O");
    const std::string before = s.ap_result_text.get();
    run("   ");
    run("Xx9");
    EXPECT_EQ(s.ap_result_text.get(), before);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0],
              (FakeUiServices::Message{"info", "付録（分子量計算）", "分子式（または元素記号）を入力してください。"}));
    EXPECT_EQ(ui.messages[1],
              (FakeUiServices::Message{"error", "付録（分子量計算）",
                                       "計算に失敗しました。\n\n入力：Xx9\n\nunknown element symbol 'Xx'"}));
}

// The default access word still matches with blanks around it. It opens the frame and calculates
// nothing, and the next ordinary run closes the frame again.
TEST_F(Calculator, AccessWordTogglesTheGaussianFrameWithoutCalculating) {
    run(" Marigold27 ");
    EXPECT_TRUE(s.ap_g16_frame_shown.get());
    EXPECT_EQ(s.ap_result_text.get(), "");
    run("H2O");
    EXPECT_FALSE(s.ap_g16_frame_shown.get());
    EXPECT_NE(s.ap_result_text.get().find("H2O の分子量：18.0150"), std::string::npos);
}

// The word is compared with ap_g16_access_word_var, so changing that setting removes the special
// meaning of the default word.
TEST_F(Calculator, AccessWordIsASetting) {
    s.ap_g16_access_word_var.set("Tulip9");
    run("Marigold27");  // no longer special: calculated as a formula, which fails
    EXPECT_FALSE(s.ap_g16_frame_shown.get());
    run("Tulip9");
    EXPECT_TRUE(s.ap_g16_frame_shown.get());
    s.ap_g16_access_word_var.set("");
    run("");  // an empty word never opens the frame
    EXPECT_FALSE(s.ap_g16_frame_shown.get());
}

}  // namespace
}  // namespace quorvex::appendix
