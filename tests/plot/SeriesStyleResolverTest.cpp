/*
 * These tests check resolve_series_style, which combines the global series settings, the file's
 * position and colour, and the column's own SeriesStyle into one ResolvedSeriesStyle. Each table
 * row starts from fresh settings and a fresh dataset, applies its setup, and stores the style
 * under column "a" only if it is not empty. The result's line_props and scatter_props then turn
 * its style codes into figure drawing properties.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "plot/SeriesStyleResolver.h"

namespace quorvex::plot {
namespace {

// file_color stays the file-level colour even when a column colour overrides color, as in the
// "every override" row.
struct Want {
    const char* color;
    const char* file_color;
    const char* linestyle;
    double linewidth;
    const char* marker;
    double markersize;
    const char* label;
    bool right;
    bool scatter;
};

struct Case {
    const char* name;
    // The default colour is picked from this position: 10 wraps to the first colour, 13 gives the
    // fourth, and 19 the tenth, so the palette repeats every ten files.
    std::size_t index;  // position in the Files list
    std::function<void(PlotSettings&, Dataset&, SeriesStyle&)> setup;
    Want want;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SeriesStyleResolver, GlobalFileAndColumnStylesCombine) {
    const auto none = [](PlotSettings&, Dataset&, SeriesStyle&) {};
    const Case cases[] = {
        {"defaults", 0, none, {"#1f77b4", "#1f77b4", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"palette entry 3", 13, none, {"#d62728", "#d62728", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"palette wraps", 10, none, {"#1f77b4", "#1f77b4", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"palette entry 9", 19, none, {"#17becf", "#17becf", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"file colour",
         5,
         [](auto&, Dataset& d, auto&) { d.color = "#abcdef"; },
         {"#abcdef", "#abcdef", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"every override",
         1,
         [](auto&, Dataset& d, SeriesStyle& s) {
             d.color = "#abcdef";
             // The field order is colour, line style, width, marker, marker size, label and axis.
             // The label and the axis text are trimmed, and " Right " selects the right axis.
             s = SeriesStyle{"#00ff00", "--", 2.5, "s", 7.0, "  電流 ", " Right "};
         },
         {"#00ff00", "#abcdef", "--", 2.5, "s", 7.0, "電流", true, false}},
        {"unknown overrides inherit",
         2,
         [](auto&, auto&, SeriesStyle& s) { s = SeriesStyle{"not a colour", "weird", -1.0, "q", 0.0, "   ", "left"}; },
         {"#2ca02c", "#2ca02c", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"empty colour inherits",
         0,
         [](auto&, auto&, SeriesStyle& s) { s.color = ""; },
         {"#1f77b4", "#1f77b4", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"global texts",
         0,
         [](PlotSettings& p, auto&, auto&) {
             // Global choice texts resolve to the code they carry, and the surrounding spaces are
             // ignored.
             p.series.linestyle_var.set("一点鎖線 (-.)");
             p.series.marker_var.set("  四角 (s)  ");
             p.series.linewidth_var.set(3.0);
             p.series.markersize_var.set(5.0);
         },
         {"#1f77b4", "#1f77b4", "-.", 3.0, "s", 5.0, "f.csv : a", false, false}},
        {"unknown global texts",
         0,
         [](PlotSettings& p, auto&, auto&) {
             // Unrecognised texts and NaN sizes leave the defaults in place.
             p.series.linestyle_var.set("波線");
             p.series.marker_var.set("ハート");
             p.series.linewidth_var.set(kNaN);
             p.series.markersize_var.set(kNaN);
         },
         {"#1f77b4", "#1f77b4", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
        {"global no marker",
         0,
         [](PlotSettings& p, auto&, auto&) { p.series.marker_var.set("なし (None)"); },
         {"#1f77b4", "#1f77b4", "-", 1.0, "None", 2.0, "f.csv : a", false, false}},
        {"override to no marker",
         0,
         [](auto&, auto&, SeriesStyle& s) { s.marker = "None"; },
         {"#1f77b4", "#1f77b4", "-", 1.0, "None", 2.0, "f.csv : a", false, false}},
        {"markers off on lines",
         0,
         [](PlotSettings& p, auto&, SeriesStyle& s) {
             // With markers off, a line series loses even a column-set marker, while a scatter
             // keeps it.
             p.series.markers_enabled_var.set(false);
             s.marker = "s";
         },
         {"#1f77b4", "#1f77b4", "-", 1.0, "None", 2.0, "f.csv : a", false, false}},
        {"markers off on scatter",
         0,
         [](PlotSettings& p, auto&, SeriesStyle& s) {
             p.series.markers_enabled_var.set(false);
             p.series.plot_type_var.set("散布図");
             s.marker = "s";
         },
         {"#1f77b4", "#1f77b4", "-", 1.0, "s", 2.0, "f.csv : a", false, true}},
        {"right axis refused",
         0,
         [](PlotSettings& p, auto&, SeriesStyle& s) {
             // Refusing extra axes overrides a column that asks for the right axis.
             p.axes.only_bottom_left_axes_var.set(true);
             s.axis = "right";
         },
         {"#1f77b4", "#1f77b4", "-", 1.0, "o", 2.0, "f.csv : a", false, false}},
    };
    for (const Case& c : cases) {
        PlotSettings settings;
        Dataset ds;
        ds.path = "/d/f.csv";
        SeriesStyle style;
        c.setup(settings, ds, style);
        // An empty style is not stored, so the "defaults" rows test the path where column "a" has
        // no entry.
        if (!style.empty()) ds.series_styles["a"] = style;
        // A style on column "b" must not leak into the result for column "a".
        ds.series_styles["b"].color = "#ffffff";  // another column's style is not ours

        const ResolvedSeriesStyle r = resolve_series_style(settings, ds, c.index, "a");
        const Want& w = c.want;
        EXPECT_EQ(r.color, QColor(w.color)) << c.name;
        EXPECT_EQ(r.file_color, QColor(w.file_color)) << c.name;
        EXPECT_EQ(r.linestyle, w.linestyle) << c.name;
        EXPECT_EQ(r.linewidth, w.linewidth) << c.name;
        EXPECT_EQ(r.marker, w.marker) << c.name;
        EXPECT_EQ(r.markersize, w.markersize) << c.name;
        EXPECT_EQ(r.label, w.label) << c.name;
        EXPECT_EQ(r.right_axis, w.right) << c.name;
        EXPECT_EQ(r.scatter, w.scatter) << c.name;
    }
}

TEST(SeriesStyleResolver, DrawingPropertiesFromTheCodes) {
    ResolvedSeriesStyle r;
    r.color = QColor("#112233");
    r.linestyle = ":";
    r.linewidth = 1.5;
    r.marker = "D";
    r.markersize = 4.0;
    // Line style ":" maps to Dotted and marker "D" maps to Diamond.
    const figure::LineProps line = r.line_props();
    EXPECT_EQ(line.color, r.color);
    EXPECT_EQ(line.style, figure::LineStyle::Dotted);
    EXPECT_EQ(line.width_pt, 1.5);
    EXPECT_EQ(line.marker, figure::Marker::Diamond);
    EXPECT_EQ(line.marker_size_pt, 4.0);
    figure::ScatterProps dots = r.scatter_props();
    EXPECT_EQ(dots.marker, figure::Marker::Diamond);
    // Scatter area is the marker size squared, 4² = 16, and the edge width reuses the line width.
    EXPECT_EQ(dots.area_pt2, 16.0);
    EXPECT_EQ(dots.edge_width_pt, 1.5);

    r.marker = "None";  // a scatter without marker would show nothing: the circle instead
    EXPECT_EQ(r.line_props().marker, figure::Marker::None);
    EXPECT_EQ(r.scatter_props().marker, figure::Marker::Circle);
}

}  // namespace
}  // namespace quorvex::plot
