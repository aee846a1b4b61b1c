// quorvex-cli plot: draws files as the window would with default settings (or those given
// with --set), then saves the figure as the save-image dialog would with its defaults
// (on-screen size, cropped to the drawing) or at the size the options give, and/or prints a
// description of what was drawn. A figure without any series is still saved and described,
// but the exit status 3 and the status text tell that nothing could be drawn.

#include <cstdio>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "cli/qt/FigureOutputs.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

int run_plot(const std::vector<std::string>& words) {
    const Args args(words, with_figure_output_options(drawing_options()), with_figure_output_switches({}));
    const FileSelection selection = parse_file_selection(args);
    const FigureOutputs outputs = figure_outputs(args, "plot");

    const auto qt = start_headless_qt();
    plot::HeadlessApp headless;
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    apply_set_options(args, headless.state);
    load_file_selection(selection, headless.state, headless.app.files);
    if (headless.state.datasets.empty()) return 1;
    headless.app.composer.plot();
    return write_figure_outputs(outputs, args, headless);
}

const CommandRegistration registration{{
    "plot",
    std::string("plot ") + kFileSelectionUsage + " " + kSetOptionUsage + " " + figure_outputs_usage(),
    "Add the files with the default read settings (or this header-row count), draw the chosen columns (or the "
    "guessed ones) with the default settings (or these), save the figure as the save-image dialog does and/or "
    "print a description of it as JSON (at least one of -o and --describe).",
    run_plot,
}};

}  // namespace
}  // namespace quorvex::cli
