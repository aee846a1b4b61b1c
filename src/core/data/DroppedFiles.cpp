/*
 * Splits dropped paths into project archives and data files by a case-insensitive extension check,
 * keeping the drop order within each group.
 */
#include "core/data/DroppedFiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quorvex {
namespace {

bool is_project(std::string_view path) {
    constexpr std::string_view kExt = ".quorvexz";
    if (path.size() <= kExt.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExt.size());
    // Bare ".quorvexz" with no name before it is not a project, whether alone or after a
    // separator. Only the path's bytes are lowered because the extension constant is already
    // lowercase.
    const char before = path[path.size() - kExt.size() - 1];
    if (before == '/' || before == '\\') return false;  // a file called only ".quorvexz"
    return std::equal(tail.begin(), tail.end(), kExt.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

DroppedFiles sort_dropped_files(const std::vector<std::string>& paths) {
    DroppedFiles out;
    for (const auto& p : paths) (is_project(p) ? out.projects : out.data_files).push_back(p);
    return out;
}

}  // namespace quorvex
