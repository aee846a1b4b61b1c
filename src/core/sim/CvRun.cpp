/*
 * Plans and runs a cyclic-voltammetry simulation. plan_cv builds the potential program, grid
 * spacing, mechanism code, kernel and parameter record from the settings, and checks the grid
 * work. execute_cv bounds the profile request and runs the kernel over the whole program, rest
 * period included. It then cuts the rest off the potentials, currents and profiles. _simcv_run
 * chains the two and writes the profile hints into the settings, and get_voltammogram chooses
 * between that path and the Kelvara engine.
 */
#include "core/sim/CvRun.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"
#include "core/sim/Kelvara.h"

namespace quorvex::sim {
namespace {

struct KernelEntry {
    int code;
    Kernel kernel;
};

// Maps each mechanism code to its kernel. cv_kernel searches this table linearly and returns
// nullptr for any code not listed, such as the -1 of an unknown mechanism.
constexpr KernelEntry kKernels[] = {
    {10, _simcv_calc_10}, {11, _simcv_calc_11}, {12, _simcv_calc_12}, {13, _simcv_calc_13},
    {14, _simcv_calc_14}, {20, _simcv_calc_20}, {21, _simcv_calc_21}, {22, _simcv_calc_22},
    {23, _simcv_calc_23}, {24, _simcv_calc_24}, {30, _simcv_calc_30}, {31, _simcv_calc_31},
    {40, _simcv_calc_40}, {41, _simcv_calc_41}, {50, _simcv_calc_50}, {51, _simcv_calc_51},
};

// Counts requested rows over kmax elements, plus requested elements (and the surface-flux column
// when asked for) over all points, per species. For example, 2 rows, kmax 100, 3 elements with
// flux, 1000 points and 2 species give (200 + 4000) × 2 = 8400. A NaN total also fails the test.
void check_recorded_values(const ProfileRequest& request, double points, double kmax, int species) {
    const double values = (static_cast<double>(request.rows.size()) * kmax +
                           static_cast<double>(request.elements.size() + (request.surface_fluxes ? 1 : 0)) * points) *
                          species;
    if (!(values <= kMaxRecordedValues))
        throw Error(fmt::format("要求された濃度プロファイルが大きすぎます（{} 値、上限 {} 値）。",
                                format_general(values, 12), format_general(kMaxRecordedValues, 12)));
}

// Drops the first `skip` values (the rest period) of a per-row list.
void drop_front(std::vector<double>& values, std::size_t skip) {
    // The skip is capped at the list size: skipping 3 of 5 leaves 2, and skipping 7 of 5 clears
    // the list.
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(skip, values.size())));
}

}  // namespace

Kernel cv_kernel(int code) {
    for (const auto& entry : kKernels)
        if (entry.code == code) return entry.kernel;
    return nullptr;
}

Params build_cv_params(int code, const SimSettings& s, double A, double T) {
    Params prm;
    // Mechanisms 50 and 51 read even integer-declared parameters as reals.
    const bool real_n = code == 50 || code == 51;
    for (const auto& spec : mechanism_params(code)) {
        const Var<std::string>* var = s.mechanism.find(spec.setting);
        // A missing setting reads as empty text, which yields the spec's fallback.
        const std::string text = var ? var->get() : std::string();
        prm[spec.prm_key] = spec.integer && !real_n ? static_cast<double>(read_integer(text, spec.fallback))
                                                    : read_real(text, spec.fallback);
    }
    // Code 14 folds k_cat and Sub0 into one kcat product (for example 100 × 0.01 = 1) and drops
    // both inputs from the record.
    if (code == 14) {
        prm["kcat"] = prm["k_cat"] * prm["Sub0"];
        prm.erase("k_cat");
        prm.erase("Sub0");
    }
    prm["A"] = A;
    prm["T"] = T;
    return prm;
}

CvPlan plan_cv(const SimSettings& s) {
    CvPlan plan;
    plan.common = _simcv_collect_common(s);
    const CvCommon& c = plan.common;
    plan.program = _simcv_build_potential(c.v, c.dE, c.Ei, c.Ef, c.Elow, c.Ehigh, c.Edir, c.cycle, c.t_rest);
    plan.dx = grid_dx(c.D_calc, plan.program.dt);
    plan.code_text = mechanism_code_text(s.simcv_proc_var.get());
    const MechanismInfo* mechanism = find_mechanism(std::string_view(s.simcv_proc_var.get()));
    plan.code = mechanism ? mechanism->code : -1;
    plan.kernel = cv_kernel(plan.code);
    // A non-null kernel means find_mechanism succeeded, because code -1 has no table entry. That
    // is why mechanism can be dereferenced below.
    if (!plan.kernel)
        throw SimNotice(SimNotice::Kind::Error, "シミュレーション(CV)", "不明なプロセス: " + plan.code_text);
    plan.prm = build_cv_params(plan.code, s, c.A, c.T);
    // This check comes after the parameters, so an unknown mechanism is reported before an empty
    // program.
    if (plan.program.plist_all.empty()) throw Error("電位プログラムが空です（走査点も静止時間もありません）。");
    plan.species = mechanism->species;
    // Codes 50 and up size the grid with kmax_rounded, the others with kmax_cv, both from m_total.
    plan.kmax = plan.code >= 50 ? kmax_rounded(plan.program.m_total) : kmax_cv(plan.program.m_total);
    check_grid_work(static_cast<double>(plan.program.plist_all.size()), plan.kmax, plan.species);
    return plan;
}

CvRunResult execute_cv(const CvPlan& plan, const ProfileRequest& request) {
    const auto rest = static_cast<std::size_t>(plan.program.n_rest);
    check_recorded_values(request, static_cast<double>(plan.program.plist_all.size()), plan.kmax, plan.species);
    // The kernel indexes rows from the start of plist_all, rest included, while callers count from
    // the scan start. Requested rows are therefore shifted by n_rest: row 0 with 20 rest points
    // becomes row 20.
    ProfileRequest shifted = request;
    for (auto& row : shifted.rows) row += rest;
    KernelOutput out = plan.kernel(plan.prm, plan.program.plist_all, plan.program.dt, plan.dx, shifted);

    CvRunResult r;
    r.dt = plan.program.dt;
    r.E.assign(plan.program.plist_all.begin() + static_cast<std::ptrdiff_t>(rest), plan.program.plist_all.end());
    r.I = std::move(out.I);
    drop_front(r.I, rest);
    r.IuA.resize(r.I.size());
    std::transform(r.I.begin(), r.I.end(), r.IuA.begin(), [](double i) { return i * 1000000; });
    // Here m_total is the scan's last index: the length of E without the rest, minus one.
    r.meta = {plan.program.n_rest, static_cast<long long>(r.E.size()) - 1, r.dt, out.meta.dx, out.meta.kmax};
    r.warning = run_warning(out.unstable, plan.common.D_calc, r.I);
    if (!request.empty()) {
        for (auto& sp : out.species) {
            // The linked couples' second pair (R1a, O1a) is not part of the profiles.
            if (sp.name == "R1a" || sp.name == "O1a") continue;
            for (auto& column : sp.elements) drop_front(column, rest);
            drop_front(sp.surface_flux, rest);
            r.species.push_back(std::move(sp));
        }
    }
    return r;
}

void _simcv_update_profile_hints(SimSettings& s, double dt, long long E_len) {
    // A negative dt or an E_len below 1 is clamped, giving t_max 0. An empty or unreadable D falls
    // back to 1e-5, and so does a negative or NaN one.
    const double t_max = std::max(0.0, dt) * static_cast<double>(std::max(0LL, E_len - 1));
    const std::string D_text(unicode::trim(s.simcv_Dcalc_var.get()));
    double D = parse_float(D_text.empty() ? "1e-5" : D_text).value_or(1e-5);
    if (!(D >= 0)) D = 1e-5;
    const double dx = std::sqrt(D * std::max(0.0, dt) / kModelDiffusion);
    // Uses kmax_cv whatever the mechanism, with at least one step.
    const int k = kmax_cv(std::max(1LL, E_len - 1));
    const double x_max = dx * (k - 1);
    s.simcv_prof_t_hint_var.set(fmt::format("t範囲: 0 - {} s", format_general(t_max, 6)));
    s.simcv_prof_x_hint_var.set(
        fmt::format("x範囲: 0 - {} cm (dx≈{} cm)", format_general(x_max, 6), format_general(dx, 3)));
}

void _simcv_set_run_hints(SimSettings& s, const CvRunResult& r, bool with_profiles) {
    if (!with_profiles) {
        _simcv_update_profile_hints(s, r.dt, static_cast<long long>(r.E.size()));
    } else {
        // The profile form takes dx and kmax from the kernel's meta instead of recomputing them.
        const double t_max = r.dt * static_cast<double>(static_cast<long long>(r.E.size()) - 1);
        const double x_max = r.meta.dx * (r.meta.kmax - 1);
        s.simcv_prof_t_hint_var.set(fmt::format("t範囲: 0 – {} s", format_general(t_max, 6)));
        s.simcv_prof_x_hint_var.set(
            fmt::format("x範囲: 0 – {} cm（Δx≈{} cm）", format_general(x_max, 6), format_general(r.meta.dx, 3)));
    }
}

CvRunResult _simcv_run(SimSettings& s, const ProfileRequest& request) {
    const CvPlan plan = plan_cv(s);
    CvRunResult r = execute_cv(plan, request);
    _simcv_set_run_hints(s, r, !request.empty());
    return r;
}

void _simcv_update_scheme(SimSettings& s) {
    s.simcv_scheme_var.set(scheme_text(s.simcv_proc_var.get()));
}

Voltammogram get_voltammogram(SimSettings& s, bool with_profiles) {
    Voltammogram out;
    // This path bypasses _simcv_run, so no profile hints are written, and dt is computed from the
    // settings text instead of taken from the engine's result.
    if (s.process_10_Kelvara_var.get() && mechanism_code_text(s.simcv_proc_var.get()) == "10") {
        KelvaraResult k = _simcv_calc_10_kelvara(s);
        out.dt = read_real_strict(s.simcv_dE_var.get()) / read_real_strict(s.simcv_v_var.get());
        out.E = std::move(k.E_all);
        out.I = std::move(k.I_all);
        out.IuA = std::move(k.IuA_all);
        out.warning = std::move(k.warning);
        return out;
    }
    // The CSV asks for the run with profiles, whose tables it does not use; only the
    // profile form of the hints differs.
    ProfileRequest request;
    // A single row is enough to make the request non-empty.
    if (with_profiles) request.rows.push_back(0);
    CvRunResult r = _simcv_run(s, request);
    out.E = std::move(r.E);
    out.I = std::move(r.I);
    out.IuA = std::move(r.IuA);
    out.dt = r.dt;
    out.warning = std::move(r.warning);
    return out;
}

}  // namespace quorvex::sim
