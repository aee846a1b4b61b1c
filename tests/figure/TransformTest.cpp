/*
 * Checks that DataTransform maps data into a pixel box for each axis scale and limits, and maps
 * back. It also checks legend order with a twin axes and ticks pinned across a resize. Math labels
 * must become outlines while plain text stays text runs, and the unicode minus must be one
 * process-wide switch.
 */
#include "figure/Figure.h"
#include "figure/Layout.h"
#include "figure/MathTextLayouter.h"
#include "figure/Transform.h"
#include "figure/text/Fonts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvex::figure;

TEST(Transform, DataToPixelsAndBackOnEveryKindOfAxis) {
    Figure fig(4, 3, 100);
    Axes& ax = fig.add_axes();
    // The box's left edge is at 50, its top at 20, and it is 300 wide and 200 high, with y growing
    // downward.
    const QRectF box(50, 20, 300, 200);
    struct Case {
        Scale xs, ys;
        std::pair<double, double> xlim, ylim;
        QPointF data, pixel;
    };
    // x = 5 of 0..10 is halfway, giving 50 + 150 = 200. y = 1 of 0..4 is a quarter up, giving 220
    // - 50 = 170. With reversed limits y = 1 lands a quarter down, at 70. On log axes 10 and 1e-2
    // are each halfway in decades, giving 200 and 120.
    const std::vector<Case> cases{
        {Scale::Linear, Scale::Linear, {0, 10}, {0, 4}, {5, 1}, {200, 170}},
        {Scale::Linear, Scale::Linear, {10, 0}, {4, 0}, {5, 1}, {200, 70}},
        {Scale::Log10, Scale::Log10, {1, 100}, {1e-3, 1e-1}, {10, 1e-2}, {200, 120}},
        {Scale::Log10, Scale::Linear, {100, 1}, {0, 4}, {10, 4}, {200, 20}},
    };
    for (const Case& c : cases) {
        ax.xaxis().set_scale(c.xs);
        ax.yaxis().set_scale(c.ys);
        ax.xaxis().set_limits(c.xlim.first, c.xlim.second);
        ax.yaxis().set_limits(c.ylim.first, c.ylim.second);
        const DataTransform t(ax, box);
        QPointF p;
        ASSERT_TRUE(t.to_pixel(c.data.x(), c.data.y(), p));
        EXPECT_NEAR(p.x(), c.pixel.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.pixel.y(), 1e-9);
        const QPointF back = t.to_data(p);
        // The tolerance is relative to the data value, since log cases go down to 1e-2.
        EXPECT_NEAR(back.x(), c.data.x(), std::abs(c.data.x()) * 1e-12);
        EXPECT_NEAR(back.y(), c.data.y(), std::abs(c.data.y()) * 1e-12);
    }
    QPointF p;
    // After the loop the axes keep the last case's scales, so x is logarithmic and -1 has no
    // pixel.
    EXPECT_FALSE(DataTransform(ax, box).to_pixel(-1, 1, p));  // log X cannot show -1
    EXPECT_FALSE(DataTransform(ax, box).to_pixel(1, NAN, p));
}

// The twin's line is plotted first, yet the host's entries come first, each in plot order.
TEST(Figure, LegendEntriesOfHostThenTwin) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Axes& right = fig.twinx(ax);
    right.plot({0, 1}, {0, 1}, {}, "right one");
    ax.plot({0, 1}, {0, 1}, {}, "left one");
    ax.plot({0, 1}, {0, 1}, {}, "left two");
    const auto entries = fig.legend_entries(ax);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].label, "left one");
    EXPECT_EQ(entries[2].label, "right one");
}

TEST(Figure, DrawnTicksCanBePinned) {
    Figure fig(6, 4, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 7.3}, {0, 1});
    fig.prepare();
    const AxisTicks before = drawn_ticks(fig, ax.xaxis());
    ASSERT_GE(before.major.size(), 3u);
    // Pins the ticks chosen at 6 × 4 inches, so the smaller size below must leave them unchanged.
    ax.xaxis().set_major_locator(std::make_shared<FixedLocator>(before.major));
    // A much smaller figure would choose fewer ticks; pinned ones stay.
    fig.set_size_inches(2, 1.5);
    fig.prepare();
    EXPECT_EQ(drawn_ticks(fig, ax.xaxis()).major, before.major);
}

TEST(Text, MathGoesToOutlinesAndPlainTextStaysText) {
    const std::vector<std::pair<QString, bool>> cases{{"i / A", false},
                                                      {"$\\mu$A", true},
                                                      {"cost \\$5 and \\$6", false},
                                                      {"one $ sign", false},
                                                      {"E / V vs. $E^{0'}$", true}};
    // A label counts as math only with a pair of unescaped dollar signs. A single $ or escaped \$
    // signs keep it plain.
    for (const auto& [label, math] : cases) EXPECT_EQ(MathTextLayouter::has_math(label), math) << label.toStdString();

    FontSpec font;
    const TextLayout plain = text_layouter().layout("mA", font, 100);
    EXPECT_FALSE(plain.runs.empty());
    EXPECT_TRUE(plain.outlines.isEmpty());
    const TextLayout math = text_layouter().layout("$\\mu$A", font, 100);
    EXPECT_TRUE(math.runs.empty());
    EXPECT_FALSE(math.outlines.isEmpty());
    EXPECT_GT(math.width, 0);
    // The third argument scales the layout linearly: the width at 300 is about three times the
    // width at 100.
    EXPECT_NEAR(text_layouter().layout("$x^2$", font, 300).width / text_layouter().layout("$x^2$", font, 100).width,
                3.0, 0.05);
}

TEST(Text, UnicodeMinusIsOneSwitch) {
    // The switch is process-wide, so the earlier value is restored after the test.
    const bool saved = unicode_minus();
    set_unicode_minus(false);
    EXPECT_FALSE(text::font_settings().unicode_minus);
    set_unicode_minus(true);
    EXPECT_TRUE(text::font_settings().unicode_minus);
    set_unicode_minus(saved);
}
