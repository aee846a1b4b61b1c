// quorvex-cli peaks: draws one column pair of a file as the window would, then searches the
// drawn series as the Detect tab does and writes the results as its "結果をCSV保存" writes them.

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "cli/Output.h"
#include "core/base/FloatParse.h"
#include "core/detect/DetectOutput.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

// "LO,HI" in either order.
detect::XLimits xlim_option(const std::string& text) {
    // Without a comma both bounds stay empty and the usage error follows. Only NaN is refused, so
    // infinite bounds pass. "5,1" gives lo 5 and hi 1 as written.
    const auto comma = text.find(',');
    const auto lo = comma == std::string::npos ? std::nullopt : parse_float(text.substr(0, comma));
    const auto hi = comma == std::string::npos ? std::nullopt : parse_float(text.substr(comma + 1));
    if (!lo || !hi || std::isnan(*lo) || std::isnan(*hi)) throw UsageError{"--xlim needs LO,HI: " + text};
    return {*lo, *hi};
}

// The spin box's rule: the number as an integer within its range, 1 when it is no number.
int min_points_option(const std::string& text) {
    // Example: "3.7" becomes 3, "0" or "-5" become 1, "20000" becomes 9999, and "abc" or "inf"
    // become 1.
    const auto v = parse_float(text);
    if (!v || !std::isfinite(*v)) return 1;
    return static_cast<int>(std::clamp(std::trunc(*v), 1.0, 9999.0));
}

void apply_detect_options(const Args& args, detect::DetectSettings& s) {
    // The find switches are written only when at least one is given, so "--min" alone turns maxima
    // off. With neither switch, both keep the state's values.
    if (args.flag("max") || args.flag("min")) {
        s.det_find_max_var.set(args.flag("max"));
        s.det_find_min_var.set(args.flag("min"));
    }
    if (const auto p = args.option("prominence")) s.det_min_prom_var.set(*p);
    if (const auto n = args.option("min-points")) s.det_min_pts_var.set(min_points_option(*n));
    if (const auto d = args.option("min-dx")) s.det_min_dx_var.set(*d);
    // Unlike the options above, the low-pass switch is always written. Its absence turns filtering
    // off even when a --set given earlier turned it on.
    s.det_use_lpf_var.set(args.flag("lowpass"));
}

int run_peaks(const std::vector<std::string>& words) {
    const Args args(words, {"x", "y", "header-rows", "prominence", "min-points", "min-dx", "xlim", "set"},
                    {"max", "min", "lowpass"});
    if (args.positionals().size() != 1) throw UsageError{"peaks needs one FILE"};
    const auto x = args.option("x"), y = args.option("y");
    if (!x || !y) throw UsageError{"peaks needs --x COL and --y COL"};
    FileSelection selection;
    selection.paths = args.positionals();
    // The header-row count is read only when given; otherwise the selection keeps its own default.
    if (args.option("header-rows")) selection.header_rows = header_rows_option(args, 0);
    selection.x = x;
    selection.ys = {*y};
    const std::optional<detect::XLimits> xlim =
        args.option("xlim") ? std::optional(xlim_option(*args.option("xlim"))) : std::nullopt;

    // The offscreen platform is set only when none is chosen, so a user's QT_QPA_PLATFORM wins.
    // The application must exist before drawing and lives until run_peaks returns.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "quorvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication qt_app(argc, argv);

    plot::HeadlessApp headless;
    // Messages that the window would show in dialogs go to standard error, leaving standard output
    // for the CSV alone.
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    plot::AppComponents& app = headless.app;
    AppState& state = headless.state;
    apply_set_options(args, state);
    apply_detect_options(args, state.detect);
    // This runs after the settings are applied and before any file is read, so a missing filter
    // ends with status 1 without loading or drawing.
    if (args.flag("lowpass") && !app.ctx.hooks._an_lowpass_series) {
        std::fprintf(stderr, "the low-pass filter is not available\n");
        return 1;
    }
    load_file_selection(selection, state, app.files);
    // When nothing could be loaded, the command returns 1 and writes no CSV.
    if (state.datasets.empty()) return 1;
    app.composer.plot();

    // The results of every collected series go into one vector, in collection order, and are
    // written as a single CSV. If nothing is found, the CSV is whatever det_results_csv makes of
    // an empty list, and the status is still 0.
    const detect::DetectOptions options = detect::read_detect_options(state.detect);
    std::vector<detect::DetectResult> results;
    for (const auto& entry : app.det_markers._det_collect_all_series())
        detect::detect_in_series(entry, options, xlim, app.ctx.hooks, results);
    write_stdout(detect::det_results_csv(results));
    return 0;
}

// The registration object is constructed during static initialization, which adds the peaks
// command with its usage text and help.
const CommandRegistration registration{{
    "peaks",
    "peaks FILE --x COL --y COL [--header-rows N] [--max] [--min] [--prominence P] [--min-points N] [--min-dx D] "
    "[--xlim LO,HI] [--lowpass] [--set NAME=VALUE]...",
    "Draw the column pair of FILE as the window does, find its maxima (--max, the default) and/or minima (--min) as "
    "the Detect tab does (--lowpass: on the values filtered with the Analysis tab's low-pass settings) and write the "
    "results as its CSV.",
    run_peaks,
}};

}  // namespace
}  // namespace quorvex::cli
