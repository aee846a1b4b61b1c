/*
 * Tests describe_figure, which turns a figure into ordered JSON: the figure's size and dpi, the
 * status text, and for each axes its role, labels, scales, limits, ticks, grid, artists and
 * legend. Most tests set the application's state variables, draw through the composer and compare
 * exact JSON values, key order included. One test adds artists directly to the main axes to cover
 * every artist kind, and the last uses a bare Figure, so limits and ticks come from the figure
 * itself rather than from a previous drawing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plot/FigureDescription.h"
#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using nlohmann::ordered_json;
using testing::dataset;
using Describe = testing::GraphFixture;

// items() follows insertion order in ordered_json, so this exposes the order in which
// describe_figure writes its keys.
std::vector<std::string> keys(const ordered_json& j) {
    std::vector<std::string> out;
    for (const auto& [k, v] : j.items()) out.push_back(k);
    return out;
}

// Log X with manual limits, inverted Y, one column on the right axis.
TEST_F(Describe, LogAxesInversionAndTheRightAxis) {
    state.datasets.push_back(dataset("/d/decades.csv", "x,y,z\n1,5,1\n10,4,2\n100,3,3\n1000,2,4\n", "x", {"y", "z"}));
    // Moving z to the right axis creates a second axes entry, whose role is "right".
    state.datasets[0].series_styles["z"].axis = "right";
    auto& r = state.plot.range;
    // The scale mode is chosen by the same text the UI offers for log10.
    r.x_axis_scale_mode_var.set("対数 (log10)");
    r.x_auto_var.set(false);
    r.xmin_var.set("1");
    r.xmax_var.set("1000");
    r.y_invert_var.set(true);
    composer.plot();
    const ordered_json d = describe_figure(fig, state.status_var.get());

    // These are the application's default 8.8 × 5.6 in at 100 dpi, that is 880 × 560 px.
    EXPECT_EQ(d["figure"], (ordered_json{{"width_in", 8.8}, {"height_in", 5.6}, {"dpi", 100.0}}));
    EXPECT_EQ(d["status"], "描画完了");
    ASSERT_EQ(d["axes"].size(), 2u);
    const ordered_json& main = d["axes"][0];
    const ordered_json& right = d["axes"][1];
    // The key order is fixed: title, labels, scales, limits, ticks, grid, artists and then legend.
    EXPECT_EQ(keys(main), (std::vector<std::string>{"role", "title", "xlabel", "ylabel", "xscale", "yscale", "xlim",
                                                    "ylim", "xticks", "yticks", "grid", "artists", "legend"}));
    EXPECT_EQ(main["role"], "main");
    EXPECT_EQ(main["title"], "XY折れ線グラフ");
    EXPECT_EQ(main["xscale"], "log");
    EXPECT_EQ(main["yscale"], "linear");
    EXPECT_EQ(main["xlim"], ordered_json({1.0, 1000.0}));
    EXPECT_EQ(main["xticks"]["major"], ordered_json({1.0, 10.0, 100.0, 1000.0}));
    EXPECT_EQ(main["xticks"]["labels"], ordered_json({"10⁰", "10¹", "10²", "10³"}));
    EXPECT_EQ(main["xticks"]["minor"].size(), 24u);  // 2..9 in each of the three decades
    // Inverted: the first limit is the larger one; 5 % margin on both ends.
    EXPECT_NEAR(main["ylim"][0].get<double>(), 5.15, 1e-12);
    EXPECT_NEAR(main["ylim"][1].get<double>(), 1.85, 1e-12);
    // Major ticks are listed only inside the limits, at a step of 0.5 from 2.0 to 5.0.
    EXPECT_EQ(main["yticks"]["major"], ordered_json({2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0}));
    EXPECT_EQ(main["yticks"]["labels"], ordered_json({"2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}));
    EXPECT_EQ(main["grid"], (ordered_json{{"major", true}, {"minor", false}}));
    ASSERT_EQ(main["artists"].size(), 1u);
    EXPECT_EQ(main["artists"][0], (ordered_json{{"kind", "line"},
                                                {"label", "decades.csv : y"},
                                                {"color", "#1f77b4"},
                                                {"linestyle", "-"},
                                                {"linewidth", 1.0},
                                                {"marker", "o"},
                                                {"markersize", 2.0},
                                                {"n", 4},
                                                {"xrange", {1.0, 1000.0}},
                                                {"yrange", {2.0, 5.0}}}));
    // The legend on the main axes lists the right axis's series after its own.
    EXPECT_EQ(main["legend"], (ordered_json{{"visible", true}, {"entries", {"decades.csv : y", "decades.csv : z"}}}));

    // The twin draws only its Y axis: no title or X label of its own, the shared X reported.
    EXPECT_EQ(right["role"], "right");
    EXPECT_FALSE(right.contains("title"));
    EXPECT_FALSE(right.contains("xlabel"));
    EXPECT_EQ(right["ylabel"], "右Y軸");
    EXPECT_EQ(right["xscale"], "log");
    EXPECT_EQ(right["xlim"], main["xlim"]);
    // The inversion setting applies to the main Y axis only, so the right axis's limits stay
    // ascending.
    EXPECT_LT(right["ylim"][0].get<double>(), right["ylim"][1].get<double>());  // right inversion is its own
    ASSERT_EQ(right["artists"].size(), 1u);
    EXPECT_EQ(right["artists"][0]["label"], "decades.csv : z");
    EXPECT_EQ(right["artists"][0]["yrange"], ordered_json({1.0, 4.0}));
    // The right axes reports its own legend as not visible and empty, since its series appear in
    // the main legend.
    EXPECT_EQ(right["legend"], (ordered_json{{"visible", false}, {"entries", ordered_json::array()}}));
}

// Scatter without legend, title, X label and Y tick labels, minor grid only: what is not
// drawn is not described.
TEST_F(Describe, ScatterWithLegendAndLabelsOff) {
    state.datasets.push_back(dataset("/d/s.csv", "t,v\n0,1\n1,4\n2,9\n", "t", {"v"}));
    state.datasets[0].series_styles["v"].color = "#00ff00";
    state.plot.series.plot_type_var.set("散布図");
    auto& a = state.plot.axes;
    a.legend_var.set(false);
    a.title_show_var.set(false);
    a.xlabel_show_var.set(false);
    a.yticklabel_show_var.set(false);
    a.grid_var.set(false);
    a.minor_grid_var.set(true);
    composer.plot();
    // The status string is copied into the description as given.
    const ordered_json d = describe_figure(fig, "x");

    ASSERT_EQ(d["axes"].size(), 1u);
    const ordered_json& main = d["axes"][0];
    EXPECT_FALSE(main.contains("title"));
    EXPECT_FALSE(main.contains("xlabel"));
    EXPECT_EQ(main["ylabel"], "Y軸");
    // Hidden tick labels drop only the "labels" key. The major tick positions are still reported.
    EXPECT_TRUE(main["xticks"].contains("labels"));
    EXPECT_FALSE(main["yticks"].contains("labels"));
    EXPECT_FALSE(main["yticks"]["major"].empty());
    EXPECT_EQ(main["grid"], (ordered_json{{"major", false}, {"minor", true}}));
    // A scatter reports no linestyle or linewidth, unlike a line.
    EXPECT_EQ(main["artists"], ordered_json::array({ordered_json{{"kind", "scatter"},
                                                                 {"label", "s.csv : v"},
                                                                 {"color", "#00ff00"},
                                                                 {"marker", "o"},
                                                                 {"markersize", 2.0},
                                                                 {"n", 3},
                                                                 {"xrange", {0.0, 2.0}},
                                                                 {"yrange", {1.0, 9.0}}}}));
    EXPECT_EQ(main["legend"], (ordered_json{{"visible", false}, {"entries", ordered_json::array()}}));
    EXPECT_EQ(d["status"], "x");
}

// Every kind of artist, as later subsystems add them: each with the fields it has.
TEST_F(Describe, EveryArtistKindWithItsOwnFields) {
    // The artists are added straight to the main axes without plotting, so no composer settings
    // are involved.
    figure::Axes& ax = view.main_axes();
    ax.sticks({1, 3}, {-2, 5}, 0, {QColor("#ff0000"), 2.0, figure::LineStyle::Dashed}, "peaks");
    ax.axhline(0.5, {QColor("#666666"), 1.0, figure::LineStyle::Dotted});
    ax.axvline(-1, {QColor("#666666"), 1.0, figure::LineStyle::Solid});
    ax.arrow(3, 4, 1, 2, figure::ArrowHeads::End, {QColor("#0000ff"), 1.5, figure::LineStyle::DashDot});
    ax.text(1, 2, "$\\alpha_1$ ピーク");
    // n counts all three points, but xrange and yrange use only the finite values: x 0..2 and y
    // 1..3.
    ax.plot({0, NAN, 2}, {NAN, 1, 3}, {QColor("#123456")}, "_overlay");
    // With no finite value at all, the xrange and yrange keys are left out entirely.
    ax.plot({NAN}, {NAN}, {QColor("#123456")});
    // Invisible artists are left out of the list.
    ax.text(0, 0, "hidden").visible = false;
    const ordered_json artists = describe_figure(fig, "")["axes"][0]["artists"];

    // An axhline reports only its yrange and an axvline only its xrange, each collapsed to one
    // value. The arrow's two end coordinates are reported as sorted ranges, and a text as a single
    // point plus its string.
    const ordered_json expected = ordered_json::array({
        {{"kind", "sticks"},
         {"label", "peaks"},
         {"color", "#ff0000"},
         {"linestyle", "--"},
         {"linewidth", 2.0},
         {"n", 2},
         {"xrange", {1.0, 3.0}},
         {"yrange", {-2.0, 5.0}}},
        {{"kind", "axline"}, {"color", "#666666"}, {"linestyle", ":"}, {"linewidth", 1.0}, {"yrange", {0.5, 0.5}}},
        {{"kind", "axline"}, {"color", "#666666"}, {"linestyle", "-"}, {"linewidth", 1.0}, {"xrange", {-1.0, -1.0}}},
        {{"kind", "arrow"},
         {"color", "#0000ff"},
         {"linestyle", "-."},
         {"linewidth", 1.5},
         {"xrange", {1.0, 3.0}},
         {"yrange", {2.0, 4.0}}},
        {{"kind", "text"},
         {"color", "#000000"},
         {"xrange", {1.0, 1.0}},
         {"yrange", {2.0, 2.0}},
         {"text", "$\\alpha_1$ ピーク"}},
        // A "_" label makes no legend entry and is not reported; ranges of the finite values.
        {{"kind", "line"},
         {"color", "#123456"},
         {"linestyle", "-"},
         {"linewidth", 1.5},
         {"marker", "None"},
         {"markersize", 6.0},
         {"n", 3},
         {"xrange", {0.0, 2.0}},
         {"yrange", {1.0, 3.0}}},
        {{"kind", "line"},
         {"color", "#123456"},
         {"linestyle", "-"},
         {"linewidth", 1.5},
         {"marker", "None"},
         {"markersize", 6.0},
         {"n", 1}},
    });
    // On failure the actual JSON is printed with one-space indentation.
    EXPECT_EQ(artists, expected) << artists.dump(1);
}

// Limits and ticks are those a drawing would show, even when nothing has been drawn yet.
TEST(DescribeFigure, TicksFollowTheLimitsOfTheNextDrawing) {
    // A bare figure with no application state is used, so only the figure's own autoscaling
    // applies.
    figure::Figure fig(4, 3, 100);
    fig.add_axes().plot({100, 200}, {1, 2});
    const ordered_json main = describe_figure(fig, "")["axes"][0];
    // The data span 100..200, so a 5 % margin of the span, 5, widens the limits to 95..205.
    EXPECT_EQ(main["xlim"], ordered_json({95.0, 205.0}));
    const auto majors = main["xticks"]["major"].get<std::vector<double>>();
    ASSERT_GE(majors.size(), 3u);
    EXPECT_LE(majors.front(), 100.0);
    EXPECT_GE(majors.back(), 200.0);
    // Every major tick lies inside the limits, and there is exactly one label per major tick.
    for (double v : majors) EXPECT_TRUE(v >= 95.0 && v <= 205.0) << v;
    EXPECT_EQ(main["xticks"]["labels"].size(), majors.size());
}

}  // namespace
}  // namespace quorvex::plot
