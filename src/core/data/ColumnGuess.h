#pragma once
// Default X and Y columns of a freshly read file.

#include <string>
#include <vector>

namespace quorvex {

// First of x, X, time, Time, t, index among the names (exact), else the first name, else "".
std::string guess_x_column(const std::vector<std::string>& names);
// The same list with "Potential (V)" last, used only for what the panel shows.
std::string guess_x_column_for_panel(const std::vector<std::string>& names);
// The first three names other than x_name, in column order.
std::vector<std::string> default_y_columns(const std::vector<std::string>& names, const std::string& x_name);

}  // namespace quorvex
