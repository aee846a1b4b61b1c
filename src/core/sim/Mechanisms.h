#pragma once
// The sixteen CV mechanism kernels and the two chronoamperometry kernels. Each runs the whole
// potential list (rest included) and returns one current per point plus what `request` asks for.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/sim/SimResult.h"

namespace quorvex::sim {

// Parameter record of one run: keys such as "n1", "E1", "CR0", "DR", "A", "T" (K).
using Params = std::map<std::string, double, std::less<>>;

// The value under key; throws Error when it is missing.
double param(const Params& prm, std::string_view key);
double param_or(const Params& prm, std::string_view key, double fallback);

using Kernel = KernelOutput (*)(const Params& prm, std::span<const double> plist, double dt, double dx,
                                const ProfileRequest& request);

KernelOutput _simcv_calc_10(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_11(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_12(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_13(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_14(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_20(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_21(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_22(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_23(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_24(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_30(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_31(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_40(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_41(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_50(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});
KernelOutput _simcv_calc_51(const Params&, std::span<const double>, double dt, double dx, const ProfileRequest& = {});

// Mechanism 10 with first-order decay of R (kR) and of O (kO), exponential factors.
KernelOutput _simcv_calc_10_with_decay(const Params&, std::span<const double>, double dt, double dx, double kO = 0.0,
                                       double kR = 0.0, const ProfileRequest& = {});
// Mechanism 11 with first-order decay of O.
KernelOutput _simcv_calc_11_with_Odecay(const Params&, std::span<const double>, double dt, double dx, double kO = 0.0,
                                        const ProfileRequest& = {});
// Mechanism 10 with catalytic regeneration of R from O (kcat already times the substrate, 1/s).
KernelOutput _simcv_calc_10_with_ecprime(const Params&, std::span<const double>, double dt, double dx,
                                         double kcat = 0.0, const ProfileRequest& = {});

// Mechanism 10 on a grid of `kmax` elements chosen by the caller (the second engine's count).
KernelOutput nernst_couple_on_grid(const Params&, std::span<const double> plist, double dt, double dx, int kmax,
                                   const ProfileRequest& = {});

// Chronoamperometry: one couple under a step program, Nernstian (10) or Butler–Volmer (11).
KernelOutput _simit_calc_10(const Params&, std::span<const double> E_series, double dt, double dx,
                            const ProfileRequest& = {});
KernelOutput _simit_calc_11(const Params&, std::span<const double> E_series, double dt, double dx,
                            const ProfileRequest& = {});

}  // namespace quorvex::sim
