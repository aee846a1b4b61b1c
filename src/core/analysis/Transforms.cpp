/*
 * Stateless column transforms, each building and returning new columns. The mapping ones keep a
 * row for each input row and turn NaN input into NaN output, while the filters copy a chosen
 * subset of points in their original order. Pairing by X first reduces each side to a table sorted
 * by X with one row per X, then walks both tables together.
 */
#include "core/analysis/Transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/expr/SafeExpr.h"

namespace quorvex::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// X and Y of the rows with neither NaN, the first row of each X only, in increasing X.
std::vector<std::pair<double, double>> first_y_per_x(const CrossSide& side) {
    const std::size_t n = std::min(side.xs.size(), side.ys.size());
    std::vector<std::pair<double, double>> rows;
    rows.reserve(n);
    // Only NaN rows are dropped here; infinite X or Y values stay and can be paired.
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isnan(side.xs[i]) && !std::isnan(side.ys[i])) rows.emplace_back(side.xs[i], side.ys[i]);
    // Stable, so among equal X the earliest row comes first and is the one kept.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    // With the stable sort before it, unique keeps the earliest row of each X: rows (2,a), (1,b),
    // (2,c) become (1,b), (2,a).
    const auto last =
        std::unique(rows.begin(), rows.end(), [](const auto& l, const auto& r) { return l.first == r.first; });
    rows.erase(last, rows.end());
    return rows;
}

}  // namespace

Columns linear_transform(std::span<const double> xs, std::span<const double> ys, double a, double b, double c,
                         double d) {
    Columns out;
    // Each output column follows its own input's length, so inputs of unequal length give outputs
    // of unequal length.
    out.xs.resize(xs.size());
    out.ys.resize(ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i) out.xs[i] = std::isnan(xs[i]) ? kNaN : a * xs[i] + b;
    for (std::size_t i = 0; i < ys.size(); ++i) out.ys[i] = std::isnan(ys[i]) ? kNaN : c * ys[i] + d;
    return out;
}

Columns cross_by_index(const CrossSide& a, const CrossSide& b, double fa, double fb, bool subtract) {
    // B's X is never read: B's rows are taken by position, and the row count is the shortest of
    // A's X, A's Y and B's Y.
    const std::size_t n = std::min(std::min(a.xs.size(), a.ys.size()), b.ys.size());
    Columns out;
    out.xs.assign(a.xs.begin(), a.xs.begin() + static_cast<std::ptrdiff_t>(n));
    out.ys.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double ya = a.ys[k], yb = b.ys[k];
        out.ys[k] = std::isnan(ya) || std::isnan(yb) ? kNaN : (subtract ? fa * ya - fb * yb : fa * ya + fb * yb);
    }
    return out;
}

Columns cross_by_x(const CrossSide& a, const CrossSide& b, double fa, double fb, bool subtract) {
    const auto ta = first_y_per_x(a), tb = first_y_per_x(b);
    Columns out;
    auto ia = ta.begin(), ib = tb.begin();
    // Both tables rise strictly in X, so advancing the side with the smaller X meets each common X
    // once: A at 1, 2, 3 and B at 2, 3, 4 give rows at 2 and 3.
    while (ia != ta.end() && ib != tb.end()) {
        if (ia->first < ib->first) {
            ++ia;
        } else if (ib->first < ia->first) {
            ++ib;
        } else {
            out.xs.push_back(ia->first);
            out.ys.push_back(subtract ? fa * ia->second - fb * ib->second : fa * ia->second + fb * ib->second);
            ++ia;
            ++ib;
        }
    }
    return out;
}

Columns expression_transform(std::span<const double> xs, std::span<const double> ys, std::string_view x_expr,
                             std::string_view y_expr) {
    const expr::ExtendedExpr fx(x_expr), fy(y_expr);
    const std::size_t n = std::min(xs.size(), ys.size());
    Columns out;
    out.xs.resize(n);
    out.ys.resize(n);
    expr::Point p;
    // N is the shorter column's length, the same for every row; i is the row's position from 0.
    p.N = static_cast<std::int64_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Only NaN skips evaluation; infinite values are passed to the expressions.
        if (std::isnan(xs[i]) || std::isnan(ys[i])) {
            out.xs[i] = out.ys[i] = kNaN;
            continue;
        }
        p.x = xs[i];
        p.y = ys[i];
        p.i = static_cast<std::int64_t>(i);
        out.xs[i] = fx(p);
        out.ys[i] = fy(p);
    }
    return out;
}

Columns finite_points(std::span<const double> xs, std::span<const double> ys) {
    Columns out;
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        out.xs.push_back(xs[i]);
        out.ys.push_back(ys[i]);
    }
    return out;
}

Columns clip_by_x(const Columns& points, double lo, double hi) {
    if (lo > hi) std::swap(lo, hi);
    Columns out;
    for (std::size_t i = 0; i < points.xs.size(); ++i) {
        // Written as a negated range test so that a NaN X, or a NaN bound, fails it and the point
        // is skipped.
        if (!(lo <= points.xs[i] && points.xs[i] <= hi)) continue;
        out.xs.push_back(points.xs[i]);
        out.ys.push_back(points.ys[i]);
    }
    return out;
}

Columns clip_rows(const Columns& points, std::size_t first, std::size_t last) {
    last = std::min(last, points.xs.size());
    Columns out;
    if (first >= last) return out;
    const auto b = static_cast<std::ptrdiff_t>(first), e = static_cast<std::ptrdiff_t>(last);
    out.xs.assign(points.xs.begin() + b, points.xs.begin() + e);
    out.ys.assign(points.ys.begin() + b, points.ys.begin() + e);
    return out;
}

Columns pick_segments(const Columns& points, std::span<const std::pair<std::size_t, std::size_t>> segments,
                      long long first, long long last) {
    // Normalised before use: first 0 and last -3 are swapped to -3 and 0, then both are raised to
    // 1.
    if (first > last) std::swap(first, last);
    first = std::max(first, 1LL);
    last = std::max(last, 1LL);
    const auto count = static_cast<long long>(segments.size());
    const std::size_t n = points.xs.size();
    std::vector<std::pair<std::size_t, std::size_t>> picked;
    // Three segments with first 5 give the whole series once, and the loop below then adds
    // nothing.
    if (n > 0 && (count == 0 || first > count)) picked.emplace_back(0, n - 1);
    // With three segments, first 2 and last 9 pick segments 2 and 3; segment numbers count from 1,
    // hence s - 1.
    for (long long s = first; s <= std::min(last, count) && first <= count; ++s)
        picked.push_back(segments[static_cast<std::size_t>(s - 1)]);
    Columns out;
    for (const auto& [a, b] : picked) {
        // Segment ends are inclusive; i < n skips positions beyond the points.
        for (std::size_t i = a; i <= b && i < n; ++i) {
            out.xs.push_back(points.xs[i]);
            out.ys.push_back(points.ys[i]);
        }
    }
    return out;
}

}  // namespace quorvex::analysis
