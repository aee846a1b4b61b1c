/*
 * Checks where the decorations of an axes land: tight-layout padding at several resolutions, text
 * size against dpi, tick direction, text anchoring, degenerate data, and a title kept clear of a
 * twin's offset text. Each layout test builds a Figure, calls prepare() to settle the axes box,
 * and then gets strokes and placed texts from decorate_figure or decorate_axes. The tests compare
 * the bounds of those strokes and texts in pixels.
 */
#include "figure/Figure.h"
#include "figure/Layout.h"
#include "figure/Renderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvex::figure;

namespace {

// Puts text on every side, including top tick labels and a twin axes with its own right label, so
// the tight layout has something to pad on all four edges; the wide data ranges give long tick
// labels.
void populate(Figure& fig) {
    Axes& ax = fig.add_axes();
    ax.plot({-123456, 987654}, {-0.001, 0.004}, {}, "series");
    ax.title.text = "A title that is fairly long";
    ax.xaxis().label.text = "X label";
    ax.yaxis().label.text = "Y label";
    ax.xaxis().tick_side(Side::Top).labels = true;
    ax.xaxis().tick_side(Side::Top).marks = true;
    Axes& right = fig.twinx(ax);
    right.plot({0, 1}, {1e6, 5e6});
    right.yaxis().label.text = "Right label";
}

}  // namespace

TEST(Layout, TightLayoutKeepsEveryTextInsideWithEvenPadding) {
    for (double dpi : {72.0, 100.0, 300.0}) {
        Figure fig(5, 3.5, dpi);
        populate(fig);
        fig.prepare();
        const QRectF page(QPointF(0, 0), fig.size_px());
        // Expected gap at each page edge is 1.08 times a 10 pt font in pixels; at 100 dpi that is
        // 10.8 × 100 / 72 = 15 px.
        const double pad = points_to_px(1.08 * 10, dpi);
        QRectF all;
        // Union of the decoration bounds of every axes, the twin included; starting from an empty
        // QRectF, |= grows it to cover each.
        for (const DecoratedAxes& d : decorate_figure(fig, fig.axes_box())) all |= d.decor.bounds();
        EXPECT_TRUE(page.contains(all)) << dpi;
        EXPECT_NEAR(all.left(), pad, 1.0) << dpi;
        EXPECT_NEAR(page.right() - all.right(), pad, 1.0) << dpi;
        EXPECT_NEAR(all.top(), pad, 1.0) << dpi;
        EXPECT_NEAR(page.bottom() - all.bottom(), pad, 1.0) << dpi;
    }
}

TEST(Layout, TextScalesWithDpi) {
    FontSpec font;
    font.size_pt = 10;
    const TextLayout low = text_layouter().layout("Sample 123", font, 100);
    const TextLayout high = text_layouter().layout("Sample 123", font, 300);
    // Tripling the dpi should triple both width and line height, within 5 %.
    EXPECT_NEAR(high.width / low.width, 3.0, 0.15);
    EXPECT_NEAR((high.ascent + high.descent) / (low.ascent + low.descent), 3.0, 0.15);
    // 10 pt at 72 dpi: a line is roughly 10 px tall, not several times that.
    const TextLayout native = text_layouter().layout("Sample", font, 72);
    EXPECT_GT(native.ascent + native.descent, 8);
    EXPECT_LT(native.ascent + native.descent, 16);
}

TEST(Layout, TicksPointOutOrInAndLabelsFollow) {
    Figure fig(4, 3, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1});
    // With layout off, the axes box stays fixed while the tick settings change between the calls
    // to decorate_axes below.
    fig.auto_layout = false;
    fig.prepare();
    const QRectF box = fig.axes_box();
    // Largest y among vertical frame strokes, which is the lower end of the lowest tick mark; the
    // start value lies far above any pixel.
    auto lowest_mark = [&] {
        double lowest = -1e9;
        for (const StrokeItem& s : decorate_axes(ax, box, 100).frame)
            if (s.line.dx() == 0) lowest = std::max({lowest, s.line.y1(), s.line.y2()});
        return lowest;
    };
    // Marks set so that, pointing outward, they end 10 pt below the frame's bottom edge, about
    // 13.9 px at 100 dpi.
    ax.xaxis().tick_side(Side::Bottom).major = {10, 1};
    EXPECT_NEAR(lowest_mark(), box.bottom() + points_to_px(10, 100), 1e-9);
    ax.xaxis().tick_side(Side::Bottom).direction = TickDirection::In;
    EXPECT_NEAR(lowest_mark(), box.bottom(), 1e-9);

    // With the bottom labels off, every remaining text must lie above the frame's bottom edge.
    ax.xaxis().tick_side(Side::Bottom).labels = false;
    for (const PlacedText& t : decorate_axes(ax, box, 100).texts) EXPECT_LT(t.bounds().top(), box.bottom());
}

TEST(Layout, PlacedTextAlignment) {
    FontSpec font;
    // A right and top alignment makes the anchor point the top-right corner of the text's bounds.
    const PlacedText right = place_text("abc", font, Qt::black, QPointF(100, 50), HAlign::Right, VAlign::Top, 0, 100);
    EXPECT_NEAR(right.bounds().right(), 100, 1e-9);
    EXPECT_NEAR(right.bounds().top(), 50, 1e-9);
    const PlacedText centred =
        place_text("abc", font, Qt::black, QPointF(100, 50), HAlign::Center, VAlign::Center, 90, 100);
    EXPECT_NEAR(centred.bounds().center().x(), 100, 1e-9);
    EXPECT_NEAR(centred.bounds().center().y(), 50, 1e-9);
    // Turned by 90 degrees, the short one-line text is taller than it is wide, so the bounds
    // follow the rotation.
    EXPECT_GT(centred.bounds().height(), centred.bounds().width());  // rotated
}

TEST(Layout, DegenerateDataStillDraws) {
    // Series that are nearly constant at a huge value, constant zero, spread across almost the
    // whole double range, all NaN, or empty; each must still give a non-empty axes box inside the
    // 400 × 300 image.
    const std::vector<std::vector<double>> series{{1e300, 1.0000001e300}, {0, 0}, {-1e308, 1e308}, {NAN, NAN}, {}};
    for (const auto& ys : series) {
        Figure fig(4, 3, 100);
        Axes& ax = fig.add_axes();
        std::vector<double> xs(ys.size());
        for (size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<double>(i);
        ax.plot(xs, ys, {}, "s");
        ax.set_legend(Legend(ax.legend_entries()));
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const RenderInfo info = draw_figure(fig, painter);
        EXPECT_FALSE(info.axes_box.isEmpty());
        EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(info.axes_box));
    }
}

TEST(Layout, TitleClearsTheTwinsOffsetText) {
    Figure fig(4, 3, 100);
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1});
    ax.title.text = "A title long enough to reach over the right-hand axis end of the frame";
    Axes& right = fig.twinx(ax);
    // Values near 1e-7 make the twin show a multiplier above the frame near its right end, where
    // the long title also reaches.
    right.plot({0, 1}, {1e-7, 3e-7});
    fig.prepare();
    const auto layers = decorate_figure(fig, fig.axes_box());
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(layers[1].axes, &right);
    // Takes the title to be the last text placed for the first axes.
    const QRectF title = layers[0].decor.texts.back().bounds();
    QRectF offset;
    // The twin's offset text is the one lying wholly above the axes box.
    for (const PlacedText& t : layers[1].decor.texts)
        if (t.bounds().bottom() < fig.axes_box().top()) offset = t.bounds();
    ASSERT_FALSE(offset.isEmpty());
    EXPECT_LE(title.bottom(), offset.top());
}
