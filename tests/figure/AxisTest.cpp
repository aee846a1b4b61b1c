/*
 * These tests drive a single Axis directly, covering inverted and manual limits, autoscaling with
 * margins, and log scales that drop non-positive values. Tick computation is checked for a given
 * axis length, for minor ticks that coincide with majors, and for extreme or degenerate limits.
 */
#include "figure/Axis.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvex::figure;

namespace {

// Builds an Extent from the listed values, one add call each.
Extent extent_of(std::initializer_list<double> values) {
    Extent e;
    for (double v : values) e.add(v);
    return e;
}

}  // namespace

TEST(Axis, InvertedLimitsMapBackwards) {
    Axis axis(AxisDir::X);
    axis.set_limits(10, 0);
    EXPECT_TRUE(axis.inverted());
    EXPECT_FALSE(axis.autoscale());
    EXPECT_DOUBLE_EQ(axis.to_fraction(10), 0.0);
    EXPECT_DOUBLE_EQ(axis.to_fraction(0), 1.0);
    // With limits 10..0, fraction = (10 - 2.5)/10 = 0.75.
    EXPECT_DOUBLE_EQ(axis.to_fraction(2.5), 0.75);
    // view_interval is ordered low to high even when the limits are inverted.
    EXPECT_EQ(axis.view_interval(), std::make_pair(0.0, 10.0));

    // set_inverted reorders the stored limits without changing their span.
    axis.set_inverted(false);
    EXPECT_EQ(axis.limits(), std::make_pair(0.0, 10.0));
    axis.set_inverted(true);
    EXPECT_EQ(axis.limits(), std::make_pair(10.0, 0.0));
}

TEST(Axis, AutoscaleAddsTheMarginAndKeepsInversion) {
    Axis axis(AxisDir::Y);
    axis.autoscale_to(extent_of({0, 10}));
    // The default margin of 5% of the 10-wide span gives 0.5 on each side.
    EXPECT_DOUBLE_EQ(axis.limits().first, -0.5);
    EXPECT_DOUBLE_EQ(axis.limits().second, 10.5);

    axis.set_margin(0);
    axis.set_inverted(true);
    axis.autoscale_to(extent_of({0, 10}));
    // Autoscaling keeps the inversion, so limits come back high to low.
    EXPECT_EQ(axis.limits(), std::make_pair(10.0, 0.0));

    // Manual limits are left alone by autoscaling.
    axis.set_limits(3, 4);
    axis.autoscale_to(extent_of({0, 10}));
    EXPECT_EQ(axis.limits(), std::make_pair(3.0, 4.0));
}

TEST(Axis, SingleValueGetsAWindow) {
    Axis axis(AxisDir::X);
    // A zero-width extent is widened around its value.
    axis.autoscale_to(extent_of({5, 5}));
    EXPECT_LT(axis.limits().first, 5);
    EXPECT_GT(axis.limits().second, 5);
}

TEST(Axis, LogScaleLeavesOutNonPositiveValues) {
    Axis axis(AxisDir::Y);
    axis.set_scale(Scale::Log10);
    axis.set_margin(0);
    Extent e;
    for (double v : {-5.0, 0.0, 0.01, 100.0}) {
        // Only 0.01 and 100 pass scale_accepts, so -5 and 0 never reach the extent.
        if (scale_accepts(Scale::Log10, v)) e.add(v);
    }
    axis.autoscale_to(e);
    EXPECT_DOUBLE_EQ(axis.limits().first, 0.01);
    EXPECT_DOUBLE_EQ(axis.limits().second, 100);
    EXPECT_TRUE(std::isnan(axis.to_fraction(-1)));
    EXPECT_TRUE(std::isnan(axis.to_fraction(0)));
    // The span log10 0.01..100 is -2..2, and log10 1 = 0 sits at its middle, 0.5.
    EXPECT_DOUBLE_EQ(axis.to_fraction(1), 0.5);

    // Manual limits that a log axis cannot show still give a usable view.
    axis.set_limits(-10, 1000);
    // A non-positive manual low bound is replaced by a positive one in the view; the high bound is
    // kept.
    const auto [lo, hi] = axis.view_interval();
    EXPECT_GT(lo, 0);
    EXPECT_DOUBLE_EQ(hi, 1000);
    axis.set_limits(-10, -1);
    EXPECT_GT(axis.view_interval().first, 0);
    EXPECT_FALSE(axis.compute_ticks(400).major.empty());
}

TEST(Axis, TicksStayInsideTheViewWithLabels) {
    Axis axis(AxisDir::X);
    axis.set_limits(-0.3, 10.3);
    const AxisTicks t = axis.compute_ticks(400);
    ASSERT_FALSE(t.major.empty());
    EXPECT_GE(t.major.front(), -0.3);
    EXPECT_LE(t.major.back(), 10.3);
    EXPECT_EQ(t.major_labels.labels.size(), t.major.size());
    // A linear axis has no minor locator by default.
    EXPECT_TRUE(t.minor.empty());
}

TEST(Axis, FixedIntervalsAndMinorOnMajorDropped) {
    Axis axis(AxisDir::X);
    axis.set_limits(0, 2);
    axis.set_major_locator(std::make_shared<MultipleLocator>(0.5));
    axis.set_minor_locator(std::make_shared<MultipleLocator>(0.5));
    const AxisTicks same = axis.compute_ticks(400);
    EXPECT_EQ(same.major, (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    // Minor ticks that fall on major positions are dropped, leaving none here.
    EXPECT_TRUE(same.minor.empty());

    axis.set_minor_locator(std::make_shared<MultipleLocator>(0.25));
    // Multiples of 0.25 from 0 to 2, minus the majors at multiples of 0.5.
    EXPECT_EQ(axis.compute_ticks(400).minor, (std::vector<double>{0.25, 0.75, 1.25, 1.75}));
}

TEST(Axis, LogScaleHasDecadeMajorsAndSubdivisionMinors) {
    Axis axis(AxisDir::X);
    axis.set_scale(Scale::Log10);
    axis.set_limits(1, 1000);
    const AxisTicks t = axis.compute_ticks(400);
    // Majors at 1, 10, 100 and 1000; minors at 2..9 in each of the 3 decades, 8·3 = 24.
    EXPECT_EQ(t.major.size(), 4u);
    EXPECT_EQ(t.minor.size(), 24u);
    EXPECT_EQ(t.major_labels.labels[3], QString::fromUtf8("10³"));

    axis.set_scale(Scale::Linear);
    EXPECT_TRUE(axis.compute_ticks(400).minor.empty());
}

TEST(Axis, LongerAxisOrSmallerFontGivesMoreTicks) {
    Axis axis(AxisDir::X);
    axis.set_limits(0, 97);
    // The argument is the axis length; a longer axis allows more major ticks.
    const size_t short_axis = axis.compute_ticks(100).major.size();
    const size_t long_axis = axis.compute_ticks(600).major.size();
    EXPECT_LT(short_axis, long_axis);
    axis.for_each_side([](TickSideParams& s) { s.label_size_pt = 60; });
    // Larger tick labels need more room each, so fewer majors fit.
    EXPECT_LT(axis.compute_ticks(600).major.size(), long_axis);
}

TEST(Axis, ExtremeLimitsNeitherHangNorFail) {
    {
        Axis axis(AxisDir::X);
        axis.set_limits(0, 1);
        std::vector<double> many(200000);
        for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i) / static_cast<double>(many.size());
        axis.set_major_locator(std::make_shared<FixedLocator>(many));
        // 200000 fixed positions are cut down to at most kMaxTicks.
        EXPECT_LE(axis.compute_ticks(300).major.size(), kMaxTicks);
    }
    const std::vector<std::pair<double, double>> limits{
        {0, 1e-300}, {1e300, 1.0000001e300}, {-1e308, 1e308}, {5e-324, 1e-323}, {1e5, 1e5 + 1e-10}, {7, 7}, {3, -3}};
    for (Scale scale : {Scale::Linear, Scale::Log10}) {
        for (const auto& [lo, hi] : limits) {
            Axis axis(AxisDir::Y);
            axis.set_scale(scale);
            axis.set_limits(lo, hi);
            const AxisTicks t = axis.compute_ticks(300);
            EXPECT_LE(t.major.size(), kMaxTicks) << lo << " " << hi;
            EXPECT_EQ(t.major_labels.labels.size(), t.major.size());
            for (double v : t.major) EXPECT_TRUE(std::isfinite(v));
        }
    }
}
