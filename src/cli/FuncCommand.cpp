// quorvex-cli func: the y = f(x) curve of the Style tab, sampled as the graph draws it or as
// "解析へ送る" builds its record, as CSV on standard output.

#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/Csv.h"
#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/expr/FunctionPlot.h"

namespace quorvex::cli {
namespace {

// NaN (a failing sample) prints as "nan", like every other number text of the program.
std::string number_text(double v) {
    return std::isnan(v) ? std::string("nan") : format_shortest(v);
}

int run_func(const std::vector<std::string>& words) {
    const Args args(words, {"xmin", "xmax", "points", "mode"});
    if (args.positionals().size() != 1) throw UsageError{"func needs exactly one EXPR"};
    const std::string mode = args.option_or("mode", "draw");
    // The mode is checked before any setting is touched or sampled.
    if (mode != "draw" && mode != "send") throw UsageError{"--mode must be draw or send"};

    plot::FunctionPlotSettings s;
    s.func_expr_var.set(args.positionals()[0]);
    // xmin and xmax go to their settings as text, so parsing them is left to those settings.
    if (auto v = args.option("xmin")) s.func_xmin_var.set(*v);
    if (auto v = args.option("xmax")) s.func_xmax_var.set(*v);
    if (auto v = args.option("points")) {
        const auto n = parse_float(*v);
        // The 2e9 bound keeps the cast to int in range; "--points 50.5" is rejected here.
        if (!n || *n != std::trunc(*n) || std::fabs(*n) > 2e9) throw UsageError{"--points must be an integer"};
        s.func_samples_var.set(static_cast<int>(*n));
    }

    std::string out;
    if (mode == "draw") {
        // Draw mode prints every sample, nan included, one row per entry of xs.
        const expr::FunctionCurve c = expr::sample_function_curve(s);
        out = "x,y\n";
        for (std::size_t i = 0; i < c.xs.size(); ++i) out += number_text(c.xs[i]) + "," + number_text(c.ys[i]) + "\n";
        write_stdout(out);
        return 0;
    }
    expr::GeneratedSeries series;
    try {
        // A failure here prints only its message; nothing has been written to standard output yet.
        series = expr::_func_generate_series(s, "1.0", "1.0");
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Headers are CSV-quoted; the cells are copied as the series holds them.
    out = csv_quote(series.headers[0], ',') + "," + csv_quote(series.headers[1], ',') + "\n";
    for (std::size_t r = 0; r < series.rows.rows(); ++r) {
        out += std::string(series.rows.cell(r, 0)) + "," + std::string(series.rows.cell(r, 1)) + "\n";
        // Output is flushed once it reaches 65536 bytes (1 << 16), so a long series is never held
        // whole in one string.
        if (out.size() >= 1 << 16) {
            write_stdout(out);
            out.clear();
        }
    }
    // Writes what remains after the last flush, possibly nothing.
    write_stdout(out);
    return 0;
}

const CommandRegistration registration{{
    "func",
    "func EXPR [--xmin A] [--xmax B] [--points N] [--mode draw|send]",
    "Sample y = EXPR as the function plot draws it (draw: extended names, nan where a sample fails, 10 to 20000 "
    "points) or as it is sent to the Analysis tab (send: basic names, failing samples left out; an invalid input "
    "prints its message and exits 1), as CSV.",
    run_func,
}};

}  // namespace
}  // namespace quorvex::cli
