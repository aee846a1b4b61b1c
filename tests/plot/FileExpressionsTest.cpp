/*
 * Drives per-file X and Y expressions and the range tab's scale factors through the Files
 * controller's apply action and then reads the main axes' first line back. Each case writes the
 * expression and factor variables, calls _apply_file_expr, and checks both the stored (trimmed)
 * expression and the drawn points. It also checks the refusal and the messages for bad expressions
 * and for a missing or out-of-range file choice.
 */
#include <gtest/gtest.h>

#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using Values = std::vector<double>;

// Through the Files-tab entries, "適用" and the plot: what the graph shows for one file.
class FileExpressions : public testing::GraphFixture {
protected:
    // The chosen file is set to index 0, because _apply_file_expr acts on the selected dataset.
    void load(const std::string& text) {
        Dataset ds = parse_data_text(text, "auto", 1);
        ds.path = "/data/cv.csv";
        ds.x_name = "x";
        ds.y_names = {"y"};
        state.datasets.push_back(std::move(ds));
        state.files.file_choice_var.set(0);
    }
    // Returns the points of the first Line on the main axes, or an empty pair when nothing is
    // drawn.
    std::pair<Values, Values> drawn() {
        for (const auto& a : view.ax->artists())
            if (const auto* line = dynamic_cast<const figure::Line*>(a.get())) return {line->xs(), line->ys()};
        return {};
    }
};

TEST_F(FileExpressions, ExpressionsAndFactorsReachTheGraph) {
    struct Case {
        const char* x_expr;
        const char* y_expr;
        const char* x_factor;
        const char* y_factor;
        Values xs, ys;
    };
    // The rows are x=1..4 with y=2,0,8,4 once the non-numeric row is dropped. For 1/y, the y=0 row
    // turns infinite and is removed with its x=2. The factors multiply the results, so y*1000
    // times 0.001 gives the raw values back. A Y factor of "0" zeroes every y.
    const Case cases[] = {
        {"x-0.1", "", "1.0", "1.0", {0.9, 1.9, 2.9, 3.9}, {2, 0, 8, 4}},
        {"", "y*1000", "", "0.001", {1, 2, 3, 4}, {2, 0, 8, 4}},
        {"", "1/y", "1.0", "1.0", {1, 3, 4}, {0.5, 0.125, 0.25}},  // the zero vanishes
        {"i", "", "1.0", "1.0", {0, 1, 2, 3}, {2, 0, 8, 4}},       // index among finite rows
        {"x*2", "x", "1.0", "1.0", {2, 4, 6, 8}, {1, 2, 3, 4}},    // Y sees the raw x
        {"", "", "abc", "0", {1, 2, 3, 4}, {0, 0, 0, 0}},          // unreadable factor is 1.0
    };
    load("x,y\n1,2\n2,0\nskip,me\n3,8\n4,4\n");
    for (const auto& c : cases) {
        state.files.file_x_expr_var.set(std::string("  ") + c.x_expr + " ");
        state.files.file_y_expr_var.set(c.y_expr);
        state.plot.range.x_scale_var.set(c.x_factor);
        state.plot.range.y_scale_var.set(c.y_factor);
        files._apply_file_expr();
        EXPECT_EQ(state.datasets[0].x_expr, c.x_expr);
        const auto [xs, ys] = drawn();
        ASSERT_EQ(xs.size(), c.xs.size()) << c.x_expr << " / " << c.y_expr;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            EXPECT_NEAR(xs[k], c.xs[k], 1e-12) << c.x_expr << " / " << c.y_expr;
            EXPECT_NEAR(ys[k], c.ys[k], 1e-12) << c.x_expr << " / " << c.y_expr;
        }
    }
    EXPECT_EQ(state.status_var.get(), "任意数式（ファイル）を適用しました。");

    // 適用 refuses a text the language rejects; a record that carries one anyway (an older
    // project) draws nothing for it.
    state.files.file_x_expr_var.set("import os");
    files._apply_file_expr();
    EXPECT_EQ(ui.last_message().title, "X式");
    EXPECT_TRUE(state.datasets[0].x_expr.empty());
    // Assigning directly skips the validation done by apply. Drawing must then produce no line for
    // that file.
    state.datasets[0].x_expr = "import os";
    composer.plot();
    EXPECT_TRUE(drawn().first.empty());
}

TEST_F(FileExpressions, ApplyWithoutAValidChoice) {
    files._apply_file_expr();
    EXPECT_EQ(ui.last_message(), (quorvex::testing::FakeUiServices::Message{"info", "任意数式（ファイル）",
                                                                            "ファイルを選択してください。"}));
    // Index 3 is out of range when only index 0 exists, which gives the "invalid choice" message.
    state.files.file_choice_var.set(3);
    files._apply_file_expr();
    EXPECT_EQ(ui.last_message().text, "選択が不正です。");
}

}  // namespace
}  // namespace quorvex::plot
