// quorvex-cli bundle: makes a project file from data files, as adding them in the Files tab
// and pressing "プロット保存" would, so that projects can be made by scripts.

#include <cstdio>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "core/app/HeadlessUiServices.h"
#include "core/data/FilesController.h"
#include "core/persist/ProjectBundle.h"

namespace quorvex::cli {
namespace {

int run_bundle(const std::vector<std::string>& words) {
    const Args args(words, with_drawing_options({"o"}));
    const FileSelection selection = parse_file_selection(args);
    const auto out = args.option("o");
    if (!out) throw UsageError{"bundle needs -o PROJECT"};

    AppState state;
    HeadlessUiServices ui;
    ui.message_sink = [](const HeadlessUiServices::Message& m) {
        if (m.kind != "info") std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    AppContext ctx{state, ui, {}};
    FilesController files(ctx);
    persist::ProjectBundle bundle(ctx, files);
    apply_set_options(args, state);
    load_file_selection(selection, state, files);
    // A project missing one of the files asked for would pass for a complete one.
    if (state.datasets.size() != selection.paths.size()) return 1;
    return bundle.save_to(*out) ? 0 : 1;
}

const CommandRegistration registration{{
    "bundle",
    std::string("bundle ") + kFileSelectionUsage + " " + kSetOptionUsage + " -o PROJECT.quorvexz",
    "Add the files as plot does (with these columns), apply the settings and save the project file as "
    "プロット保存 does.",
    run_bundle,
}};

}  // namespace
}  // namespace quorvex::cli
