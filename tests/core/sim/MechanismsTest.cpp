#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SimTestSupport.h"
#include "core/sim/CaRun.h"
#include "core/sim/Kernels.h"

namespace quorvex::sim {
namespace {

using namespace quorvex::sim::testing;

TEST(Mechanism10, InitialSettingsMatchRandlesSevcik) {
    const auto r = run_cv(10);
    const Peak a = anodic_peak(r), c = cathodic_peak(r);
    EXPECT_NEAR(a.IuA, 18.99, 0.01);
    EXPECT_NEAR(a.E, 0.029, 1e-9);
    EXPECT_NEAR(c.IuA, -15.2, 0.05);
    EXPECT_NEAR(c.E, -0.029, 1e-9);
    const double T = 298.15, n = 1, A = 0.0707, C = 1e-6, v = 0.1, D = 1e-5;
    const double randles_sevcik = 0.4463 * n * F_const * A * C * std::sqrt(n * F_const * v * D / (R_const * T));
    EXPECT_NEAR(a.IuA, randles_sevcik * 1e6, 0.005 * randles_sevcik * 1e6);
}

TEST(Mechanism10, ReversiblePeakSeparationIsAbout59OverNMillivolts) {
    for (const char* n : {"1", "2"}) {
        SCOPED_TRACE(n);
        const auto r = run_cv(10, {{"simcv10_n1", n}});
        const double separation = anodic_peak(r).E - cathodic_peak(r).E;
        const double expected = 0.0592 / std::stoi(n);
        EXPECT_NEAR(separation, expected, 0.003);
        // Randles–Ševčík height grows as n^(3/2) from 18.99 µA.
        const double height = 18.99 * std::pow(std::stoi(n), 1.5);
        EXPECT_NEAR(anodic_peak(r).IuA, height, 0.01 * height);
    }
}

TEST(Mechanism10, UnequalDiffusionShiftsTheWaveButNotTheOxidationPeak) {
    // D_O = D_R/4: E½ moves by (RT/F) ln √(D_R/D_O) = +17.8 mV above E°, the peak sits
    // 28.5 mV above E½, and its height still follows Randles–Ševčík with D_R (18.99 µA).
    const auto r = run_cv(10, {{"simcv10_DO1", "2.5e-6"}});
    const Peak a = anodic_peak(r);
    EXPECT_NEAR(a.IuA, 18.99, 0.01 * 18.99);
    EXPECT_NEAR(a.E, 0.0285 + 0.0178, 0.002);
}

TEST(Mechanism11, IrreversiblePeakFollowsTheTransferCoefficient) {
    // Totally irreversible oxidation (k0 = 1e-4 cm/s): with α' = 1 - α and b = α' F v/RT,
    // i_p = 0.4958 F A C √(D b) and E_p = E° + (RT/α'F)(0.780 + ln(√(D b)/k0)).
    struct Case {
        const char* alpha;
        double IuA, E;
    };
    const Case cases[] = {{"0.3", 17.65, 0.174}, {"0.7", 11.56, 0.369}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        const Peak a = anodic_peak(run_cv(11, {{"simcv11_k1", "1e-4"}, {"simcv11_alpha1", c.alpha}}));
        EXPECT_NEAR(a.IuA, c.IuA, 0.03 * c.IuA);
        EXPECT_NEAR(a.E, c.E, 0.01);
    }
}

TEST(Mechanism11, ButlerVolmerApproachesNernstAsRateGrows) {
    const auto nernst = run_cv(10);
    double previous = INFINITY;
    for (const char* k1 : {"0.001", "0.01", "1", "100"}) {
        const auto r = run_cv(11, {{"simcv11_k1", k1}});
        const double gap = max_abs_difference(r.IuA, nernst.IuA);
        EXPECT_LT(gap, previous) << k1;
        previous = gap;
    }
    EXPECT_LT(previous, 0.01);
    // A slow couple separates its peaks well beyond the reversible 59 mV.
    const auto slow = run_cv(11, {{"simcv11_k1", "0.001"}});
    EXPECT_GT(anodic_peak(slow).E - cathodic_peak(slow).E, 0.1);
}

struct Identity {
    const char* what;
    int code;
    Overrides overrides;
    int reference;
    Overrides reference_overrides;
    double tolerance_uA;  // 0: identical to the last bit
};

TEST(Mechanisms, ReduceToSimplerMechanisms) {
    const Identity cases[] = {
        {"12 without decay is 10", 12, {{"simcv12_kO", "0"}}, 10, {}, 0.0},
        {"13 without decay is 11", 13, {{"simcv13_kO", "0"}}, 11, {}, 0.0},
        {"14 without substrate is 10", 14, {{"simcv14_kcat", "5"}, {"simcv14_Sub0", "0"}}, 10, {}, 0.0},
        {"22 without decay is 20", 22, {{"simcv22_kO1", "0"}}, 20, {}, 1e-9},
        {"23 without decay is 21", 23, {{"simcv23_kO1", "0"}}, 21, {}, 1e-9},
        {"24 without O2 decay is 23", 24, {{"simcv24_kO2", "0"}}, 23, {}, 0.0},
        {"20 with an unreachable second step is 10", 20, {{"simcv20_E1", "0"}, {"simcv20_E2", "5"}}, 10, {}, 1e-9},
        {"31 with fast steps is 30",
         31,
         {{"simcv31_k1", "1e4"}, {"simcv31_k2", "1e4"}, {"simcv31_k3", "1e4"}},
         30,
         {},
         1e-3},
        {"41 with fast steps is 40",
         41,
         {{"simcv41_k1", "1e4"}, {"simcv41_k2", "1e4"}, {"simcv41_k3", "1e4"}, {"simcv41_k4", "1e4"}},
         40,
         {},
         1e-3},
        {"21 with fast steps is 20", 21, {{"simcv21_k1", "1e4"}, {"simcv21_k2", "1e4"}}, 20, {}, 1e-3},
        // One more bulk element on the rounded grid only: equal far below display precision.
        {"50 without conversion is 10", 50, {{"simcv50_kO1", "0"}, {"simcv50_kR1a", "0"}}, 10, {}, 1e-6},
        {"51 without conversion is 11", 51, {{"simcv51_kO1", "0"}, {"simcv51_kR1a", "0"}}, 11, {}, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = run_cv(c.code, c.overrides);
        const auto ref = run_cv(c.reference, c.reference_overrides);
        ASSERT_EQ(r.IuA.size(), ref.IuA.size());
        if (c.tolerance_uA == 0.0)
            EXPECT_EQ(r.I, ref.I);
        else
            EXPECT_LT(max_abs_difference(r.IuA, ref.IuA), c.tolerance_uA);
    }
}

TEST(Mechanisms, ChainsAddTheirElectrons) {
    // Well separated steps: one peak per step, each close to the single-couple height.
    const auto r = run_cv(20, {{"simcv20_E1", "-0.2"}, {"simcv20_E2", "0.2"}});
    const auto single = anodic_peak(run_cv(10));
    double first = 0;
    for (std::size_t i = 0; i < r.E.size() && r.E[i] < 0.0; ++i) first = std::max(first, r.IuA[i]);
    EXPECT_NEAR(first, single.IuA, 0.05 * single.IuA);
    EXPECT_GT(anodic_peak(r).E, 0.15);
}

TEST(Mechanisms, FullyDrivenChainsFollowCottrellWithAllTheirElectrons) {
    // Every E° far below the whole program: from the start of the rest R1 is taken to the
    // last oxidised form at the diffusion limit, so the current is Cottrell's with n1 + … + nN
    // electrons at t = t_rest + i·dt (2 s rest, dt = 0.01 s).
    const double A = 0.0707, C = 1e-6, D = 1e-5;
    struct Case {
        int code;
        Overrides overrides;
        double electrons;
    };
    const Case cases[] = {
        {30, {{"simcv30_n2", "2"}, {"simcv30_E1", "-1.5"}, {"simcv30_E2", "-1.5"}, {"simcv30_E3", "-1.5"}}, 4},
        {31, {{"simcv31_n2", "2"}, {"simcv31_E1", "-1.5"}, {"simcv31_E2", "-1.5"}, {"simcv31_E3", "-1.5"}}, 4},
        {20, {{"simcv20_n2", "2"}, {"simcv20_E1", "-1.5"}, {"simcv20_E2", "-1.5"}}, 3},
        {21, {{"simcv21_n1", "2"}, {"simcv21_E1", "-1.5"}, {"simcv21_E2", "-1.5"}}, 3},
        {40,
         {{"simcv40_n1", "2"},
          {"simcv40_E1", "-1.5"},
          {"simcv40_E2", "-1.5"},
          {"simcv40_E3", "-1.5"},
          {"simcv40_E4", "-1.5"}},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto r = run_cv(c.code, c.overrides);
        for (std::size_t i : {1000u, 2000u}) {
            const double t = 2.0 + 0.01 * static_cast<double>(i);
            const double cottrell = c.electrons * F_const * A * C * std::sqrt(D / (std::numbers::pi * t)) * 1e6;
            EXPECT_NEAR(r.IuA[i], cottrell, 0.01 * cottrell) << t;
        }
    }
}

TEST(Mechanism14, CatalysisConservesRPlusOElementByElement) {
    // Equal diffusion coefficients and opposite fluxes keep R + O flat; the catalytic step
    // moves O back to R without changing the sum.
    ProfileRequest every_row;
    for (std::size_t m = 0; m < 2001; m += 50) every_row.rows.push_back(m);
    auto worst_deviation = [&](int code, Overrides o) {
        const auto r = run_cv(code, o, every_row);
        double worst = 0;
        for (std::size_t i = 0; i < every_row.rows.size(); ++i)
            for (std::size_t k = 0; k < r.species[0].rows[i].size(); ++k)
                worst = std::max(worst, std::abs(r.species[0].rows[i][k] + r.species[1].rows[i][k] - 1e-6));
        return worst;
    };
    EXPECT_LT(worst_deviation(14, {{"simcv14_kcat", "10000"}, {"simcv14_Sub0", "0.001"}}), 1e-18);
    EXPECT_GT(worst_deviation(12, {{"simcv12_kO", "1"}}), 1e-8);  // decay does lose material
    const auto cat = run_cv(14, {{"simcv14_kcat", "10000"}, {"simcv14_Sub0", "0.001"}});
    EXPECT_GT(anodic_peak(cat).IuA, 1.5 * anodic_peak(run_cv(10)).IuA);
}

TEST(Mechanism22, LinearDecayEmptiesO1WhenKdtReachesOne) {
    ProfileRequest rows{{1, 500, 2000}, {}, false};
    const auto gone = run_cv(22, {{"simcv22_kO1", "100"}}, rows);
    for (const auto& row : gone.species[1].rows)
        for (double c : row) EXPECT_EQ(c, 0.0);
    const auto almost = run_cv(22, {{"simcv22_kO1", "99.9"}}, rows);
    EXPECT_GT(almost.species[1].rows[1][0], 0.0);
}

TEST(Mechanism50, ConversionFeedsTheSecondCoupleAndNeverGoesNegative) {
    const auto none = run_cv(50, {{"simcv50_kO1", "0"}, {"simcv50_kR1a", "0"}});
    const auto some = run_cv(50, {{"simcv50_kO1", "1"}, {"simcv50_kR1a", "0"}});
    EXPECT_GT(max_abs_difference(some.IuA, none.IuA), 0.1);
    ProfileRequest rows{{0, 100, 1000, 2000}, {0}, false};
    const auto fast = run_cv(50, {{"simcv50_kO1", "200"}, {"simcv50_kR1a", "0"}}, rows);
    ASSERT_EQ(fast.species.size(), 2u);  // R1a and O1a are not part of the profiles
    for (const auto& row : fast.species[1].rows)
        for (double c : row) EXPECT_GE(c, 0.0);
}

TEST(Profiles, RecordedRowsAndElementsAgreeWithEachOtherAndLeaveCurrentsAlone) {
    const ProfileRequest request{{0, 7, 1000, 2000}, {0, 3, 187}, true};
    const auto with = run_cv(23, {}, request);
    const auto without = run_cv(23);
    EXPECT_EQ(with.I, without.I);
    ASSERT_EQ(with.species.size(), 3u);
    for (const auto& sp : with.species) {
        ASSERT_EQ(sp.elements[0].size(), with.E.size());
        ASSERT_EQ(sp.surface_flux.size(), with.E.size());
        for (std::size_t i = 0; i < request.rows.size(); ++i)
            for (std::size_t j = 0; j < request.elements.size(); ++j)
                EXPECT_EQ(sp.rows[i][request.elements[j]], sp.elements[j][request.rows[i]]) << sp.name;
    }
    // The bulk element never changes without chemistry.
    for (double c : with.species[0].elements[2]) EXPECT_EQ(c, 1e-6);
}

TEST(Chronoamperometry, InitialSettingsFollowCottrell) {
    SimSettings s;
    const auto r = _simit_run(s);
    ASSERT_EQ(r.t.size(), 5001u);
    EXPECT_NEAR(r.IuA[0], 457.6, 0.05);
    const double n = 1, A = 0.0707, C = 1e-6, D = 1e-5;
    for (std::size_t i : {1000u, 5000u}) {
        const double cottrell = n * F_const * A * C * std::sqrt(D / (std::numbers::pi * r.t[i])) * 1e6;
        EXPECT_NEAR(r.IuA[i], cottrell, 0.005 * cottrell) << r.t[i];
    }
    EXPECT_NEAR(r.IuA[1000], 12.17, 0.01);
    EXPECT_NEAR(r.IuA[5000], 5.44, 0.01);
}

TEST(Chronoamperometry, ButlerVolmerApproachesNernstAndDoubleStepReverses) {
    SimSettings nernst;
    const auto ref = _simit_run(nernst);
    SimSettings bv;
    bv.simit_proc_var.set("11: E(**)");
    bv.simit_k1_var.set("1e4");
    EXPECT_LT(max_abs_difference(_simit_run(bv).IuA, ref.IuA), 0.05);

    SimSettings dbl;
    dbl.simit_prog_mode_var.set("二重ステップ");
    dbl.simit_t1_var.set("2.0");
    dbl.simit_t2_var.set("3.0");
    const auto r = _simit_run(dbl);
    EXPECT_GT(r.IuA[1999], 0.0);
    EXPECT_LT(r.IuA[2001], 0.0);  // O1 formed in the first step is reduced back
}

}  // namespace
}  // namespace quorvex::sim
