// The regression lines, the y = f(x) curve and the scale arrows as `plot` composes them.

#include <gtest/gtest.h>

#include "plot/FigureDescription.h"
#include "plot/GraphFixture.h"
#include "plot/ScaleArrowDrawing.h"

namespace quorvex::plot {
namespace {

using figure::HAlign;
using figure::VAlign;
using testing::artists_of;
using testing::dataset;
using Overlays = testing::GraphFixture;

TEST_F(Overlays, FitsFollowTheirSeriesAndFillTheReport) {
    Dataset ds = dataset("/d/a.csv", "x,p,q\n0,1,5\n1,3,4\n2,5,3\n3,7.5,1\n", "x", {"p", "q"});
    ds.series_styles["q"].axis = "right";
    state.datasets.push_back(ds);
    state.plot.fit.fit_enable_var.set(true);
    std::vector<std::string> report;
    composer.hooks.refill_fit_report = [&](const std::vector<std::string>& lines) { report = lines; };
    composer.plot();

    // On each axis the series line comes first and its fit second, so index 1 is the fit. It is
    // dashed, takes the series colour, and is a two-point line across the data's X range 0 to 3.
    auto left = artists_of<figure::Line>(view.ax.get());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1]->label.toStdString(), "a.csv : p｜回帰 y=2.15x+0.9 (R²=0.997)");
    EXPECT_EQ(left[1]->props.style, figure::LineStyle::Dashed);
    EXPECT_EQ(left[1]->props.color, left[0]->props.color);
    EXPECT_EQ(left[1]->xs(), (std::vector<double>{0, 3}));
    auto right = artists_of<figure::Line>(view.ax2.get());
    ASSERT_EQ(right.size(), 2u) << "the fit of a right-axis series goes to the right axis";
    EXPECT_TRUE(right[1]->label.startsWith("a.csv : q｜回帰 y=-1.3x+5.2"));
    ASSERT_EQ(report.size(), 2u);
    // The report has one line per fit. Here the residuals are 0.1, −0.05, −0.2 and 0.15, so SSE =
    // 0.075 and σ = √(0.075/2) ≈ 0.193649. The slope error is σ/√5 ≈ 0.0866 and the intercept
    // error is σ·√(1/4 + 2.25/5) ≈ 0.162.
    EXPECT_EQ(report[0], "a.csv : p: y=2.15x+0.9  R²=0.9968  σ=0.193649  a±=0.0866025  b±=0.162019");

    // Polynomial, equation off; with the right axis switched off every fit is on the left.
    state.plot.fit.fit_type_var.set("多項式");
    // A cubic through only four points, so the fit passes through every point.
    state.plot.fit.fit_degree_var.set(3);
    state.plot.fit.fit_show_eq_var.set(false);
    state.plot.axes.only_bottom_left_axes_var.set(true);
    composer.plot();
    std::vector<std::string> labels;
    for (const auto* l : artists_of<figure::Line>(view.ax.get())) labels.push_back(l->label.toStdString());
    // With the equation switched off, the fit label keeps only the degree marker, and each fit
    // still follows right after its own series.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"a.csv : p", "a.csv : p｜回帰(3次)", "a.csv : q", "a.csv : q｜回帰(3次)"}));
    // A polynomial fit is drawn as a sampled curve of 200 points rather than two end points.
    EXPECT_EQ(artists_of<figure::Line>(view.ax.get())[1]->xs().size(), 200u);
    // The report held two lines before, so the hook was called again with an empty list:
    // polynomial fits add nothing to it.
    EXPECT_TRUE(report.empty());
}

// With no files loaded, an enabled function still lets plot run and finish instead of asking for
// files.
TEST_F(Overlays, FunctionCurveOnTheRightAxisWithoutFiles) {
    state.plot.func.func_enable_var.set(true);
    state.plot.func.func_axis_var.set("右Y軸");
    state.plot.func.func_expr_var.set("sqrt(x)");
    state.plot.func.func_xmin_var.set("-1");
    state.plot.func.func_xmax_var.set("1");
    state.plot.func.func_label_var.set("√x");
    composer.plot();
    EXPECT_EQ(state.status_var.get(), "描画完了");
    auto curves = artists_of<figure::Line>(view.ax2.get());
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->label, "√x");
    EXPECT_EQ(curves[0]->props.color, QColor("#aa3377"));
    // The curve has 400 samples over xmin to xmax. The first sample is x = −1, where sqrt gives
    // NaN, so that point is a gap and not an error.
    EXPECT_EQ(curves[0]->xs().size(), 400u);
    EXPECT_TRUE(std::isnan(curves[0]->ys()[0]));
    // A curve on the right axis creates that axis, gives it the default right-axis label and turns
    // its tick display on.
    EXPECT_EQ(view.ax2->yaxis().label.text, "右Y軸");
    EXPECT_TRUE(state.plot.axes.right_y_ticks_show_var.get());

    // An unparseable colour leaves out only the function curve; the status still reports success.
    state.plot.func.func_color_var.set("not a colour");  // the curve is left out, the graph drawn
    composer.plot();
    EXPECT_TRUE(artists_of<figure::Line>(view.ax2.get()).empty());
    EXPECT_EQ(state.status_var.get(), "描画完了");
}

TEST(ScaleArrowLabel, Placement) {
    const std::pair<double, double> x{0, 10}, y{0, 100}, y_inv{100, 0}, x_inv{10, 0};
    // Each row is traced from an arrow at 0.5 spanning 1 to 3, with a pad of 0.02 of the axis
    // span. For vertical "top" with Y 0..100 the label goes to 3 + 2 = 5; with Y inverted the
    // visual top is the low end, so it goes to 1 − 2 = −1. "left" and "auto" give X 0.5 − 0.2 =
    // 0.3 at the middle Y 2. For a horizontal arrow, "auto" sits above at 0.5 + 2 = 2.5. "right"
    // gives 3 + 0.2 = 3.2, or 1 − 0.2 = 0.8 when X is inverted.
    const struct {
        bool vertical;
        const char* where;
        std::pair<double, double> xl, yl;
        double x, y;
        HAlign h;
        VAlign v;
    } cases[] = {
        {true, "top", x, y, 0.5, 5, HAlign::Center, VAlign::Bottom},
        {true, "top", x, y_inv, 0.5, -1, HAlign::Center, VAlign::Bottom},
        {true, "bottom", x, y, 0.5, -1, HAlign::Center, VAlign::Top},
        {true, "auto", x, y, 0.3, 2, HAlign::Right, VAlign::Center},
        {true, "left", x, y, 0.3, 2, HAlign::Right, VAlign::Center},
        {true, "right", x, y, 0.7, 2, HAlign::Left, VAlign::Center},
        {true, "middle", x, y, 0.5, 2, HAlign::Center, VAlign::Center},
        {false, "auto", x, y, 2, 2.5, HAlign::Center, VAlign::Bottom},
        {false, "right", x, y, 3.2, 0.5, HAlign::Left, VAlign::Center},
        {false, "right", x_inv, y, 0.8, 0.5, HAlign::Left, VAlign::Center},
        {false, "left", x, y, 0.8, 0.5, HAlign::Right, VAlign::Center},
        {false, "bottom", x, y, 2, -1.5, HAlign::Center, VAlign::Top},
    };
    for (const auto& c : cases) {
        // Vertical: at X 0.5 from Y 1 to 3. Horizontal: at Y 0.5 from X 1 to 3.
        const auto p = scale_arrow_label_placement(c.vertical, 0.5, 1, 3, c.where, c.xl, c.yl, 0.02);
        // Exact equality holds because each expected value is the arrow end plus or minus 0.02
        // times the span.
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.where << c.vertical;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.where << c.vertical;
        EXPECT_EQ(p.halign, c.h) << c.where;
        EXPECT_EQ(p.valign, c.v) << c.where;
    }
}

// Before any positions are given, the single start entry draws no arrow.
TEST_F(Overlays, ScaleArrowsDrawnWithHeadsAndLabels) {
    state.datasets.push_back(dataset("/d/a.csv", "x,y\n0,0\n1,4\n", "x", {"y"}));
    state.plot.arrows.scale_arrow_enable_var.set(true);
    composer.plot();
    EXPECT_TRUE(artists_of<figure::Arrow>(view.ax.get()).empty()) << "the start entry has no positions";

    // Each style text maps to head ends, and an unknown text falls back to both heads.
    const std::pair<const char*, figure::ArrowHeads> styles[] = {{"両端", figure::ArrowHeads::Both},
                                                                 {"始点のみ", figure::ArrowHeads::Start},
                                                                 {"終点のみ", figure::ArrowHeads::End},
                                                                 {"なし", figure::ArrowHeads::None},
                                                                 {"?", figure::ArrowHeads::Both}};
    state.scale_arrows.clear();
    for (const auto& [style, heads] : styles) {
        ScaleArrow a;
        a.x_y = "0.5";
        a.y1_x1 = "1";
        a.y2_x2 = "3";
        a.style = style;
        a.label = "Δy";
        a.label_size = 14;
        a.head_size = 12;
        state.scale_arrows.push_back(a);
    }
    // The fifth entry, the one with the unknown style, becomes horizontal, so its fields read as
    // Y, X1, X2.
    state.scale_arrows.back().orientation = "横";
    // Of these two copies of the first entry, one has an unparseable end and the other is
    // disabled. Seven entries therefore yield five arrows.
    state.scale_arrows.push_back(state.scale_arrows[0]);
    state.scale_arrows.back().y2_x2 = "oops";  // skipped silently
    state.scale_arrows.push_back(state.scale_arrows[0]);
    state.scale_arrows.back().enable = false;
    composer.plot();
    const auto arrows = artists_of<figure::Arrow>(view.ax.get());
    ASSERT_EQ(arrows.size(), 5u);
    // Arrows are added in list order, so each one lines up with its style row.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(arrows[i]->heads, styles[i].second) << styles[i].first;
    EXPECT_EQ(arrows[0]->x1(), 0.5);
    EXPECT_EQ(arrows[0]->y1(), 1.0);
    EXPECT_EQ(arrows[0]->y2(), 3.0);
    EXPECT_EQ(arrows[0]->head_size_pt, 12.0);
    EXPECT_EQ(arrows[4]->x1(), 1.0) << "horizontal: from X1 to X2 at Y";
    EXPECT_EQ(arrows[4]->y1(), 0.5);
    EXPECT_EQ(arrows[4]->x2(), 3.0);
    const auto texts = artists_of<figure::Text>(view.ax.get());
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0]->props.font.size_pt, 14.0);
    // Clipping is off so a label placed past the arrow end can lie outside the plot area.
    EXPECT_FALSE(texts[0]->clip);
    const auto [x0, x1] = view.ax->xaxis().limits();
    // The first label sits to the left of the vertical arrow at 0.02 of the drawn X span, the same
    // offset as the "left" rows of the placement table.
    EXPECT_DOUBLE_EQ(texts[0]->x(), 0.5 - 0.02 * (x1 - x0));

    // The figure description lists every artist with its kind, one text for each drawn arrow.
    const auto d = describe_figure(fig, "");
    std::vector<std::string> kinds;
    for (const auto& a : d["axes"][0]["artists"]) kinds.push_back(a["kind"]);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "arrow"), 5);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "text"), 5);

    // Switching the feature off removes every arrow on the next plot, even though the entries
    // remain.
    state.plot.arrows.scale_arrow_enable_var.set(false);
    composer.plot();
    EXPECT_TRUE(artists_of<figure::Arrow>(view.ax.get()).empty());
}

}  // namespace
}  // namespace quorvex::plot
