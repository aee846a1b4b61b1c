// Long series drawn through their summary look like the same series drawn point by point:
// spikes keep their tips, NaN gaps stay open, log axes and inverted axes map the extremes
// right, a zoom into a hundred points shows those points, and so does an export at 600 dpi
// with its wide pen in device pixels. Dense markers, composed in one layer that skips those
// hidden under others, look like every marker stamped in turn: filled or hollow, opaque or
// translucent, and written to a vector file they look the same.

#include "figure/Export.h"
#include "figure/Renderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <tuple>

using namespace quorvex::figure;

namespace {

struct Series {
    std::vector<double> xs, ys;
};

QImage draw(Figure& fig, bool level_of_detail) {
    fig.prepare();
    QImage image(fig.size_px().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderOptions options;
    options.simplify.level_of_detail = level_of_detail;
    render_figure(fig, &painter, options);
    return image;
}

struct Difference {
    long differing = 0, ink = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            if (std::min(ga, gb) < 250) ++d.ink;
            if (std::abs(ga - gb) > 64) ++d.differing;
        }
    return d;
}

// The same, but a pixel of `a` counts as differing only when no pixel of `b` next to it (or at
// it) is close: the soft edge of a shape may fall a pixel further in or out.
Difference compare_within_a_pixel(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y));
            if (std::min(ga, qGray(b.pixel(x, y))) < 250) ++d.ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && std::abs(ga - qGray(b.pixel(x + dx, y + dy))) <= 64;
            if (!near) ++d.differing;
        }
    return d;
}

Series noisy(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.05);
    Series s;
    for (size_t i = 0; i < n; ++i) {
        s.xs.push_back(static_cast<double>(i));
        s.ys.push_back(std::sin(static_cast<double>(i) * 1e-4) + noise(rng));
    }
    return s;
}

}  // namespace

TEST(LevelOfDetail, LooksLikeEveryPointOnTrickySeries) {
    struct Case {
        const char* what;
        std::function<Series()> data;
        std::function<void(Axes&)> view;
        Marker marker;
        double dpi = 100;
        LineStyle style = LineStyle::Solid;
        double alpha = 1;
    };
    const Case cases[] = {
        {"spikes",
         [] {
             Series s = noisy(200'000, 1);
             for (size_t i = 1234; i < s.ys.size(); i += 37'813) s.ys[i] = 8.0 - static_cast<double>(i % 3);
             return s;
         },
         [](Axes&) {}, Marker::None, 100},
        {"NaN gaps",
         [] {
             Series s = noisy(200'000, 2);
             for (size_t i = 50'000; i < 52'000; ++i) s.ys[i] = NAN;  // a gap of a few pixels
             for (size_t i = 120'000; i < s.ys.size(); i += 997) s.xs[i] = NAN;
             return s;
         },
         [](Axes&) {}, Marker::None, 100},
        {"log axes, inverted",
         [] {
             Series s;
             for (size_t i = 1; i <= 300'000; ++i) {
                 s.xs.push_back(static_cast<double>(i));
                 s.ys.push_back(i % 5000 == 0 ? -1.0 : std::exp(std::sin(static_cast<double>(i) * 3e-5) * 5));
             }
             return s;
         },
         [](Axes& ax) {
             ax.xaxis().set_scale(Scale::Log10);
             ax.yaxis().set_scale(Scale::Log10);
             ax.yaxis().set_inverted(true);
         },
         Marker::None, 100},
        {"zoom into 100 points with markers", [] { return noisy(1'000'000, 4); },
         [](Axes& ax) { ax.xaxis().set_limits(500'000, 500'100); }, Marker::Circle, 100},
        {"dense markers, view cutting the data", [] { return noisy(300'000, 5); },
         [](Axes& ax) {
             ax.xaxis().set_limits(100'000, 250'000);
             ax.yaxis().set_limits(0.5, 1.2);
         },
         Marker::Square, 100},
        {"600 dpi, a noisy spiral going back over the same columns, with a gap",
         [] {
             std::mt19937 rng(6);
             std::normal_distribution<double> noise(0, 0.004);
             Series s;
             for (size_t i = 0; i < 400'000; ++i) {
                 const double t = static_cast<double>(i) * 2e-4, r = 1 + 0.004 * t;
                 s.xs.push_back(r * std::sin(t));
                 s.ys.push_back(i >= 200'000 && i < 200'400 ? NAN : r * std::cos(t) + noise(rng));
             }
             return s;
         },
         [](Axes&) {}, Marker::None, 600},
        // Markers alone, where nothing else hides what they leave out.
        {"markers on spikes and NaN gaps",
         [] {
             Series s = noisy(400'000, 6);
             for (size_t i = 777; i < s.ys.size(); i += 41'017) s.ys[i] = 6.0;
             for (size_t i = 200'000; i < 204'000; ++i) s.ys[i] = NAN;
             for (size_t i = 250'000; i < s.ys.size(); i += 1013) s.xs[i] = NAN;
             return s;
         },
         [](Axes&) {}, Marker::Circle, 100, LineStyle::None},
        {"markers on log axes",
         [] {
             Series s;
             for (size_t i = 1; i <= 300'000; ++i) {
                 s.xs.push_back(static_cast<double>(i));
                 s.ys.push_back(i % 7001 == 0 ? 0.0 : std::exp(std::sin(static_cast<double>(i) * 3e-5) * 3));
             }
             return s;
         },
         [](Axes& ax) {
             ax.xaxis().set_scale(Scale::Log10);
             ax.yaxis().set_scale(Scale::Log10);
         },
         Marker::TriangleUp, 100, LineStyle::None},
        {"hollow markers", [] { return noisy(300'000, 7); }, [](Axes&) {}, Marker::Cross, 100, LineStyle::None},
        {"translucent markers", [] { return noisy(300'000, 8); }, [](Axes&) {}, Marker::Circle, 100, LineStyle::None,
         0.3},
        {"translucent markers, zoomed to a thin cloud", [] { return noisy(1'000'000, 9); },
         [](Axes& ax) { ax.xaxis().set_limits(400'000, 420'000); }, Marker::Diamond, 100, LineStyle::None, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Series data = c.data();
        Figure fig(4, 3, c.dpi);
        fig.auto_layout = false;
        Axes& ax = fig.add_axes();
        LineProps props;
        props.width_pt = 0.8;
        props.marker = c.marker;
        props.marker_size_pt = 2;
        props.style = c.style;
        Line& line = ax.plot(data.xs, data.ys, props);
        line.alpha = c.alpha;
        c.view(ax);
        ASSERT_NE(line.summary(), nullptr);

        // The full draw visits every point; the summary only what the pixels need.
        const QImage lod = draw(fig, true);
        const QImage full = draw(fig, false);
        const Difference d = compare(lod, full);
        EXPECT_GT(d.ink, 500);
        EXPECT_LE(d.differing, d.ink / 1000) << d.differing << " of " << d.ink;
    }
}

// Of a cloud of a million markers only those that show at the file's resolution are written:
// opaque discs of one colour as the dots of one path, each a dozen bytes or so, other markers
// as references to one outline. Drawn back, the file looks like every marker.
TEST(LevelOfDetail, VectorFilesHoldTheMarkersThatShow) {
    const Series data = noisy(1'000'000, 10);
    for (const Marker marker : {Marker::Circle, Marker::Square}) {
        SCOPED_TRACE(static_cast<int>(marker));
        Figure fig(4, 3, 100);
        fig.auto_layout = false;
        Axes& ax = fig.add_axes();
        LineProps props;
        props.style = LineStyle::None;
        props.marker = marker;
        props.marker_size_pt = 2;
        ax.plot(data.xs, data.ys, props);

        QTemporaryDir dir;
        const QString path = dir.filePath("m.svg");
        save_figure(fig, path, {});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        const bool dots = marker == Marker::Circle;
        const qsizetype markers = svg.count(dots ? "h.01" : "<use ");
        EXPECT_GT(markers, 1000);
        EXPECT_LT(markers, 200'000);
        EXPECT_LT(svg.size(), (dots ? 40 : 80) * markers);
        EXPECT_EQ(svg.count("<path id="), dots ? 0 : 1);
        EXPECT_FALSE(svg.contains("quorvexmarkers"));

        QImage drawn(fig.size_px().toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        QSvgRenderer(svg).render(&painter);
        painter.end();
        // One shape has no darker seams where markers overlap, so its soft edge may lie a
        // pixel inside that of markers stamped one on another; a missing marker leaves a
        // wider hole.
        const QImage full = draw(fig, false);
        const QImage& file_drawn = drawn;
        for (const auto& [one, other] : {std::pair(&file_drawn, &full), std::pair(&full, &file_drawn)}) {
            const Difference d = compare_within_a_pixel(*one, *other);
            EXPECT_GT(d.ink, 10'000);
            EXPECT_LE(d.differing, d.ink / 100) << d.differing << " of " << d.ink;
        }
    }
}

TEST(LevelOfDetail, ExtentsOfLongSeriesMatchEveryPoint) {
    Series s = noisy(100'000, 9);
    s.ys[777] = NAN;
    s.xs[5000] = -3;
    s.ys[60'000] = 1e-9;
    Line line(s.xs, s.ys, {});
    ASSERT_NE(line.summary(), nullptr);
    for (const Scale sx : {Scale::Linear, Scale::Log10})
        for (const Scale sy : {Scale::Linear, Scale::Log10}) {
            Extent x, y, ex, ey;
            line.add_extent(x, y, sx, sy);
            for (size_t i = 0; i < s.xs.size(); ++i)
                if (scale_accepts(sx, s.xs[i]) && scale_accepts(sy, s.ys[i])) {
                    ex.add(s.xs[i]);
                    ey.add(s.ys[i]);
                }
            EXPECT_EQ(std::tie(x.lo, x.hi, x.min_positive), std::tie(ex.lo, ex.hi, ex.min_positive));
            EXPECT_EQ(std::tie(y.lo, y.hi, y.min_positive), std::tie(ey.lo, ey.hi, ey.min_positive));
        }
}

namespace {

// Two long noisy bands with markers, overlapping, red under blue, with a short line between
// them in the drawing order.
std::unique_ptr<Figure> two_bands() {
    auto fig = std::make_unique<Figure>(4, 3, 100);
    fig->auto_layout = false;
    Axes& ax = fig->add_axes();
    for (const auto& [seed, shift, colour] : {std::tuple(11u, 0.0, QColor(Qt::red)), std::tuple(12u, 0.3, QColor(Qt::blue))}) {
        Series s = noisy(300'000, seed);
        for (double& y : s.ys) y += shift;
        LineProps props;
        props.color = colour;
        props.width_pt = 0.8;
        props.marker = Marker::Circle;
        props.marker_size_pt = 2;
        ax.plot(std::move(s.xs), std::move(s.ys), props);
        if (shift == 0) ax.plot({0, 300'000}, {1.5, -1.5}, LineProps{.color = QColor(Qt::darkGreen)});
    }
    return fig;
}

QImage draw_with(Figure& fig, const RenderOptions& options, RenderInfo* info = nullptr) {
    fig.prepare();
    QImage image(fig.size_px().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const RenderInfo drawn = render_figure(fig, &painter, options);
    if (info) *info = drawn;
    return image;
}

Line& line_of(Figure& fig, size_t i) {
    return static_cast<Line&>(*fig.axes()[0]->artists()[i]);
}

}  // namespace

// Long series are drawn on layers of their own, side by side on the machine's cores, and laid
// down in the drawing order: the picture is the one of drawing every point in turn.
TEST(LevelOfDetail, LongSeriesOnLayersOfTheirOwnKeepTheirPlaceInTheOrder) {
    auto fig = two_bands();
    RenderInfo info;
    const QImage layered = draw_with(*fig, {}, &info);
    EXPECT_EQ(info.layers_drawn, 2);
    const Difference d = compare(layered, draw(*fig, false));
    EXPECT_GT(d.ink, 10'000);
    EXPECT_LE(d.differing, d.ink / 1000) << d.differing << " of " << d.ink;
}

// A canvas keeping the layers draws a series again only when its data, look or view changed,
// and the picture is always the one drawn afresh.
TEST(LevelOfDetail, KeptLayersAreDrawnAgainWhenTheirSeriesChanges) {
    auto fig = two_bands();
    fig->axes()[0]->xaxis().set_limits(0, 300'000);  // new data does not move the view
    fig->axes()[0]->yaxis().set_limits(-1.5, 1.8);
    LayerCache cache;
    RenderOptions kept;
    kept.layers = &cache;
    struct Step {
        const char* what;
        std::function<void()> change;
        int drawn;
    };
    const Step steps[] = {
        {"first drawing", [] {}, 2},
        {"nothing changed", [] {}, 0},
        {"a colour", [&] { line_of(*fig, 0).props.color = Qt::magenta; }, 1},
        {"a marker size", [&] { line_of(*fig, 2).props.marker_size_pt = 3; }, 1},
        {"the data",
         [&] {
             Series s = noisy(200'000, 13);
             line_of(*fig, 2).set_data(std::move(s.xs), std::move(s.ys));
         },
         1},
        {"the short line only", [&] { line_of(*fig, 1).props.color = Qt::black; }, 0},
        {"the view", [&] { fig->axes()[0]->xaxis().set_limits(20'000, 220'000); }, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        RenderInfo info;
        const QImage image = draw_with(*fig, kept, &info);
        EXPECT_EQ(info.layers_drawn, step.drawn);
        EXPECT_FALSE(info.draft);
        EXPECT_EQ(image, draw_with(*fig, {}));
    }
    EXPECT_EQ(cache.size(), 2u);
    fig->axes()[0]->artists()[0]->visible = false;
    draw_with(*fig, kept);
    EXPECT_EQ(cache.size(), 1u);  // a series no longer drawn leaves the cache
}

// While the view is dragged, the kept layers move with it instead of being drawn; the part of
// the frame they covered looks as drawn afresh, within a pixel, and the next full drawing is.
TEST(LevelOfDetail, DraftsMoveTheKeptLayersWithTheView) {
    auto fig = two_bands();
    LayerCache cache;
    RenderOptions kept;
    kept.layers = &cache;
    draw_with(*fig, kept);
    cache.drafts = true;
    Axis& x = fig->axes()[0]->xaxis();
    const auto [lo, hi] = x.limits();
    const double step = 0.1 * (hi - lo);
    x.set_limits(lo + step, hi + step);
    RenderInfo info;
    const QImage draft = draw_with(*fig, kept, &info);
    EXPECT_TRUE(info.draft);
    EXPECT_EQ(info.layers_drawn, 0);
    const QImage fresh = draw_with(*fig, {});
    // What the old view showed of the new one: all but the last tenth of the frame.
    QRect seen = info.axes_box.toAlignedRect();
    seen.setRight(seen.left() + static_cast<int>(0.88 * seen.width()));
    const Difference d = compare_within_a_pixel(draft.copy(seen), fresh.copy(seen));
    EXPECT_GT(d.ink, 10'000);
    EXPECT_LE(d.differing, d.ink / 200) << d.differing << " of " << d.ink;

    cache.drafts = false;
    EXPECT_EQ(draw_with(*fig, kept, &info), fresh);
    EXPECT_FALSE(info.draft);
    EXPECT_EQ(info.layers_drawn, 2);
}

// A layout done again may land the view a rounding step away: the kept layer still serves. A
// view a hundredth of a pixel away does not.
TEST(LevelOfDetail, KeptLayersSurviveRoundingOfTheView) {
    LayerKey a;
    a.artist = Line({0, 1}, {0, 1}, {}).id();
    a.area = QRect(80, 40, 700, 500);
    a.dpi = 100;
    a.x = ScaleMap{Scale::Linear, 0.000728, 99.575};
    a.y = ScaleMap{Scale::Log10, -97.9485976245997, 350.714880590308};
    LayerKey b = a;
    b.y.gain = std::nextafter(a.y.gain, 0.0);
    b.y.offset = std::nextafter(a.y.offset, 1e9);
    EXPECT_TRUE(a.matches(b));
    b.x.offset += 0.01;
    EXPECT_FALSE(a.matches(b));
    EXPECT_TRUE(a.same_but_view(b));
    b = a;
    b.look.marker_px = 3;
    EXPECT_FALSE(a.matches(b));
    EXPECT_FALSE(a.same_but_view(b));
}

// The box the markers of a long series fill, found through its summary for a measuring pass,
// is the box of every showable point inside the area.
TEST(LevelOfDetail, BoundsOfTheShowablePointsFromTheSummary) {
    Series s = noisy(300'000, 14);
    for (size_t i = 1000; i < s.ys.size(); i += 4999) s.ys[i] = NAN;
    s.ys[123'456] = 40;  // a spike beyond the area's top
    const SeriesSummary summary(s.xs.data(), s.ys.data(), s.xs.size());
    const PointMap linear = [](double x, double y, QPointF& p) {
        p = QPointF(x * 0.004, 300 - 100 * y);
        return std::isfinite(x) && std::isfinite(y);
    };
    const PointMap log_x = [](double x, double y, QPointF& p) {
        p = QPointF(100 * std::log10(x), 300 - 100 * y);
        return x > 0 && std::isfinite(y);
    };
    for (const auto& [what, map, within] : {std::tuple("linear, cut on every side", linear, QRectF(150, 220, 700, 110)),
                                           std::tuple("log X", log_x, QRectF(300, 150, 300, 200)),
                                           std::tuple("nothing inside", linear, QRectF(-500, 0, 100, 50))}) {
        SCOPED_TRACE(what);
        SimplifyOptions every;
        every.enabled = false;
        const QRectF expected = device_points(s.xs.data(), s.ys.data(), s.xs.size(), map, every, &within).boundingRect();
        const QRectF found = device_points_bounds(summary, s.xs.data(), s.ys.data(), map, within);
        EXPECT_EQ(found.isNull(), expected.isNull());
        if (expected.isNull()) continue;
        EXPECT_NEAR(found.left(), expected.left(), 1e-9);
        EXPECT_NEAR(found.right(), expected.right(), 1e-9);
        EXPECT_NEAR(found.top(), expected.top(), 1e-9);
        EXPECT_NEAR(found.bottom(), expected.bottom(), 1e-9);
    }
}
