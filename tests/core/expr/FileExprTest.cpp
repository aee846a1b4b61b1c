/*
 * Checks how plot points are built from a dataset's X column and one named Y column. Rows whose
 * two cells both read as finite numbers become raw points, the optional per-file X and Y
 * expressions are then applied to each point, and scale factors given as text multiply the results
 * last. sample() builds one small dataset with a non-numeric cell, an infinite cell and a short
 * row, so each test can see which rows survive and what each stage does to them.
 */
#include "core/expr/FileExpr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvex::expr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The X name "E " and the header " E " differ only in their spaces, yet the tests expect the first
// column, so the column lookup must ignore surrounding spaces.
Dataset sample(std::string x_expr = "", std::string y_expr = "") {
    Dataset ds;
    ds.headers = {" E ", "I", "Q"};
    ds.x_name = "E ";
    ds.y_names = {"I"};
    ds.rows =
        CellTable{{"1", "10", "5"}, {"2", "0", "6"}, {"3", "x", "7"}, {"4", "40", "8"}, {"inf", "50", "9"}, {"6"}};
    ds.x_expr = std::move(x_expr);
    ds.y_expr = std::move(y_expr);
    return ds;
}

TEST(BuildXyWithFileExpr, RawPointsAreTheFiniteNumericRows) {
    const XYValues v = _build_xy_for_plot_with_file_expr(sample(), "I", "1.0", "1.0");
    EXPECT_THAT(v.x, ElementsAre(1, 2, 4));  // "x", inf and the short row are skipped
    EXPECT_THAT(v.y, ElementsAre(10, 0, 40));
}

TEST(BuildXyWithFileExpr, MissingColumnsGiveNothing) {
    EXPECT_THAT(_build_xy_for_plot_with_file_expr(sample(), "nope", "", "").x, IsEmpty());
    Dataset ds = sample();
    ds.x_name = "gone";
    EXPECT_THAT(_build_xy_for_plot_with_file_expr(ds, "I", "", "").y, IsEmpty());
}

TEST(BuildXyWithFileExpr, AppliesTheExpressionsPointByPoint) {
    struct Case {
        std::string x_expr, y_expr;
        std::vector<double> x, y;
    };
    // Traced on the raw points (1,10), (2,0) and (4,40): 1/y drops only x=2, exp(40*20) overflows
    // so only x=4 goes, and 1e308*x is infinite for x=2 and x=4. The variable i gives 0,1,2 and N
    // gives 3, so both count the kept points, not the file rows.
    const Case cases[] = {
        {"x-0.1", "", {1 - 0.1, 2 - 0.1, 4 - 0.1}, {10, 0, 40}},
        {"", "1/y", {1, 4}, {0.1, 1.0 / 40}},               // the zero drops its point only
        {"i", "N", {0, 1, 2}, {3, 3, 3}},                   // i and N count the numeric rows
        {"x*2", "x", {2, 4, 8}, {1, 2, 4}},                 // each sees the raw point
        {"  ", " y ", {1, 2, 4}, {10, 0, 40}},              // stripped before use
        {"x +", "", {}, {}},                                // a rejected expression draws nothing
        {"", "exp(y * 20)", {1, 2}, {std::exp(200.0), 1}},  // exp(800) fails: that point only
        {"1e308 * x", "y", {1e308}, {10}},                  // an infinite result is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x_expr + " | " + c.y_expr);
        const XYValues v = _build_xy_for_plot_with_file_expr(sample(c.x_expr, c.y_expr), "I", "1.0", "1.0");
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
    }
}

TEST(BuildXyWithFileExpr, ScaleFactorsMultiplyAfterTheExpressions) {
    // (y*1000)*0.001 gives back the raw y, so scaling comes after the expression. For x+1 with
    // factor " 2 " the points become (1+1)*2=4, (2+1)*2=6 and (4+1)*2=10, and "abc" acts as a
    // factor of 1.
    const XYValues v = _build_xy_for_plot_with_file_expr(sample("", "y*1000"), "I", "", "0.001");
    EXPECT_THAT(v.y, ElementsAre(10, 0, 40));
    EXPECT_THAT(_build_xy_for_plot_with_file_expr(sample(), "I", "abc", "").x, ElementsAre(1, 2, 4));
    EXPECT_THAT(_build_xy_for_plot_with_file_expr(sample(), "I", "0", "").x, ElementsAre(0, 0, 0));
    EXPECT_THAT(_build_xy_for_plot_with_file_expr(sample("x+1"), "I", " 2 ", "-1").x, ElementsAre(4, 6, 10));
}

TEST(ScaleFactor, EmptyOrNotANumberIsOne) {
    EXPECT_EQ(scale_factor(""), 1.0);
    EXPECT_EQ(scale_factor("abc"), 1.0);
    EXPECT_EQ(scale_factor("2.5"), 2.5);
    EXPECT_EQ(scale_factor("0"), 0.0);
}

}  // namespace
}  // namespace quorvex::expr
