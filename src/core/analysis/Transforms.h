#pragma once
// The point-wise transforms of the Analysis tab as plain functions over columns read with the
// cell-to-number rule (NaN where a cell is no number): linear rescaling, the sum or
// difference of two records aligned by row or by X, expressions of x and y, clipping an X or
// row range, and picking a range of voltammetric segments.

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::analysis {

// Two equal-length columns.
struct Columns {
    std::vector<double> xs, ys;
};

// x' = a*x + b and y' = c*y + d row by row; a NaN stays NaN, no row is dropped.
Columns linear_transform(std::span<const double> xs, std::span<const double> ys, double a, double b, double c,
                         double d);

// fa*yA + fb*yB (or minus) of two records.
struct CrossSide {
    std::span<const double> xs, ys;
};
// By row: one row per row present in both, at A's X; NaN where either Y is NaN.
Columns cross_by_index(const CrossSide& a, const CrossSide& b, double fa, double fb, bool subtract);
// By X: rows with a NaN X or Y are skipped and the first Y of each X kept; one row per X
// found in both (exact equality, 0.0 == -0.0), in increasing X.
Columns cross_by_x(const CrossSide& a, const CrossSide& b, double fa, double fb, bool subtract);

// The extended evaluation of both texts at every row (x, y, i, N with N the row count); a row
// with a NaN x or y gives (NaN, NaN), a failing expression NaN for its value.
Columns expression_transform(std::span<const double> xs, std::span<const double> ys, std::string_view x_expr,
                             std::string_view y_expr);

// The rows whose X and Y are both finite, in order.
Columns finite_points(std::span<const double> xs, std::span<const double> ys);

// Points with lo <= x <= hi (the bounds swapped when reversed), in order.
Columns clip_by_x(const Columns& points, double lo, double hi);
// Points at positions [first, last) of the points.
Columns clip_rows(const Columns& points, std::size_t first, std::size_t last);

// The points of segments `first` to `last` (from 1, both inclusive, swapped when reversed,
// at least 1, cut at the last segment), segment after segment, so a vertex shared by two
// picked segments appears twice. A first segment beyond the last one, or no segment at all,
// gives the whole series.
Columns pick_segments(const Columns& points, std::span<const std::pair<std::size_t, std::size_t>> segments,
                      long long first, long long last);

}  // namespace quorvex::analysis
