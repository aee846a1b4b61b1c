// quorvex-cli render: draws a saved project as "プロット読込" would show it and saves the
// figure and/or prints a description of it. The project is loaded without dialogs, each --set
// is applied afterwards as a value read from the file would be, then the graph is drawn once.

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

struct RenderRequest {
    std::string project;
    std::optional<std::string> out;  // image file; .png, .svg or .pdf
    bool describe = false;
};

RenderRequest render_request(const Args& args) {
    if (args.positionals().size() != 1) throw UsageError{"render needs exactly one PROJECT"};
    RenderRequest request{args.positionals()[0], args.option("o"), args.flag("describe")};
    if (!request.out && !request.describe) throw UsageError{"render needs -o OUT or --describe"};
    if (request.out && !figure::format_for_path(QString::fromStdString(*request.out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};
    return request;
}

// What render produces from the drawn graph; the description is taken before saving, of the
// figure as the window shows it.
int write_outputs(const RenderRequest& request, plot::AppComponents& app, const std::string& status) {
    const nlohmann::ordered_json description =
        request.describe ? plot::describe_figure(app.figure, status) : nlohmann::ordered_json();
    if (request.out) {
        try {
            figure::save_figure(app.figure, QString::fromStdString(*request.out));
        } catch (const Error& e) {
            throw OutputError(std::string("保存に失敗しました。\n") + e.what());
        }
    }
    if (request.describe)
        print_json_line(description.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

int run_render(const std::vector<std::string>& words) {
    const Args args(words, {"o", "set"}, {"describe"});
    const RenderRequest request = render_request(args);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication qt_app(argc, argv);

    plot::HeadlessApp headless;
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        if (m.kind != "info") std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    plot::AppComponents& app = headless.app;
    if (!app.bundle.load_from(request.project)) return 1;
    apply_set_options(args, headless.state);
    app.composer.plot();
    return write_outputs(request, app, headless.state.status_var.get());
}

const CommandRegistration registration{{
    "render",
    std::string("render PROJECT.quorvexz [-o OUT.(png|svg|pdf)] [--describe] ") + kSetOptionUsage,
    "Load the project as プロット読込 does, apply the settings, draw it, save the figure and/or print a "
    "description of it as JSON (at least one of -o and --describe).",
    run_render,
}};

}  // namespace
}  // namespace quorvex::cli
