// quorvex-cli plot: draws files as the window would with default settings and saves the
// figure at its on-screen size. A figure without any series is still saved, but the exit
// status 3 and the status text tell that nothing could be drawn.

#include <QGuiApplication>
#include <cstdio>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/app/AppContext.h"
#include "core/base/Error.h"
#include "core/data/FilesController.h"
#include "figure/Export.h"
#include "plot/PlotComposer.h"

namespace quorvex::cli {
namespace {

// Dialog answers come from the command line; messages go to standard error.
class CliUiServices : public UiServices {
public:
    explicit CliUiServices(std::vector<std::string> files) : files_(std::move(files)) {}

    void show_info(const std::string&, const std::string& text) override { print(text); }
    void show_warning(const std::string&, const std::string& text) override { print(text); }
    void show_error(const std::string&, const std::string& text) override { print(text); }
    bool ask_yes_no(const std::string&, const std::string&) override { return false; }
    std::vector<std::string> open_files(const FileDialogOptions&) override { return std::exchange(files_, {}); }
    std::optional<std::string> open_file(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save_file(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> choose_directory(const std::string&) override { return std::nullopt; }
    std::optional<std::string> choose_color(const std::string&, const std::string&) override { return std::nullopt; }
    void set_clipboard(const std::string&) override {}
    std::string clipboard() override { return {}; }
    bool open_in_viewer(const std::string&) override { return false; }
    void set_status(const std::string&) override {}

private:
    static void print(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
    std::vector<std::string> files_;
};

int run_plot(const std::vector<std::string>& words) {
    const Args args(words, {"o"});
    const auto out = args.option("o");
    if (!out || args.positionals().empty()) throw UsageError{"plot needs at least one FILE and -o OUT"};
    if (!figure::format_for_path(QString::fromStdString(*out)))
        throw UsageError{"the output must end in .png, .svg or .pdf"};

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    AppState state;
    CliUiServices ui(args.positionals());
    AppContext ctx{state, ui, {}};
    FilesController files(ctx);
    files.add_files();
    if (state.datasets.empty()) return 1;

    figure::Figure fig(8.8, 5.6, 100.0);
    plot::PlotView view(fig);
    plot::AxesUpdater axes(ctx, view);
    plot::PlotComposer composer(ctx, view, axes);
    composer.init_figure();
    composer.plot();
    try {
        figure::save_figure(fig, QString::fromStdString(*out));
    } catch (const Error& e) {
        throw OutputError(std::string("保存に失敗しました。\n") + e.what());
    }
    if (plot::holds_series(view.ax) || plot::holds_series(view.ax2)) return 0;
    std::fprintf(stderr, "%s\nno series could be drawn\n", state.status_var.get().c_str());
    return 3;
}

const CommandRegistration registration{{
    "plot",
    "plot FILE... -o OUT.(png|svg|pdf)",
    "Add the files with the default read settings, draw them with the default settings and save the figure.",
    run_plot,
}};

}  // namespace
}  // namespace quorvex::cli
