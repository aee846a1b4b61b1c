/*
 * Tests how cyclic voltammetry data split into sweeps is drawn. The fixture loads a three-cycle
 * test file, turns on segmenting and fitting, targets row 0 and records each label passed to the
 * add_fit hook. The tests check one line per sweep with styles from the rules and the series
 * style, the legend modes, scatter segments on the right axis, and the fallback to a whole-series
 * drawing with its fit. That fallback happens when a dataset has no segments or when segment
 * drawing throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/data/Reader.h"
#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using testing::artists_of;
using testing::dataset;

// The label the whole series gets: file name, " : ", then the Y column.
const QString kL = "cv_three_cycles.txt : Current/A";

class CvSegDrawing : public testing::GraphFixture {
protected:
    CvSegDrawing() {
        Dataset ds =
            load_single_file(std::string(QUORVEX_TEST_DATA) + "/cvseg/cv_three_cycles.txt", "utf-8-sig", "auto", 20);
        ds.x_name = "Potential/V";
        ds.y_names = {"Current/A"};
        files.append_dataset(std::move(ds), "cv_three_cycles.txt");
        state.cvseg.cvseg_enable_var.set(true);
        // Only dataset 0 is a target for segmenting.
        app.cvseg.set_target_rows({0});
        // Fitting is enabled, so an empty list means the segmented drawing asked for no fit.
        composer.hooks.add_fit = [this](const DrawnSeries& s) { fitted.push_back(s.label); };
        state.plot.fit.fit_enable_var.set(true);
    }
    std::vector<const figure::Line*> lines() { return artists_of<figure::Line>(view.ax); }
    std::vector<QString> legend() {
        std::vector<QString> out;
        if (view.ax && view.ax->legend())
            for (const auto& e : view.ax->legend()->entries()) out.push_back(e.label);
        return out;
    }

    std::vector<std::string> fitted;
};

TEST_F(CvSegDrawing, SweepsDrawnWithTheirRuleStylesAndNoFit) {
    composer.plot();
    const auto ls = lines();
    // Three cycles give six sweeps of 51 points each. Neighbouring sweeps share their vertex, so 6
    // × 50 + 1 = 301 points make up the whole series.
    ASSERT_EQ(ls.size(), 6u);
    const QColor base("#1f77b4");
    const struct {
        QColor color;
        figure::LineStyle style;
        figure::Marker marker;
        QString label;
    } expected[] = {
        {QColor("#00ffff"), figure::LineStyle::Solid, figure::Marker::Circle, kL + "|seg 1-2"},
        {QColor("#00ffff"), figure::LineStyle::Solid, figure::Marker::Circle, ""},
        {QColor("#ff00ff"), figure::LineStyle::Dashed, figure::Marker::None, kL + "|seg 3"},
        {base, figure::LineStyle::Solid, figure::Marker::Circle, ""},
        {base, figure::LineStyle::Solid, figure::Marker::Circle, ""},
        {base, figure::LineStyle::Solid, figure::Marker::Circle, ""},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ls[i]->props.color, expected[i].color) << i;
        EXPECT_EQ(ls[i]->props.style, expected[i].style) << i;
        EXPECT_EQ(ls[i]->props.marker, expected[i].marker) << i;
        EXPECT_EQ(ls[i]->label, expected[i].label) << i;
        EXPECT_EQ(ls[i]->props.width_pt, 1.0);
        EXPECT_EQ(ls[i]->props.marker_size_pt, 2.0);
        // Each sweep runs from vertex to vertex; neighbours share the vertex point.
        ASSERT_EQ(ls[i]->xs().size(), 51u) << i;
        // Even sweeps run from -0.2 to 0.8 and odd ones run back.
        EXPECT_DOUBLE_EQ(ls[i]->xs().front(), i % 2 == 0 ? -0.2 : 0.8) << i;
        EXPECT_DOUBLE_EQ(ls[i]->xs().back(), i % 2 == 0 ? 0.8 : -0.2) << i;
    }
    EXPECT_EQ(legend(), (std::vector<QString>{kL + "|seg 1-2", kL + "|seg 3"}));
    EXPECT_TRUE(fitted.empty());

    // Hiding unspecified sweeps drops the three base-colour lines.
    state.cvseg.cvseg_hide_unspecified_var.set(true);
    composer.plot();
    EXPECT_EQ(lines().size(), 3u);
    // "各セグメント" labels every specified sweep separately; "なし" shows no legend while the lines stay.
    state.cvseg.cvseg_legend_mode_var.set("各セグメント");
    composer.plot();
    EXPECT_EQ(legend(), (std::vector<QString>{kL + "|seg 1", kL + "|seg 2", kL + "|seg 3"}));
    state.cvseg.cvseg_legend_mode_var.set("なし");
    composer.plot();
    EXPECT_TRUE(legend().empty());
    EXPECT_EQ(lines().size(), 3u);

    // The same file not among the targets: drawn whole, with its fit.
    app.cvseg.clear_selection();
    // Outside the targets, the file is one line of all 301 points, and its fit is requested once.
    composer.plot();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->xs().size(), 301u);
    EXPECT_EQ(fitted, std::vector<std::string>{kL.toStdString()});
}

TEST_F(CvSegDrawing, SeriesStyleIsTheBaseAndRuleOverridesWin) {
    SeriesStyle& st = state.datasets[0].series_styles["Current/A"];
    st.color = "#102030";
    st.linestyle = ":";
    st.linewidth = 3.0;
    st.label = "Fc";
    // Rule fields in order: colour, style, width, marker, size. An empty colour keeps the series
    // colour, and unreadable fields ("bad", "x", "y") fall back to the series style or the default
    // 2.0 pt size.
    state.cvseg.cvseg_rules_text_var.set("2: , --, 0.5, s, 7\n3: #ff0000, bad, x, D, y");
    state.plot.series.markers_enabled_var.set(false);
    composer.plot();
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 6u);
    EXPECT_EQ(ls[0]->props.color, QColor("#102030"));
    EXPECT_EQ(ls[0]->props.style, figure::LineStyle::Dotted);
    EXPECT_EQ(ls[0]->props.width_pt, 3.0);
    EXPECT_EQ(ls[0]->props.marker, figure::Marker::None);  // markers off and no rule marker
    EXPECT_EQ(ls[0]->label, "Fc|seg 1");
    EXPECT_EQ(ls[1]->props.color, QColor("#102030"));
    EXPECT_EQ(ls[1]->props.style, figure::LineStyle::Dashed);
    EXPECT_EQ(ls[1]->props.width_pt, 0.5);
    EXPECT_EQ(ls[1]->props.marker, figure::Marker::Square);  // a rule's marker shows anyway
    EXPECT_EQ(ls[1]->props.marker_size_pt, 7.0);
    EXPECT_EQ(ls[2]->props.color, QColor("#ff0000"));
    EXPECT_EQ(ls[2]->props.style, figure::LineStyle::Dotted);
    EXPECT_EQ(ls[2]->props.width_pt, 3.0);
    EXPECT_EQ(ls[2]->props.marker, figure::Marker::Diamond);
    EXPECT_EQ(ls[2]->props.marker_size_pt, 2.0);
}

TEST_F(CvSegDrawing, ScatterSegmentsAndTheRightAxis) {
    // In scatter mode the six segments go to the right axis only.
    state.plot.series.plot_type_var.set("散布図");
    state.datasets[0].series_styles["Current/A"].axis = "right";
    composer.plot();
    EXPECT_TRUE(artists_of<figure::Scatter>(view.ax).empty());
    ASSERT_NE(view.ax2, nullptr);
    const auto sc = artists_of<figure::Scatter>(view.ax2);
    ASSERT_EQ(sc.size(), 6u);
    EXPECT_EQ(sc[0]->props.marker, figure::Marker::Circle);
    // 4.0 pt² matches the square of the 2.0 pt marker size seen on the line segments.
    EXPECT_EQ(sc[0]->props.area_pt2, 4.0);
    EXPECT_EQ(sc[0]->props.edge_width_pt, 1.0);
    EXPECT_EQ(sc[0]->label, kL + "|seg 1-2");
    EXPECT_EQ(sc[2]->props.color, QColor("#ff00ff"));
    EXPECT_EQ(sc[2]->props.marker, figure::Marker::Circle);  // "None" on a scatter: the default circle
    EXPECT_EQ(legend(), (std::vector<QString>{kL + "|seg 1-2", kL + "|seg 3"}));
}

TEST_F(CvSegDrawing, WholeSeriesWhenThereAreNoSegmentsOrDrawingFails) {
    files.append_dataset(dataset("/d/one.csv", "x,y\n1,2\n", "x", {"y"}), "one.csv");
    app.cvseg._cvseg_refresh_target_list();
    app.cvseg.select_all();
    // After the list refresh, selecting all makes both datasets targets.
    ASSERT_EQ(app.cvseg._cvseg_get_target_indices(), (std::set<std::size_t>{0, 1}));
    composer.plot();
    const auto ls = lines();
    // The six sweeps plus one.csv drawn whole, since its single row gives no segments; only
    // one.csv's fit is requested.
    ASSERT_EQ(ls.size(), 7u);
    EXPECT_EQ(ls[6]->label, "one.csv : y");
    EXPECT_EQ(fitted, std::vector<std::string>{"one.csv : y"});

    // A failure after some segments are on the axes: the whole series is drawn as well, fit included.
    fitted.clear();
    composer.hooks.draw_cv_segments = [this](std::size_t k, const DrawnSeries& s, const figure::LineProps& p,
                                             bool scatter) -> bool {
        // The real drawer puts dataset 0's sweeps on the axes, then the throw follows. The result
        // is six sweeps, the whole series at index 6 and one.csv, with a fit for both series.
        if (app.cvseg_drawer.draw(k, s, p, scatter) && k == 0) throw std::runtime_error("boom");
        return false;
    };
    composer.plot();
    ASSERT_EQ(lines().size(), 8u);
    EXPECT_EQ(lines()[6]->label, kL);
    EXPECT_EQ(lines()[6]->xs().size(), 301u);
    EXPECT_EQ(fitted, (std::vector<std::string>{kL.toStdString(), "one.csv : y"}));
}

}  // namespace
}  // namespace quorvex::plot
