// quorvex-cli render: draws a saved project as "プロット読込" would show it, then saves the
// figure with the project's image-export settings (or the sizes given) and/or prints a
// description of it. The project is loaded without dialogs and each --set is applied
// afterwards as a value read from the file would be.

#include <cstdio>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "cli/qt/FigureOutputs.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

int run_render(const std::vector<std::string>& words) {
    const Args args(words, with_figure_output_options({"set"}), with_figure_output_switches({}));
    if (args.positionals().size() != 1) throw UsageError{"render needs exactly one PROJECT"};
    const FigureOutputs outputs = figure_outputs(args, "render");

    const auto qt = start_headless_qt();
    plot::HeadlessApp headless;
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        if (m.kind != "info") std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    if (!headless.app.bundle.load_from(args.positionals()[0])) return 1;
    apply_set_options(args, headless.state);
    headless.app.composer.plot();
    return write_figure_outputs(outputs, args, headless);
}

const CommandRegistration registration{{
    "render",
    std::string("render PROJECT.quorvexz ") + kSetOptionUsage + " " + figure_outputs_usage(),
    "Load the project as プロット読込 does, apply the settings, draw it, save the figure with the project's "
    "image-export settings and/or print a description of it as JSON (at least one of -o and --describe).",
    run_render,
}};

}  // namespace
}  // namespace quorvex::cli
