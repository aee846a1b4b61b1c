#pragma once
// Options every drawing command shares. The files it adds and the columns it draws from
// each: FILE... [--header-rows N|auto] [--x COL] [--y COL]...; the read settings and the
// column choice apply to every file, as if the user had set them in the Files tab for each.
// And the settings it draws with: [--set KEY=VALUE]..., KEY a dotted project.json key path
// (VALUE then read as JSON when it parses, else as text, and applied as a value loaded from a
// project file) or a setting's own name (VALUE then taken as the control would take the text).

#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "core/app/AppState.h"
#include "core/data/FilesController.h"

namespace quorvex::cli {

// For a command's usage line.
inline constexpr const char* kFileSelectionUsage = "FILE... [--header-rows N|auto] [--x COL] [--y COL]...";
inline constexpr const char* kSetOptionUsage = "[--set KEY=VALUE]...";

struct FileSelection {
    std::vector<std::string> paths;
    std::optional<HeaderRowsOption> header_rows;  // absent: the read defaults
    std::optional<std::string> x;                 // absent: the guessed X column
    std::vector<std::string> ys;                  // empty: the guessed Y columns
};

// The value options above (selection and --set), to be declared with a command's own when
// it builds its Args.
std::vector<std::string> drawing_options();
// Joins them to a command's own value options.
std::vector<std::string> with_drawing_options(std::vector<std::string> own);

// The selection on the command line (every positional word is a FILE). Throws UsageError
// when there is no FILE or the header-row count is malformed.
FileSelection parse_file_selection(const Args& args);

// Adds the files to the Files list with the selection's read settings, then gives every
// file added its X and Y columns. Throws UsageError naming the file and the column when a
// file has no column of that name. Files that cannot be read are reported by the Files
// list as in the window and left out.
void load_file_selection(const FileSelection& selection, AppState& state, FilesController& files);

// Applies every --set KEY=VALUE in order (observers run). Throws UsageError for a word
// without "=", a key that is neither a project key nor a setting name, or a setting value of
// the wrong kind; a project value of the wrong type throws quorvex::Error with the message a
// project file would give.
void apply_set_options(const Args& args, AppState& state);

}  // namespace quorvex::cli
