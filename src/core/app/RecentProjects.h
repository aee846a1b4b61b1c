#pragma once
// The "最近のプロジェクト" list: the project files saved or loaded last, most recent first,
// without repeats and at most ten. A plain value; the window remembers it per user between
// sessions, and it is never part of a project.

#include <cstddef>
#include <string>
#include <vector>

namespace quorvex {

class RecentProjects {
public:
    static constexpr std::size_t kLimit = 10;

    RecentProjects() = default;
    // A list as remembered: paths normalised, empty texts and repeats dropped (the earlier
    // entry wins), cut to the limit.
    explicit RecentProjects(const std::vector<std::string>& paths);

    // The project moves to the front, or joins it and pushes the oldest out past the limit.
    void touch(const std::string& path);
    // The project leaves the list; an unknown path changes nothing.
    void forget(const std::string& path);

    const std::vector<std::string>& paths() const { return paths_; }
    bool empty() const { return paths_.empty(); }

    friend bool operator==(const RecentProjects&, const RecentProjects&) = default;

    // The form a path is kept in, so that two spellings of one file are one entry: absolute,
    // with "." and ".." resolved. Empty for an empty text.
    static std::string normalised(const std::string& path);

private:
    std::vector<std::string> paths_;
};

}  // namespace quorvex
