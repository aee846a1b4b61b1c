// quorvex-cli render: draws a saved project as "プロット読込" would show it and saves the
// figure. The project is loaded without dialogs, each --set is applied afterwards as a value
// read from the file would be, then the graph is drawn once and written out.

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

struct RenderRequest {
    std::string project;
    std::optional<std::string> out;  // image file; .png, .svg or .pdf
    std::vector<persist::SettingOverride> overrides;
};

RenderRequest render_request(const std::vector<std::string>& words) {
    const Args args(words, {"o", "set"});
    if (args.positionals().size() != 1) throw UsageError{"render needs exactly one PROJECT"};
    RenderRequest request{args.positionals()[0], args.option("o"), setting_overrides(args)};
    if (!request.out) throw UsageError{"render needs -o OUT"};
    if (!figure::format_for_path(QString::fromStdString(*request.out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};
    return request;
}

// What render produces from the drawn graph.
int write_outputs(const RenderRequest& request, plot::AppComponents& app) {
    if (request.out) {
        try {
            figure::save_figure(app.figure, QString::fromStdString(*request.out));
        } catch (const Error& e) {
            throw OutputError(std::string("保存に失敗しました。\n") + e.what());
        }
    }
    return 0;
}

int run_render(const std::vector<std::string>& words) {
    const RenderRequest request = render_request(words);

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
    apply_setting_overrides(headless.state, request.overrides);
    app.composer.plot();
    return write_outputs(request, app);
}

const CommandRegistration registration{{
    "render",
    "render PROJECT.quorvexz -o OUT.(png|svg|pdf) [--set KEY=VALUE]...",
    "Load the project as プロット読込 does, apply the settings (dotted project.json keys, VALUE read as JSON when "
    "it parses), draw it and save the figure.",
    run_render,
}};

}  // namespace
}  // namespace quorvex::cli
