/*
 * Table-driven tests check _integrate_xy and _differentiate_xy against values worked out by hand.
 * Each case names its inputs, its mode and its expected arrays, and expect_values compares them
 * element by element, requiring NaN wherever NaN is expected. The integral cases cover the
 * trapezoid and right rectangle rules, signed and absolute steps, uneven, reversed and repeated X,
 * unusable values, and the LSV mode that turns potential steps into time. Every derivative case
 * runs under both edge settings against one expected result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/analysis/Calculus.h"

namespace quorvex::analysis {
namespace {

// NaN in an expected array means the result must be NaN as well.
constexpr double N = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
using V = std::vector<double>;

// Sizes must match first; the ASSERT ends only this helper, so the calling loop goes on to the
// next case.
void expect_values(const V& got, const V& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << what << " [" << i << "] = " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::abs(want[i]))) << what << " [" << i << "]";
    }
}

// rate matters only in dt mode; trapezoid false selects the right rectangle rule, and signed_dx
// false adds absolute steps.
struct IntegralCase {
    const char* what;
    V xs, ys;
    IntegralMode mode;
    std::optional<double> rate;
    bool trapezoid, signed_dx;
    V want;
};

// Worked checks: the right rectangle on Y 1, 2, 3 uses each interval's right Y, giving 0, 2, then
// 2 + 3 = 5. Reversed X with |dx| gives 2 × 1 = 2, then 3 × 2 more for 8. A repeated X adds 0,
// then 0.5 × (5 + 1) × 1 = 3 for 4. In LSV mode a 0.1 step at rate 0.1 lasts 1, so the rectangle
// case gives 0, 2, 5 again.
TEST(Integrate, HandComputedCases) {
    const IntegralCase cases[] = {
        {"trapezoid on a constant", {0, 1, 2, 3}, {1, 1, 1, 1}, IntegralMode::dx, {}, true, true, {0, 1, 2, 3}},
        {"right rectangle", {0, 1, 2}, {1, 2, 3}, IntegralMode::dx, {}, false, true, {0, 2, 5}},
        {"signed, going back", {0, 1, 0}, {1, 1, 1}, IntegralMode::dx, {}, true, true, {0, 1, 0}},
        {"|dx|, going back", {0, 1, 0}, {1, 1, 1}, IntegralMode::dx, {}, true, false, {0, 1, 2}},
        // 0.5*(0+2)*0.5 = 0.5, then 0.5*(2+3)*2 = 5 on an uneven grid.
        {"uneven grid", {0, 0.5, 2.5}, {0, 2, 3}, IntegralMode::dx, {}, true, true, {0, 0.5, 5.5}},
        {"reversed X, signed", {3, 2, 0}, {1, 1, 1}, IntegralMode::dx, {}, true, true, {0, -1, -3}},
        {"reversed X, rectangle |dx|", {3, 2, 0}, {1, 2, 3}, IntegralMode::dx, {}, false, false, {0, 2, 8}},
        {"repeated X adds nothing", {0, 1, 1, 2}, {1, 1, 5, 1}, IntegralMode::dx, {}, true, true, {0, 1, 1, 4}},
        {"NaN Y: both intervals add nothing",
         {0, 1, 2, 3, 4},
         {1, 1, N, 1, 1},
         IntegralMode::dx,
         {},
         true,
         true,
         {0, 1, 1, 1, 2}},
        {"NaN X", {0, N, 2, 3}, {1, 1, 1, 1}, IntegralMode::dx, {}, true, true, {0, 0, 0, 1}},
        {"infinite Y is not usable", {0, 1, 2}, {1, Inf, 1}, IntegralMode::dx, {}, true, true, {0, 0, 0}},
        {"single row", {5}, {7}, IntegralMode::dx, {}, true, true, {0}},
        {"no rows", {}, {}, IntegralMode::dx, {}, true, true, {}},
        {"LSV: potential steps over the scan rate",
         {0.000, 0.001, 0.002},
         {1, 1, 1},
         IntegralMode::dt,
         0.1,
         true,
         true,
         {0, 0.01, 0.02}},
        {"LSV ignores the direction of the sweep",
         {0.002, 0.001, 0.002},
         {1, 1, 1},
         IntegralMode::dt,
         0.1,
         true,
         false,
         {0, 0.01, 0.02}},
        {"LSV rectangle", {0, 0.1, 0.2}, {1, 2, 3}, IntegralMode::dt, 0.1, false, true, {0, 2, 5}},
        {"LSV without a rate", {0, 1, 2}, {1, 1, 1}, IntegralMode::dt, {}, true, true, {0, 0, 0}},
        {"LSV with a zero rate", {0, 1, 2}, {1, 1, 1}, IntegralMode::dt, 0.0, true, true, {0, 0, 0}},
        {"LSV with a negative rate", {0, 1, 2}, {1, 1, 1}, IntegralMode::dt, -0.1, true, true, {0, 0, 0}},
        {"LSV with a NaN rate", {0, 1, 2}, {1, 1, 1}, IntegralMode::dt, N, true, true, {0, 0, 0}},
    };
    for (const auto& c : cases)
        expect_values(_integrate_xy(c.xs, c.ys, c.mode, c.rate, c.trapezoid, c.signed_dx), c.want, c.what);
}

struct DiffCase {
    const char* what;
    V xs, ys;
    DiffMode mode;
    V want_x, want_slope;
};

// At X = 1 of the parabola the two side slopes are 1 and 8 / 2 = 4, and the expected 2 equals
// their mean weighted by the opposite side's width, (1 × 2 + 4 × 1) / 3. When X steps +1 then −1,
// the middle slope is expected to be NaN.
TEST(Differentiate, HandComputedCases) {
    const DiffCase cases[] = {
        // Exact for a parabola on an uneven grid; the ends take the adjacent interval slopes.
        {"Y = X² on an uneven grid", {0, 1, 3}, {0, 1, 9}, DiffMode::point, {0, 1, 3}, {1, 2, 4}},
        {"even grid: mean of both sides", {0, 1, 2, 3}, {0, 1, 4, 9}, DiffMode::point, {0, 1, 2, 3}, {1, 2, 4, 5}},
        {"turning point with equal steps", {0, 1, 0}, {0, 1, 0}, DiffMode::point, {0, 1, 0}, {1, N, 1}},
        {"repeated X: neighbours use their other side",
         {0, 1, 1, 2},
         {0, 1, 3, 5},
         DiffMode::point,
         {0, 1, 1, 2},
         {1, 1, 2, 2}},
        {"NaN Y in the middle", {0, 1, 2, 3, 4}, {0, 1, N, 3, 4}, DiffMode::point, {0, 1, 2, 3, 4}, {1, 1, N, 1, 1}},
        {"reversed X", {3, 2, 1}, {9, 4, 1}, DiffMode::point, {3, 2, 1}, {5, 4, 3}},
        {"single row", {2}, {5}, DiffMode::point, {2}, {N}},
        {"no rows", {}, {}, DiffMode::point, {}, {}},
        {"segment: n-1 midpoints", {0, 1, 3}, {0, 1, 9}, DiffMode::segment, {0.5, 2}, {1, 4}},
        {"segment: zero dx", {0, 1, 1}, {0, 1, 2}, DiffMode::segment, {0.5, 1}, {1, N}},
        {"segment: NaN X gives a NaN midpoint", {0, N, 2}, {0, 1, 2}, DiffMode::segment, {N, N}, {N, N}},
        {"segment: NaN Y keeps the midpoint", {0, 1, 2}, {0, N, 2}, DiffMode::segment, {0.5, 1.5}, {N, N}},
        {"segment: single row", {1}, {1}, DiffMode::segment, {}, {}},
    };
    for (const auto& c : cases) {
        // Both edge settings must give the same values in every case here, so these cases do not
        // tell the two apart.
        for (const DiffEdge edge : {DiffEdge::forward_backward, DiffEdge::copy}) {
            const Derivative d = _differentiate_xy(c.xs, c.ys, c.mode, edge);
            expect_values(d.xs, c.want_x, std::string(c.what) + " (x)");
            expect_values(d.slope, c.want_slope, std::string(c.what) + " (slope)");
        }
    }
}

}  // namespace
}  // namespace quorvex::analysis
