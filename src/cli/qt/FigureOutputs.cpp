#include "cli/qt/FigureOutputs.h"

#include <QString>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Output.h"
#include "cli/qt/ImageExportArgs.h"
#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/FigureDescription.h"
#include "plot/ImageExporter.h"

namespace quorvex::cli {

std::unique_ptr<QGuiApplication> start_headless_qt() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quorvex-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::string figure_outputs_usage() {
    return std::string("[-o OUT.(png|svg|pdf)] [--describe] ") + kImageExportUsage;
}

std::vector<std::string> with_figure_output_options(std::vector<std::string> own) {
    own.push_back("o");
    return with_image_export_options(std::move(own));
}

std::vector<std::string> with_figure_output_switches(std::vector<std::string> own) {
    own.push_back("describe");
    return with_image_export_switches(std::move(own));
}

FigureOutputs figure_outputs(const Args& args, const std::string& command) {
    FigureOutputs outputs{args.option("o"), args.flag("describe")};
    if (!outputs.out && !outputs.describe) throw UsageError{command + " needs -o OUT or --describe"};
    if (outputs.out && !figure::format_for_path(QString::fromStdString(*outputs.out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};
    // A malformed size option is a usage error before anything is read or drawn; the values
    // themselves are applied to the settings in force once the graph is drawn.
    image_export::ImageExportSettings settings;
    image_export::SaveImageOptions options;
    apply_image_export_args(args, settings, options);
    return outputs;
}

int write_figure_outputs(const FigureOutputs& outputs, const Args& args, plot::HeadlessApp& headless) {
    plot::AppComponents& app = headless.app;
    // Saving adds its own notes to the status line; the drawing's report is the one shown, and
    // the description is of the figure as the window shows it.
    const std::string drawn_status = headless.state.status_var.get();
    const nlohmann::ordered_json description =
        outputs.describe ? plot::describe_figure(app.figure, drawn_status) : nlohmann::ordered_json();
    if (outputs.out) {
        image_export::SaveImageOptions options;
        apply_image_export_args(args, headless.state.save_image, options);
        try {
            plot::export_figure_image(app, headless.state.save_image, options, *outputs.out);
        } catch (const Error& e) {
            throw OutputError(std::string("保存に失敗しました。\n") + e.what());
        }
    }
    if (outputs.describe)
        print_json_line(description.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (plot::holds_series(app.view.ax) || plot::holds_series(app.view.ax2)) return 0;
    std::fprintf(stderr, "%s\nno series could be drawn\n", drawn_status.c_str());
    return 3;
}

}  // namespace quorvex::cli
