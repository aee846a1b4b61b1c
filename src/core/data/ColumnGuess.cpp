/*
 * Picks default plot columns from a file's header names: an X column from a fixed list of
 * candidate names, and up to three Y columns.
 */
#include "core/data/ColumnGuess.h"

#include <algorithm>
#include <array>

namespace quorvex {
namespace {

template <std::size_t N>
std::string first_known(const std::vector<std::string>& names, const std::array<const char*, N>& candidates) {
    // Candidates are tried in list order, not column order: names {"t", "x"} give "x". Matching is
    // exact, so " x" matches none of them.
    for (const char* c : candidates)
        if (std::find(names.begin(), names.end(), c) != names.end()) return c;
    return names.empty() ? std::string() : names.front();
}

}  // namespace

std::string guess_x_column(const std::vector<std::string>& names) {
    return first_known(names, std::array{"x", "X", "time", "Time", "t", "index"});
}

std::string guess_x_column_for_panel(const std::vector<std::string>& names) {
    return first_known(names, std::array{"x", "X", "time", "Time", "t", "index", "Potential (V)"});
}

std::vector<std::string> default_y_columns(const std::vector<std::string>& names, const std::string& x_name) {
    std::vector<std::string> out;
    for (const auto& n : names) {
        if (out.size() == 3) break;
        if (n != x_name) out.push_back(n);
    }
    return out;
}

}  // namespace quorvex
