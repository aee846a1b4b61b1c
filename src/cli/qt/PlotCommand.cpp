// quorvex-cli plot: draws files as the window would with default settings and saves the
// figure at its on-screen size. A figure without any series is still saved, but the exit
// status 3 and the status text tell that nothing could be drawn.

#include <QGuiApplication>
#include <cstdio>

#include "cli/Command.h"
#include "cli/Output.h"
#include "cli/ProjectOptions.h"
#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

int run_plot(const std::vector<std::string>& words) {
    const Args args(words, {"o", "header-rows", "set"});
    const auto out = args.option("o");
    if (!out || args.positionals().empty()) throw UsageError{"plot needs at least one FILE and -o OUT"};
    if (!figure::format_for_path(QString::fromStdString(*out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};
    const bool header_rows_given = args.option("header-rows").has_value();
    const HeaderRowsOption header_rows = header_rows_option(args, 0);
    const auto overrides = setting_overrides(args);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication qt_app(argc, argv);

    plot::HeadlessApp headless;
    if (header_rows_given) {
        headless.state.read_defaults.default_header_rows_var.set(header_rows.count);
        headless.state.read_defaults.default_header_auto_var.set(header_rows.estimate);
    }
    headless.ui.open_files_answers.push_back(args.positionals());
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    plot::AppComponents& app = headless.app;
    app.files.add_files();
    if (headless.state.datasets.empty()) return 1;
    apply_setting_overrides(headless.state, overrides);
    app.composer.plot();
    try {
        figure::save_figure(app.figure, QString::fromStdString(*out));
    } catch (const Error& e) {
        throw OutputError(std::string("保存に失敗しました。\n") + e.what());
    }
    if (plot::holds_series(app.view.ax) || plot::holds_series(app.view.ax2)) return 0;
    std::fprintf(stderr, "%s\nno series could be drawn\n", headless.state.status_var.get().c_str());
    return 3;
}

const CommandRegistration registration{{
    "plot",
    "plot FILE... -o OUT.(png|svg|pdf) [--header-rows N|auto] [--set KEY=VALUE]...",
    "Add the files with the default read settings (or this header-row count), draw them with the default settings "
    "(or these, as dotted project.json keys) and save the figure.",
    run_plot,
}};

}  // namespace
}  // namespace quorvex::cli
