/*
 * Each mechanism code gets a surface boundary rule and a homogeneous-chemistry functor, which are
 * passed to run_step_loop together with species names, bulk values and diffusion coefficients.
 * Every kernel reads its parameters first and throws when a required key is missing. Its boundary
 * lambda turns an electrode potential and the element-0 values into per-species fluxes and returns
 * the current. Single couples, N-step chains and linked couples all draw on the same flux
 * routines, so mechanisms that reduce to one another evaluate the same formulas.
 */
#include "core/sim/Mechanisms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/base/Error.h"
#include "core/sim/Kernels.h"
#include "core/sim/Program.h"
#include "core/sim/StepLoop.h"

namespace quorvex::sim {

// A missing key throws with that key's name, so a kernel fails before any stepping instead of
// running on a default.
double param(const Params& prm, std::string_view key) {
    const auto it = prm.find(key);
    if (it == prm.end()) throw Error(fmt::format("parameter '{}' is missing", key));
    return it->second;
}

// A present key always wins over the fallback, even when its stored value is zero.
double param_or(const Params& prm, std::string_view key, double fallback) {
    const auto it = prm.find(key);
    return it == prm.end() ? fallback : it->second;
}

namespace {

// run_chain copies the first S of these names, so chains can have at most five species.
constexpr std::array<const char*, 5> kChainNames{"R1", "O1", "O2", "O3", "O4"};

// Element count for the cyclic-voltammetry kernels, taken from kmax_cv of the number of steps
// (points minus one).
std::size_t cv_elements(std::span<const double> plist) {
    return static_cast<std::size_t>(kmax_cv(static_cast<long long>(plist.size()) - 1));
}

// ---- one couple R1 ⇌ O1 (codes 10 to 14 and chronoamperometry) ----

enum class Kinetics { Nernst, ButlerVolmer };

template <typename Chemistry>
KernelOutput single_couple(const Params& prm, std::span<const double> plist, double dt, double dx, int kmax, double T,
                           Kinetics kinetics, const ProfileRequest& request, Chemistry chemistry) {
    // All values are read before stepping starts. k1 and alpha1 are looked up only under
    // Butler–Volmer kinetics, so Nernst runs do not need them.
    const double n = param(prm, "n1"), E0 = param(prm, "E1"), A = param(prm, "A");
    const double DR = param(prm, "DR"), DO = param(prm, "DO");
    const double k0 = kinetics == Kinetics::ButlerVolmer ? param(prm, "k1") : 0.0;
    const double alpha = kinetics == Kinetics::ButlerVolmer ? param(prm, "alpha1") : 0.0;
    // Bulk values are divided by 1000, as read_chain and linked_couples also do, so every
    // mechanism here scales its concentrations the same way.
    const std::array<double, 2> bulk{param(prm, "CR0") / 1000, param(prm, "CO0") / 1000};
    // Receives the electrode potential and the element-0 values of R and O, writes both fluxes
    // into J and returns -n·F·A·J_R, so a positive J_R yields a negative current.
    auto boundary = [&](double E, const std::array<double, 2>& c0, std::array<double, 2>& J) {
        const double dE = E - E0;
        const CoupleFlux f = kinetics == Kinetics::Nernst
                                 ? nernst_couple(_simcv_ecexp_rev(n, dE, T), DR, DO, c0[0], c0[1], dx)
                                 : butler_volmer_couple(k0, _simcv_ecexp_irr1(alpha, n, dE, T),
                                                        _simcv_ecexp_irr2(alpha, n, dE, T), DR, DO, c0[0], c0[1], dx);
        J = {f.J_R, f.J_O};
        return -n * F_const * A * f.J_R;
    };
    return run_step_loop<2>({"R1", "O1"}, bulk, {DR, DO}, plist, dt, dx, kmax, request, boundary, chemistry);
}

// Exponential decay of R then O, nothing replacing the lost amount.
struct ExponentialDecay {
    double kR, kO, dt;
    // Both rows decay over their first K elements with independent constants, and a zero or NaN
    // constant leaves its row untouched.
    void operator()(const RowSet<2>& rows, std::size_t K) const {
        _simcv_decay_apply({rows[0], K}, kR, dt);
        _simcv_decay_apply({rows[1], K}, kO, dt);
    }
};

// O1 + substrate → R1: what O loses, R gains, element by element.
struct CatalyticRegeneration {
    double kcat, dt;
    void operator()(const RowSet<2>& rows, std::size_t K) const {
        // The negated comparison also stops on NaN, because any comparison with NaN is false.
        if (!(kcat > 0)) return;
        const double f = std::exp(-kcat * dt);
        double* R = rows[0];
        double* O = rows[1];
        for (std::size_t k = 0; k < K; ++k) {
            // R gains exactly what O loses in the same element, so R + O is conserved. Example: O
            // = 1 and kcat·dt = 0.1 give f ≈ 0.905, so O becomes 0.905 and R rises by 0.095.
            const double O_new = O[k] * f;
            R[k] += O[k] - O_new;
            O[k] = O_new;
        }
    }
};

// ---- chains R1 ⇌ O1 ⇌ … ⇌ O_N (codes 20 to 41) ----

template <std::size_t S>
struct Chain {
    // k0 and alpha stay zero for equilibrium chains, because read_chain fills them only when
    // kinetic is set.
    static constexpr std::size_t N = S - 1;  // electron-transfer steps
    std::array<double, N> n{}, E0{}, k0{}, alpha{};
    std::array<double, S> bulk{}, D{};
    double A = 0.0, T = 0.0;
};

// Keys follow the step index (n1, E1, k1, alpha1, …) and the species index (CO1_0, DO1, …). T is
// required here, unlike linked_couples, where T falls back to 298.15 K.
template <std::size_t S>
Chain<S> read_chain(const Params& prm, bool kinetic) {
    Chain<S> c;
    for (std::size_t j = 0; j < Chain<S>::N; ++j) {
        c.n[j] = param(prm, fmt::format("n{}", j + 1));
        c.E0[j] = param(prm, fmt::format("E{}", j + 1));
        if (kinetic) {
            c.k0[j] = param(prm, fmt::format("k{}", j + 1));
            c.alpha[j] = param(prm, fmt::format("alpha{}", j + 1));
        }
    }
    c.bulk[0] = param(prm, "CR0") / 1000;
    c.D[0] = param(prm, "DR");
    for (std::size_t i = 1; i < S; ++i) {
        c.bulk[i] = param(prm, fmt::format("CO{}_0", i)) / 1000;
        c.D[i] = param(prm, fmt::format("DO{}", i));
    }
    c.A = param(prm, "A");
    c.T = param(prm, "T");
    return c;
}

// F·A·Σ n_j·r_j with the chain's net step rates; two-step chains use r_2 = J_O2.
template <std::size_t S>
double chain_current(const Chain<S>& c, const std::array<double, S>& J) {
    // With three species the current combines R1's and O2's fluxes: -n1·F·A·J_R1 + n2·F·A·J_O2.
    if constexpr (S == 3) {
        return -c.n[0] * F_const * c.A * J[0] + c.n[1] * F_const * c.A * J[2];
    } else {
        // Otherwise step j's net rate is the running sum J0 + … + Jj. For four species:
        // -F·A·(n1·J0 + n2·(J0 + J1) + n3·(J0 + J1 + J2)).
        double partial = J[0];
        double sum = c.n[0] * partial;
        for (std::size_t j = 1; j < Chain<S>::N; ++j) {
            partial += J[j];
            sum += c.n[j] * partial;
        }
        return -F_const * c.A * sum;
    }
}

template <std::size_t S>
std::array<double, S - 1> nernst_factors(const Chain<S>& c, double E) {
    std::array<double, S - 1> e{};
    // Each factor uses E minus that step's own formal potential.
    for (std::size_t j = 0; j < S - 1; ++j) e[j] = _simcv_ecexp_rev(c.n[j], E - c.E0[j], c.T);
    return e;
}

template <std::size_t S, typename Surface, typename Chemistry>
KernelOutput run_chain(const Chain<S>& c, std::span<const double> plist, double dt, double dx,
                       const ProfileRequest& request, Surface surface, Chemistry chemistry) {
    std::array<const char*, S> names{};
    std::copy_n(kChainNames.begin(), S, names.begin());
    // The surface rule fills J and the current is then derived from J alone, which lets the Nernst
    // and Butler–Volmer chains share chain_current.
    auto boundary = [&](double E, const std::array<double, S>& c0, std::array<double, S>& J) {
        surface(E, c0, J);
        return chain_current(c, J);
    };
    return run_step_loop<S>(names, c.bulk, c.D, plist, dt, dx, static_cast<int>(cv_elements(plist)), request, boundary,
                            chemistry);
}

// Equilibrium chain, surface values from R1 and the cumulative Nernst weights.
template <std::size_t S, typename Chemistry = NoChemistry>
KernelOutput nernst_chain_kernel(const Params& prm, std::span<const double> plist, double dt, double dx,
                                 const ProfileRequest& request, Chemistry chemistry = {}) {
    const auto c = read_chain<S>(prm, false);
    auto surface = [&](double E, const std::array<double, S>& c0, std::array<double, S>& J) {
        // The factors depend only on E, so they are rebuilt at every call.
        const auto e = nernst_factors(c, E);
        nernst_chain(e, c.D, c0, dx, J);
    };
    return run_chain(c, plist, dt, dx, request, surface, chemistry);
}

// Butler–Volmer chain, surface values from the tridiagonal balance.
template <std::size_t S, typename Chemistry = NoChemistry>
KernelOutput bv_chain_kernel(const Params& prm, std::span<const double> plist, double dt, double dx,
                             const ProfileRequest& request, Chemistry chemistry = {}) {
    const auto c = read_chain<S>(prm, true);
    auto surface = [&](double E, const std::array<double, S>& c0, std::array<double, S>& J) {
        std::array<RateConstants, S - 1> rates{};
        // Rate pairs are rebuilt from E at every call. butler_volmer_chain then yields all S
        // fluxes in one tridiagonal solve.
        for (std::size_t j = 0; j < S - 1; ++j)
            rates[j] = _bv_coeff(c.n[j], c.alpha[j], F_const, R_const, c.T, E - c.E0[j], c.k0[j]);
        butler_volmer_chain(rates, c.D, c0, dx, J);
    };
    return run_chain(c, plist, dt, dx, request, surface, chemistry);
}

// Linear survival factors 1 - k·dt of O1 (and O2), clamped to [0, 1].
struct LinearDecay {
    double f_O1 = 1.0;
    double f_O2 = 1.0;
    bool O2 = false;
    // O1's row is always scaled, but O2's only when the O2 flag is set. Factors left at their
    // default of 1 leave the rows unchanged.
    void operator()(const RowSet<3>& rows, std::size_t K) const {
        for (std::size_t k = 0; k < K; ++k) rows[1][k] *= f_O1;
        if (O2)
            for (std::size_t k = 0; k < K; ++k) rows[2][k] *= f_O2;
    }
};

// ---- two couples linked by O1 ⇌ R1a (codes 50, 51) ----

KernelOutput linked_couples(const Params& prm, std::span<const double> plist, double dt, double dx, Kinetics kinetics,
                            const ProfileRequest& request) {
    const bool bv = kinetics == Kinetics::ButlerVolmer;
    const double n1 = param(prm, "n1"), E1 = param(prm, "E1"), n1a = param(prm, "n1a"), E1a = param(prm, "E1a");
    const double k1 = bv ? param(prm, "k1") : 0.0, alpha1 = bv ? param(prm, "alpha1") : 0.0;
    const double k1a = bv ? param(prm, "k1a") : 0.0, alpha1a = bv ? param(prm, "alpha1a") : 0.0;
    const double kO1 = param(prm, "kO1"), kR1a = param(prm, "kR1a");
    // Only T falls back (to 298.15 K); every other value, kO1 and kR1a included, is required.
    const double A = param(prm, "A"), T = param_or(prm, "T", 298.15);
    const std::array<double, 4> D{param(prm, "DR1"), param(prm, "DO1"), param(prm, "DR1a"), param(prm, "DO1a")};
    const std::array<double, 4> bulk{param(prm, "CR1_00") / 1000, param(prm, "CO1_00") / 1000,
                                     param(prm, "CR1a_00") / 1000, param(prm, "CO1a_00") / 1000};

    // Both couples share this helper: Nernst when bv is false, otherwise Butler–Volmer with
    // factors taken at that couple's own dE.
    auto couple = [&](double n, double dE, double k0, double alpha, double DR, double DO, double CR, double CO) {
        if (!bv) return nernst_couple(_simcv_ecexp_rev(n, dE, T), DR, DO, CR, CO, dx);
        return butler_volmer_couple(k0, _simcv_ecexp_irr1(alpha, n, dE, T), _simcv_ecexp_irr2(alpha, n, dE, T), DR, DO,
                                    CR, CO, dx);
    };
    auto boundary = [&](double E, const std::array<double, 4>& c0, std::array<double, 4>& J) {
        const CoupleFlux main = couple(n1, E - E1, k1, alpha1, D[0], D[1], c0[0], c0[1]);
        const CoupleFlux sub = couple(n1a, E - E1a, k1a, alpha1a, D[2], D[3], c0[2], c0[3]);
        J = {main.J_R, main.J_O, sub.J_R, sub.J_O};
        // The current sums the two couples' contributions, each weighted by its own n.
        return -n1 * F_const * A * main.J_R - n1a * F_const * A * sub.J_R;
    };
    auto conversion = [&](const RowSet<4>& rows, std::size_t K) {
        // The conversion is skipped when neither constant is positive.
        if (!(kO1 > 0 || kR1a > 0)) return;
        double* O1 = rows[1];
        double* R1a = rows[2];
        for (std::size_t k = 0; k < K; ++k) {
            // Both transfers come from the old values before either row changes, and each result
            // is clamped at zero. Example: O1 = 1, R1a = 0, kO1 = 10, kR1a = 0 and dt = 0.01 give
            // to_R1a = 0.1, so O1 becomes 0.9 and R1a 0.1.
            const double to_R1a = kO1 * O1[k] * dt;
            const double to_O1 = kR1a * R1a[k] * dt;
            O1[k] = std::max(0.0, O1[k] - to_R1a + to_O1);
            R1a[k] = std::max(0.0, R1a[k] + to_R1a - to_O1);
        }
    };
    // The element count here comes from kmax_rounded, not from cv_elements.
    const int kmax = kmax_rounded(static_cast<long long>(plist.size()) - 1);
    return run_step_loop<4>({"R1", "O1", "R1a", "O1a"}, bulk, D, plist, dt, dx, kmax, request, boundary, conversion);
}

}  // namespace

// ---- codes 10 to 14 ----

KernelOutput _simcv_calc_10_with_decay(const Params& prm, std::span<const double> plist, double dt, double dx,
                                       double kO, double kR, const ProfileRequest& request) {
    // ExponentialDecay takes kR first, so kO and kR are passed in the reverse of this function's
    // parameter order.
    return single_couple(prm, plist, dt, dx, static_cast<int>(cv_elements(plist)), param(prm, "T"), Kinetics::Nernst,
                         request, ExponentialDecay{kR, kO, dt});
}

KernelOutput _simcv_calc_11_with_Odecay(const Params& prm, std::span<const double> plist, double dt, double dx,
                                        double kO, const ProfileRequest& request) {
    // R's constant is 0, so only O decays, under Butler–Volmer kinetics.
    return single_couple(prm, plist, dt, dx, static_cast<int>(cv_elements(plist)), param(prm, "T"),
                         Kinetics::ButlerVolmer, request, ExponentialDecay{0.0, kO, dt});
}

KernelOutput _simcv_calc_10_with_ecprime(const Params& prm, std::span<const double> plist, double dt, double dx,
                                         double kcat, const ProfileRequest& request) {
    return single_couple(prm, plist, dt, dx, static_cast<int>(cv_elements(plist)), param(prm, "T"), Kinetics::Nernst,
                         request, CatalyticRegeneration{kcat, dt});
}

KernelOutput _simcv_calc_10(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return single_couple(prm, plist, dt, dx, static_cast<int>(cv_elements(plist)), param(prm, "T"), Kinetics::Nernst,
                         request, NoChemistry{});
}

KernelOutput _simcv_calc_11(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return single_couple(prm, plist, dt, dx, static_cast<int>(cv_elements(plist)), param(prm, "T"),
                         Kinetics::ButlerVolmer, request, NoChemistry{});
}

KernelOutput _simcv_calc_12(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    // kO falls back to 0 and kR is fixed at 0. With both at zero the decay functor leaves both
    // rows unchanged.
    return _simcv_calc_10_with_decay(prm, plist, dt, dx, param_or(prm, "kO", 0.0), 0.0, request);
}

KernelOutput _simcv_calc_13(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return _simcv_calc_11_with_Odecay(prm, plist, dt, dx, param_or(prm, "kO", 0.0), request);
}

KernelOutput _simcv_calc_14(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    // kcat falls back to 0, which turns regeneration off.
    return _simcv_calc_10_with_ecprime(prm, plist, dt, dx, param_or(prm, "kcat", 0.0), request);
}

// ---- two-step chains ----

KernelOutput _simcv_calc_20(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    const auto c = read_chain<3>(prm, false);
    // Solved through O1: s1 = Σ D·C / (D_R/e1 + D_O1 + D_O2·e2).
    auto surface = [&](double E, const std::array<double, 3>& c0, std::array<double, 3>& J) {
        const auto e = nernst_factors(c, E);
        const double denom = quotient(c.D[0], e[0]) + c.D[1] + c.D[2] * e[1];
        const double common = c.D[0] * c0[0] + c.D[1] * c0[1] + c.D[2] * c0[2];
        const double s1 = quotient(common, denom);
        // R1's and O2's surface values follow from O1's through the two Nernst factors.
        const double sR = quotient(s1, e[0]);
        const double s2 = e[1] * s1;
        J[0] = -(2 * c.D[0] / dx) * (c0[0] - sR);
        J[1] = -(2 * c.D[1] / dx) * (c0[1] - s1);
        J[2] = -(2 * c.D[2] / dx) * (c0[2] - s2);
    };
    return run_chain(c, plist, dt, dx, request, surface, NoChemistry{});
}

KernelOutput _simcv_calc_21(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    const auto c = read_chain<3>(prm, true);
    const double DR = c.D[0], DO1 = c.D[1], DO2 = c.D[2], k1 = c.k0[0], k2 = c.k0[1];
    // The three-species balance in closed form, eliminated through the O1 surface value.
    auto surface = [&](double E, const std::array<double, 3>& c0, std::array<double, 3>& J) {
        const double dE1 = E - c.E0[0], dE2 = E - c.E0[1];
        const double e_ox1 = _simcv_ecexp_irr1(c.alpha[0], c.n[0], dE1, c.T);
        const double e_red1 = _simcv_ecexp_irr2(c.alpha[0], c.n[0], dE1, c.T);
        const double e_ox2 = _simcv_ecexp_irr1(c.alpha[1], c.n[1], dE2, c.T);
        const double e_red2 = _simcv_ecexp_irr2(c.alpha[1], c.n[1], dE2, c.T);
        // a and b are the denominators of the R1 step and the O2 step. J[0] and J[2] reuse them,
        // while J[1] comes straight from O1's surface value.
        const double a = 2 * DR + k1 * e_ox1 * dx;
        const double b = 2 * DO2 + k2 * e_red2 * dx;
        const double Dden = DR * b * k1 * e_red1 * dx + DO1 * a * b + DO2 * a * k2 * e_ox2 * dx;
        const double s1 =
            quotient(DR * b * k1 * e_ox1 * dx * c0[0] + DO1 * a * b * c0[1] + DO2 * a * k2 * e_red2 * dx * c0[2], Dden);
        J[0] = quotient(2 * DR * k1 * (e_red1 * s1 - e_ox1 * c0[0]), a);
        J[1] = -(2 * DO1 / dx) * (c0[1] - s1);
        J[2] = quotient(2 * DO2 * k2 * (e_ox2 * s1 - e_red2 * c0[2]), b);
    };
    return run_chain(c, plist, dt, dx, request, surface, NoChemistry{});
}

KernelOutput _simcv_calc_22(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    // Only O1 decays, with the linear survival factor clamped by decay_guard.
    return nernst_chain_kernel<3>(prm, plist, dt, dx, request, LinearDecay{decay_guard(param(prm, "kO1"), dt)});
}

KernelOutput _simcv_calc_23(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return bv_chain_kernel<3>(prm, plist, dt, dx, request, LinearDecay{decay_guard(param(prm, "kO1"), dt)});
}

KernelOutput _simcv_calc_24(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    // The third field turns on O2's scaling, so O1 and O2 both decay.
    return bv_chain_kernel<3>(
        prm, plist, dt, dx, request,
        LinearDecay{decay_guard(param(prm, "kO1"), dt), decay_guard(param(prm, "kO2"), dt), true});
}

// ---- three- and four-step chains ----

KernelOutput _simcv_calc_30(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    // Three- and four-step chains use the general chain kernels rather than a closed form.
    return nernst_chain_kernel<4>(prm, plist, dt, dx, request);
}

KernelOutput _simcv_calc_31(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return bv_chain_kernel<4>(prm, plist, dt, dx, request);
}

KernelOutput _simcv_calc_40(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return nernst_chain_kernel<5>(prm, plist, dt, dx, request);
}

KernelOutput _simcv_calc_41(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return bv_chain_kernel<5>(prm, plist, dt, dx, request);
}

// ---- linked couples ----

KernelOutput _simcv_calc_50(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return linked_couples(prm, plist, dt, dx, Kinetics::Nernst, request);
}

KernelOutput _simcv_calc_51(const Params& prm, std::span<const double> plist, double dt, double dx,
                            const ProfileRequest& request) {
    return linked_couples(prm, plist, dt, dx, Kinetics::ButlerVolmer, request);
}

KernelOutput nernst_couple_on_grid(const Params& prm, std::span<const double> plist, double dt, double dx, int kmax,
                                   const ProfileRequest& request) {
    // Same as the Nernst single couple, but the element count comes from kmax instead of
    // cv_elements.
    return single_couple(prm, plist, dt, dx, kmax, param(prm, "T"), Kinetics::Nernst, request, NoChemistry{});
}

// ---- chronoamperometry ----

KernelOutput _simit_calc_10(const Params& prm, std::span<const double> E_series, double dt, double dx,
                            const ProfileRequest& request) {
    // The potential series goes through the single-couple loop, with elements from kmax_rounded
    // and T falling back to 298.15 K.
    return single_couple(prm, E_series, dt, dx, kmax_rounded(static_cast<long long>(E_series.size()) - 1),
                         param_or(prm, "T", 298.15), Kinetics::Nernst, request, NoChemistry{});
}

KernelOutput _simit_calc_11(const Params& prm, std::span<const double> E_series, double dt, double dx,
                            const ProfileRequest& request) {
    return single_couple(prm, E_series, dt, dx, kmax_rounded(static_cast<long long>(E_series.size()) - 1),
                         param_or(prm, "T", 298.15), Kinetics::ButlerVolmer, request, NoChemistry{});
}

}  // namespace quorvex::sim
