// The appearance updates on axes drawn directly (no `plot`), so each case shows what one
// update does to the main axes and the right twin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/GraphFixture.h"

namespace quorvex::plot {
namespace {

using figure::Axes;
using figure::Axis;
using figure::Side;
using testing::artists_of;
using Limits = std::pair<double, double>;

// Used as an unreadable size in the label size cases.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Updater : public testing::GraphFixture {
protected:
    // Data from 0 to 10 in X and 2 to 4 in Y on the main axes; 100 to 200 on the right one.
    void draw(bool with_right) {
        // These ranges give the expected limits below: with a 5% margin, X 0..10 becomes
        // -0.5..10.5, Y 2..4 becomes 1.9..4.1 and the right axis 100..200 becomes 95..205.
        view.main_axes().plot({0, 10}, {2, 4});
        if (with_right) view.ensure_right_axis().plot({0, 10}, {100, 200});
    }
    // The right twin's Y axis is included only when that axis exists.
    std::vector<Axis*> y_axes() {
        std::vector<Axis*> out{&view.ax->yaxis()};
        if (view.ax2) out.push_back(&view.ax2->yaxis());
        return out;
    }
};

// A tolerance is used because the margins are computed in floating point.
void expect_limits(const Axis& axis, Limits want, const std::string& what) {
    EXPECT_NEAR(axis.limits().first, want.first, 1e-9) << what;
    EXPECT_NEAR(axis.limits().second, want.second, 1e-9) << what;
}

// Returns null when the locator is of another type, so a test can check the kind by testing for
// null.
template <typename L>
const L* locator_as(const figure::LocatorPtr& p) {
    return dynamic_cast<const L*>(p.get());
}

// The window makes its axes at start; a view that has none yet must not get any from an update.
TEST_F(Updater, UpdatesWaitForTheAxes) {
    // A view over a new figure that has no axes. Every update below must leave it without axes;
    // only apply_axis_limits reports that it skipped.
    figure::Figure bare_fig{8.8, 5.6, 100};
    PlotView bare{bare_fig};
    AxesUpdater updates{ctx, bare};
    updates.update_axis_scale();
    updates.update_tick_locators(true);
    updates.update_grid();
    updates.update_tick_direction();
    updates.update_tick_side_visibility();
    updates.update_label_sizes();
    updates.update_zero_axes_lines();
    EXPECT_EQ(bare.ax, nullptr);
    EXPECT_TRUE(bare_fig.axes().empty());
    updates.apply_axis_limits();
    EXPECT_EQ(state.status_var.get(), "軸設定：描画対象が無いためスキップしました。");
}

TEST_F(Updater, ScalesFollowTheModeTexts) {
    struct Case {
        const char* x_mode;
        const char* y_mode;
        figure::Scale x, y;
    };
    using figure::Scale;
    // The match looks for a lowercase "log": "LOG" stays linear, while "xlogx" and "対数 (log10)"
    // become Log10.
    const Case cases[] = {
        {"linear", "linear", Scale::Linear, Scale::Linear},
        {"対数 (log10)", "線形 (linear)", Scale::Log10, Scale::Linear},
        {"線形 (linear)", "log", Scale::Linear, Scale::Log10},
        {"LOG", "xlogx", Scale::Linear, Scale::Log10},  // "log" anywhere, as written
    };
    draw(true);
    for (const Case& c : cases) {
        state.plot.range.x_axis_scale_mode_var.set(c.x_mode);
        state.plot.range.y_axis_scale_mode_var.set(c.y_mode);
        axes.update_axis_scale();
        const std::string what = std::string(c.x_mode) + " / " + c.y_mode;
        EXPECT_EQ(view.ax->xaxis().scale(), c.x) << what;
        // The Y mode applies to the main Y axis and to the twin's.
        for (Axis* y : y_axes()) EXPECT_EQ(y->scale(), c.y) << what;
        // The locators follow at once: decades on a log axis.
        EXPECT_EQ(locator_as<figure::LogLocator>(view.ax->xaxis().major_locator()) != nullptr, c.x == Scale::Log10)
            << what;
        // The twin's Y locator follows the Y mode, just as the main X locator follows the X mode.
        EXPECT_EQ(locator_as<figure::LogLocator>(view.ax2->yaxis().major_locator()) != nullptr, c.y == Scale::Log10)
            << what;
    }
}

TEST_F(Updater, LimitsMarginsManualValuesAndInversion) {
    struct Case {
        const char* name;
        bool no_margin;
        bool x_auto;
        const char *xmin, *xmax;
        bool x_invert, y_invert, right_invert;
        Limits x, y, right;
        const char* status;  // nullptr: left as it was
    };
    // " 2 " is trimmed to 2. With no margin the limits equal the data ranges. "abc" cannot be
    // read, so X falls back to the automatic -0.5..10.5 and the status shows a message, while the
    // other axes keep their margins.
    const Case cases[] = {
        {"auto", false, true, "", "", false, false, false, {-0.5, 10.5}, {1.9, 4.1}, {95, 205}, nullptr},
        {"no margin", true, true, "", "", false, false, false, {0, 10}, {2, 4}, {100, 200}, nullptr},
        {"inverted", false, true, "", "", true, true, true, {10.5, -0.5}, {4.1, 1.9}, {205, 95}, nullptr},
        {"manual", false, false, " 2 ", "8", false, false, false, {2, 8}, {1.9, 4.1}, {95, 205}, nullptr},
        {"manual inverted", true, false, "2", "8", true, false, false, {8, 2}, {2, 4}, {100, 200}, nullptr},
        {"manual unreadable",
         false,
         false,
         "abc",
         "8",
         false,
         false,
         false,
         {-0.5, 10.5},
         {1.9, 4.1},
         {95, 205},
         "X軸の手動設定が不正のため、自動に切替。"},
    };
    draw(true);
    for (const Case& c : cases) {
        auto& r = state.plot.range;
        // A marker value set before each case, so an unchanged status can be told apart from a new
        // one.
        state.status_var.set("-");
        r.no_margin_mode_var.set(c.no_margin);
        r.x_auto_var.set(c.x_auto);
        r.xmin_var.set(c.xmin);
        r.xmax_var.set(c.xmax);
        r.x_invert_var.set(c.x_invert);
        r.y_invert_var.set(c.y_invert);
        r.right_y_invert_var.set(c.right_invert);
        axes.apply_axis_limits();
        expect_limits(view.ax->xaxis(), c.x, c.name);
        expect_limits(view.ax->yaxis(), c.y, c.name);
        expect_limits(view.ax2->yaxis(), c.right, c.name);
        EXPECT_EQ(state.status_var.get(), c.status ? c.status : "-") << c.name;
        EXPECT_EQ(r.x_auto_var.get(), c.x_auto) << c.name;  // a fallback leaves the flag alone
    }

    // Inversion alone swaps limits that run the wrong way and leaves the others.
    state.plot.range.right_y_invert_var.set(true);
    // The last case left nothing inverted. Now only the right axis is asked to invert: its 95..205
    // becomes 205..95, and the main Y keeps 1.9..4.1.
    state.plot.range.y_invert_var.set(false);
    axes.update_axis_inversion();
    expect_limits(view.ax2->yaxis(), {205, 95}, "right inverted");
    expect_limits(view.ax->yaxis(), {1.9, 4.1}, "left as it was");
}

TEST_F(Updater, TickLocatorsMinorLengthAndGrid) {
    enum class Kind { Auto, Multiple, Null, AutoMinor, Log };
    struct Case {
        const char* mode;
        const char *major, *minor;
        bool minor_ticks, minor_grid;
        Kind major_kind;
        double major_base;
        Kind minor_kind;
        double minor_base;
        double minor_length;
    };
    // The cases in order: empty intervals give an automatic major locator, no minor ticks and a
    // zero minor length. Readable intervals with minor ticks give multiples of 0.5 and 0.1 and a
    // minor length of 4. A negative minor interval with the minor grid on gives automatic minor
    // ticks. Text gives automatic majors and automatic minors because minor ticks are wanted. A
    // zero major interval gives automatic majors, and a minor interval with neither minor ticks
    // nor minor grid gives none. On a log scale both locators are LogLocator whatever the
    // intervals say.
    const Case cases[] = {
        {"linear", "", "", false, false, Kind::Auto, 0, Kind::Null, 0, 0.0},
        {"linear", "0.5", "0.1", true, false, Kind::Multiple, 0.5, Kind::Multiple, 0.1, 4.0},
        {"linear", " 2 ", "-1", false, true, Kind::Multiple, 2, Kind::AutoMinor, 0, 0.0},  // wanted by the grid
        {"linear", "abc", "text", true, false, Kind::Auto, 0, Kind::AutoMinor, 0, 4.0},
        {"linear", "0", "0.5", false, false, Kind::Auto, 0, Kind::Null, 0, 0.0},
        {"log", "0.5", "0.1", false, false, Kind::Log, 0, Kind::Log, 0, 0.0},  // intervals ignored
    };
    // Any locator not of the four checked types counts as Auto.
    const auto kind_of = [](const figure::LocatorPtr& p) {
        if (locator_as<figure::MultipleLocator>(p)) return Kind::Multiple;
        if (locator_as<figure::NullLocator>(p)) return Kind::Null;
        if (locator_as<figure::AutoMinorLocator>(p)) return Kind::AutoMinor;
        if (locator_as<figure::LogLocator>(p)) return Kind::Log;
        return Kind::Auto;
    };
    draw(true);
    auto& a = state.plot.axes;
    for (const Case& c : cases) {
        state.plot.range.x_axis_scale_mode_var.set(c.mode);
        state.plot.range.y_axis_scale_mode_var.set(c.mode);
        for (auto* v : {&a.x_major_interval_var, &a.y_major_interval_var}) v->set(c.major);
        for (auto* v : {&a.x_minor_interval_var, &a.y_minor_interval_var}) v->set(c.minor);
        a.minor_ticks_var.set(c.minor_ticks);
        a.minor_grid_var.set(c.minor_grid);
        axes.update_tick_locators(false);
        axes.update_grid();
        const std::string what = std::string(c.mode) + " '" + c.major + "' '" + c.minor + "'";
        // The twin's Y axis gets the same locators and minor tick length as the main axes.
        for (Axis* axis : {&view.ax->xaxis(), &view.ax->yaxis(), &view.ax2->yaxis()}) {
            EXPECT_EQ(kind_of(axis->major_locator()), c.major_kind) << what;
            EXPECT_EQ(kind_of(axis->minor_locator()), c.minor_kind) << what;
            if (c.major_kind == Kind::Multiple) {
                EXPECT_EQ(locator_as<figure::MultipleLocator>(axis->major_locator())->base(), c.major_base) << what;
            }
            if (c.minor_kind == Kind::Multiple) {
                EXPECT_EQ(locator_as<figure::MultipleLocator>(axis->minor_locator())->base(), c.minor_base) << what;
            }
            axis->for_each_side(
                [&](figure::TickSideParams& s) { EXPECT_EQ(s.minor.length_pt, c.minor_length) << what; });
        }
        // The grid is checked on the main axes only: the major grid shows in every case, and the
        // minor grid follows minor_grid_var.
        for (Axis* axis : {&view.ax->xaxis(), &view.ax->yaxis()}) {
            EXPECT_TRUE(axis->major_grid.visible) << what;
            EXPECT_EQ(axis->minor_grid.visible, c.minor_grid) << what;
        }
    }
    // Turning the grid off hides the major grid on both main axes.
    a.grid_var.set(false);
    axes.update_grid();
    EXPECT_FALSE(view.ax->xaxis().major_grid.visible);
    EXPECT_FALSE(view.ax->yaxis().major_grid.visible);
}

TEST_F(Updater, TickDirectionOnEverySide) {
    // Only "外側" gives outward ticks. The last case checks the switch back from In to Out.
    const std::pair<const char*, figure::TickDirection> cases[] = {
        {"外側", figure::TickDirection::Out},
        {"内側", figure::TickDirection::In},
        {"", figure::TickDirection::In},  // anything but outside points in
        {"外側", figure::TickDirection::Out},
    };
    draw(true);
    for (const auto& [text, dir] : cases) {
        state.plot.axes.tick_dir_var.set(text);
        axes.update_tick_direction();
        for (Axis* axis : {&view.ax->xaxis(), &view.ax->yaxis(), &view.ax2->yaxis()})
            axis->for_each_side([&](figure::TickSideParams& s) { EXPECT_EQ(s.direction, dir) << text; });
    }
}

TEST_F(Updater, TickSidesWithAndWithoutTheRightAxis) {
    struct Case {
        bool with_right;
        bool bottom, top, left, right;
        // Marks afterwards: main X bottom/top, main Y left/right, right axis Y left/right.
        bool x_bottom, x_top, y_left, y_right, r_left, r_right;
    };
    // Alone, the main Y shows ticks on the left and right sides requested. With the twin present
    // and all four sides on, the main Y keeps only its left ticks and the twin only its right
    // ones. With the right side off, the twin shows none.
    const Case cases[] = {
        {false, true, false, true, false, true, false, true, false, false, false},
        {false, false, true, false, true, false, true, false, true, false, false},  // right mirrors the left
        {true, true, true, true, true, true, true, true, false, false, true},       // never on the main Y then
        {true, true, false, true, false, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts without a twin, so draw(false) really leaves the main axes alone.
        view.remove_right_axis();
        draw(c.with_right);
        auto& a = state.plot.axes;
        a.xbottom_ticks_show_var.set(c.bottom);
        a.xtop_ticks_show_var.set(c.top);
        a.left_y_ticks_show_var.set(c.left);
        a.right_y_ticks_show_var.set(c.right);
        axes.update_tick_side_visibility();
        // The case index comes from the pointer difference into the table.
        const std::string what = std::string(c.with_right ? "twin " : "alone ") + std::to_string(&c - cases);
        EXPECT_EQ(view.ax->xaxis().tick_side(Side::Bottom).marks, c.x_bottom) << what;
        EXPECT_EQ(view.ax->xaxis().tick_side(Side::Top).marks, c.x_top) << what;
        EXPECT_EQ(view.ax->yaxis().tick_side(Side::Left).marks, c.y_left) << what;
        EXPECT_EQ(view.ax->yaxis().tick_side(Side::Right).marks, c.y_right) << what;
        if (c.with_right) {
            EXPECT_EQ(view.ax2->yaxis().tick_side(Side::Left).marks, c.r_left) << what;
            EXPECT_EQ(view.ax2->yaxis().tick_side(Side::Right).marks, c.r_right) << what;
        }
    }
}

TEST_F(Updater, ZeroLinesAreKeptByIdAndRemadeAfterClearing) {
    draw(false);
    auto& a = state.plot.axes;
    a.show_x0_var.set(true);
    a.show_y0_var.set(true);
    // Unreadable settings fall back: the y = 0 line gets #666666, and the unknown style "波線" gives
    // Solid. The x = 0 line keeps #123456, Dashed and 2.5 pt.
    a.y0_color_var.set("not a colour");
    a.x0_color_var.set("#123456");
    a.x0_ls_var.set("破線 (--)");
    a.y0_ls_var.set("波線");
    a.x0_lw_var.set(2.5);
    axes.update_zero_axes_lines();
    axes.update_zero_axes_lines();  // again: the same two lines, updated in place

    const auto check = [&](const std::string& what) {
        const auto lines = artists_of<figure::AxLine>(view.ax);
        ASSERT_EQ(lines.size(), 2u) << what;
        // The lines are looked up by the ids the view keeps, not by their position among the
        // artists.
        const auto* y0 = view.ax->find_as<figure::AxLine>(view.y0_line);
        const auto* x0 = view.ax->find_as<figure::AxLine>(view.x0_line);
        ASSERT_TRUE(y0 && x0) << what;
        EXPECT_EQ(y0->orientation(), figure::Orientation::Horizontal) << what;
        EXPECT_EQ(x0->orientation(), figure::Orientation::Vertical) << what;
        EXPECT_EQ(y0->value(), 0.0);
        EXPECT_EQ(y0->props.color, QColor("#666666")) << what;
        EXPECT_EQ(y0->props.style, figure::LineStyle::Solid) << what;
        EXPECT_EQ(x0->props.color, QColor("#123456")) << what;
        EXPECT_EQ(x0->props.style, figure::LineStyle::Dashed) << what;
        EXPECT_EQ(x0->props.width_pt, 2.5) << what;
    };
    check("first");
    const figure::ArtistId first_y0 = view.y0_line;

    // Cleared behind the updater's back: the kept ids find nothing and the lines come back once.
    view.ax->clear();
    draw(false);
    axes.update_zero_axes_lines();
    check("after clearing");
    // The remade line has a new id, and the old id removes nothing.
    EXPECT_NE(view.y0_line, first_y0);
    EXPECT_FALSE(view.ax->remove(first_y0));

    a.show_x0_var.set(false);
    axes.update_zero_axes_lines();
    // Hiding a zero line removes its artist and resets the kept id to empty.
    EXPECT_FALSE(view.x0_line);
    const auto lines = artists_of<figure::AxLine>(view.ax);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->orientation(), figure::Orientation::Horizontal);
    EXPECT_EQ(artists_of<figure::Line>(view.ax).size(), 1u);  // the data stays
}

TEST_F(Updater, LabelSizesWithFallbacks) {
    struct Case {
        double label, tick;
        double want_label, want_tick;
    };
    // NaN falls back to 11 pt for axis labels and 10 pt for tick labels. An infinite label size
    // also falls back to 11, while the finite 7.5 is kept.
    const Case cases[] = {
        {14, 8, 14, 8},
        {kNaN, kNaN, 11, 10},
        {std::numeric_limits<double>::infinity(), 7.5, 11, 7.5},
    };
    draw(true);
    for (const Case& c : cases) {
        state.plot.axes.axis_label_size_var.set(c.label);
        state.plot.axes.tick_label_size_var.set(c.tick);
        axes.update_label_sizes();
        for (Axis* axis : {&view.ax->xaxis(), &view.ax->yaxis(), &view.ax2->yaxis()}) {
            EXPECT_EQ(axis->label.font.size_pt, c.want_label) << c.label;
            axis->for_each_side([&](figure::TickSideParams& s) { EXPECT_EQ(s.label_size_pt, c.want_tick) << c.tick; });
        }
    }
}

}  // namespace
}  // namespace quorvex::plot
