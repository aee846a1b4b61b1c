// The point-wise transforms as plain functions: alignment rules of the cross-file sum, the
// expression transform's NaN rows and counters, clipping and picking segments.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/analysis/Transforms.h"
#include "core/cvseg/CvSegments.h"

namespace quorvex::analysis {
namespace {

using V = std::vector<double>;
// A quiet NaN marks a missing value in inputs and expectations; because NaN never compares equal
// to itself, results are checked through expect_columns rather than with operator==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Columns compared with NaN equal to NaN.
void expect_columns(const Columns& got, const V& xs, const V& ys, const std::string& what = "") {
    // Lengths must match first, then each pair must be equal or both NaN; since -0.0 == 0.0 holds,
    // the sign of a zero is not checked here.
    const auto same = [](const V& a, const V& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
        return true;
    };
    EXPECT_TRUE(same(got.xs, xs)) << what << ": X";
    EXPECT_TRUE(same(got.ys, ys)) << what << ": Y";
}

// The traced numbers fit x' = 2x + 1 and y' = -1·y + 0.5 (1 → 3, 10 → -9.5), and a NaN in one
// column leaves the other column of that row computed.
TEST(Transforms, LinearKeepsEveryRow) {
    expect_columns(linear_transform(V{1, kNaN, 3}, V{10, 20, kNaN}, 2, 1, -1, 0.5), {3, kNaN, 7}, {-9.5, -19.5, kNaN});
    const double inf = std::numeric_limits<double>::infinity();
    // 1·inf + 0 stays inf, so an infinite value passes through as a value.
    expect_columns(linear_transform(V{inf}, V{1}, 1, 0, 1, 0), {inf}, {1});  // infinities are no NaN
}

// Traced from the cases: by row, the output has the shorter length and takes A's X. By X, only
// shared X values remain, in ascending order, and a repeated X uses its first Y after NaN rows are
// dropped. The unsorted case gives 20-2 = 18 at x 2, not 99-2, and 30-3 = 27 at x 3.
TEST(Transforms, CrossFileAlignment) {
    struct Case {
        const char* what;
        V xa, ya, xb, yb;
        bool by_x, subtract;
        V xs, ys;
    };
    const Case cases[] = {
        {"by row, unequal lengths: A's X",
         {1, 2, 3, 4, 5},
         {1, 1, 1, 1, 1},
         {9, 9, 9},
         {2, 3, 4},
         false,
         false,
         {1, 2, 3},
         {3, 4, 5}},
        {"by row, NaN in either Y",
         {1, kNaN, 3},
         {1, 2, kNaN},
         {0, 0, 0},
         {kNaN, 1, 1},
         false,
         true,
         {1, kNaN, 3},
         {kNaN, 1, kNaN}},
        {"by X, overlap only", {1, 2, 3}, {10, 20, 30}, {2, 3, 4}, {1, 2, 3}, true, false, {2, 3}, {21, 32}},
        {"by X, unsorted, first Y of a repeated X",
         {3, 2, 1, 2},
         {30, 20, 10, 99},
         {4, 2, 3},
         {4, 2, 3},
         true,
         true,
         {2, 3},
         {18, 27}},
        {"by X, rows with NaN skipped before the first-Y rule",
         {2, 2},
         {kNaN, 5},
         {kNaN, 2},
         {1, 1},
         true,
         false,
         {2},
         {6}},
        {"by X, 0.0 matches -0.0", {-0.0}, {1}, {0.0}, {2}, true, false, {-0.0}, {3}},
        {"by X, nothing shared", {1}, {1}, {2}, {2}, true, false, {}, {}},
    };
    for (const auto& c : cases) {
        const CrossSide a{c.xa, c.ya}, b{c.xb, c.yb};
        // Weights 1 and 1 make the result a plain ya ± yb, so each case's expected Y is a direct
        // sum or difference.
        const Columns got = c.by_x ? cross_by_x(a, b, 1, 1, c.subtract) : cross_by_index(a, b, 1, 1, c.subtract);
        expect_columns(got, c.xs, c.ys, c.what);
    }
    const V x{1, 2}, y{1, 2};
    // With weights 2 and 0.5 and subtraction, y = 2·ya - 0.5·yb: 2·1 - 0.5·1 = 1.5 and 2·2 - 0.5·2
    // = 3.
    expect_columns(cross_by_x({x, y}, {x, y}, 2, 0.5, true), {1, 2}, {1.5, 3});
}

TEST(Transforms, ExpressionRowsCountEveryRow) {
    // A row with no number gives (NaN, NaN); i and N count it all the same.
    const Columns got = expression_transform(V{1, 2, 3.7}, V{1, kNaN, 3}, "i", "y*1000 + N");
    // i is the row index 0..2 and N is 3, so row 0 gives 1·1000 + 3 = 1003 and row 2 gives 3003;
    // the NaN row still takes index 1.
    expect_columns(got, {0, kNaN, 2}, {1003, kNaN, 3003});
    // Each row is evaluated on its own: sqrt of -1 gives NaN only in that row, while floor(-1)
    // keeps -1.
    expect_columns(expression_transform(V{3.7, -1}, V{0, 0}, "floor(x)", "sqrt(x)"), {3, -1}, {std::sqrt(3.7), kNaN});
    // A malformed expression and an unknown function produce NaN rows and a result rather than an
    // exception escaping.
    expect_columns(expression_transform(V{1}, V{1}, "x +", "nope(x)"), {kNaN}, {kNaN});
}

TEST(Transforms, ClipBoundsAreInclusiveAndMaySwap) {
    // finite_points drops every row with a NaN or infinity in either column, here row 2 (NaN X)
    // and row 5 (infinite X).
    const Columns pts =
        finite_points(V{0, 1, kNaN, 2, 3, std::numeric_limits<double>::infinity()}, V{5, 6, 7, 8, 9, 1});
    expect_columns(pts, {0, 1, 2, 3}, {5, 6, 8, 9});
    expect_columns(clip_by_x(pts, 1, 2), {1, 2}, {6, 8});
    expect_columns(clip_by_x(pts, 2, 1), {1, 2}, {6, 8});
    expect_columns(clip_by_x(pts, kNaN, 2), {}, {});
    // The results fit a zero-based start and an exclusive end that is clamped to the length: [1,3)
    // keeps rows 1 and 2, and [3,99) keeps only row 3.
    expect_columns(clip_rows(pts, 1, 3), {1, 2}, {6, 8});
    expect_columns(clip_rows(pts, 3, 99), {3}, {9});
}

TEST(Transforms, PickingSegments) {
    const V x{0, 1, 2, 1, 0, 1, 2};
    const Columns pts{x, x};
    // For 0,1,2,1,0,1,2 the turns fall at the peak and the trough, which gives three segments
    // numbered from 1: rows 0–2, 2–4 and 4–6.
    const auto segs = cvseg::_cv_segments_from_turns(x.size(), cvseg::_cv_turning_indices(x, 0.0));
    ASSERT_EQ(segs.size(), 3u);
    struct Case {
        long long first, last;
        V want;
    };
    const Case cases[] = {
        {2, 2, {2, 1, 0}},
        {1, 2, {0, 1, 2, 2, 1, 0}},           // the shared vertex twice
        {3, 1, {0, 1, 2, 2, 1, 0, 0, 1, 2}},  // swapped
        {5, 6, {0, 1, 2, 1, 0, 1, 2}},        // beyond the last: the whole series
        {2, 9, {2, 1, 0, 0, 1, 2}},           // cut at segment 3
        {-4, 0, {0, 1, 2}},                   // at least 1
    };
    // pts uses x for both columns, so one expected vector serves X and Y. Joined segments repeat
    // their shared vertex, swapped bounds are reordered, and bounds are clamped to 1 and to the
    // last segment. A range starting past the last segment returns the series unchanged.
    for (const auto& c : cases)
        expect_columns(pick_segments(pts, segs, c.first, c.last), c.want, c.want,
                       std::to_string(c.first) + ".." + std::to_string(c.last));
    const V mono{1, 2, 3};
    expect_columns(pick_segments({mono, mono}, {}, 1, 2), mono, mono, "no segments");
}

}  // namespace
}  // namespace quorvex::analysis
