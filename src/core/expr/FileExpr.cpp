/*
 * Builds the plotted X and Y values of one column: stripped_column finds headers after trimming,
 * the cells come from ds.rows.numbers, and rows that are not finite are removed. Each
 * FileExpression is then evaluated per point, and the scale factors multiply what survives.
 * read_plot_columns does the same column reads ahead, in parallel through JobBatch, so later
 * builds find the numbers already read.
 */
#include "core/expr/FileExpr.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/base/FloatParse.h"
#include "core/base/JobBatch.h"
#include "core/base/Unicode.h"
#include "core/expr/SafeExpr.h"

namespace quorvex::expr {
namespace {

// Linear search: with duplicate headers the first match wins; the name itself is compared as
// given.
int stripped_column(const Dataset& ds, std::string_view name) {
    for (std::size_t c = 0; c < ds.headers.size(); ++c)
        if (unicode::trim(ds.headers[c]) == name) return static_cast<int>(c);
    return -1;
}

// One file expression, compiled once for the whole series. An empty text keeps the raw value.
class FileExpression {
public:
    // The text is compiled even when empty; the empty flag alone decides that the raw value
    // passes.
    explicit FileExpression(std::string_view text)
        : text_empty_(text.empty()), compiled_(_compile_safe_expr(text, NameSet::Basic)) {}

    bool empty() const { return text_empty_; }

    // The point's new value, or nothing when the expression is rejected or fails here.
    std::optional<double> operator()(double raw, const Point& p) const {
        if (text_empty_) return raw;
        // A rejected expression drops every point of the series rather than raising an error.
        if (compiled_.status != CompileResult::Status::Compiled) return std::nullopt;
        Value v;
        Failure why;
        if (!compiled_.expr->evaluate(p, v, why)) return std::nullopt;
        return result_to_double(v);
    }

private:
    bool text_empty_;
    CompileResult compiled_;
};

}  // namespace

double scale_factor(std::string_view text) {
    if (text.empty()) return 1.0;
    // Example: "2" gives 2.0, "abc" gives 1.0.
    return parse_float(text).value_or(1.0);
}

void read_plot_columns(const std::vector<std::pair<const Dataset*, std::string>>& series) {
    // The set removes duplicates, so an X column shared by several series is read once.
    std::set<std::pair<const Dataset*, int>> columns;
    for (const auto& [ds, y_name] : series)
        for (const int c : {stripped_column(*ds, unicode::trim(ds->x_name)), stripped_column(*ds, y_name)})
            if (c >= 0) columns.emplace(ds, c);
    std::vector<std::function<void()>> reads;
    for (const auto& column : columns)
        reads.emplace_back([ds = column.first, c = static_cast<std::size_t>(column.second)] { ds->rows.numbers(c); });
    JobBatch batch(std::move(reads));
    // Every job is waited on before returning, so all listed columns are read when this ends.
    for (std::size_t i = 0; i < batch.size(); ++i) batch.wait(i);
}

XYValues _build_xy_for_plot_with_file_expr(const Dataset& ds, std::string_view y_name, std::string_view x_scale_text,
                                           std::string_view y_scale_text) {
    XYValues out;
    const int xc = stripped_column(ds, unicode::trim(ds.x_name));
    const int yc = stripped_column(ds, y_name);
    // A missing X or Y column gives both vectors empty.
    if (xc < 0 || yc < 0) return out;

    // Columns are read as numbers once per change of the cells, not once per series.
    const auto xs = ds.rows.numbers(static_cast<std::size_t>(xc));
    const auto ys = ds.rows.numbers(static_cast<std::size_t>(yc));
    std::vector<double> raw_x, raw_y;
    raw_x.reserve(xs->size());
    raw_y.reserve(xs->size());
    for (std::size_t r = 0; r < xs->size(); ++r) {
        const double x = (*xs)[r], y = (*ys)[r];
        // A row is dropped when either cell is not a finite number, so X and Y stay paired.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        raw_x.push_back(x);
        raw_y.push_back(y);
    }

    const FileExpression fx(unicode::trim(ds.x_expr));
    const FileExpression fy(unicode::trim(ds.y_expr));
    // Without expressions the raw vectors are moved, with no evaluation per point.
    if (fx.empty() && fy.empty()) {
        out.x = std::move(raw_x);
        out.y = std::move(raw_y);
    } else {
        // Both expressions see the raw point, never each other's result.
        const auto n = static_cast<std::int64_t>(raw_x.size());
        for (std::int64_t i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The point carries the raw x and y, its position i and the count n of numeric rows.
            const Point p{raw_x[k], raw_y[k], i, n};
            const auto x = fx(raw_x[k], p);
            const auto y = fy(raw_y[k], p);
            // Both values must succeed and be finite, or the pair is dropped together.
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) continue;
            out.x.push_back(*x);
            out.y.push_back(*y);
        }
    }

    const double sx = scale_factor(x_scale_text);
    const double sy = scale_factor(y_scale_text);
    // Scaling comes after the expressions, so they see unscaled values; a factor of 1000 turns 0.5
    // into 500.
    if (sx != 1.0) std::for_each(out.x.begin(), out.x.end(), [sx](double& v) { v *= sx; });
    if (sy != 1.0) std::for_each(out.y.begin(), out.y.end(), [sy](double& v) { v *= sy; });
    return out;
}

}  // namespace quorvex::expr
