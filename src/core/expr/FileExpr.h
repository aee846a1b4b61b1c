#pragma once
// The values drawn for one Y column of a file: the raw numeric pairs, the file's own X and Y
// expressions, then the global scale factors.

#include <string_view>
#include <vector>

#include "core/data/Dataset.h"

namespace quorvex::expr {

struct XYValues {
    std::vector<double> x;
    std::vector<double> y;
};

// A scale factor text: empty or not a number counts as 1.0.
double scale_factor(std::string_view text);

// X and Y values of column `y_name` of `ds`, with the file's expressions and the factors
// applied; both empty when the X column or `y_name` is not among the headers. Rows whose
// cells are not finite numbers are skipped before the expressions see them, so i and N count
// the numeric rows; a point whose expression fails or is not finite is dropped.
XYValues _build_xy_for_plot_with_file_expr(const Dataset& ds, std::string_view y_name, std::string_view x_scale_text,
                                           std::string_view y_scale_text);

// The columns the function above reads for these series (a file and a Y name each), read as
// numbers now, several at once on the machine's cores; they are kept with the cells.
void read_plot_columns(const std::vector<std::pair<const Dataset*, std::string>>& series);

}  // namespace quorvex::expr
