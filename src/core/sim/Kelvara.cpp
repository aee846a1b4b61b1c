/*
 * Runs mechanism 10 through the Kelvara path: a Nernstian couple on a grid sized by kmax_kelvara.
 * plan_kelvara reads every input strictly and builds the potential program, through
 * quorvex_to_kelvara, and the grid spacing. run_cv_process_10_Kelvara prepends the rest at the
 * first potential, runs nernst_couple_on_grid and cuts the rest from the current and profiles.
 * execute_kelvara then checks the lengths, and _simcv_calc_10_kelvara chains plan and execute.
 */
#include "core/sim/Kelvara.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/sim/Mechanisms.h"
#include "core/sim/SimInputs.h"

namespace quorvex::sim {
namespace {

// Empty text throws instead of taking a fallback; non-empty text goes to read_integer with
// fallback 0.
long long read_integer_strict(const Var<std::string>& var) {
    if (var.get().empty()) throw Error("invalid literal for int() with base 10: ''");
    return read_integer(var.get(), 0);
}

// Mechanism parameters are looked up by name, so a missing one throws an Error instead of taking a
// default.
const Var<std::string>& param_setting(const SimSettings& s, std::string_view name) {
    const auto* var = s.mechanism.find(name);
    if (!var) throw Error(fmt::format("setting {} is missing", name));
    return *var;
}

}  // namespace

KelvaraProgramRecord quorvex_to_kelvara(const KelvaraParams& p) {
    KelvaraProgram program = build_E_program(p.Ei, p.Elow, p.Ehigh, p.Ef, p.v, p.dE, p.cycle, p.t_rest, p.Ed);
    KelvaraProgramRecord out;
    out.E = std::move(program.E_list);
    out.dt = program.dt;
    out.A = p.A;
    out.T = p.T;
    out.species = p.species;
    out.m_rest = program.m_rest;
    out.m_total = program.m_total;
    return out;
}

KelvaraResult run_cv_process_10_Kelvara(const KelvaraProgramRecord& program, double D_calc,
                                        const ProfileRequest& request) {
    const double dx = grid_dx(D_calc, program.dt);
    const long long elements = kmax_kelvara(program.m_rest, program.m_total);
    // A grid of fewer than two elements is refused, with the count in the message.
    if (elements < 2)
        throw Error(fmt::format("体積要素が足りません（{} 個）。走査範囲と静止時間を見直してください。", elements));
    // A negative m_total gives zero scan points, and at most E.size() potentials are copied below.
    const auto scan_points = static_cast<std::size_t>(std::max(0LL, program.m_total + 1));
    const auto rest = static_cast<std::size_t>(program.m_rest);
    check_grid_work(static_cast<double>(rest + scan_points), static_cast<double>(elements), 2);

    // The rest runs at the first sweep potential; its rows continue straight into the scan.
    std::vector<double> plist(rest, program.E.empty() ? 0.0 : program.E.front());
    plist.insert(plist.end(), program.E.begin(),
                 program.E.begin() + static_cast<std::ptrdiff_t>(std::min(scan_points, program.E.size())));
    const Params prm{{"n1", static_cast<double>(program.species.n)},
                     {"E1", program.species.E0},
                     {"CR0", program.species.CR0},
                     {"CO0", program.species.CO0},
                     {"DR", program.species.DR},
                     {"DO", program.species.DO},
                     {"A", program.A},
                     {"T", program.T}};
    ProfileRequest shifted = request;
    // Request rows count from the scan start and are moved past the rest, as in the CV path.
    for (auto& row : shifted.rows) row += rest;

    KelvaraResult r;
    r.E_all = program.E;
    r.dt = program.dt;
    r.meta = {dx, elements, program.m_rest, program.m_total};
    // E_all is already set when this returns, so execute_kelvara's length or emptiness check
    // rejects the result.
    if (plist.size() <= rest) return r;  // no sweep point: nothing was recorded
    KernelOutput out = nernst_couple_on_grid(prm, plist, program.dt, dx, static_cast<int>(elements), shifted);
    // Removes the first rest values, capped at the list size.
    auto from_scan = [rest](std::vector<double>& values) {
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(rest, values.size())));
    };
    r.I_all = std::move(out.I);
    from_scan(r.I_all);
    // The warning is judged on the current after the rest is cut.
    r.warning = run_warning(out.unstable, D_calc, r.I_all);
    r.IuA_all.resize(r.I_all.size());
    std::transform(r.I_all.begin(), r.I_all.end(), r.IuA_all.begin(), [](double i) { return i * 1000000; });
    // Profiles are kept only for a non-empty request; execute_kelvara then expects exactly two
    // species.
    if (!request.empty()) {
        for (auto& sp : out.species) {
            for (auto& column : sp.elements) from_scan(column);
            from_scan(sp.surface_flux);
        }
        r.species = std::move(out.species);
    }
    return r;
}

KelvaraPlan plan_kelvara(const SimSettings& s) {
    KelvaraParams p;
    p.Ei = read_real_strict(s.simcv_Ei_var.get());
    p.Ef = read_real_strict(s.simcv_Ef_var.get());
    p.Elow = read_real_strict(s.simcv_Elow_var.get());
    p.Ehigh = read_real_strict(s.simcv_Ehigh_var.get());
    p.v = read_real_strict(s.simcv_v_var.get());
    p.dE = read_real_strict(s.simcv_dE_var.get());
    p.t_rest = read_real_strict(s.simcv_trest_var.get());
    p.A = read_real_strict(s.simcv_A_var.get());
    const double D_calc = read_real_strict(s.simcv_Dcalc_var.get());
    p.species.E0 = read_real_strict(param_setting(s, "simcv10_E1").get());
    p.species.CR0 = read_real_strict(param_setting(s, "simcv10_CR1_00").get());
    p.species.CO0 = read_real_strict(param_setting(s, "simcv10_CO1_00").get());
    p.species.DR = read_real_strict(param_setting(s, "simcv10_DR1").get());
    p.species.DO = read_real_strict(param_setting(s, "simcv10_DO1").get());
    p.Ed = read_real_strict(s.simcv_Edir_var.get());
    p.cycle = read_integer_strict(s.simcv_cycle_var);
    p.species.n = read_integer_strict(param_setting(s, "simcv10_n1"));
    // Converts Celsius to kelvin: 25 becomes 298.15.
    p.T = read_real_strict(s.simcv_TC_var.get()) + 273.15;

    KelvaraPlan plan;
    plan.program = quorvex_to_kelvara(p);
    plan.D_calc = D_calc;
    plan.dx = grid_dx(D_calc, plan.program.dt);
    plan.elements = kmax_kelvara(plan.program.m_rest, plan.program.m_total);
    return plan;
}

// Counts rest plus scan points, with a negative scan count taken as zero, over the element count
// for two species.
double KelvaraPlan::estimated_seconds() const {
    return estimated_run_seconds(static_cast<double>(program.m_rest + std::max(0LL, scan_points())),
                                 static_cast<double>(elements), 2);
}

// Refuses a current whose length differs from E_all, an empty E_all, and a profile request that
// did not yield two species.
KelvaraResult execute_kelvara(const KelvaraPlan& plan, const ProfileRequest& request) {
    KelvaraResult r = run_cv_process_10_Kelvara(plan.program, plan.D_calc, request);
    if (r.I_all.size() != r.E_all.size())
        throw Error(fmt::format("E–I length mismatch: len(E)={}, len(I)={}", r.E_all.size(), r.I_all.size()));
    if (r.E_all.empty()) throw Error("Kelvara: E_all is empty");
    if (!request.empty() && r.species.size() != 2) throw Error("Kelvara: concentration profiles are not available");
    return r;
}

KelvaraResult _simcv_calc_10_kelvara(const SimSettings& s, const ProfileRequest& request) {
    return execute_kelvara(plan_kelvara(s), request);
}

}  // namespace quorvex::sim
