/*
 * Clamped exponentials feed the Nernst and Butler–Volmer factors, and the couple and chain
 * routines turn those factors into element-0 surface fluxes. The Butler–Volmer chain hands its
 * surface balance to the tridiagonal solver. Divisions in the boundary formulas go through
 * quotient, so a zero denominator throws, while the solver instead pushes near-zero pivots out to
 * ±eps. The decay helpers change whole rows in place and keep no state between calls.
 */
#include "core/sim/Kernels.h"

#include <algorithm>
#include <cmath>

namespace quorvex::sim {

// Clamping the exponent to [-700, 700] keeps the result finite and nonzero in double precision, so
// x = 1000 yields exp(700) rather than infinity.
double _safe_exp(double x, double xmin, double xmax) {
    return std::exp(std::clamp(x, xmin, xmax));
}

// The exponent is formed through quotient, so T = 0 throws. For n = 1, dE = 0.1 V and T = 298.15 K
// the exponent is about 3.89 and the factor about 49.
double _simcv_ecexp_rev(double n, double dE, double T) {
    return _sx(quotient(n * F_const * dE, R_const * T));
}

double _simcv_ecexp_irr1(double alpha, double n, double dE, double T) {
    return _sx(quotient((1 - alpha) * n * F_const * dE, R_const * T));
}

double _simcv_ecexp_irr2(double alpha, double n, double dE, double T) {
    return _sx(quotient(-alpha * n * F_const * dE, R_const * T));
}

RateConstants _bv_coeff(double n, double alpha, double F, double R, double T, double dE, double k0) {
    const double e_ox = _sx(quotient((1 - alpha) * n * F * dE, R * T));
    const double e_red = _sx(quotient(-alpha * n * F * dE, R * T));
    return {k0 * e_ox, k0 * e_red};
}

// Surface equilibrium C_Os = e·C_Rs combined with zero net flux D_R(C_R0 - C_Rs) + D_O(C_O0 -
// C_Os) = 0. Example: e = 1, equal D, C_R0 = 1 and C_O0 = 0 give C_Rs = C_Os = 0.5, so J_R =
// -(2D/dx)·0.5 and J_O = +(2D/dx)·0.5.
CoupleFlux nernst_couple(double e, double D_R, double D_O, double C_R0, double C_O0, double dx) {
    const double num = D_R * C_R0 + D_O * C_O0;
    const double C_Rs = quotient(num, D_R + D_O * e);
    const double C_Os = e * C_Rs;
    return {-(2 * D_R / dx) * (C_R0 - C_Rs), -(2 * D_O / dx) * (C_O0 - C_Os)};
}

CoupleFlux butler_volmer_couple(double k0, double e_ox, double e_red, double D_R, double D_O, double C_R0, double C_O0,
                                double dx) {
    const double den = 2 * D_R + k0 * e_ox * dx + quotient(D_R, D_O) * k0 * e_red * dx;
    const double J_R = quotient(2 * D_R * k0 * (e_red * C_O0 - e_ox * C_R0), den);
    return {J_R, -J_R};
}

void nernst_chain(std::span<const double> e, std::span<const double> D, std::span<const double> C0, double dx,
                  std::span<double> J) {
    const std::size_t species = D.size();
    double weights[8];
    weights[0] = 1.0;
    // weights[i] is the product of the first i Nernst factors, so species i's surface value is
    // weights[i] times R1's; the fixed buffers hold at most eight species.
    for (std::size_t i = 1; i < species; ++i) weights[i] = weights[i - 1] * e[i - 1];
    double num = 0.0;
    double den = 0.0;
    for (std::size_t i = 0; i < species; ++i) {
        num += D[i] * C0[i];
        den += D[i] * weights[i];
    }
    // Zero total flux Σ D_i(C0_i - w_i·s) = 0 gives R1's surface value s = Σ D_i·C0_i / Σ D_i·w_i.
    const double C_R1s = quotient(num, den);
    for (std::size_t i = 0; i < species; ++i) J[i] = -(2 * D[i] / dx) * (C0[i] - weights[i] * C_R1s);
}

void butler_volmer_chain(std::span<const RateConstants> rates, std::span<const double> D, std::span<const double> C0,
                         double dx, std::span<double> J) {
    const std::size_t species = D.size();
    const std::size_t last = species - 1;
    double g[8]{}, sub[8]{}, diag[8]{}, sup[8]{}, rhs[8]{}, s[8]{};
    for (std::size_t i = 0; i < species; ++i) g[i] = 2 * D[i] / dx;
    // Row i balances species i against step i (from the species below) and step i+1 (above).
    diag[0] = g[0] + rates[0].a;
    sup[0] = -rates[0].b;
    sub[0] = 0.0;
    // Interior rows exist only from three species on; with two species this loop is skipped and
    // the first and last rows form the whole system.
    for (std::size_t i = 1; i < last; ++i) {
        sub[i] = -rates[i - 1].a;
        diag[i] = g[i] + rates[i - 1].b + rates[i].a;
        sup[i] = -rates[i].b;
    }
    sub[last] = -rates[last - 1].a;
    diag[last] = g[last] + rates[last - 1].b;
    sup[last] = 0.0;
    for (std::size_t i = 0; i < species; ++i) rhs[i] = g[i] * C0[i];
    solve_tridiag_into({sub, species}, {diag, species}, {sup, species}, {rhs, species}, {s, species});
    for (std::size_t i = 0; i < species; ++i) J[i] = -g[i] * (C0[i] - s[i]);
}

namespace {
double guarded(double p, double eps) {
    // A pivot inside ±eps keeps its sign and zero counts as positive: guarded(0, eps) is eps, and
    // guarded(-1e-310, 1e-300) is -1e-300.
    if (std::abs(p) > eps) return p;
    return p >= 0 ? eps : -eps;
}
}  // namespace

void solve_tridiag_into(std::span<double> a_sub, std::span<double> a_diag, std::span<const double> a_sup,
                        std::span<double> b, std::span<double> x, double eps) {
    const std::size_t n = a_diag.size();
    if (n == 0) return;
    for (std::size_t i = 1; i < n; ++i) {
        const double w = a_sub[i] / guarded(a_diag[i - 1], eps);
        a_diag[i] -= w * a_sup[i - 1];
        b[i] -= w * b[i - 1];
        a_sub[i] = 0.0;
    }
    x[n - 1] = b[n - 1] / guarded(a_diag[n - 1], eps);
    // The i-- > 0 test walks i from n-2 down to 0 without the unsigned index wrapping past zero.
    for (std::size_t i = n - 1; i-- > 0;) x[i] = (b[i] - a_sup[i] * x[i + 1]) / guarded(a_diag[i], eps);
}

std::vector<double> _solve_tridiag(std::span<double> a_sub, std::span<double> a_diag, std::span<const double> a_sup,
                                   std::span<double> b, double eps) {
    std::vector<double> x(a_diag.size());
    solve_tridiag_into(a_sub, a_diag, a_sup, b, x, eps);
    return x;
}

void _simcv_decay_apply(std::span<double> row, double k, double dt) {
    // NaN and non-positive k leave the row untouched. Otherwise every element shrinks by the same
    // factor, for example about 0.990 for k = 10 and dt = 0.001.
    if (std::isnan(k) || k <= 0) return;
    const double f = std::exp(-k * dt);
    for (double& c : row) c *= f;
}

double decay_guard(double k, double dt) {
    // Example: k = 2000 and dt = 0.001 give 1 - 2 = -1, which is clamped to 0, so the species is
    // gone after one step. A negative k would exceed 1 and is clamped to 1.
    return std::clamp(1 - k * dt, 0.0, 1.0);
}

}  // namespace quorvex::sim
