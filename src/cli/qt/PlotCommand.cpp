// quorvex-cli plot: draws files as the window would with default settings and saves the
// figure as the save-image dialog would with its defaults (on-screen size, cropped to the
// drawing), or at the size the options give. A figure without any series is still saved,
// but the exit status 3 and the status text tell that nothing could be drawn.

#include <QGuiApplication>
#include <cstdio>

#include "cli/Command.h"
#include "cli/Output.h"
#include "cli/qt/ImageExportArgs.h"
#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/HeadlessApp.h"
#include "plot/ImageExporter.h"

namespace quorvex::cli {
namespace {

int run_plot(const std::vector<std::string>& words) {
    const Args args(words, with_image_export_options({"o", "header-rows"}), kImageExportSwitches);
    const auto out = args.option("o");
    if (!out || args.positionals().empty()) throw UsageError{"plot needs at least one FILE and -o OUT"};
    if (!figure::format_for_path(QString::fromStdString(*out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};
    const bool header_rows_given = args.option("header-rows").has_value();
    const HeaderRowsOption header_rows = header_rows_option(args, 0);
    // The dialog's settings and options from their defaults, with what the command line gives.
    image_export::ImageExportSettings export_settings;
    image_export::SaveImageOptions export_options;
    apply_image_export_args(args, export_settings, export_options);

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
    app.composer.plot();
    // Saving adds its own notes to the status line; the drawing's report is the one shown.
    const std::string drawn_status = headless.state.status_var.get();
    try {
        plot::export_figure_image(app, export_settings, export_options, *out);
    } catch (const Error& e) {
        throw OutputError(std::string("保存に失敗しました。\n") + e.what());
    }
    if (plot::holds_series(app.view.ax) || plot::holds_series(app.view.ax2)) return 0;
    std::fprintf(stderr, "%s\nno series could be drawn\n", drawn_status.c_str());
    return 3;
}

const CommandRegistration registration{{
    "plot",
    std::string("plot FILE... -o OUT.(png|svg|pdf) [--header-rows N|auto] ") + kImageExportUsage,
    "Add the files with the default read settings (or this header-row count), draw them with the default settings and "
    "save the figure as the save-image dialog does.",
    run_plot,
}};

}  // namespace
}  // namespace quorvex::cli
