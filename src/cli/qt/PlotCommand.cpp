// quorvex-cli plot: draws files as the window would with default settings (or those given
// with --set), then saves the figure at its on-screen size and/or prints a description of
// what was drawn. A figure without any series is still saved and described, but the exit
// status 3 and the status text tell that nothing could be drawn.

#include <QGuiApplication>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/FigureDescription.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

int run_plot(const std::vector<std::string>& words) {
    const Args args(words, with_drawing_options({"o"}), {"describe"});
    const FileSelection selection = parse_file_selection(args);
    const auto out = args.option("o");
    const bool describe = args.flag("describe");
    if (!out && !describe) throw UsageError{"plot needs -o OUT or --describe"};
    if (out && !figure::format_for_path(QString::fromStdString(*out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication qt_app(argc, argv);

    plot::HeadlessApp headless;
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    plot::AppComponents& app = headless.app;
    apply_set_options(args, headless.state);
    load_file_selection(selection, headless.state, app.files);
    if (headless.state.datasets.empty()) return 1;
    app.composer.plot();
    const std::string status = headless.state.status_var.get();
    // Described before saving: the description is of the figure as the window shows it.
    const nlohmann::ordered_json description = describe ? plot::describe_figure(app.figure, status) : nullptr;
    if (out) {
        try {
            figure::save_figure(app.figure, QString::fromStdString(*out));
        } catch (const Error& e) {
            throw OutputError(std::string("保存に失敗しました。\n") + e.what());
        }
    }
    if (describe) print_json_line(description.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (plot::holds_series(app.view.ax) || plot::holds_series(app.view.ax2)) return 0;
    std::fprintf(stderr, "%s\nno series could be drawn\n", status.c_str());
    return 3;
}

const CommandRegistration registration{{
    "plot",
    std::string("plot ") + kFileSelectionUsage + " " + kSetOptionUsage + " [-o OUT.(png|svg|pdf)] [--describe]",
    "Add the files with the default read settings (or this header-row count), draw the chosen columns (or the "
    "guessed ones) with the default settings (or these), save the figure and/or print a description of it as JSON "
    "(at least one of -o and --describe).",
    run_plot,
}};

}  // namespace
}  // namespace quorvex::cli
