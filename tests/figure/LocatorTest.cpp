/*
 * Tests the tick locators. AutoLocator picks a round, evenly spaced step for a linear range and
 * stays within its tick_space limit. MultipleLocator ticks every multiple of a fixed base and
 * returns nothing for a bad base or an unbounded count. AutoMinorLocator splits the major step it
 * is given. LogLocator ticks decades and their sub-multiples, and thins out wide ranges. Results
 * pass through visible, so no check depends on ticks a locator emits outside the range.
 */
#include "figure/Locator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace quorvex::figure;
using testing::DoubleNear;
using testing::ElementsAre;

namespace {

// Keeps the ticks inside [lo, hi], widened by 1e-10 of the span. For 0..10 the tolerance is 1e-9,
// so a tick computed as 10.0000000001 still counts as the end tick.
std::vector<double> visible(const std::vector<double>& ticks, double lo, double hi) {
    std::vector<double> out;
    const double tol = (hi - lo) * 1e-10;
    for (double t : ticks)
        if (t >= lo - tol && t <= hi + tol) out.push_back(t);
    return out;
}

// The test expects at most tick_space + 1 visible ticks for each range.
struct RangeCase {
    double lo, hi;
    int tick_space;
};

}  // namespace

TEST(AutoLocator, TicksAreRoundAndCoverTheRange) {
    const std::vector<RangeCase> cases{{0, 10, 9},      {-0.5, 10.5, 9},     {0, 1, 9},         {0.013, 0.0171, 9},
                                       {-3.7, 12.2, 5}, {1e5, 1e5 + 0.5, 9}, {-1e-7, 3e-7, 6},  {123456, 987654, 4},
                                       {-1, 1, 2},      {2.5e12, 7.1e12, 9}, {0.999, 1.001, 9}, {-250, -3, 9}};
    const AutoLocator locator;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        const auto ticks = visible(locator.ticks({c.lo, c.hi, Scale::Linear, c.tick_space, {}}), c.lo, c.hi);
        ASSERT_GE(ticks.size(), 2u);
        // The 1e-9 nudge keeps a measured step like 0.9999999999 in the decade of 1. For a step of
        // 0.25, log10 is -0.602, the floor is -1, the power is 0.1 and the mantissa is 2.5.
        EXPECT_LE(ticks.size(), static_cast<size_t>(c.tick_space) + 1);
        const double measured = ticks[1] - ticks[0];
        const double power = std::pow(10.0, std::floor(std::log10(measured) + 1e-9));
        // Round step: 1, 2, 2.5 or 5 times a power of ten.
        const double mantissa = measured / power;
        // Rounds the mantissa to the nearest half, so 1.9999999 becomes 2 while 2.5 stays 2.5.
        // This gives an exact step for the spacing and end-gap checks.
        const double step = std::round(mantissa * 2) / 2 * power;
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 2.5) < 1e-6 ||
                    std::abs(mantissa - 5) < 1e-6)
            << "step " << step;
        for (size_t i = 0; i < ticks.size(); ++i) {
            // Evenly spaced and on multiples of the step.
            const double tol = step * 1e-6 + std::abs(ticks[i]) * 1e-14;
            EXPECT_NEAR(ticks[i] - ticks[0], step * static_cast<double>(i), tol);
            // A remainder near zero means the tick sits on a multiple of the step, not just a
            // fixed distance from the first tick.
            EXPECT_NEAR(std::remainder(ticks[i], step), 0.0, tol);
        }
        // No gap of a whole step left at either end of the range.
        EXPECT_LT(ticks.front() - c.lo, step * (1 + 1e-9));
        EXPECT_LT(c.hi - ticks.back(), step * (1 + 1e-9));
    }
}

// With 9 tick spaces, 0..10 gets step 2 (five gaps) and -1..1 gets step 0.25 (eight gaps). Sums of
// 0.2 are not exact in binary, so the inner ticks of 0..1 are compared within 1e-12.
TEST(AutoLocator, KnownRanges) {
    const AutoLocator locator;
    EXPECT_THAT(visible(locator.ticks({0, 10, Scale::Linear, 9, {}}), 0, 10), ElementsAre(0, 2, 4, 6, 8, 10));
    EXPECT_THAT(visible(locator.ticks({0, 1, Scale::Linear, 9, {}}), 0, 1),
                ElementsAre(0, 0.2, DoubleNear(0.4, 1e-12), DoubleNear(0.6, 1e-12), DoubleNear(0.8, 1e-12), 1));
    EXPECT_THAT(visible(locator.ticks({-1, 1, Scale::Linear, 9, {}}), -1, 1),
                ElementsAre(-1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1));
}

// The same 0..100 range with tick_space 3 must give at most four ticks, and fewer than with 9.
TEST(AutoLocator, FewerTicksOnAShortAxis) {
    const AutoLocator locator;
    const auto roomy = visible(locator.ticks({0, 100, Scale::Linear, 9, {}}), 0, 100);
    const auto cramped = visible(locator.ticks({0, 100, Scale::Linear, 3, {}}), 0, 100);
    EXPECT_GT(roomy.size(), cramped.size());
    EXPECT_LE(cramped.size(), 4u);
}

// With base 0.5 over 0.2..2.1, the first tick is the first multiple at or above 0.2, which is 0.5.
// Over -7..7 with base 3, zero is included.
TEST(MultipleLocator, EveryMultipleInView) {
    const MultipleLocator half(0.5);
    EXPECT_THAT(visible(half.ticks({0.2, 2.1, Scale::Linear, 9, {}}), 0.2, 2.1), ElementsAre(0.5, 1.0, 1.5, 2.0));
    EXPECT_THAT(visible(MultipleLocator(3).ticks({-7, 7, Scale::Linear, 9, {}}), -7, 7), ElementsAre(-6, -3, 0, 3, 6));
}

// Near 1e16, MultipleLocator(1) over a span of 100 yields at most 102 ticks. Base 1e-9 over
// 0..1000 would need 1e12 ticks and yields none, as do zero and negative bases.
TEST(MultipleLocator, RefusesAbsurdCountsAndBadIntervals) {
    // Far from zero, where adding 1 to a double changes nothing: still a bounded answer.
    EXPECT_LE(MultipleLocator(1).ticks({1e16, 1e16 + 100, Scale::Linear, 9, {}}).size(), 102u);
    const std::vector<double> far_majors{0, 1};
    EXPECT_LE(AutoMinorLocator().ticks({1e16, 1e16 + 0.5, Scale::Linear, 9, far_majors}).size(), kMaxTicks + 1);
    EXPECT_TRUE(MultipleLocator(1e-9).ticks({0, 1000, Scale::Linear, 9, {}}).empty());
    EXPECT_TRUE(MultipleLocator(0).ticks({0, 1, Scale::Linear, 9, {}}).empty());
    EXPECT_TRUE(MultipleLocator(-1).ticks({0, 1, Scale::Linear, 9, {}}).empty());
}

TEST(AutoMinorLocator, FiveOrFourPartsOfTheMajorStep) {
    const AutoMinorLocator minor;
    const std::vector<double> step1{0, 1, 2};
    const auto fifths = minor.ticks({0, 2, Scale::Linear, 9, step1});
    ASSERT_EQ(fifths.size(), 11u);
    EXPECT_NEAR(fifths[1] - fifths[0], 0.2, 1e-12);

    const std::vector<double> step2{0, 2, 4};
    const auto quarters = minor.ticks({0, 4, Scale::Linear, 9, step2});
    ASSERT_GE(quarters.size(), 2u);
    EXPECT_NEAR(quarters[1] - quarters[0], 0.5, 1e-12);

    const std::vector<double> step25{0, 0.25, 0.5};
    const auto from_quarter = minor.ticks({0, 0.5, Scale::Linear, 9, step25});
    EXPECT_NEAR(from_quarter[1] - from_quarter[0], 0.05, 1e-12);

    EXPECT_NEAR(AutoMinorLocator(2).ticks({0, 2, Scale::Linear, 9, step1})[1], 0.5, 1e-12);
}

// With subs 2 through 9, each decade of 1..100 gets eight ticks: 2..9 and 20..90, sixteen in all.
// The decades 1, 10 and 100 themselves are not included.
TEST(LogLocator, DecadesAndSubdivisions) {
    const LogLocator decades;
    EXPECT_THAT(visible(decades.ticks({1e-2, 1e3, Scale::Log10, 9, {}}), 1e-2, 1e3),
                ElementsAre(DoubleNear(1e-2, 1e-15), DoubleNear(0.1, 1e-15), 1, 10, 100, 1000));

    const LogLocator subs({2, 3, 4, 5, 6, 7, 8, 9});
    const auto minor = visible(subs.ticks({1, 100, Scale::Log10, 9, {}}), 1, 100);
    EXPECT_EQ(minor.size(), 16u);
    EXPECT_DOUBLE_EQ(minor.front(), 2);
    EXPECT_DOUBLE_EQ(minor.back(), 90);

    const LogLocator two_and_five({2, 5});
    EXPECT_THAT(visible(two_and_five.ticks({1, 100, Scale::Log10, 9, {}}), 1, 100), ElementsAre(2, 5, 20, 50));
}

// The filter is relative here, because visible's absolute tolerance of 1e-10 of a 1e30 span would
// let in everything below 1e20.
TEST(LogLocator, WideRangesThinOutDecades) {
    std::vector<double> ticks;
    for (double t : LogLocator().ticks({1e-30, 1e30, Scale::Log10, 7, {}}))
        if (t >= 1e-30 * (1 - 1e-9) && t <= 1e30 * (1 + 1e-9)) ticks.push_back(t);
    EXPECT_LE(ticks.size(), 7u);
    EXPECT_GE(ticks.size(), 2u);
    // Sub-decade ticks across sixty decades give nothing, as does a log axis whose lower limit is
    // not positive.
    EXPECT_TRUE(LogLocator({2, 3, 4, 5, 6, 7, 8, 9}).ticks({1e-30, 1e30, Scale::Log10, 7, {}}).empty());
    EXPECT_TRUE(LogLocator().ticks({-1, 10, Scale::Log10, 7, {}}).empty());
}
