/*
 * Tests the analysis preview overlay drawn on the main axes. The fixture holds a preview result
 * whose second row has a NaN y, and preview() shows it in the long layout. Each test then changes
 * the preview style settings and checks the artists on view.ax, their properties and the legend.
 * overlay_items counts the overlay's kept ids that still find an artist, so it shows whether a
 * style change replaced the one item rather than adding a second. Switching the overlay off,
 * redrawing and clearing remove its artists; the cached result survives all of these except a
 * clearing called with true.
 */
#include <gtest/gtest.h>

#include <limits>

#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using testing::artists_of;
using Message = HeadlessUiServices::Message;

class Overlay : public testing::GraphFixture {
protected:
    Overlay() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Row 1 has y = NaN, so the drawn line keeps only x = 0, 2 and 3.
        result = PreviewResult{"x_int", "y_int", {0, 1, 2, 3}, {1, nan, 2, 4}};
    }
    void preview() { app.analysis.show_preview(result, analysis::PreviewLayout::Long); }
    // An id whose artist is already gone finds nothing and is not counted, so this is the number
    // of overlay artists actually on the axes.
    std::size_t overlay_items() const {
        std::size_t n = 0;
        for (const auto id : app.overlay.an_preview_artists())
            if (view.ax->find(id)) ++n;
        return n;
    }
    // Setting any of these variables redraws the overlay at once; the tests assert right after
    // each set without calling preview() again.
    auto& style() { return state.analysis.preview; }

    PreviewResult result;
};

TEST_F(Overlay, LineWithTheStyleSettingsAboveTheData) {
    preview();
    const auto lines = artists_of<figure::Line>(view.ax);
    ASSERT_EQ(lines.size(), 1u);
    const figure::Line& line = *lines[0];
    EXPECT_EQ(line.label.toStdString(), "解析プレビュー:y_int");
    EXPECT_EQ(line.xs(), (std::vector<double>{0, 2, 3}));  // the NaN row is left out
    EXPECT_EQ(line.props.color, QColor("#ff00aa"));
    EXPECT_EQ(line.props.style, figure::LineStyle::Dashed);
    EXPECT_EQ(line.props.marker, figure::Marker::Circle);
    EXPECT_DOUBLE_EQ(line.props.width_pt, 1.6);
    EXPECT_DOUBLE_EQ(line.props.marker_size_pt, 3.0);
    EXPECT_DOUBLE_EQ(line.alpha, 0.95);
    EXPECT_DOUBLE_EQ(line.zorder, 10);
    ASSERT_NE(view.ax->legend(), nullptr);  // the legend is on by default
    EXPECT_EQ(view.ax->legend()->entries().back().label.toStdString(), "解析プレビュー:y_int");

    // A style change redraws the one overlay item; "なし (None)" leaves the markers alone.
    style().an_preview_marker_var.set("四角 (s)");
    style().an_preview_ls_var.set("なし (None)");
    ASSERT_EQ(overlay_items(), 1u);
    const auto again = artists_of<figure::Line>(view.ax);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->props.marker, figure::Marker::Square);
    EXPECT_EQ(again[0]->props.style, figure::LineStyle::None);
}

TEST_F(Overlay, MarkersAndSticks) {
    preview();
    style().an_preview_mode_var.set("マーカー");
    auto lines = artists_of<figure::Line>(view.ax);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->props.style, figure::LineStyle::None);
    EXPECT_EQ(lines[0]->props.marker, figure::Marker::Circle);

    // The surrounding spaces are trimmed: the sticks below stand on a baseline of 0.5.
    style().an_preview_stick_base_var.set(" 0.5 ");
    style().an_preview_mode_var.set("スティック");
    EXPECT_TRUE(artists_of<figure::Line>(view.ax).empty());
    const auto sticks = artists_of<figure::Sticks>(view.ax);
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_DOUBLE_EQ(sticks[0]->baseline(), 0.5);
    EXPECT_EQ(sticks[0]->props.style, figure::LineStyle::Solid);
    EXPECT_DOUBLE_EQ(sticks[0]->alpha, 0.95);
    // The legend shows a plain line in the overlay's colour for the sticks.
    ASSERT_NE(view.ax->legend(), nullptr);
    const auto& entry = view.ax->legend()->entries().back();
    EXPECT_EQ(entry.label.toStdString(), "解析プレビュー:y_int");
    // The legend handle is a Line, not the Sticks artist itself.
    ASSERT_NE(dynamic_cast<const figure::Line*>(entry.handle()), nullptr);

    // Going back to line mode replaces the sticks with a single line.
    style().an_preview_mode_var.set("ライン");
    EXPECT_TRUE(artists_of<figure::Sticks>(view.ax).empty());
    EXPECT_EQ(artists_of<figure::Line>(view.ax).size(), 1u);
}

TEST_F(Overlay, SticksOnALogAxisNeedPositiveValues) {
    preview();
    state.plot.range.y_axis_scale_mode_var.set("LOG");
    style().an_preview_stick_base_var.set("0");
    // Only the message raised by the mode change below should be counted.
    ui.messages.clear();
    style().an_preview_mode_var.set("スティック");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], (Message{"info", "プレビュー（スティック）",
                                       "対数Y軸では y0 と全てのYが正である必要があります。y0>0 にしてください。"}));
    EXPECT_TRUE(artists_of<figure::Sticks>(view.ax).empty());
    // A positive baseline lets the sticks draw, and no second message appears, so the count stays
    // at 1.
    style().an_preview_stick_base_var.set("1");
    ASSERT_EQ(artists_of<figure::Sticks>(view.ax).size(), 1u);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(Overlay, SwitchClearAndRedrawRemoveItButKeepTheResult) {
    state.datasets.push_back(testing::dataset("/d/a.csv", "t,v\n0,1\n1,2\n", "t", {"v"}));
    composer.plot();
    preview();
    EXPECT_EQ(overlay_items(), 1u);
    // Hiding the overlay takes only its artist away; the data line and the preview text stay.
    style().an_preview_show_on_main_var.set(false);
    EXPECT_EQ(overlay_items(), 0u);
    EXPECT_EQ(labels(view.ax), std::vector<QString>{"a.csv : v"});
    EXPECT_FALSE(state.an_panel.an_preview_text_var.get().empty());
    style().an_preview_show_on_main_var.set(true);
    EXPECT_EQ(overlay_items(), 1u);

    composer.plot();  // a new drawing starts without the overlay
    EXPECT_TRUE(app.overlay.an_preview_artists().empty());
    EXPECT_EQ(labels(view.ax), std::vector<QString>{"a.csv : v"});
    preview();
    // Clearing the plot drops the overlay's ids but keeps the cached preview result.
    ctx.hooks.clear_current_plot();
    EXPECT_TRUE(app.overlay.an_preview_artists().empty());
    EXPECT_TRUE(state.an_preview_cache);

    preview();
    app.analysis._an_clear_preview_artists(true);
    EXPECT_EQ(labels(view.ax), std::vector<QString>{});
    EXPECT_FALSE(state.an_preview_cache);
}

TEST_F(Overlay, NothingDrawableDrawsNothingQuietly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row has a NaN in x or y, so no point can be drawn; nothing is added and no message is
    // shown.
    result = PreviewResult{"x", "y", {nan, 1}, {1, nan}};
    preview();
    EXPECT_TRUE(artists_of<figure::Line>(view.ax).empty());
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace quorvex::plot
