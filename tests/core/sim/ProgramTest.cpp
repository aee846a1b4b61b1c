/*
 * Checks the potential-program builders and the grid helpers grid_dx and the kmax functions.
 * _simcv_build_potential gives rest points followed by a triangular sweep. build_E_program, used
 * by the Kelvara kernel, truncates the rest, returns a sweep-only list and treats the direction as
 * a step factor. _simit_build_program builds single and double potential steps. The cases trace
 * vertex positions and point counts, and the refusals for bad rates, out-of-range starts and
 * oversized programs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/sim/Program.h"

namespace quorvex::sim {
namespace {

// Drops the rest points, which come before the sweep in plist_all.
std::vector<double> sweep_of(const CvProgram& p) {
    return {p.plist_all.begin() + p.n_rest, p.plist_all.end()};
}

TEST(CvProgram, InitialSettingsGiveTwoSweepsAfterTheRest) {
    // dt = dE/v = 0.01 s, so 2 s of rest is 200 steps. The 2.0 V up-and-down sweep adds 2000
    // steps, and plist_all holds m_total + 1 points.
    const auto p = _simcv_build_potential(0.1, 0.001, -0.5, -0.5, -0.5, 0.5, 1, 2, 2.0);
    EXPECT_DOUBLE_EQ(p.dt, 0.01);
    EXPECT_EQ(p.n_rest, 200);
    EXPECT_EQ(p.m_total, 2200);
    ASSERT_EQ(p.plist_all.size(), 2201u);
    EXPECT_TRUE(std::all_of(p.plist_all.begin(), p.plist_all.begin() + 200, [](double e) { return e == -0.5; }));
    const auto s = sweep_of(p);
    ASSERT_EQ(s.size(), 2001u);
    // Turning points at sweep points 1000 and 2000: the reversal triggered at m = 999 and 1999.
    EXPECT_EQ(std::max_element(s.begin(), s.end()) - s.begin(), 1000);
    EXPECT_NEAR(s[1000], 0.5, 1e-9);
    EXPECT_LT(s[1001], s[1000]);
    EXPECT_NEAR(s[2000], -0.5, 1e-9);
    EXPECT_NEAR(s[999], 0.499, 1e-9);
    // grid_dx gives √(D·dt/0.45): √(1e-5·0.01/0.45) = 4.714e-4 cm.
    EXPECT_NEAR(grid_dx(1e-5, p.dt), 4.714045e-4, 1e-9);
    EXPECT_EQ(kmax_cv(p.m_total), 188);
}

TEST(CvProgram, SweepShapes) {
    struct Case {
        const char* what;
        double Ei, Ef, Elow, Ehigh;
        long long dir, cycle;
        std::size_t points;
        double last;
        std::vector<std::pair<std::size_t, double>> vertices;
    };
    const Case cases[] = {
        {"one upward sweep", -0.5, 0.3, -0.5, 0.5, 1, 1, 801, 0.3, {}},
        {"three sweeps down first", 0.0, 0.2, -0.5, 0.5, -1, 3, 1801, 0.2, {{500, -0.5}, {1500, 0.5}}},
        // 0.5 up + 1.0 down + 0.3 up = 1.8 V.
        {"three sweeps up first", 0.0, -0.2, -0.5, 0.5, 1, 3, 1801, -0.2, {{500, 0.5}, {1500, -0.5}}},
        // 0.5 + 1.0 + 1.0 + 0.3 = 2.8 V.
        {"four sweeps up first", 0.0, 0.2, -0.5, 0.5, 1, 4, 2801, 0.2, {{500, 0.5}, {1500, -0.5}, {2500, 0.5}}},
        // 0.5 down + 0.7 up = 1.2 V.
        {"two sweeps down first", 0.0, 0.2, -0.5, 0.5, -1, 2, 1201, 0.2, {{500, -0.5}}},
        // -1 counts as odd with no middle sweep: 0.5 up, then Ef - Elow = 0.3 more.
        {"cycle -1 up first", 0.0, -0.2, -0.5, 0.5, 1, -1, 801, 0.2, {{500, 0.5}}},
        // Zero sweeps take the branch of more than one sweep, like two.
        {"cycle 0 behaves like 2", -0.5, -0.5, -0.5, 0.5, 1, 0, 2001, -0.5, {{1000, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With no rest, list indices equal sweep indices, and the point count is the total swept
        // voltage / 0.001 + 1, e.g. 0.8 V → 801.
        const auto p = _simcv_build_potential(0.1, 0.001, c.Ei, c.Ef, c.Elow, c.Ehigh, c.dir, c.cycle, 0.0);
        ASSERT_EQ(p.plist_all.size(), c.points);
        EXPECT_NEAR(p.plist_all.back(), c.last, 1e-9);
        for (const auto& [index, value] : c.vertices) EXPECT_NEAR(p.plist_all[index], value, 1e-9);
    }
}

TEST(CvProgram, FinalPotentialBelowStartLeavesOnlyTheRest) {
    // An upward sweep from 0 V toward a lower final potential yields no sweep points. Only the 100
    // rest points (1.0 s / 0.01 s) remain, with no closing point.
    const auto p = _simcv_build_potential(0.1, 0.001, 0.0, -0.2, -0.5, 0.5, 1, 1, 1.0);
    EXPECT_EQ(p.n_rest, 100);
    EXPECT_EQ(p.plist_all.size(), 100u);
}

TEST(CvProgram, StartAtUpperVertexNeverReverses) {
    const auto p = _simcv_build_potential(0.1, 0.001, 0.5, -0.5, -0.5, 0.5, 1, 2, 0.0);
    // Erange = 0 + 1.0: the sweep keeps rising above E_high for all its points.
    ASSERT_EQ(p.plist_all.size(), 1001u);
    EXPECT_TRUE(std::is_sorted(p.plist_all.begin(), p.plist_all.end()));
    EXPECT_NEAR(p.plist_all.back(), 1.5, 1e-9);
}

TEST(CvProgram, RefusesBadRatesRangesAndOversizedPrograms) {
    EXPECT_THROW(
        {
            try {
                _simcv_build_potential(0.0, 0.001, -0.5, -0.5, -0.5, 0.5, 1, 2);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "v and dE must be positive");
                // Rethrown after the message check so that EXPECT_THROW still sees an Error.
                throw;
            }
        },
        Error);
    try {
        // A start potential outside [Elow, Ehigh] is reported as an informational SimNotice, not
        // as an Error.
        _simcv_build_potential(0.1, 0.001, -0.6, -0.5, -0.5, 0.5, 1, 2);
        FAIL() << "range accepted";
    } catch (const SimNotice& n) {
        EXPECT_EQ(n.title(), "走査範囲");
        EXPECT_STREQ(n.what(), "開始電位あるいは終了電位が走査範囲の外側にあります。");
        EXPECT_EQ(n.kind(), SimNotice::Kind::Info);
    }
    // dE = 1e-9, a rest of 1e12 s and four billion sweeps each produce a program the builder
    // refuses as too large.
    EXPECT_THROW(_simcv_build_potential(0.1, 1e-9, -0.5, -0.5, -0.5, 0.5, 1, 2), Error);
    EXPECT_THROW(_simcv_build_potential(0.1, 0.001, -0.5, -0.5, -0.5, 0.5, 1, 2, 1e12), Error);
    EXPECT_THROW(_simcv_build_potential(0.1, 0.001, -0.5, -0.5, -0.5, 0.5, 1, 4'000'000'000LL), Error);
}

TEST(KelvaraProgram, TruncatedRestAndEarlierReversal) {
    // 0.019 s of rest is 1.9 steps, truncated to 1 here and rounded to 2 by
    // _simcv_build_potential. E_list holds only the sweep, so m_total counts just the 2000 sweep
    // steps.
    const auto k = build_E_program(-0.5, -0.5, 0.5, -0.5, 0.1, 0.001, 2, 0.019, 1.0);
    const auto b = _simcv_build_potential(0.1, 0.001, -0.5, -0.5, -0.5, 0.5, 1, 2, 0.019);
    EXPECT_EQ(k.m_rest, 1);
    EXPECT_EQ(b.n_rest, 2);
    EXPECT_EQ(k.m_total, 2000);
    ASSERT_EQ(k.E_list.size(), 2001u);
    EXPECT_NEAR(k.E_list[1000], 0.5, 1e-9);
    // The direction value is a step factor, not only a sign.
    const auto half = build_E_program(-0.5, -0.5, 0.5, 0.5, 0.1, 0.001, 1, 0.0, 0.5);
    ASSERT_EQ(half.E_list.size(), 1001u);
    EXPECT_NEAR(half.E_list[1] - half.E_list[0], 0.0005, 1e-12);
    // Close to a vertex from the start: point 2 may already reverse.
    const auto early = build_E_program(0.4985, -0.5, 0.5, 0.4985, 0.1, 0.001, 2, 0.0, 1.0);
    EXPECT_LT(early.E_list[3], early.E_list[2]);
    // The Kelvara grid is sized from m_rest and m_total separately: 180 elements here against 188
    // for the built-in 2200-step program.
    EXPECT_EQ(kmax_kelvara(k.m_rest, k.m_total), 180);
    // A direction that is neither positive nor negative sweeps nothing.
    const auto none = build_E_program(0.0, -0.5, 0.5, -0.2, 0.1, 0.001, 1, 0.0, std::nan(""));
    // A NaN direction gives zero steps and leaves only the start potential in the list.
    EXPECT_EQ(none.m_total, 0);
    EXPECT_EQ(none.E_list, std::vector<double>{0.0});
}

TEST(CaProgram, SingleAndDoubleSteps) {
    // Point 0 is the initial potential, and with no hold the step potential starts at point 1. 5.0
    // s at dT = 0.001 gives 5001 points.
    const auto single = _simit_build_program(0.001, 5.0, {"単一ステップ", 0.0, 0.0, 0.2, 5.0, 0.0, 0.0});
    ASSERT_EQ(single.E_list.size(), 5001u);
    EXPECT_EQ(single.E_list[0], 0.0);
    EXPECT_TRUE(std::all_of(single.E_list.begin() + 1, single.E_list.end(), [](double e) { return e == 0.2; }));
    EXPECT_DOUBLE_EQ(single.t_list[5000], 5.0);
    // √(1e-5·0.001/0.45) = 1.4907e-4 cm.
    EXPECT_NEAR(grid_dx(1e-5, 0.001), 1.4907e-4, 1e-8);
    EXPECT_EQ(kmax_rounded(5000), 285);

    const auto dbl = _simit_build_program(0.001, 5.0, {"二重ステップ", 0.0, 1.0, 0.2, 2.0, -0.1, 0.5});
    // A 1.0 s hold keeps points 0–1000 at the initial potential. The first step lasts 2.0 s, to
    // point 3000, and the second potential holds to the last point.
    EXPECT_EQ(dbl.E_list[1000], 0.0);
    EXPECT_EQ(dbl.E_list[1001], 0.2);
    EXPECT_EQ(dbl.E_list[3000], 0.2);
    EXPECT_EQ(dbl.E_list[3001], -0.1);
    EXPECT_EQ(dbl.E_list[5000], -0.1);

    // A negative hold is no hold, never a count back from the end.
    const auto neg = _simit_build_program(0.001, 1.0, {"単一ステップ", 0.0, -0.5, 0.2, 1.0, 0.0, 0.0});
    EXPECT_EQ(neg.E_list[0], 0.0);
    EXPECT_EQ(neg.E_list[1], 0.2);
    EXPECT_EQ(neg.E_list[1000], 0.2);
    // dT of zero only counts steps with 1e-12 and is refused as far too many.
    EXPECT_THROW(_simit_build_program(0.0, 5.0, {}), Error);
}

}  // namespace
}  // namespace quorvex::sim
