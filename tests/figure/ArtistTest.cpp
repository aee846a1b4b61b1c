// Where artists put their ink: arrows touch both ends and carry their heads where asked,
// sticks run from the baseline, annotations are not clipped by the frame.

#include "figure/Figure.h"
#include "figure/Layout.h"
#include "figure/Renderer.h"
#include "figure/Transform.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvex::figure;

namespace {

// A bare frame from data 0..1 in both directions, nothing drawn around it.
struct Canvas {
    Figure fig{4, 4, 100};
    Axes& ax = fig.add_axes();

    Canvas() {
        fig.auto_layout = false;
        fig.subplot = {0.25, 0.75, 0.25, 0.75};
        for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) ax.spine(s).visible = false;
        for (Axis* axis : {&ax.xaxis(), &ax.yaxis()}) {
            axis->set_limits(0, 1);
            axis->for_each_side([](TickSideParams& p) { p.marks = p.labels = false; });
        }
    }

    QImage draw() {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw_figure(fig, painter);
        return image;
    }

    QPointF pixel(double x, double y) const {
        QPointF p;
        DataTransform(ax, fig.axes_box()).to_pixel(x, y, p);
        return p;
    }
};

bool ink(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// Ink pixels in the row `y` within `half` pixels of `x`.
int ink_across(const QImage& image, int x, int y, int half) {
    int n = 0;
    for (int dx = -half; dx <= half; ++dx) n += ink(image, x + dx, y);
    return n;
}

}  // namespace

TEST(Artists, ArrowTouchesBothEndsWithHeadsWhereAsked) {
    struct Case {
        ArrowHeads heads;
        bool at_start, at_end;
    };
    for (const Case c : {Case{ArrowHeads::None, false, false}, Case{ArrowHeads::Start, true, false},
                         Case{ArrowHeads::End, false, true}, Case{ArrowHeads::Both, true, true}}) {
        Canvas canvas;
        StrokeProps stroke;
        stroke.color = Qt::black;
        stroke.width_pt = 1.0;
        // From (0.5, 0.2) up to (0.5, 0.8); 20 pt heads are 8 pt long and 4 pt to each side.
        canvas.ax.arrow(0.5, 0.2, 0.5, 0.8, c.heads, stroke, 20);
        const QImage image = canvas.draw();
        const QPointF start = canvas.pixel(0.5, 0.2), end = canvas.pixel(0.5, 0.8);
        const int x = static_cast<int>(start.x());
        // The shaft reaches each end point (within the pen) and stops there.
        EXPECT_TRUE(ink(image, x, static_cast<int>(start.y()) - 1));
        EXPECT_TRUE(ink(image, x, static_cast<int>(end.y()) + 1));
        EXPECT_FALSE(ink(image, x, static_cast<int>(start.y()) + 4));
        EXPECT_FALSE(ink(image, x, static_cast<int>(end.y()) - 4));
        // Heads show as ink beside the shaft a few points from the tip.
        const int back = static_cast<int>(points_to_px(5, 100));
        EXPECT_EQ(ink_across(image, x, static_cast<int>(start.y()) - back, 6) > 3, c.at_start);
        EXPECT_EQ(ink_across(image, x, static_cast<int>(end.y()) + back, 6) > 3, c.at_end);
    }
}

TEST(Artists, AnnotationsAreNotClippedButDataIs) {
    Canvas canvas;
    StrokeProps stroke;
    stroke.color = Qt::black;
    // Both run from inside the frame to well outside its right edge.
    canvas.ax.arrow(0.5, 0.3, 1.4, 0.3, ArrowHeads::None, stroke);
    LineProps line;
    line.color = Qt::black;
    canvas.ax.plot({0.5, 1.4}, {0.7, 0.7}, line);
    const QImage image = canvas.draw();
    const int outside = static_cast<int>(canvas.pixel(1.2, 0).x());
    EXPECT_TRUE(ink(image, outside, static_cast<int>(canvas.pixel(0, 0.3).y())));
    EXPECT_FALSE(ink(image, outside, static_cast<int>(canvas.pixel(0, 0.7).y())));
    EXPECT_TRUE(ink(image, static_cast<int>(canvas.pixel(0.9, 0).x()), static_cast<int>(canvas.pixel(0, 0.7).y())));
}

TEST(Artists, SticksRunFromTheBaseline) {
    Canvas canvas;
    StrokeProps stroke;
    stroke.color = Qt::black;
    canvas.ax.sticks({0.3, 0.7}, {0.9, 0.1}, 0.5, stroke);
    const QImage image = canvas.draw();
    const int up = static_cast<int>(canvas.pixel(0.3, 0).x()), down = static_cast<int>(canvas.pixel(0.7, 0).x());
    for (double y : {0.55, 0.7, 0.85}) EXPECT_TRUE(ink(image, up, static_cast<int>(canvas.pixel(0, y).y())));
    for (double y : {0.15, 0.3, 0.45}) EXPECT_TRUE(ink(image, down, static_cast<int>(canvas.pixel(0, y).y())));
    EXPECT_FALSE(ink(image, up, static_cast<int>(canvas.pixel(0, 0.4).y())));
    EXPECT_FALSE(ink(image, down, static_cast<int>(canvas.pixel(0, 0.6).y())));
    EXPECT_FALSE(ink(image, up, static_cast<int>(canvas.pixel(0, 0.95).y())));
}
