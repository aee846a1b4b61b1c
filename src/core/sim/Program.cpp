/*
 * Builds the potential programs the simulators step through and the grid sizes that follow from
 * them. Each CV build checks rates and range, totals the swept potential, refuses an over-long
 * program, then walks the sweep point by point, reversing when a rounded point comes within
 * 0.999·dE of Elow or Ehigh. The chronoamperometry build lays hold and step segments over a time
 * grid. Spacing, element counts, integer conversions and warnings share only Program.h's
 * constants.
 */
#include "core/sim/Program.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/base/Log.h"
#include "core/base/NumberFormat.h"

namespace quorvex::sim {
namespace {

const char* const kRangeTitle = "走査範囲";
const char* const kRangeText = "開始電位あるいは終了電位が走査範囲の外側にあります。";

// Bad rates are an Error, while a start or end outside [Elow, Ehigh] ends the run with an
// informational notice instead.
void check_rates_and_range(double v, double dE, double Ei, double Ef, double Elow, double Ehigh) {
    if (v <= 0 || dE <= 0) throw Error("v and dE must be positive");
    if (Ei < Elow || Ef < Elow || Ehigh < Ei || Ehigh < Ef)
        throw SimNotice(SimNotice::Kind::Info, kRangeTitle, kRangeText);
}

// Non-negative remainder, as the parity of a sweep count is meant.
long long parity(long long cycle) {
    // C++ % keeps the dividend's sign, so -3 % 2 is -1; adding 2 and taking % 2 again gives 1.
    return ((cycle % 2) + 2) % 2;
}

// Total swept potential, summed sweep by sweep in program order.
double swept_range(bool upward, long long cycle, double Ei, double Ef, double Elow, double Ehigh) {
    // These are the full Elow–Ehigh sweeps between the first and the last; a cycle of 2 or less
    // has none.
    const long long middle = std::max(0LL, cycle - 2);
    // A sweep count beyond the point bound cannot give a program we would run.
    check_program_length(static_cast<double>(middle));
    double range = 0.0;
    if (upward) {
        // Example: Ei = Ef = Elow = -0.5, Ehigh = 0.5, cycle 2. There are no middle sweeps, so the
        // range is 1.0 up, plus 1.0 back down to Ef for even parity, giving 2.0 V.
        if (cycle == 1) return Ef - Ei;
        range = Ehigh - Ei;
        for (long long i = 0; i < middle; ++i) range += Ehigh - Elow;
        range += parity(cycle) == 0 ? Ehigh - Ef : Ef - Elow;
    } else {
        if (cycle == 1) return Ei - Ef;
        range = Ei - Elow;
        for (long long i = 0; i < middle; ++i) range += Ehigh - Elow;
        range += parity(cycle) == 0 ? Ef - Elow : Ehigh - Ef;
    }
    return range;
}

}  // namespace

void check_program_length(double points) {
    // The negated comparison refuses NaN counts as well.
    if (!(points <= kMaxProgramPoints))
        throw Error(
            fmt::format("時間ステップが多すぎます（{} 点、上限 {} 点）。刻み幅・速度・時間の設定を見直してください。",
                        format_general(points, 6), format_general(kMaxProgramPoints, 12)));
}

void check_grid_work(double points, double kmax, int species) {
    const double work = points * kmax * species;
    if (!(work <= kMaxElementUpdates))
        throw Error(fmt::format(
            "計算量が多すぎます（{} 点 × {} 要素 × {} 種、上限 {} "
            "回の更新）。刻み幅・速度・時間の設定を見直してください。",
            format_general(points, 12), format_general(kmax, 12), species, format_general(kMaxElementUpdates, 6)));
}

// NaN and infinities are caught first; the ±1e18 clamp keeps the cast inside long long range.
long long trunc_to_int(double x) {
    if (std::isnan(x)) throw Error("cannot convert float NaN to integer");
    if (std::isinf(x)) throw Error("cannot convert float infinity to integer");
    // Larger magnitudes only ever meet the bounds above, which refuse them.
    return static_cast<long long>(std::clamp(std::trunc(x), -1e18, 1e18));
}

long long round_to_int(double x) {
    if (std::isnan(x)) throw Error("cannot convert float NaN to integer");
    if (std::isinf(x)) throw Error("cannot convert float infinity to integer");
    // nearbyint in the default rounding mode sends halves to even, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::clamp(std::nearbyint(x), -1e18, 1e18));
}

CvProgram _simcv_build_potential(double v, double dE, double Ei, double Ef, double Elow, double Ehigh, long long Edir,
                                 long long cycle, double t_rest) {
    check_rates_and_range(v, dE, Ei, Ef, Elow, Ehigh);
    CvProgram out;
    const double dt = dE / v;
    out.dt = dt;
    const bool upward = Edir > 0;
    const double range = swept_range(upward, cycle, Ei, Ef, Elow, Ehigh);
    const double steps = std::nearbyint(range / dE);
    const double rest = std::nearbyint(std::max(0.0, t_rest) / dt);
    const long long m_main = round_to_int(steps);  // refuses NaN and infinities first
    out.n_rest = round_to_int(rest);
    // m runs from 0 through m_main, so there are steps + 1 sweep points; 2.0 V at dE 0.001 gives
    // 2001 points plus the rest points.
    check_program_length(std::max(0.0, steps + 1) + rest);

    out.plist_all.assign(static_cast<std::size_t>(out.n_rest), Ei);
    out.plist_all.reserve(out.plist_all.size() + static_cast<std::size_t>(std::max(0LL, m_main + 1)));
    // Comparing after rounding to five decimals keeps the drift of the accumulated sum from hiding
    // a reversal. The 0.999·dE window catches a point within a step of a bound, but not one a full
    // step away.
    const double El_r = round_half_even(Elow, 5);
    const double Eh_r = round_half_even(Ehigh, 5);
    const double window = 0.999 * dE;
    double E = Ei;
    int sign = upward ? 1 : -1;
    long long r = 0;
    for (long long m = 0; m <= m_main; ++m) {
        out.plist_all.push_back(E);
        const double E_next = E + sign * v * dt;  // accumulated, as the sweep is meant to drift
        const double En_r = round_half_even(E_next, 5);
        // The condition m > r + 1 allows no reversal at the first two points, nor on the point
        // right after a reversal.
        if (m > r + 1 && (std::abs(En_r - El_r) < window || std::abs(En_r - Eh_r) < window)) {
            sign = -sign;
            r = m;
        }
        E = E_next;
    }
    out.m_total = static_cast<long long>(out.plist_all.size()) - 1;
    return out;
}

KelvaraProgram build_E_program(double Ei, double Elow, double Ehigh, double Ef, double v, double dE, long long cycle,
                               double t_rest, double E_dir) {
    check_rates_and_range(v, dE, Ei, Ef, Elow, Ehigh);
    KelvaraProgram out;
    const double dt = dE / v;
    out.dt = dt;
    double range = 0.0;
    // Only a direction that is positive or negative sweeps; zero and NaN leave no range.
    if (E_dir > 0 || E_dir < 0) {
        // A cycle below 1 is only logged, so the range stays zero and the sweep is Ei alone.
        if (cycle < 1)
            log::error("*** 走査範囲の入力値に誤りがあります ***");
        else
            range = swept_range(E_dir > 0, cycle, Ei, Ef, Elow, Ehigh);
    }
    // A negative rest would index before the first row; it means no rest. NaN and infinite
    // rests still fail as counts.
    out.m_rest = std::max(0LL, trunc_to_int(t_rest / dt));
    const double steps = std::nearbyint(range / dE);
    out.m_total = round_to_int(steps);
    check_program_length(std::max(0.0, steps + 1) + static_cast<double>(out.m_rest));

    const double El_r = round_half_even(Elow, 5);
    const double Eh_r = round_half_even(Ehigh, 5);
    const double window = 0.999 * dE;
    // The direction value itself scales each step, so E_dir = 2 moves 2·dE per point.
    double dir = E_dir;
    long long r = 0;
    out.E_list.reserve(static_cast<std::size_t>(std::max(0LL, out.m_total) + 1));
    out.E_list.push_back(Ei);
    for (long long m = 1; m <= out.m_total; ++m) {
        const double E = out.E_list.back() + dir * v * dt;
        out.E_list.push_back(E);
        const double E_r = round_half_even(E, 5);
        if (m > r + 1 && (std::abs(E_r - El_r) < window || std::abs(E_r - Eh_r) < window)) {
            dir = -dir;
            r = m;
        }
    }
    return out;
}

CaProgram _simit_build_program(double dT, double t_total, const CaProgramSpec& program) {
    const double h = std::max(1e-12, dT);
    round_to_int(t_total / h);  // refuses NaN and infinities
    // There is at least one step; dT 0.001 and t_total 5 give N = 5000 and 5001 points.
    const double n_steps = std::max(1.0, std::nearbyint(t_total / h));
    check_program_length(n_steps + 1);
    const long long N = round_to_int(n_steps);
    CaProgram out;
    out.t_list.resize(static_cast<std::size_t>(N + 1));
    for (long long i = 0; i <= N; ++i) out.t_list[static_cast<std::size_t>(i)] = static_cast<double>(i) * dT;
    out.E_list.assign(static_cast<std::size_t>(N + 1), program.E_hold);

    // Negative segment lengths would count back from the end of the program; they mean none.
    // Infinite ones fail like any count that is no integer.
    auto steps = [h](double t) { return std::max(0LL, round_to_int(t / h)); };
    // Both ends are clamped to N. With N 5000, t_hold 1 and t1 2, indices 0–1000 hold E_hold,
    // 1001–3000 take E1 and 3001–5000 take the tail.
    const long long m0 = std::min(N, steps(program.t_hold));
    const long long m1 = std::min(N, m0 + steps(program.t1));
    for (long long i = m0 + 1; i <= m1; ++i) out.E_list[static_cast<std::size_t>(i)] = program.E1;
    const bool double_step = program.mode.starts_with("二重");
    // The second step's length is only counted, never used: the last segment lasts to the end.
    if (double_step) steps(program.t2);
    // A single step keeps E1 to the end, while a double-step mode switches to E2.
    const double tail = double_step ? program.E2 : program.E1;
    for (long long i = m1 + 1; i <= N; ++i) out.E_list[static_cast<std::size_t>(i)] = tail;
    return out;
}

double grid_dx(double D_calc, double dt) {
    // This makes D_calc·dt/dx² equal kModelDiffusion; D_calc 1e-5 cm²/s and dt 0.01 s give dx ≈
    // 4.71e-4 cm.
    const double square = D_calc * dt / kModelDiffusion;
    if (square < 0) throw Error("math domain error");
    // A zero spacing is refused by the kernels when they first divide by it, so that the
    // mechanism and its parameters are checked first.
    return std::sqrt(square);
}

std::string stability_warning(const std::vector<UnstableSpecies>& unstable, double D_calc) {
    if (unstable.empty()) return {};
    std::string species;
    for (const auto& u : unstable) {
        if (!species.empty()) species += "、";
        species += fmt::format("{}: D={} cm²/s → λ={}", u.name, format_general(u.D, 6), format_general(u.lambda, 4));
    }
    return fmt::format(
        "警告: 陽解法が不安定です（{}。安定条件は 0 ≤ λ = D·Δt/Δx² ≤ {}）。D_calc={} cm²/s "
        "を各化学種の拡散係数以上にしてください。結果は信頼できません。",
        species, format_general(kStableDiffusionLimit, 6), format_general(D_calc, 6));
}

std::string run_warning(const std::vector<UnstableSpecies>& unstable, double D_calc, std::span<const double> currents) {
    std::string warning = stability_warning(unstable, D_calc);
    // Instability takes precedence; the currents are checked for NaN or infinity only when the
    // grid is stable.
    if (!warning.empty()) return warning;
    const bool diverged = std::any_of(currents.begin(), currents.end(), [](double i) { return !std::isfinite(i); });
    if (!diverged) return {};
    return "警告: 電流に数値でない値（NaN または無限大）が含まれます。陽解法が発散しています"
           "（速度定数 × Δt が大きすぎる可能性があります）。時間刻みを小さくしてください。結果は信頼できません。";
}

int kmax_cv(long long m_total) {
    const double m = static_cast<double>(std::max(1LL, m_total));
    // Since dx² = D_calc·dt/0.45, sqrt(0.45·m) is the run's diffusion length in elements, so the
    // grid spans six of them; m_total 2000 gives 180.
    return std::max(2, static_cast<int>(6 * std::sqrt(kModelDiffusion * m)));
}

int kmax_rounded(long long m_total) {
    const double m = static_cast<double>(m_total + 1);
    // This counts m_total + 1 points, rounds instead of truncating and keeps at least 6 elements.
    return static_cast<int>(std::max(6.0, std::nearbyint(6 * std::sqrt(kModelDiffusion * m))));
}

long long kmax_kelvara(long long m_rest, long long m_total) {
    const double m = static_cast<double>(m_rest + m_total);
    // A negative count gives 0; otherwise the value is truncated with no floor.
    if (m < 0) return 0;
    return static_cast<long long>(6 * std::sqrt(kModelDiffusion * m));
}

}  // namespace quorvex::sim
