/*
 * Tests sampling a function of x over a typed range in two ways. sample_function_curve samples for
 * drawing and falls back to workable values on bad settings, while _func_generate_series samples
 * for sending and throws Error with a message instead. failure() turns that throw into its text,
 * or into an empty string when generation succeeds. The FunctionSend fixture builds a
 * FunctionPlotController on real app state with fake UI services, so the messages it shows and the
 * analysis hook it calls can be checked.
 */
#include "core/expr/FunctionPlot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/Error.h"
#include "core/expr/FunctionPlotController.h"
#include "support/FakeUiServices.h"

namespace quorvex::expr {
namespace {

std::string failure(const plot::FunctionPlotSettings& s) {
    try {
        _func_generate_series(s, "1.0", "1.0");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(FunctionCurve, DefaultsAndFallbacks) {
    plot::FunctionPlotSettings s;
    FunctionCurve c = sample_function_curve(s);
    ASSERT_EQ(c.xs.size(), 400u);
    EXPECT_EQ(c.xs.front(), 0.0);
    EXPECT_DOUBLE_EQ(c.xs.back(), 6.28318);
    EXPECT_DOUBLE_EQ(c.ys[100], std::sin(c.xs[100]));
    EXPECT_EQ(c.label, "f(x)");
    EXPECT_FALSE(c.right_axis);

    // With equal limits, drawing widens the range by 0.5 on each side to 1.5..2.5 and raises 5
    // samples to 10, while generation refuses; " 2 " equals "2" once stripped.
    s.func_xmin_var.set("2");
    s.func_xmax_var.set(" 2 ");
    s.func_samples_var.set(5);
    c = sample_function_curve(s);
    EXPECT_EQ(c.xs.size(), 10u);
    EXPECT_EQ(c.xs.front(), 1.5);
    EXPECT_EQ(c.xs.back(), 2.5);
    EXPECT_EQ(failure(s), "X最小 と X最大 が同じです。");

    // An unreadable limit makes drawing use 0 to 1, a count of 30000 is capped at 20000 drawn
    // points, a blank label falls back to f(x), and the right-axis choice sets right_axis.
    s.func_xmin_var.set("abc");
    s.func_samples_var.set(30000);
    s.func_label_var.set("  ");
    s.func_axis_var.set("右Y軸");
    c = sample_function_curve(s);
    EXPECT_EQ(c.xs.size(), 20000u);
    EXPECT_EQ(c.xs.back(), 1.0) << "an unreadable limit puts both at 0 and 1";
    EXPECT_EQ(c.label, "f(x)");
    EXPECT_TRUE(c.right_axis);
}

// With 11 samples on -1..1 the step is 0.2, so indices 0 to 4 are negative x where sqrt has no
// value and index 5 is x=0; generation keeps the six points from 0 to 1.
TEST(FunctionCurve, DrawnAndSentSampleDifferently) {
    plot::FunctionPlotSettings s;
    s.func_expr_var.set("sqrt(x)");
    s.func_xmin_var.set("-1");
    s.func_xmax_var.set("1");
    s.func_samples_var.set(11);
    const FunctionCurve c = sample_function_curve(s);
    EXPECT_TRUE(std::isnan(c.ys[0]));
    EXPECT_TRUE(std::isnan(c.ys[4]));
    EXPECT_EQ(c.ys[5], 0.0);
    const GeneratedSeries sent = _func_generate_series(s, "1.0", "1.0");
    EXPECT_EQ(sent.points, 6u) << "only x >= 0 is kept";

    // floor gives a drawn value, but generation ends with fewer than two valid points and fails.
    // With the unbound y, every drawn value is NaN while generated row 3 still holds "0".
    s.func_expr_var.set("floor(x)");
    EXPECT_FALSE(std::isnan(sample_function_curve(s).ys[3]));
    EXPECT_EQ(failure(s), "有効な点が足りません（2点以上必要）。");

    s.func_expr_var.set("y");
    const FunctionCurve unbound = sample_function_curve(s);
    EXPECT_TRUE(std::all_of(unbound.ys.begin(), unbound.ys.end(), [](double v) { return std::isnan(v); }));
    EXPECT_EQ(_func_generate_series(s, "1.0", "1.0").rows.cell(3, 1), "0");

    s.func_expr_var.set("x");
    s.func_xmin_var.set("0");
    s.func_xmax_var.set("1");
    s.func_samples_var.set(4);
    // With 4 samples on 0..1 the second point is x=1/3. The X factor 1000 gives 333.333333333 and
    // the empty Y factor leaves 0.333333333333, both written to 12 significant digits, while
    // drawing still uses at least 10 points.
    const GeneratedSeries scaled = _func_generate_series(s, "1000", "");
    EXPECT_EQ(scaled.rows.cell(1, 0), "333.333333333");
    EXPECT_EQ(scaled.rows.cell(1, 1), "0.333333333333");
    EXPECT_EQ(sample_function_curve(s).xs.size(), 10u);
}

// Each bad setting maps to one message: a blank expression, a limit that is not a number, a
// non-finite limit, and sample counts of 1 or 2,000,001, just outside 2..2,000,000. Two empty
// limits are read as equal, not as unreadable.
TEST(FunctionCurve, SendMessages) {
    const struct {
        const char* expr;
        const char* xmin;
        const char* xmax;
        int n;
        const char* message;
    } cases[] = {
        {"  ", "0", "1", 10, "式が空です。"},
        {"x", "a", "1", 10, "X最小 / X最大 は数値で入力してください。"},
        {"x", "0", "inf", 10, "X最小 / X最大 が有限実数ではありません。"},
        {"x", "", "", 10, "X最小 と X最大 が同じです。"},
        {"x", "0", "1", 1, "分割数は 2～2,000,000 の範囲で指定してください。"},
        {"x", "0", "1", 2'000'001, "分割数は 2～2,000,000 の範囲で指定してください。"},
    };
    for (const auto& c : cases) {
        plot::FunctionPlotSettings s;
        s.func_expr_var.set(c.expr);
        s.func_xmin_var.set(c.xmin);
        s.func_xmax_var.set(c.xmax);
        s.func_samples_var.set(c.n);
        EXPECT_EQ(failure(s), c.message) << c.expr << " " << c.xmin << " " << c.xmax << " " << c.n;
    }
}

class FunctionSend : public ::testing::Test {
protected:
    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    FunctionPlotController ops{ctx};
};

// The fixture's context starts with no _an_add_dataset hook, and the controller reports that as an
// info message instead of sending.
TEST_F(FunctionSend, NeedsTheAnalysisTab) {
    ops._func_send_to_analysis();
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"info", "解析へ送る", "解析タブの初期化がまだのようです。"}));
}

// With an empty label, the record's path and label are ":func: " plus the expression, and the
// default 400 samples become 400 rows. A generation failure and an exception from the hook each
// become an error message with the Error text on its second line.
TEST_F(FunctionSend, AddsTheRecordAndReports) {
    std::vector<std::tuple<AnalysisDataset, std::string, bool>> added;
    ctx.hooks._an_add_dataset = [&](AnalysisDataset r, std::string label, bool select) {
        added.emplace_back(std::move(r), std::move(label), select);
    };
    state.plot.func.func_label_var.set("");
    state.plot.func.func_expr_var.set("x**2");
    ops._func_send_to_analysis();
    ASSERT_EQ(added.size(), 1u);
    const auto& [rec, label, select] = added[0];
    EXPECT_EQ(rec.path, ":func: x**2");
    EXPECT_EQ(label, ":func: x**2");
    EXPECT_TRUE(select);
    EXPECT_EQ(rec.headers, (std::vector<std::string>{"x", "f(x)"}));
    EXPECT_EQ(rec.rows.rows(), 400u);
    EXPECT_EQ(rec.x_name, "x");
    EXPECT_EQ(rec.y_names, (std::vector<std::string>{"f(x)"}));
    EXPECT_EQ(rec.sep_choice, "comma");
    EXPECT_EQ(rec.color, "#aa3377");
    EXPECT_EQ(state.status_var.get(), "関数プロットを解析に追加しました（400 点）。");
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"info", "解析へ送る", "関数プロットを解析タブに追加しました。"}));

    state.plot.func.func_expr_var.set("");
    ops._func_send_to_analysis();
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"error", "解析へ送る", "生成に失敗しました。\n式が空です。"}));
    ctx.hooks._an_add_dataset = [](AnalysisDataset, std::string, bool) { throw Error("full"); };
    state.plot.func.func_expr_var.set("x");
    ops._func_send_to_analysis();
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"error", "解析へ送る", "追加に失敗しました。\nfull"}));
}

// A cancelled colour dialog (a nullopt answer) leaves the colour unchanged; an answer is stored as
// given.
TEST_F(FunctionSend, PickColour) {
    state.plot.func.func_color_var.set("");
    ui.color_answers.push_back(std::nullopt);
    ops._func_pick_color();
    EXPECT_EQ(state.plot.func.func_color_var.get(), "");
    ui.color_answers.push_back("#123456");
    ops._func_pick_color();
    EXPECT_EQ(state.plot.func.func_color_var.get(), "#123456");
}

}  // namespace
}  // namespace quorvex::expr
