/*
 * Checks legend placement and size: the automatic choice of an empty spot, fixed locations from
 * legend_box_at, and how the spacing parameters change the box. legend_box prepares the figure,
 * renders it without a painter, and reads back the single legend rectangle the render reports.
 * Placement tests fill parts of the unit square with dots or lines and compare the result with the
 * box legend_box_at gives for the expected location.
 */
#include "figure/Figure.h"
#include "figure/Renderer.h"

#include <gtest/gtest.h>

using namespace quorvex::figure;

namespace {

QRectF legend_box(Figure& fig) {
    fig.prepare();
    // With a null painter the render still reports legend boxes; an empty rectangle is returned
    // when none is reported, so later checks fail instead of reading an empty list.
    const RenderInfo info = render_figure(fig, nullptr);
    EXPECT_EQ(info.legends.size(), 1u);
    return info.legends.empty() ? QRectF() : info.legends.front().second;
}

// Dots filling one quadrant of the unit square (0 = lower left, 1 = lower right,
// 2 = upper left, 3 = upper right).
void fill_quadrant(Axes& ax, int quadrant) {
    std::vector<double> xs, ys;
    // Column comes from quadrant % 2 and row from quadrant / 2; for quadrant 3, x0 = y0 = 0.5, and
    // the 11 × 11 grid at 0.05 steps covers 0.5 to 1.0 on both axes.
    const double x0 = (quadrant % 2) * 0.5, y0 = (quadrant / 2) * 0.5;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            xs.push_back(x0 + 0.05 * i);
            ys.push_back(y0 + 0.05 * j);
        }
    ScatterProps p;
    p.area_pt2 = 4;
    // Each quadrant's dots get their own label, q0 to q3, so each becomes a legend entry.
    ax.scatter(xs, ys, p, QString("q%1").arg(quadrant));
}

}  // namespace

TEST(Legend, BestPlacementPicksTheEmptyCorner) {
    // For each corner left empty, the legend must land there.
    const std::vector<std::pair<int, LegendLoc>> cases{
        {0, LegendLoc::LowerLeft}, {1, LegendLoc::LowerRight}, {2, LegendLoc::UpperLeft}, {3, LegendLoc::UpperRight}};
    for (const auto& [empty, expected] : cases) {
        Figure fig(6, 4, 100);
        Axes& ax = fig.add_axes();
        for (int q = 0; q < 4; ++q)
            if (q != empty) fill_quadrant(ax, q);
        // Limits slightly beyond the data leave a margin, so the empty corner stays empty right up
        // to the frame.
        ax.xaxis().set_limits(-0.05, 1.05);
        ax.yaxis().set_limits(-0.05, 1.05);
        ax.set_legend(Legend(ax.legend_entries()));
        const QRectF box = legend_box(fig);
        const QRectF axes = fig.axes_box();
        // Padding from the axes edge: half of a 10 pt font at 100 dpi, 500 / 72 ≈ 6.94 px.
        const double pad = 0.5 * 10 * 100 / 72.0;
        const QRectF want = legend_box_at(expected, box.size(), axes, pad);
        EXPECT_NEAR(box.left(), want.left(), 0.01) << "empty quadrant " << empty;
        EXPECT_NEAR(box.top(), want.top(), 0.01) << "empty quadrant " << empty;
    }
}

TEST(Legend, BestPlacementAvoidsALineAcrossTheTop) {
    Figure fig(6, 4, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 1, 2, 3, 4}, {10, 10, 10, 10, 10}, {}, "flat high");
    ax.plot({0, 4}, {0, 0}, {}, "flat low");
    ax.yaxis().set_limits(-1, 11);
    ax.set_legend(Legend(ax.legend_entries()));
    const QRectF box = legend_box(fig);
    const QRectF axes = fig.axes_box();
    // Between the two lines, clear of both.
    EXPECT_GT(box.top(), axes.top() + (axes.height() / 12) * 1);
    EXPECT_LT(box.bottom(), axes.bottom() - axes.height() / 12);
}

TEST(Legend, FixedLocationsAndSpacing) {
    const QRectF axes(100, 50, 400, 300);
    const QSizeF size(80, 40);
    // Axes span 100 to 500 across and 50 to 350 down, with pad 5: upper right gives 500 − 5 − 80 =
    // 415 and 50 + 5 = 55, lower left gives 105 and 350 − 5 − 40 = 305, centre gives 300 − 40 =
    // 260 and 200 − 20 = 180.
    EXPECT_EQ(legend_box_at(LegendLoc::UpperRight, size, axes, 5), QRectF(415, 55, 80, 40));
    EXPECT_EQ(legend_box_at(LegendLoc::LowerLeft, size, axes, 5), QRectF(105, 305, 80, 40));
    EXPECT_EQ(legend_box_at(LegendLoc::Center, size, axes, 5), QRectF(260, 180, 80, 40));

    Figure fig(6, 4, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, {}, "a");
    ax.plot({0, 1}, {1, 0}, {}, "b");
    LegendParams p;
    p.loc = LegendLoc::UpperLeft;
    ax.set_legend(Legend(ax.legend_entries(), p));
    const QRectF narrow = legend_box(fig);
    ax.legend()->params.handle_length = 4.0;
    ax.legend()->params.label_spacing = 2.0;
    const QRectF wide = legend_box(fig);
    const double font_px = 10 * 100 / 72.0;
    // Growth is measured in font sizes of 10 pt at 100 dpi, about 13.9 px each: the handle-length
    // change adds 2.0 of them to the width, the label-spacing change 1.5 to the height.
    EXPECT_NEAR(wide.width() - narrow.width(), 2.0 * font_px, 0.01);
    EXPECT_NEAR(wide.height() - narrow.height(), 1.5 * font_px, 0.01);
    // The legend's left edge sits half a font size inside the axes' left edge.
    EXPECT_NEAR(narrow.left() - fig.axes_box().left(), 0.5 * font_px, 0.01);
}

TEST(Legend, OnlyHandleEntries) {
    Figure fig(6, 4, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, {}, "a");
    std::vector<LegendEntry> entries = ax.legend_entries();
    auto handle = std::make_shared<Line>(std::vector<double>{}, std::vector<double>{}, LineProps{});
    // An entry with a null second member and only a handle still enters the legend and keeps that
    // very handle object.
    entries.push_back(LegendEntry{"overlay", nullptr, handle});
    ax.set_legend(Legend(entries));
    EXPECT_EQ(ax.legend()->entries()[1].handle(), handle.get());
    EXPECT_FALSE(legend_box(fig).isEmpty());
    // Labels starting with an underscore, or empty, are not legend labels.
    EXPECT_TRUE(has_legend_label("x"));
    EXPECT_FALSE(has_legend_label("_x"));
    EXPECT_FALSE(has_legend_label(""));
}
