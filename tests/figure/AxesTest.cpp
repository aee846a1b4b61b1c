/*
 * These tests cover how Axes share and own things inside a Figure. A twin shares its host's X Axis
 * and has its own Y. Removing an axes or artist updates legends, twins and handles. ArtistId and
 * AxesHandle must never resolve to a removed or recreated object. Data limits, clear and text-size
 * gathering are also checked.
 */
#include "figure/Figure.h"
#include "figure/Renderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvex::figure;

TEST(Axes, TwinSharesTheXAxis) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Axes& right = fig.twinx(ax);
    EXPECT_TRUE(right.is_twin());
    // Same address: the twin holds the host's X Axis object, not a copy.
    EXPECT_EQ(&right.xaxis(), &ax.xaxis());
    EXPECT_NE(&right.yaxis(), &ax.yaxis());
    EXPECT_EQ(right.yaxis().label_side, Side::Right);

    ax.plot({0, 1}, {0, 1});
    right.plot({-5, 20}, {100, 200});
    // With zero margin the X limits equal the union of both datasets: 0..1 and -5..20 give -5..20.
    ax.xaxis().set_margin(0);
    fig.prepare();
    // Automatic X limits cover the data of both; each Y axis only its own.
    EXPECT_EQ(ax.xaxis().limits(), std::make_pair(-5.0, 20.0));
    // The host's Y range stays near 0..1 and the twin's near 100..200; neither takes in the
    // other's data.
    EXPECT_LT(ax.yaxis().limits().second, 2);
    EXPECT_GT(right.yaxis().limits().first, 90);

    // Because the X Axis is shared, limits set through the host are read back through the twin.
    ax.xaxis().set_limits(3, 4);
    EXPECT_EQ(right.xaxis().limits(), std::make_pair(3.0, 4.0));
    EXPECT_EQ(fig.twin_of(ax), &right);

    EXPECT_TRUE(fig.remove_axes(right.id()));
    EXPECT_EQ(fig.twin_of(ax), nullptr);
    // Passes if prepare runs without touching the removed twin.
    fig.prepare();  // the host no longer looks at the removed twin
}

TEST(Axes, RemovingATwinTakesItsEntriesOutOfTheHostLegend) {
    Figure fig;
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, {}, "left");
    Axes& right = fig.twinx(ax);
    right.plot({0, 1}, {5, 6}, {}, "right");
    // The figure-level entries include the twin's line, hence two entries in the host's legend.
    ax.set_legend(Legend(fig.legend_entries(ax)));
    ASSERT_EQ(ax.legend()->entries().size(), 2u);
    fig.remove_axes(right.id());
    ASSERT_EQ(ax.legend()->entries().size(), 1u);
    EXPECT_EQ(ax.legend()->entries()[0].label, "left");
    QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    fig.set_size_inches(2, 1.5);
    // The drawn figure reports exactly one legend, the host's.
    EXPECT_EQ(draw_figure(fig, painter).legends.size(), 1u);
}

TEST(Axes, RemovingAHostRemovesItsTwin) {
    Figure fig;
    Axes& ax = fig.add_axes();
    fig.twinx(ax);
    // Removing the host also removes its twin, leaving the figure with no axes.
    EXPECT_TRUE(fig.remove_axes(ax.id()));
    EXPECT_TRUE(fig.axes().empty());
}

TEST(Axes, ColourCycleAndReadBack) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Line& a = ax.plot({1, 2, 3}, {4, 5, 6});
    LineProps red;
    red.color = Qt::red;
    // An explicit colour does not use up a cycle slot, so the next default line gets
    // cycle_color(1), not 2.
    Line& b = ax.plot({1, 2}, {1, 2}, red);
    Line& c = ax.plot({1, 2}, {1, 2});
    EXPECT_EQ(a.props.color, cycle_color(0));
    EXPECT_EQ(b.props.color, QColor(Qt::red));
    EXPECT_EQ(c.props.color, cycle_color(1));
    EXPECT_EQ(a.xs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(a.ys(), (std::vector<double>{4, 5, 6}));
    // x and y of different lengths throw.
    EXPECT_THROW(ax.plot({1, 2}, {1}), std::runtime_error);
}

TEST(Axes, LegendEntriesAndRemoval) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Line& shown = ax.plot({0, 1}, {0, 1}, {}, "data");
    // Labels starting with "_", empty labels, invisible artists and the unlabelled arrow are all
    // left out, leaving "data" and "dots".
    ax.plot({0, 1}, {1, 0}, {}, "_hidden");
    ax.plot({0, 1}, {1, 1}, {}, "");
    Scatter& dots = ax.scatter({0.5}, {0.5}, {}, "dots");
    Line& invisible = ax.plot({0, 1}, {0, 0}, {}, "off");
    invisible.visible = false;
    ax.arrow(0, 0, 1, 1, ArrowHeads::Both);

    auto entries = ax.legend_entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].label, "data");
    EXPECT_EQ(entries[1].artist, &dots);

    ax.set_legend(Legend(entries));
    const ArtistId shown_id = shown.id();
    // Removing an artist also drops its entry from a legend already set. A second removal by the
    // same id returns false.
    EXPECT_TRUE(ax.remove(shown_id));
    EXPECT_EQ(ax.find(shown_id), nullptr);
    ASSERT_EQ(ax.legend()->entries().size(), 1u);
    EXPECT_EQ(ax.legend()->entries()[0].label, "dots");
    EXPECT_FALSE(ax.remove(shown_id));
}

TEST(Axes, DataLimitsSkipUnshowableValuesAndAnnotations) {
    Figure fig;
    Axes& ax = fig.add_axes();
    // The NaN x drops its point; its y of 5 lies inside -1..100 either way.
    ax.plot({1, 2, NAN, 4}, {-1, 10, 5, 100});
    // The axhline, arrow and text add nothing, so y stays at most 100 and x at least 1.
    ax.axhline(1000);
    ax.arrow(-50, -50, 50, 50, ArrowHeads::Both);
    ax.text(-99, -99, "note");
    DataLimits lim = ax.data_limits();
    EXPECT_DOUBLE_EQ(lim.x.lo, 1);
    EXPECT_DOUBLE_EQ(lim.x.hi, 4);
    EXPECT_DOUBLE_EQ(lim.y.lo, -1);
    EXPECT_DOUBLE_EQ(lim.y.hi, 100);

    // On a log Y axis the point (1, -1) is dropped as a whole, which raises both y.lo to 10 and
    // x.lo to 2.
    ax.yaxis().set_scale(Scale::Log10);
    lim = ax.data_limits();
    EXPECT_DOUBLE_EQ(lim.y.lo, 10);
    EXPECT_DOUBLE_EQ(lim.x.lo, 2);  // the point with y = -1 is not on a log Y axis

    const std::vector<ArtistKind> scatter_only{ArtistKind::Scatter};
    EXPECT_TRUE(ax.data_limits(scatter_only).x.empty());
}

TEST(Axes, ClearRemovesContentAndResetsLimits) {
    Figure fig;
    Axes& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, {}, "a");
    ax.set_legend(Legend(ax.legend_entries()));
    ax.title.text = "t";
    // Limits 5, 2 make the axis manual and inverted; clear must undo both.
    ax.xaxis().set_limits(5, 2);
    ax.yaxis().major_grid.visible = true;
    ax.clear();
    EXPECT_TRUE(ax.artists().empty());
    EXPECT_EQ(ax.legend(), nullptr);
    EXPECT_TRUE(ax.title.text.isEmpty());
    EXPECT_TRUE(ax.xaxis().autoscale());
    EXPECT_FALSE(ax.xaxis().inverted());
    // Grid visibility is styling and survives clear.
    EXPECT_TRUE(ax.yaxis().major_grid.visible);
    // clear restarts the colour cycle.
    EXPECT_EQ(ax.plot({0, 1}, {0, 1}).props.color, cycle_color(0));
}

TEST(Figure, TextSizesReachEveryText) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Axes& right = fig.twinx(ax);
    ax.set_legend(Legend({}));
    right.text(0, 0, "note");
    std::vector<double*> sizes = fig.text_sizes();
    // Each pointer is doubled once. Defaults of 12 pt for the title and 10 pt elsewhere become 24
    // and 20. A size listed twice would read 40.
    for (double* s : sizes) *s *= 2;
    EXPECT_DOUBLE_EQ(ax.title.font.size_pt, 24);
    EXPECT_DOUBLE_EQ(ax.xaxis().label.font.size_pt, 20);
    EXPECT_DOUBLE_EQ(ax.xaxis().tick_side(Side::Top).label_size_pt, 20);
    EXPECT_DOUBLE_EQ(right.yaxis().tick_side(Side::Right).label_size_pt, 20);
    EXPECT_DOUBLE_EQ(ax.legend()->params.font.size_pt, 20);
    EXPECT_DOUBLE_EQ(static_cast<const Text&>(*right.artists()[0]).props.font.size_pt, 20);
    // The shared X axis is counted once.
    EXPECT_DOUBLE_EQ(ax.xaxis().label.font.size_pt, 20);
}

TEST(Axes, ArtistIdsFindOnlyTheArtistTheyWereGivenTo) {
    Figure fig;
    Axes& ax = fig.add_axes();
    Axes& other = fig.add_axes();
    Line& line = ax.plot({0, 1}, {0, 1});
    AxLine& zero = ax.axhline(0);
    const ArtistId line_id = line.id(), zero_id = zero.id();
    EXPECT_TRUE(line_id);
    // A default ArtistId tests false and finds or removes nothing.
    EXPECT_FALSE(ArtistId{});
    EXPECT_NE(line_id, zero_id);
    EXPECT_EQ(ax.find(line_id), &line);
    EXPECT_EQ(ax.find_as<AxLine>(zero_id), &zero);
    EXPECT_EQ(ax.find_as<Scatter>(line_id), nullptr);  // wrong type
    EXPECT_EQ(other.find(line_id), nullptr);           // another axes
    EXPECT_EQ(ax.find(ArtistId{}), nullptr);
    EXPECT_FALSE(ax.remove(ArtistId{}));

    // Removing and clearing, then making many artists (some at the freed addresses): the old
    // ids stay dead and removing by them touches nothing.
    ASSERT_TRUE(ax.remove(line_id));
    // Fifty rounds of clearing and replotting may reuse freed memory. Stale ids must still match
    // nothing, and each round leaves exactly four lines plus one axhline.
    for (int round = 0; round < 50; ++round) {
        ax.clear();
        for (int i = 0; i < 4; ++i) ax.plot({0, 1}, {1, 0});
        ax.axhline(0);
        EXPECT_EQ(ax.find(line_id), nullptr);
        EXPECT_EQ(ax.find(zero_id), nullptr);
        EXPECT_FALSE(ax.remove(line_id));
        EXPECT_FALSE(ax.remove(zero_id));
        EXPECT_EQ(ax.artists().size(), 5u);
    }
}

TEST(Axes, CopiedArtistIsAnotherArtist) {
    Line a({0, 1}, {0, 1}, {});
    Line b(a);
    // A copy gets a fresh id. Copy-assignment copies data and style but keeps the target's id.
    EXPECT_NE(a.id(), b.id());
    const ArtistId kept = b.id();
    b = a;  // takes a's data and style, stays itself
    EXPECT_EQ(b.id(), kept);
    EXPECT_EQ(b.xs(), a.xs());
}

TEST(Axes, AxesHandleReadsNullOnceTheAxesIsRemoved) {
    Figure fig;
    Axes& ax = fig.add_axes();
    const AxesHandle host(fig, ax);
    AxesHandle right(fig, fig.twinx(ax));
    EXPECT_EQ(host.get(), &ax);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->is_twin());
    EXPECT_EQ(AxesHandle{}.get(), nullptr);

    const AxesId first_twin = right.id();
    ASSERT_TRUE(fig.remove_axes(first_twin));
    // A handle to a removed axes compares equal to nullptr. Removing the same id again returns
    // false.
    EXPECT_EQ(right, nullptr);
    EXPECT_FALSE(fig.remove_axes(first_twin));
    // A new twin is another axes, wherever it is allocated.
    const AxesHandle second(fig, fig.twinx(ax));
    EXPECT_EQ(right, nullptr);
    // The new twin's id differs from the removed one, so the old handle stays null.
    EXPECT_NE(second.id(), first_twin);
    EXPECT_EQ(fig.find_axes(second.id()), second.get());

    // Removing the host nulls both its handle and its twin's.
    ASSERT_TRUE(fig.remove_axes(host.id()));  // the host takes its twin along
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(fig.axes().empty());
}
