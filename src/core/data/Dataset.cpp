/*
 * Name and column lookups on a loaded file's record.
 */
#include "core/data/Dataset.h"

#include <algorithm>

namespace quorvex {

std::string Dataset::display_name() const {
    // Both separators count, so "dir\a.csv" and "dir/a.csv" both give "a.csv".
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Dataset::column_index(const std::string& name) const {
    const auto it = std::find(headers.begin(), headers.end(), name);
    return it == headers.end() ? -1 : static_cast<int>(it - headers.begin());
}

}  // namespace quorvex
