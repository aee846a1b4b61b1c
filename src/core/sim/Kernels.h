#pragma once
// The pieces every simulated mechanism is assembled from: explicit diffusion updates,
// electron-transfer factors, surface fluxes, the guarded tridiagonal solver and row decay.
// Each follows one fixed order of operations, since simulated currents are compared to the
// last digit between mechanisms that should agree.

#include <span>
#include <vector>

#include "core/base/Error.h"

namespace quorvex::sim {

inline constexpr double F_const = 96485.0;
inline constexpr double R_const = 8.314462618;

// num / den for the boundary rules: a zero denominator (0 K, vanishing diffusion
// coefficients or rate constants) fails the run instead of handing out inf or NaN currents.
inline double quotient(double num, double den) {
    if (den == 0) throw Error("float division by zero");
    return num / den;
}

// New value of an interior element from the previous row's elements k-1, k, k+1.
inline double _simcv_ck0(double c0, double c1, double c2, double D, double dt, double dx) {
    return c1 + D * dt / (dx * dx) * (c2 - 2 * c1 + c0);
}
// New value of element 0 from the surface flux and the previous row's elements 0 and 1.
inline double _simcv_ck1(double Jm, double c1, double c2, double D, double dt, double dx) {
    return c1 + D * dt / (dx * dx) * (c2 - c1) + Jm * dt / dx;
}

double _safe_exp(double x, double xmin = -700.0, double xmax = 700.0);
inline double _sx(double x) {
    return _safe_exp(x);
}

// Nernst factor exp(nF(E-E°)/RT); dE stands for E - E° here.
double _simcv_ecexp_rev(double n, double dE, double T);
// Oxidation factor exp((1-α)nF(E-E°)/RT).
double _simcv_ecexp_irr1(double alpha, double n, double dE, double T);
// Reduction factor exp(-αnF(E-E°)/RT).
double _simcv_ecexp_irr2(double alpha, double n, double dE, double T);

struct RateConstants {
    double a;  // oxidation, k0·e_ox [cm/s]
    double b;  // reduction, k0·e_red [cm/s]
};
RateConstants _bv_coeff(double n, double alpha, double F, double R, double T, double dE, double k0);

struct CoupleFlux {
    double J_R;
    double J_O;
};

// One couple R ⇌ O + n e⁻ in equilibrium at the surface (e = Nernst factor).
CoupleFlux nernst_couple(double e, double D_R, double D_O, double C_R0, double C_O0, double dx);
// One couple with Butler–Volmer kinetics (e_ox, e_red already taken at the electrode potential).
CoupleFlux butler_volmer_couple(double k0, double e_ox, double e_red, double D_R, double D_O, double C_R0, double C_O0,
                                double dx);

// Chain R1 ⇌ O1 ⇌ … ⇌ O_N in equilibrium: e holds the N Nernst factors, D and C0 the N + 1
// species' coefficients and element-0 values; J receives the N + 1 fluxes.
void nernst_chain(std::span<const double> e, std::span<const double> D, std::span<const double> C0, double dx,
                  std::span<double> J);
// Chain with Butler–Volmer steps, solved as the tridiagonal surface balance: rates holds the
// N steps' (a, b) pairs.
void butler_volmer_chain(std::span<const RateConstants> rates, std::span<const double> D, std::span<const double> C0,
                         double dx, std::span<double> J);

// Thomas elimination without row exchange; a pivot within ±eps becomes ±eps. a_sub, a_diag
// and b are overwritten; a_sub[0] and a_sup[N-1] are never read.
std::vector<double> _solve_tridiag(std::span<double> a_sub, std::span<double> a_diag, std::span<const double> a_sup,
                                   std::span<double> b, double eps = 1e-300);
// Solution written into x (same length), for callers that keep their buffers.
void solve_tridiag_into(std::span<double> a_sub, std::span<double> a_diag, std::span<const double> a_sup,
                        std::span<double> b, std::span<double> x, double eps = 1e-300);

// Multiplies the row by exp(-k·dt); nothing for k ≤ 0 or a k that is not a number.
void _simcv_decay_apply(std::span<double> row, double k, double dt);
// 1 - k·dt limited to [0, 1]: the per-step survival of a linearly decaying species.
double decay_guard(double k, double dt);

}  // namespace quorvex::sim
