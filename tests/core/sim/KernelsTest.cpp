#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/sim/Kernels.h"

namespace quorvex::sim {
namespace {

constexpr double kDx = 4.714045207910317e-4;
constexpr double kT = 298.15;

TEST(Updates, ExplicitDiffusionSteps) {
    // λ = D·dt/dx² = 0.45 on the model grid.
    const double dt = 0.01, dx = std::sqrt(1e-5 * dt / 0.45);
    EXPECT_NEAR(_simcv_ck0(1.0, 2.0, 4.0, 1e-5, dt, dx), 2.0 + 0.45 * 1.0, 1e-12);
    EXPECT_NEAR(_simcv_ck1(-1e-9, 2.0, 4.0, 1e-5, dt, dx), 2.0 + 0.45 * 2.0 - 1e-9 * dt / dx, 1e-12);
    // A flat row stays flat.
    EXPECT_EQ(_simcv_ck0(3.0, 3.0, 3.0, 1e-5, dt, dx), 3.0);
}

TEST(Exponentials, ClippedAtSevenHundred) {
    EXPECT_EQ(_sx(1e6), std::exp(700.0));
    EXPECT_EQ(_sx(-1e6), std::exp(-700.0));
    EXPECT_TRUE(std::isfinite(_simcv_ecexp_rev(1, 20.0, kT)));
    EXPECT_EQ(_simcv_ecexp_rev(1, 20.0, kT), std::exp(700.0));
    EXPECT_EQ(_simcv_ecexp_irr2(0.5, 1, -40.0, kT), std::exp(700.0));
    EXPECT_NEAR(_simcv_ecexp_rev(1, 0.05916, kT), 10.0, 1e-3);  // 59 mV per decade
    const auto [a, b] = _bv_coeff(1, 0.5, F_const, R_const, kT, 0.1, 2.0);
    EXPECT_NEAR(a, 14.002385, 1e-6);   // 2·exp(0.5·f·0.1), f = F/RT
    EXPECT_NEAR(b, 0.28566561, 1e-8);  // 2·exp(-0.5·f·0.1)
}

TEST(SingleCouple, NernstLimits) {
    const double C = 1e-6, D = 1e-5;
    // Far below E°: nothing is oxidised.
    auto low = nernst_couple(_simcv_ecexp_rev(1, -1.0, kT), D, D, C, 0.0, kDx);
    EXPECT_NEAR(low.J_R, 0.0, 1e-25);
    // Far above: R is consumed at the diffusion limit, O produced at the same rate.
    auto high = nernst_couple(_simcv_ecexp_rev(1, 1.0, kT), D, D, C, 0.0, kDx);
    EXPECT_NEAR(high.J_R, -(2 * D / kDx) * C, 1e-20);
    EXPECT_NEAR(high.J_O, -high.J_R, 1e-20);
}

TEST(SingleCouple, UnequalDiffusionCoefficientsWeighTheSurfaceBalance) {
    // e = C_O/C_R = 2 at the surface, D_O = 3 D_R: D_R (1 - C_R) = D_O · 2 C_R gives
    // C_R = 1/7, so J_R = -(2 D_R/dx)(6/7) = -0.012/7 and O leaves at the same rate.
    const auto j = nernst_couple(2.0, 1e-5, 3e-5, 1.0, 0.0, 0.01);
    EXPECT_NEAR(j.J_R, -0.012 / 7, 1e-15);
    EXPECT_NEAR(j.J_O, 0.012 / 7, 1e-15);
}

TEST(Exponentials, TransferCoefficientSplitsTheOverpotential) {
    // exp((1 - α) n f η) and exp(-α n f η) with f = F/RT = 38.92161 /V at 25 °C, η = 0.1 V.
    struct Case {
        double alpha, n, ox, red;
    };
    const Case cases[] = {
        {0.3, 1, 15.248982, 0.31109769},
        {0.7, 1, 3.2144244, 0.065578149},
        {0.3, 2, 232.53145, 0.09678177},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        EXPECT_NEAR(_simcv_ecexp_irr1(c.alpha, c.n, 0.1, kT), c.ox, 1e-6 * c.ox);
        EXPECT_NEAR(_simcv_ecexp_irr2(c.alpha, c.n, 0.1, kT), c.red, 1e-6 * c.red);
        const auto k = _bv_coeff(c.n, c.alpha, F_const, R_const, kT, 0.1, 0.01);
        EXPECT_NEAR(k.a, 0.01 * c.ox, 1e-8 * c.ox);
        EXPECT_NEAR(k.b, 0.01 * c.red, 1e-8 * c.red);
    }
}

TEST(SingleCouple, ButlerVolmerBetweenNoReactionAndNernst) {
    const double C = 1e-6, D = 1e-5, dE = 0.05;
    const auto none = butler_volmer_couple(0.0, _simcv_ecexp_irr1(0.5, 1, dE, kT), _simcv_ecexp_irr2(0.5, 1, dE, kT), D,
                                           D, C, 0.0, kDx);
    EXPECT_EQ(none.J_R, 0.0);
    EXPECT_EQ(none.J_O, 0.0);
    const auto nernst = nernst_couple(_simcv_ecexp_rev(1, dE, kT), D, D, C, 0.0, kDx);
    double previous_gap = INFINITY;
    for (double k0 : {1e-4, 1e-2, 1.0, 100.0, 1e4}) {
        const auto bv = butler_volmer_couple(k0, _simcv_ecexp_irr1(0.5, 1, dE, kT), _simcv_ecexp_irr2(0.5, 1, dE, kT),
                                             D, D, C, 0.0, kDx);
        const double gap = std::abs(bv.J_R - nernst.J_R);
        EXPECT_LT(gap, previous_gap) << k0;
        previous_gap = gap;
    }
    EXPECT_LT(previous_gap, 1e-5 * std::abs(nernst.J_R));
}

TEST(Chains, FluxesBalanceAndMatchTheirLimits) {
    const std::vector<double> D{1e-5, 1e-5, 1e-5};
    const std::vector<double> C{1e-6, 0.0, 0.0};
    // Second step far above the potential: the chain is the first couple alone.
    const std::vector<double> e{_simcv_ecexp_rev(1, 0.02, kT), _simcv_ecexp_rev(1, -1.0, kT)};
    std::vector<double> J(3);
    nernst_chain(e, D, C, kDx, J);
    const auto single = nernst_couple(e[0], D[0], D[1], C[0], C[1], kDx);
    EXPECT_NEAR(J[0], single.J_R, 1e-18);
    EXPECT_NEAR(J[0] + J[1] + J[2], 0.0, 1e-20);

    // Fast Butler–Volmer steps approach the equilibrium chain.
    const std::vector<RateConstants> rates{_bv_coeff(1, 0.5, F_const, R_const, kT, 0.02, 1e5),
                                           _bv_coeff(1, 0.5, F_const, R_const, kT, 0.0, 1e5)};
    const std::vector<double> e2{_simcv_ecexp_rev(1, 0.02, kT), _simcv_ecexp_rev(1, 0.0, kT)};
    std::vector<double> Jbv(3), Jn(3);
    butler_volmer_chain(rates, D, C, kDx, Jbv);
    nernst_chain(e2, D, C, kDx, Jn);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Jbv[i], Jn[i], 1e-6 * std::abs(Jn[0])) << i;
    EXPECT_NEAR(Jbv[0] + Jbv[1] + Jbv[2], 0.0, 1e-9 * std::abs(Jn[0]));
}

TEST(Tridiagonal, SolvesAndGuardsZeroPivots) {
    // 2x - y = 1, -x + 2y - z = 0, -y + 2z = 1  →  x = y = z = 1
    std::vector<double> sub{0, -1, -1}, diag{2, 2, 2}, sup{-1, -1, 0}, b{1, 0, 1};
    const auto x = _solve_tridiag(sub, diag, sup, b);
    for (double v : x) EXPECT_NEAR(v, 1.0, 1e-15);

    std::vector<double> sub0{0, 0}, diag0{0.0, 1.0}, sup0{0, 0}, b0{1e-300, 2.0};
    const auto y = _solve_tridiag(sub0, diag0, sup0, b0);
    EXPECT_EQ(y[0], 1.0);  // divided by the guard 1e-300 instead of 0
    EXPECT_EQ(y[1], 2.0);
    std::vector<double> subn{0}, diagn{-0.0}, supn{0}, bn{-1e-300};
    EXPECT_EQ(_solve_tridiag(subn, diagn, supn, bn)[0], -1.0);  // -0.0 counts as ≥ 0
}

TEST(Decay, ExponentialRowDecayAndLinearGuard) {
    const std::vector<double> original{1.0, 2.0, 3.0};
    for (double k : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto row = original;
        _simcv_decay_apply(row, k, 0.01);
        EXPECT_EQ(row, original) << k;
    }
    auto row = original;
    _simcv_decay_apply(row, 10.0, 0.01);
    EXPECT_DOUBLE_EQ(row[2], 3.0 * std::exp(-0.1));
    EXPECT_DOUBLE_EQ(decay_guard(1.0, 0.01), 0.99);
    EXPECT_EQ(decay_guard(100.0, 0.01), 0.0);
    EXPECT_EQ(decay_guard(200.0, 0.01), 0.0);
    EXPECT_GT(decay_guard(99.9, 0.01), 0.0);
    EXPECT_EQ(decay_guard(-5.0, 0.01), 1.0);
}

}  // namespace
}  // namespace quorvex::sim
