// The MO level diagram in a window of its own: dashes per file and spin, the legend named
// once, the spin ticks, and the main graph untouched.

#include <gtest/gtest.h>

#include "figure/Axes.h"
#include "plot/HeadlessApp.h"
#include "plot/MoDiagramFigure.h"

namespace quorvex::plot {
namespace {

TEST(MoDiagramFigure, TwoFilesSideBySideInTheirOwnWindow) {
    HeadlessApp app;
    appendix::MoDiagram d;
    d.files = 2;
    d.x_max = 3.0;
    d.ticks = {{1.0, "α"}, {2.0, "β"}};
    d.columns = {{"a.log", false, 0.96, {-10.0, -5.0, 1.0}, 2}, {"b.log", true, 2.04, {-4.0, 2.0}, 1}};
    const std::size_t main_artists = app.app.figure.main_axes()->artists().size();
    const FigureWindows::Id id = open_mo_diagram(app.windows, d);
    EXPECT_EQ(app.windows.title(id), "MO Diagram (Kelvara style)");
    EXPECT_EQ(app.windows.draw_count(id), 1);
    figure::Axes& ax = *app.windows.figure(id)->main_axes();
    ASSERT_EQ(ax.artists().size(), 4u);  // all levels and the occupied ones, per column
    const auto& all_a = dynamic_cast<const figure::Line&>(*ax.artists()[0]);
    const auto& occ_a = dynamic_cast<const figure::Line&>(*ax.artists()[1]);
    EXPECT_EQ(all_a.ys().size(), 9u);  // three dashes, each two points and a break
    EXPECT_EQ(occ_a.ys().size(), 6u);
    EXPECT_NEAR(all_a.xs()[1] - all_a.xs()[0], 0.068, 1e-12);  // narrower than the spacing of 0.08
    EXPECT_EQ(occ_a.zorder, 5);
    ASSERT_NE(ax.legend(), nullptr);
    std::vector<QString> labels;
    for (const auto& e : ax.legend()->entries()) labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<QString>{"All", "Occupied"}));
    EXPECT_EQ(ax.xaxis().limits(), std::make_pair(0.0, 3.0));
    const auto ticks = ax.xaxis().major_formatter()->format(std::vector<double>{1.0, 2.0}, 0, 3);
    EXPECT_EQ(ticks.labels, (std::vector<QString>{"α", "β"}));
    EXPECT_EQ(ax.title.text, "MO Diagram (Kelvara style)");
    EXPECT_EQ(app.app.figure.main_axes()->artists().size(), main_artists);
}

}  // namespace
}  // namespace quorvex::plot
