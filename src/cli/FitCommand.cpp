// quorvex-cli fit: the regression of one column pair of a file, exactly as the graph fits that
// series, as one JSON object.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/DrawingOptions.h"
#include "cli/Output.h"
#include "core/app/HeadlessUiServices.h"
#include "core/base/FloatParse.h"
#include "core/expr/FileExpr.h"
#include "core/plot/SeriesFit.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

// NaN and infinities have no JSON form: they print as null.
ordered_json number(double v) {
    return std::isfinite(v) ? ordered_json(v) : ordered_json(nullptr);
}

// Non-finite entries become null in place, so each position still matches the term it belongs to.
ordered_json numbers(const std::vector<double>& vs) {
    ordered_json a = ordered_json::array();
    for (double v : vs) a.push_back(number(v));
    return a;
}

plot::FitRequest request_of(const Args& args) {
    plot::FitRequest r;
    const std::string type = args.option_or("type", "line");
    if (type != "line" && type != "poly") throw UsageError{"--type must be line or poly"};
    r.straight = type == "line";
    const std::string degree = args.option_or("degree", "2");
    const auto d = parse_float(degree);
    // The 1e6 bound keeps the cast to int in range; the result is then clamped, so "--degree 12"
    // fits degree 8 and "1" degree 2, while "2.5" is rejected. The degree is checked even for
    // --type line.
    if (!d || *d != std::trunc(*d) || std::fabs(*d) > 1e6) throw UsageError{"--degree must be an integer"};
    r.degree = std::clamp(static_cast<int>(*d), 2, 8);
    return r;
}

int run_fit(const std::vector<std::string>& words) {
    // No --set and no switches are declared here, so passing either is a usage error.
    const Args args(words, {"x", "y", "header-rows", "type", "degree"});
    if (args.positionals().size() != 1) throw UsageError{"fit needs exactly one FILE"};
    if (!args.option("x") || !args.option("y")) throw UsageError{"fit needs --x COL and --y COL"};
    const plot::FitRequest request = request_of(args);
    FileSelection selection = parse_file_selection(args);
    // Only the last --y is loaded and fitted: "--y a --y b" fits column b.
    selection.ys = {*args.option("y")};

    AppState state;
    HeadlessUiServices ui;
    // Every message, info included, goes to standard error, so standard output carries only the
    // JSON.
    ui.message_sink = [](const HeadlessUiServices::Message& m) { std::fprintf(stderr, "%s\n", m.text.c_str()); };
    AppContext ctx{state, ui, {}};
    FilesController files(ctx);
    load_file_selection(selection, state, files);
    // No dataset means the file could not be read, and the Files list has already reported it
    // through the message sink.
    if (state.datasets.empty()) return 1;
    const Dataset& ds = state.datasets.front();
    const std::string& y = selection.ys.front();
    const auto& range = state.plot.range;
    // The scales are those of a fresh AppState, as fit takes no --set.
    const auto values =
        expr::_build_xy_for_plot_with_file_expr(ds, y, range.x_scale_var.get(), range.y_scale_var.get());
    std::vector<double> xs, ys;
    // Pairs run to the shorter column and drop any with a non-finite side: x [1, NaN, 3] with y
    // [2, 4, inf] keeps only (1, 2).
    for (std::size_t i = 0; i < std::min(values.x.size(), values.y.size()); ++i) {
        if (!std::isfinite(values.x[i]) || !std::isfinite(values.y[i])) continue;
        xs.push_back(values.x[i]);
        ys.push_back(values.y[i]);
    }

    const auto fit = plot::fit_series(ds.display_name() + " : " + y, xs, ys, request);
    ordered_json out;
    if (!fit) {
        out["fit"] = nullptr;
    } else {
        out["type"] = fit->straight ? "line" : "poly";
        out["degree"] = fit->degree;
        out["coefficients"] = numbers(fit->coefficients);
        out["r2"] = number(fit->r2);
        out["sigma"] = number(fit->sigma);
        out["se"] = numbers(fit->se);
        out["equation"] = fit->equation;
        out["label"] = fit->label;
        std::string report;
        // Report lines are joined with newlines, with none at the end.
        for (const auto& line : fit->report) report += (report.empty() ? "" : "\n") + line;
        out["report"] = report;
    }
    // Invalid UTF-8 in names or labels is replaced rather than making dump throw.
    print_json_line(out.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    return 0;
}

const CommandRegistration registration{{
    "fit",
    "fit FILE --x COL --y COL [--header-rows N|auto] [--type line|poly] [--degree D]",
    "Fit the finite points of one column pair as the graph's regression does (straight line, or a polynomial of "
    "degree 2 to 8) and print the result as JSON: coefficients ascending, R², sigma, standard errors, equation, "
    "legend label and report; {\"fit\": null} when there is no fit.",
    run_fit,
}};

}  // namespace
}  // namespace quorvex::cli
