// quorvex-cli bundle: makes a project file from data files, as adding them in the Files tab
// and pressing "プロット保存" would, so that projects can be made by scripts.

#include <cstdio>

#include "cli/Command.h"
#include "cli/ProjectOptions.h"
#include "core/app/HeadlessUiServices.h"
#include "core/data/FilesController.h"
#include "core/persist/ProjectBundle.h"

namespace quorvex::cli {
namespace {

int run_bundle(const std::vector<std::string>& words) {
    const Args args(words, {"o", "header-rows", "x", "y", "set"});
    const auto out = args.option("o");
    if (!out || args.positionals().empty()) throw UsageError{"bundle needs at least one FILE and -o PROJECT"};
    const bool header_rows_given = args.option("header-rows").has_value();
    const HeaderRowsOption header_rows = header_rows_option(args, 0);
    const auto overrides = setting_overrides(args);

    AppState state;
    HeadlessUiServices ui;
    ui.message_sink = [](const HeadlessUiServices::Message& m) {
        if (m.kind != "info") std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    AppContext ctx{state, ui, {}};
    FilesController files(ctx);
    persist::ProjectBundle bundle(ctx, files);
    if (header_rows_given) {
        state.read_defaults.default_header_rows_var.set(header_rows.count);
        state.read_defaults.default_header_auto_var.set(header_rows.estimate);
    }
    ui.open_files_answers.push_back(args.positionals());
    files.add_files();
    // A project missing one of the files asked for would pass for a complete one.
    if (state.datasets.size() != args.positionals().size()) return 1;
    apply_column_options(args, state.datasets);
    apply_setting_overrides(state, overrides);
    return bundle.save_to(*out) ? 0 : 1;
}

const CommandRegistration registration{{
    "bundle",
    "bundle FILE... -o PROJECT.quorvexz [--header-rows N|auto] [--x COL] [--y COL]... [--set KEY=VALUE]...",
    "Add the files as plot does (with these columns), apply the settings (dotted project.json keys) and save the "
    "project file as プロット保存 does.",
    run_bundle,
}};

}  // namespace
}  // namespace quorvex::cli
