#pragma once
// Files dropped on the window, sorted by what the program does with them: project archives
// are loaded, everything else is read into the Files list.

#include <string>
#include <vector>

namespace quorvex {

struct DroppedFiles {
    std::vector<std::string> data_files;  // in the order dropped
    std::vector<std::string> projects;    // ".quorvexz" files, in the order dropped
    friend bool operator==(const DroppedFiles&, const DroppedFiles&) = default;
};

// A path whose extension is ".quorvexz" in any letter case is a project; any other path is a
// data file, as "すべてのファイル" in the add dialog would take it.
DroppedFiles sort_dropped_files(const std::vector<std::string>& paths);

}  // namespace quorvex
