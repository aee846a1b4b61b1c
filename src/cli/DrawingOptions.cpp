/*
 * Turns the shared drawing options into changes to an AppState. parse_file_selection only collects
 * paths, header rows and column names. load_file_selection sets the read defaults before add_paths
 * so the files are read with them, then gives columns only to the datasets that call added.
 * apply_set_options sends each --set word to the project-key path or, failing that, to a setting
 * found by name.
 */
#include "cli/DrawingOptions.h"

#include <algorithm>

#include "core/base/Error.h"
#include "core/persist/SessionBundle.h"

namespace quorvex::cli {
namespace {

// The name as given must be one of the file's headers; names are not trimmed or
// case-folded, as the Files tab offers the headers exactly as read.
void require_column(const Dataset& ds, const std::string& name) {
    if (std::find(ds.headers.begin(), ds.headers.end(), name) == ds.headers.end())
        throw UsageError{"no column named '" + name + "' in " + ds.display_name()};
}

}  // namespace

std::vector<std::string> drawing_options() {
    return {"header-rows", "x", "y", "set"};
}

std::vector<std::string> with_drawing_options(std::vector<std::string> own) {
    for (auto& name : drawing_options()) own.push_back(std::move(name));
    return own;
}

FileSelection parse_file_selection(const Args& args) {
    FileSelection s;
    s.paths = args.positionals();
    if (s.paths.empty()) throw UsageError{"at least one FILE is needed"};
    // Only a given --header-rows is recorded; otherwise the read defaults stay as they are.
    if (args.option("header-rows")) s.header_rows = header_rows_option(args, 0);
    s.x = args.option("x");
    s.ys = args.options("y");
    return s;
}

void load_file_selection(const FileSelection& selection, AppState& state, FilesController& files) {
    if (selection.header_rows) {
        state.read_defaults.default_header_rows_var.set(selection.header_rows->count);
        state.read_defaults.default_header_auto_var.set(selection.header_rows->estimate);
    }
    // Datasets present before this call keep their columns; a file that fails to load adds no
    // dataset, so the loop sees only the new ones.
    const std::size_t first = state.datasets.size();
    files.add_paths(selection.paths);
    if (!selection.x && selection.ys.empty()) return;
    for (std::size_t i = first; i < state.datasets.size(); ++i) {
        Dataset& ds = state.datasets[i];
        if (selection.x) {
            require_column(ds, *selection.x);
            ds.x_name = *selection.x;
        }
        // Every Y name is checked before y_names is replaced.
        for (const auto& y : selection.ys) require_column(ds, y);
        if (!selection.ys.empty()) ds.y_names = selection.ys;
    }
    // The selected-file panel shows the columns now in force.
    files.choose_file(state.files.file_choice_var.get());
}

void apply_set_options(const Args& args, AppState& state) {
    for (const std::string& word : args.options("set")) {
        persist::SettingOverride o;
        try {
            o = persist::parse_setting_override(word);
        } catch (const Error& e) {
            throw UsageError{std::string("--set: ") + e.what()};
        }
        // Any Error from check_setting_override counts as "not a project key" and sends the word
        // on to the setting-name lookup.
        const bool project_key = [&] {
            try {
                persist::check_setting_override(state, o);
                return true;
            } catch (const Error&) {
                return false;
            }
        }();
        if (project_key) {
            persist::apply_setting_overrides(state, std::span(&o, 1));
            continue;
        }
        const SettingRef setting = [&] {
            try {
                return find_setting(state, o.path);
            } catch (const Error&) {
                throw UsageError{"--set: unknown key: " + o.path};
            }
        }();
        try {
            // The word has already been parsed, so it holds '='; the text after the first '=' goes
            // to the setting raw, so "name=a=b" passes "a=b".
            setting.set_text(word.substr(word.find('=') + 1));
        } catch (const Error& e) {
            throw UsageError{"--set " + word + ": " + e.what()};
        }
    }
}

}  // namespace quorvex::cli
