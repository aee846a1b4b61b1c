// Layers that draw into the graph between redraws (the analysis preview on the main axes,
// detection markers on the axes of their series) keep their artists by id. Redrawing and
// clearing let them remove those artists while they still exist; an id kept past that finds
// nothing and removes nothing, however often the axes were rebuilt meanwhile.
#include <gtest/gtest.h>

#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using figure::ArtistId;
using figure::Axes;

// A stand-in for a layer that owns artists on one of the graph's axes.
struct Owner {
    std::vector<ArtistId> ids;
    int removed = 0;  // artists found and removed by the owner's removal step
    int calls = 0;

    void remove_from(Axes* axes) {
        ++calls;
        for (ArtistId id : ids)
            if (axes && axes->remove(id)) ++removed;
        ids.clear();
    }
};

class Handles : public testing::GraphFixture {
protected:
    Handles() {
        state.datasets.push_back(testing::dataset("/d/a.csv", "x,y,z\n0,1,5\n1,2,6\n", "x", {"y", "z"}));
        state.datasets[0].series_styles["z"].axis = "right";
        state.plot.axes.show_y0_var.set(true);
        composer.hooks.remove_analysis_overlay = [this] { overlay.remove_from(view.ax); };
        composer.hooks.remove_detection_markers = [this] { markers.remove_from(view.ax2); };
    }
    ArtistId add_overlay() {
        const ArtistId id = view.ax->plot({0, 1}, {1.5, 1.5}, {}, "解析プレビュー:y").id();
        overlay.ids.push_back(id);
        return id;
    }
    ArtistId add_markers() {
        figure::ScatterProps dots;
        dots.color = Qt::red;
        const ArtistId id = view.ax2->scatter({1}, {6}, dots).id();
        markers.ids.push_back(id);
        return id;
    }

    Owner overlay, markers;
};

TEST_F(Handles, RemovalStepsRunWhileTheirArtistsAreStillDrawn) {
    composer.plot();
    ASSERT_NE(view.ax2, nullptr);
    add_overlay();
    add_markers();
    composer.clear_current_plot();
    EXPECT_EQ(overlay.removed, 1);
    EXPECT_EQ(markers.removed, 1);  // the right axis was still there

    composer.plot();
    add_overlay();
    add_markers();
    composer.plot();
    EXPECT_EQ(overlay.removed, 2);
    EXPECT_EQ(markers.removed, 2);
    EXPECT_TRUE(overlay.ids.empty() && markers.ids.empty());
    EXPECT_EQ(testing::artists_of<figure::Line>(view.ax).size(), 1u);  // only the data series
}

TEST_F(Handles, KeptIdsStayHarmlessThroughManyRedraws) {
    composer.plot();
    const ArtistId kept_overlay = add_overlay();
    const ArtistId kept_markers = add_markers();
    for (int round = 0; round < 200; ++round) {
        composer.plot();
        // Fresh artists every other round, so freed places are taken by new ones.
        if (round % 2 == 0) {
            add_overlay();
            add_markers();
        }
        if (round % 3 == 0) composer.clear_current_plot();
        EXPECT_EQ(view.ax->find(kept_overlay), nullptr) << round;
    }
    composer.plot();
    const std::size_t main_count = view.ax->artists().size(), right_count = view.ax2->artists().size();
    EXPECT_FALSE(view.ax->remove(kept_overlay));
    EXPECT_FALSE(view.ax2->remove(kept_markers));
    EXPECT_FALSE(view.ax->remove(kept_markers));
    EXPECT_EQ(view.ax->artists().size(), main_count);
    EXPECT_EQ(view.ax2->artists().size(), right_count);
    EXPECT_EQ(testing::artists_of<figure::AxLine>(view.ax).size(), 1u);  // one y = 0 line, not one per redraw
    EXPECT_NE(view.ax->find(view.y0_line), nullptr);
    EXPECT_GE(overlay.calls, 200 + 67);  // every redraw and every clearing asked the owner
    EXPECT_EQ(overlay.calls, markers.calls);
}

}  // namespace
}  // namespace quorvex::plot
