#pragma once
// Potential programs of the simulators and the grid quantities that follow from them.

#include <span>
#include <string>
#include <vector>

#include "core/base/Error.h"
#include "core/sim/SimResult.h"

namespace quorvex::sim {

// A box the caller shows instead of a failure message: the operation ends after it.
class SimNotice : public Error {
public:
    enum class Kind { Info, Error };
    SimNotice(Kind kind, std::string title, const std::string& text)
        : Error(text), kind_(kind), title_(std::move(title)) {}
    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }

private:
    Kind kind_;
    std::string title_;
};

// Model diffusion coefficient D_calc·dt/dx² of the explicit scheme.
inline constexpr double kModelDiffusion = 0.45;
// The explicit update is stable only for 0 ≤ D·dt/dx² ≤ 0.5; beyond it the profile oscillates
// with growing amplitude and the currents end as huge numbers or NaN.
inline constexpr double kStableDiffusionLimit = 0.5;

// Bounds that keep one run within seconds and a few hundred MB instead of freezing the window.
inline constexpr double kMaxProgramPoints = 2'000'000;
inline constexpr double kMaxElementUpdates = 4e9;
inline constexpr double kMaxRecordedValues = 25'000'000;  // 200 MB of requested profile values

// Time one element update of the explicit loop takes on a typical desktop (measured by the
// simulation benchmark), for deciding before a run whether it may keep the window waiting.
inline constexpr double kSecondsPerElementUpdate = 1.5e-9;
// Estimated duration of a run over points × elements × species element updates.
inline double estimated_run_seconds(double points, double kmax, int species) {
    return points * kmax * species * kSecondsPerElementUpdate;
}

// Refuses a program longer than kMaxProgramPoints before it is built.
void check_program_length(double points);
// Refuses a run whose grid work points × elements × species exceeds kMaxElementUpdates.
void check_grid_work(double points, double kmax, int species);

struct CvProgram {
    std::vector<double> plist_all;  // n_rest copies of Ei, then the sweep points
    double dt = 0.0;
    long long m_total = -1;  // index of the last element of plist_all
    long long n_rest = 0;    // index of the first sweep point
};

// The CV program of the built-in kernels. Throws Error for a non-positive v or dE and
// SimNotice (info "走査範囲") when Ei or Ef lies outside [Elow, Ehigh].
CvProgram _simcv_build_potential(double v, double dE, double Ei, double Ef, double Elow, double Ehigh, long long Edir,
                                 long long cycle, double t_rest = 0.0);

struct KelvaraProgram {
    std::vector<double> E_list;  // sweep points only
    double dt = 0.0;
    long long m_rest = 0;
    long long m_total = 0;
};

// The CV program of the second engine of mechanism 10: truncated rest count, the direction
// value used as a step factor, earliest reversal at point 2. Note the argument order.
KelvaraProgram build_E_program(double Ei, double Elow, double Ehigh, double Ef, double v, double dE, long long cycle,
                               double t_rest, double E_dir);

struct CaProgramSpec {
    std::string mode;  // "単一ステップ" or "二重ステップ"
    double E_hold = 0.0, t_hold = 0.0, E1 = 0.0, t1 = 0.0, E2 = 0.0, t2 = 0.0;
};

struct CaProgram {
    std::vector<double> t_list;
    std::vector<double> E_list;
};

CaProgram _simit_build_program(double dT, double t_total, const CaProgramSpec& program);

// Grid spacing sqrt(D_calc·dt/0.45) in cm; "math domain error" when negative under the root.
double grid_dx(double D_calc, double dt);
// Element count of the CV mechanisms 10 to 41.
int kmax_cv(long long m_total);
// Element count of mechanisms 50, 51 and of chronoamperometry.
int kmax_rounded(long long m_total);
// Element count of the second engine of mechanism 10 (no lower bound).
long long kmax_kelvara(long long m_rest, long long m_total);

// Whether a species' D·dt/dx² keeps the explicit update stable (NaN does not).
inline bool stable_diffusion(double lambda) {
    return lambda >= 0 && lambda <= kStableDiffusionLimit;
}
// The warning a run carries when species leave the stable range; empty when none does.
std::string stability_warning(const std::vector<UnstableSpecies>& unstable, double D_calc);
// The warning of a finished run: the stability warning, or else, when some current is not a
// finite number (a fast chemical step can diverge on a stable diffusion grid), a warning that
// the result cannot be trusted; empty for a sound run.
std::string run_warning(const std::vector<UnstableSpecies>& unstable, double D_calc, std::span<const double> currents);

// Python-style conversions of a real to an integer: truncation, and half-even rounding;
// both refuse NaN and infinities with the conversion's own message.
long long trunc_to_int(double x);
long long round_to_int(double x);

}  // namespace quorvex::sim
