/*
 * Every entry is stored in normalised form, and construction, touch and forget all compare paths
 * only after normalising them.
 */
#include "core/app/RecentProjects.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quorvex {

std::string RecentProjects::normalised(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // When no absolute path can be made, the text as given is normalised instead.
    if (ec) p = path;
    return p.lexically_normal().string();
}

RecentProjects::RecentProjects(const std::vector<std::string>& paths) {
    for (const auto& raw : paths) {
        const std::string path = normalised(raw);
        if (path.empty() || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
        paths_.push_back(path);
        if (paths_.size() == kLimit) break;
    }
}

void RecentProjects::touch(const std::string& raw) {
    const std::string path = normalised(raw);
    if (path.empty()) return;
    // Removing first keeps the list free of repeats: touching the third entry moves it to the
    // front and leaves the count unchanged.
    forget(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kLimit) paths_.resize(kLimit);
}

void RecentProjects::forget(const std::string& raw) {
    std::erase(paths_, normalised(raw));
}

}  // namespace quorvex
