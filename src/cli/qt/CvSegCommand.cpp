// quorvex-cli cvseg: a file as the one selected CV target, its turning points and segments
// as the segment count sees them, and per Y column the segment styles and legend texts as
// the graph draws them.

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "core/cvseg/CvSegments.h"
#include "plot/HeadlessApp.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

// "\n" typed on a command line arrives as a backslash and an n.
std::string unescape_line_breaks(const std::string& text) {
    // Only a backslash followed by n becomes a line break. For example, two backslashes and an n
    // give one backslash and a line break, because the first backslash is not followed by n and is
    // kept as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A segment without a label gets JSON null, not an empty string.
ordered_json segment_json(const plot::CvSegmentDrawing& d) {
    const auto& s = d.style;
    return ordered_json{
        {"index", d.plan.index},
        {"range", {d.plan.range.first, d.plan.range.second}},
        {"color", s.color.name().toStdString()},
        {"linestyle", s.linestyle},
        {"linewidth", s.linewidth},
        {"marker", s.marker},
        {"markersize", s.markersize},
        {"label", d.plan.label ? ordered_json(*d.plan.label) : ordered_json(nullptr)},
        {"drawn", d.plan.drawn},
    };
}

// The segments of column y of the dataset at position 0, as `plot` draws them.
ordered_json series_json(plot::AppComponents& app, const std::string& y) {
    // Only the dataset at position 0 is used, since configure made row 0 the only CV target.
    const Dataset& ds = app.state.datasets.at(0);
    const plot::ResolvedSeriesStyle style = plot::resolve_series_style(app.state.plot, ds, 0, y);
    const plot::SeriesValues raw = app.composer.series_values(ds, y);
    plot::SeriesValues finite;
    // Pairs are taken up to the shorter of the two vectors, and any pair with a NaN or infinite
    // value is dropped. Once a point is dropped, positions in `finite` no longer match the file's
    // row numbers.
    for (std::size_t i = 0; i < std::min(raw.xs.size(), raw.ys.size()); ++i) {
        if (!std::isfinite(raw.xs[i]) || !std::isfinite(raw.ys[i])) continue;
        finite.xs.push_back(raw.xs[i]);
        finite.ys.push_back(raw.ys[i]);
    }
    const plot::DrawnSeries drawn{style.label, style.color, nullptr, style.right_axis, &finite};
    ordered_json segments = ordered_json::array();
    // When the drawer returns no plan, "segments" stays an empty array rather than null.
    if (const auto plan = app.cvseg_drawer.plan(0, drawn, style.line_props(), style.scatter))
        for (const auto& d : *plan) segments.push_back(segment_json(d));
    return ordered_json{{"y", y}, {"segments", std::move(segments)}};
}

void configure(plot::AppComponents& app, const Args& args) {
    Dataset& ds = app.state.datasets.at(0);
    const std::string name = ds.display_name();
    // run_cvseg has already checked that --x is present.
    ds.x_name = *args.option("x");
    if (ds.column_index(ds.x_name) < 0) throw Error(name + ": X列が未設定/不在。");
    const auto ys = args.options("y");
    // Without --y, the Y columns read from the file are validated instead. A Y column equal to X
    // is refused.
    if (!ys.empty()) ds.y_names = ys;
    for (const auto& y : ds.y_names)
        if (y == ds.x_name || ds.column_index(y) < 0) throw Error(name + ": Y列が未設定/不在 (" + y + ")");

    cvseg::CvSegSettings& s = app.state.cvseg;
    s.cvseg_dxmin_var.set(args.option_or("dxmin", "0"));
    s.cvseg_rules_text_var.set(unescape_line_breaks(args.option_or("rules", cvseg::kDefaultRules)));
    s.cvseg_legend_mode_var.set(args.option_or("legend-mode", "代表のみ"));
    s.cvseg_hide_unspecified_var.set(args.flag("hide-unspecified"));
    // Enabling comes after the other settings, and only then is row 0 chosen from the rebuilt
    // list.
    s.cvseg_enable_var.set(true);  // rebuilds the target list
    app.cvseg.set_target_rows({0});
}

int run_cvseg(const std::vector<std::string>& words) {
    const Args args(words, {"x", "y", "header-rows", "dxmin", "rules", "legend-mode"}, {"hide-unspecified"});
    // Arguments are checked before any Qt object exists.
    if (args.positionals().size() != 1 || !args.option("x")) throw UsageError{"cvseg needs one FILE and --x COL"};
    // header_rows_option cannot tell a given value from its default of 0, so the read defaults are
    // overridden only when --header-rows was actually typed.
    const bool header_rows_given = args.option("header-rows").has_value();
    const HeaderRowsOption header_rows = header_rows_option(args, 0);

    // The offscreen platform needs no display; a platform the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char prog[] = "quorvex-cli";
    char* argv[] = {prog, nullptr};
    // QGuiApplication keeps a reference to argc, so argc, prog and argv are locals that live until
    // the function returns.
    QGuiApplication qt_app(argc, argv);

    plot::HeadlessApp headless;
    if (header_rows_given) {
        headless.state.read_defaults.default_header_rows_var.set(header_rows.count);
        headless.state.read_defaults.default_header_auto_var.set(header_rows.estimate);
    }
    // The queued answer makes add_files take the given path instead of asking, and its messages go
    // to standard error.
    headless.ui.open_files_answers.push_back(args.positionals());
    headless.ui.message_sink = [](const HeadlessUiServices::Message& m) {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    };
    plot::AppComponents& app = headless.app;
    app.files.add_files();
    // A file that could not be read has already been reported through the sink, so the command
    // ends with status 1 and nothing on standard output.
    if (headless.state.datasets.empty()) return 1;
    configure(app, args);

    const Dataset& ds = headless.state.datasets[0];
    const std::vector<double> xs = cvseg::_cv_raw_x_values(ds);
    // The turning points come from the raw X values and the parsed --dxmin, and the segments are
    // the [start, end] pairs derived from them.
    const auto turns = cvseg::_cv_turning_indices(xs, cvseg::parse_dxmin(headless.state.cvseg.cvseg_dxmin_var.get()));
    ordered_json segments = ordered_json::array();
    for (const auto& [a, b] : cvseg::_cv_segments_from_turns(xs.size(), turns)) segments.push_back({a, b});
    ordered_json series = ordered_json::array();
    for (const auto& y : ds.y_names) series.push_back(series_json(app, y));

    // count_label is the text the segment count shows after the target was set.
    const ordered_json out{
        {"turns", turns},
        {"segments", std::move(segments)},
        {"count_label", headless.state.cvseg.cvseg_segcount_var.get()},
        {"series", std::move(series)},
    };
    // The replace handler turns invalid UTF-8 in labels or names into U+FFFD instead of throwing.
    print_json_line(out.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    return 0;
}

// This static object registers "cvseg" before main runs.
const CommandRegistration registration{{
    "cvseg",
    "cvseg FILE --x COL [--y COL]... [--header-rows N|auto] [--dxmin D] [--rules TEXT] [--legend-mode M] "
    "[--hide-unspecified]",
    "Split the file's voltammogram at its turning points as the only CV target and print the segments with the "
    "styles and legend texts the graph draws them with, as JSON (\\n in --rules breaks lines).",
    run_cvseg,
}};

}  // namespace
}  // namespace quorvex::cli
