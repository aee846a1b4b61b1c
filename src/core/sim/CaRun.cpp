/*
 * Turns the chronoamperometry settings into a CaPlan and runs it. plan_ca reads the shared inputs,
 * builds the step program, grid spacing and parameter record, and checks the grid work, throwing
 * before any computation. execute_ca bounds the recorded profile size, picks the kernel by code
 * and packages the current. _simit_run chains the two.
 */
#include "core/sim/CaRun.h"

#include <algorithm>

#include "core/sim/Program.h"
#include "core/sim/SimInputs.h"

namespace quorvex::sim {

CaPlan plan_ca(const SimSettings& s) {
    const CaCommon c = _simit_collect_common(s);
    CaPlan plan;
    plan.program = _simit_build_program(c.dT, c.t_total, c.program);
    plan.dT = c.dT;
    plan.D_calc = c.D_calc;
    plan.dx = grid_dx(c.D_calc, c.dT);
    plan.code = mechanism_code_text(s.simit_proc_var.get());
    // Only codes 10 and 11 pass, which lets execute_ca treat every code other than "10" as 11.
    if (plan.code != "10" && plan.code != "11")
        throw SimNotice(SimNotice::Kind::Error, "シミュレーション(i–t)", "不明なプロセス: " + plan.code);

    Params& prm = plan.prm;
    prm["n1"] = read_real(s.simit_n1_var.get(), 1);
    prm["E1"] = read_real(s.simit_E1std_var.get(), 0.0);
    prm["CR0"] = read_real(s.simit_CR1_00_var.get(), 0.001);
    prm["DR"] = read_real(s.simit_DR1_var.get(), 1e-5);
    prm["CO0"] = read_real(s.simit_CO1_00_var.get(), 0.0);
    prm["DO"] = read_real(s.simit_DO1_var.get(), 1e-5);
    prm["A"] = c.A;
    prm["T"] = c.T;
    // Only code 11 reads k1 and alpha1; code 10's record lacks them.
    if (plan.code == "11") {
        prm["k1"] = read_real(s.simit_k1_var.get(), 1.0);
        prm["alpha1"] = read_real(s.simit_alpha1_var.get(), 0.5);
    }
    // kmax comes from the last step index, the E_list size minus one.
    plan.kmax = kmax_rounded(static_cast<long long>(plan.program.E_list.size()) - 1);
    check_grid_work(static_cast<double>(plan.program.E_list.size()), plan.kmax, 2);
    return plan;
}

CaRunResult execute_ca(const CaPlan& plan, const ProfileRequest& request) {
    const auto points = static_cast<double>(plan.program.E_list.size());
    // The total is two species times the sum of requested rows × kmax and requested elements × all
    // points. For example, 3 rows, kmax 100, 2 elements and 1000 points give (300 + 2000) × 2 =
    // 4600 values. The negated comparison also refuses a NaN total.
    const double values =
        (static_cast<double>(request.rows.size()) * plan.kmax + static_cast<double>(request.elements.size()) * points) *
        2;
    if (!(values <= kMaxRecordedValues)) throw Error("要求された濃度プロファイルが大きすぎます。");

    KernelOutput out = plan.code == "10" ? _simit_calc_10(plan.prm, plan.program.E_list, plan.dT, plan.dx, request)
                                         : _simit_calc_11(plan.prm, plan.program.E_list, plan.dT, plan.dx, request);
    CaRunResult r;
    r.t = plan.program.t_list;
    r.I = std::move(out.I);
    r.IuA.resize(r.I.size());
    std::transform(r.I.begin(), r.I.end(), r.IuA.begin(), [](double i) { return i * 1000000.0; });
    r.dT = plan.dT;
    r.meta = out.meta;
    // The kernel's meta dt is replaced by the plan's step.
    r.meta.dt = plan.dT;
    r.species = std::move(out.species);
    r.warning = run_warning(out.unstable, plan.D_calc, r.I);
    return r;
}

CaRunResult _simit_run(const SimSettings& s, const ProfileRequest& request) {
    return execute_ca(plan_ca(s), request);
}

}  // namespace quorvex::sim
