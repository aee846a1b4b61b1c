/*
 * Tests how drawing reduces data before it reaches the painter. device_polylines maps points
 * through a callback, breaks runs where it fails and thins dense runs. device_points drops
 * repeated and clipped marker positions. MarkerStamp repeats one drawn marker, and
 * RoundStrokeCover turns polylines into line pieces for a round pen. Each image comparison counts
 * a pixel as ink when either image is darker than gray 250. It fails if more than 2% of the ink
 * differs by over 64 gray levels.
 */
#include "figure/Export.h"
#include "figure/MarkerStamp.h"
#include "figure/Renderer.h"
#include "figure/Simplify.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace quorvex::figure;

namespace {

// The point transform used by the tests. It returns false for non-finite coordinates, which makes
// device_polylines end the current run. Otherwise the data is passed through as device pixels
// unchanged.
bool identity(double x, double y, QPointF& out) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = QPointF(x, y);
    return true;
}

}  // namespace

// x = i / 1000 puts 1000 points in each pixel column. y alternates sign with size 1 + column, so
// column 3 swings between -4 and 4.
TEST(Simplify, KeepsTheEnvelopeOfEachPixelColumn) {
    // 1000 points per pixel column, zig-zagging between -k and +k.
    std::vector<double> xs, ys;
    for (int i = 0; i < 10000; ++i) {
        xs.push_back(i / 1000.0);
        ys.push_back((i % 2 ? 1 : -1) * (1 + i / 1000));
    }
    const auto runs = device_polylines(xs.data(), ys.data(), xs.size(), identity);
    ASSERT_EQ(runs.size(), 1u);
    // At most eight points per column are left, yet every column must keep its exact lowest and
    // highest y.
    EXPECT_LE(runs[0].size(), 80);
    for (int column = 0; column < 10; ++column) {
        double lo = 1e9, hi = -1e9;
        for (const QPointF& p : runs[0])
            if (std::floor(p.x()) == column) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
        EXPECT_EQ(lo, -(1 + column));
        EXPECT_EQ(hi, 1 + column);
    }
    // The first and last points survive thinning: i = 0 gives (0, -1), and i = 9999 is odd with
    // column 9, giving (9.999, 10).
    EXPECT_EQ(runs[0].front(), QPointF(0, -1));
    EXPECT_EQ(runs[0].back(), QPointF(9.999, 10));
}

// The NaN at index 2 splits the data into two runs. The points are 10 pixels apart, so nothing is
// thinned and they come back exactly.
TEST(Simplify, BreaksAtUnshowablePointsAndKeepsSparseDataExact) {
    const std::vector<double> xs{0, 10, 20, 30, 40};
    const std::vector<double> ys{0, 5, NAN, 7, 8};
    const auto runs = device_polylines(xs.data(), ys.data(), xs.size(), identity);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], QPolygonF({QPointF(0, 0), QPointF(10, 5)}));
    EXPECT_EQ(runs[1], QPolygonF({QPointF(30, 7), QPointF(40, 8)}));
}

TEST(Simplify, DenseLineLooksTheSameAsEveryPoint) {
    // Both figures are built the same way with auto_layout off, so the two renders differ only in
    // the simplify option.
    auto build = [](Figure& fig, std::vector<double>& xs, std::vector<double>& ys) {
        Axes& ax = fig.add_axes();
        LineProps p;
        p.width_pt = 0.8;
        ax.plot(xs, ys, p);
        fig.auto_layout = false;
    };
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 0.1);
    std::vector<double> xs, ys;
    for (int i = 0; i < 50000; ++i) {
        xs.push_back(i);
        ys.push_back(std::sin(i / 2500.0) + noise(rng));
    }
    // Copies taken before plotting, to show later that the line still holds the original values.
    const std::vector<double> xs_before = xs, ys_before = ys;
    Figure simplified(4, 3, 100);
    build(simplified, xs, ys);
    Figure exact(4, 3, 100);
    build(exact, xs, ys);

    const QImage a = render_image(simplified);
    // Drawing every point: simplification off through a figure-wide render.
    exact.prepare();
    // Same size and white background as the simplified render, so the two compare pixel for pixel.
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::white);
    {
        QPainter painter(&b);
        RenderOptions options;
        options.simplify.enabled = false;
        render_figure(exact, &painter, options);
    }
    ASSERT_EQ(a.size(), b.size());
    long differing = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            if (std::min(ga, gb) < 250) ++ink;
            if (std::abs(ga - gb) > 64) ++differing;
        }
    EXPECT_LT(static_cast<double>(differing) / static_cast<double>(ink), 0.02);
    // The data itself is untouched.
    const auto& line = static_cast<const Line&>(*simplified.axes()[0]->artists()[0]);
    EXPECT_EQ(line.xs(), xs_before);
    EXPECT_EQ(line.ys(), ys_before);
}

// There are 5000 copies of (1, 2) plus one (50, 60). With simplification they collapse to two
// points, and with it off all 5001 remain. The 10 × 10 clip keeps only (1, 2).
TEST(Simplify, DuplicateMarkerPositionsAreDrawnOnce) {
    std::vector<double> xs(5000, 1.0), ys(5000, 2.0);
    xs.push_back(50);
    ys.push_back(60);
    EXPECT_EQ(device_points(xs.data(), ys.data(), xs.size(), identity).size(), 2);
    SimplifyOptions off;
    off.enabled = false;
    EXPECT_EQ(device_points(xs.data(), ys.data(), xs.size(), identity, off).size(), 5001);
    // Markers wholly outside the clipped area are not drawn at all.
    const QRectF area(0, 0, 10, 10);
    const QPolygonF inside = device_points(xs.data(), ys.data(), xs.size(), identity, {}, &area);
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(inside[0], QPointF(1, 2));
}

// The 300 random centres lie within 10..190, so markers of size 7 stay inside the 200-pixel image.
// Both paintings get the same fractional offset, so the stamp must match subpixel positions.
TEST(MarkerStamp, LooksLikeDrawingEachMarker) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(10, 190);
    QPolygonF points;
    for (int i = 0; i < 300; ++i) points << QPointF(u(rng), u(rng));
    for (Marker marker : {Marker::Circle, Marker::Cross, Marker::Star}) {
        const QPainterPath shape = marker_path(marker, 7);
        const QPen pen(QColor(0x1f, 0x77, 0xb4), 1.4);
        // Cross is unfilled, so its reference drawing uses no brush.
        const QBrush brush = marker_is_filled(marker) ? QBrush(QColor(0x1f, 0x77, 0xb4)) : QBrush(Qt::NoBrush);
        QImage direct(200, 200, QImage::Format_ARGB32_Premultiplied), stamped = direct;
        direct.fill(Qt::white);
        stamped.fill(Qt::white);
        {
            QPainter p(&direct);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0.3, -0.6);  // as an export crop would
            p.setPen(pen);
            p.setBrush(brush);
            for (const QPointF& pt : points) p.drawPath(shape.translated(pt));
        }
        {
            QPainter p(&stamped);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0.3, -0.6);
            ASSERT_TRUE(MarkerStamp::usable(p));
            MarkerStamp(shape, pen, brush).draw(p, points);
        }
        long differing = 0, ink = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const int a = qGray(direct.pixel(x, y)), b = qGray(stamped.pixel(x, y));
                if (std::min(a, b) < 250) ++ink;
                if (std::abs(a - b) > 64) ++differing;
            }
        EXPECT_GT(ink, 1000);
        EXPECT_LT(static_cast<double>(differing) / static_cast<double>(ink), 0.02) << marker_code(marker);
    }
}

// Each case bounds how many pieces the cover may give. It then compares the pieces, stroked with a
// 12.5-pixel round pen, with every original segment stroked alike.
TEST(Simplify, RoundStrokeCoverLooksLikeTheStroke) {
    // Device polylines as a 600-dpi export meets them: thousands of points on a half-pixel
    // column grid, a wide pen.
    struct Case {
        const char* what;
        std::vector<QPolygonF> runs;
        // For the sparse zig-zag, 40 points make 39 segments, so the cover must not add pieces
        // there.
        qsizetype most_pieces;
    };
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 6);
    QPolygonF dense, flat, sparse, retrace;
    for (int i = 0; i < 40000; ++i) dense << QPointF(20 + i * 0.01, 150 + 60 * std::sin(i * 4e-4) + noise(rng));
    for (int i = 0; i < 800; ++i) flat << QPointF(20 + i * 0.5, 100);
    for (int i = 0; i < 40; ++i) sparse << QPointF(20 + i * 10, 150 + (i % 2 ? 80 : -80));
    // Back and forth over the same columns, as a closed curve drawn many times is.
    for (int i = 0; i < 20000; ++i) retrace << QPointF(220 + 180 * std::sin(i * 3e-3), 150 + 90 * std::cos(i * 3e-3) + noise(rng));
    // before_gap ends at x ≈ 169.99 and after_gap starts at x = 200. With a half pen width of
    // 6.25, ink reaches about 176.2 and 193.75, so column 185 stays white.
    const QPolygonF before_gap = dense.mid(0, 15000), after_gap = dense.mid(18000);
    const Case cases[] = {
        {"dense noisy line", {dense}, 4000},
        {"flat line", {flat}, 1000},
        {"sparse zig-zag", {sparse}, 39},
        {"curve drawn over itself", {retrace}, 6000},
        {"gap between runs stays open", {before_gap, after_gap}, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cover is built with 0.5, matching the half-pixel column grid the case points lie on.
        RoundStrokeCover cover(0.5);
        for (const QPolygonF& run : c.runs) cover.add(run);
        const std::vector<QLineF> pieces = cover.pieces();
        EXPECT_LE(static_cast<qsizetype>(pieces.size()), c.most_pieces);

        QPen pen(QColor(0x1f, 0x77, 0xb4), 12.5);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        QImage stroked(440, 300, QImage::Format_RGB32), covered = stroked;
        stroked.fill(Qt::white);
        covered.fill(Qt::white);
        {
            // Every segment with its round caps, in one fill: the round joins of the
            // polylines without the rasterizer's trouble over one self-crossing outline.
            std::vector<QLineF> segments;
            for (const QPolygonF& run : c.runs)
                for (qsizetype i = 1; i < run.size(); ++i) segments.emplace_back(run[i - 1], run[i]);
            QPainter p(&stroked);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            p.drawLines(segments.data(), static_cast<int>(segments.size()));
        }
        {
            QPainter p(&covered);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            p.drawLines(pieces.data(), static_cast<int>(pieces.size()));
        }
        long differing = 0, ink = 0;
        for (int y = 0; y < stroked.height(); ++y)
            for (int x = 0; x < stroked.width(); ++x) {
                const int a = qGray(stroked.pixel(x, y)), b = qGray(covered.pixel(x, y));
                if (std::min(a, b) < 250) ++ink;
                if (std::abs(a - b) > 64) ++differing;
            }
        EXPECT_GT(ink, 3000);
        // Edges differ a little where many pieces overlap: the rasterizer adds up their
        // partial coverage.
        EXPECT_LE(differing, ink / 50) << differing << " of " << ink;
        if (c.runs.size() > 1) {
            // Nothing of the pen reaches the middle of the 30-pixel gap.
            for (int y = 0; y < covered.height(); ++y) ASSERT_EQ(covered.pixel(185, y), qRgb(255, 255, 255)) << y;
        }
    }
}
