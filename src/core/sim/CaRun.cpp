#include "core/sim/CaRun.h"

#include <algorithm>

#include "core/sim/Program.h"
#include "core/sim/SimInputs.h"

namespace quorvex::sim {

CaRunResult _simit_run(const SimSettings& s, const ProfileRequest& request) {
    const CaCommon c = _simit_collect_common(s);
    CaProgram program = _simit_build_program(c.dT, c.t_total, c.program);
    const double dx = grid_dx(c.D_calc, c.dT);
    const std::string code = mechanism_code_text(s.simit_proc_var.get());
    if (code != "10" && code != "11")
        throw SimNotice(SimNotice::Kind::Error, "シミュレーション(i–t)", "不明なプロセス: " + code);

    Params prm;
    prm["n1"] = read_real(s.simit_n1_var.get(), 1);
    prm["E1"] = read_real(s.simit_E1std_var.get(), 0.0);
    prm["CR0"] = read_real(s.simit_CR1_00_var.get(), 0.001);
    prm["DR"] = read_real(s.simit_DR1_var.get(), 1e-5);
    prm["CO0"] = read_real(s.simit_CO1_00_var.get(), 0.0);
    prm["DO"] = read_real(s.simit_DO1_var.get(), 1e-5);
    prm["A"] = c.A;
    prm["T"] = c.T;
    if (code == "11") {
        prm["k1"] = read_real(s.simit_k1_var.get(), 1.0);
        prm["alpha1"] = read_real(s.simit_alpha1_var.get(), 0.5);
    }

    const auto points = static_cast<double>(program.E_list.size());
    const int kmax = kmax_rounded(static_cast<long long>(program.E_list.size()) - 1);
    check_grid_work(points, kmax, 2);
    const double values =
        (static_cast<double>(request.rows.size()) * kmax + static_cast<double>(request.elements.size()) * points) * 2;
    if (!(values <= kMaxRecordedValues)) throw Error("要求された濃度プロファイルが大きすぎます。");

    KernelOutput out = code == "10" ? _simit_calc_10(prm, program.E_list, c.dT, dx, request)
                                    : _simit_calc_11(prm, program.E_list, c.dT, dx, request);
    CaRunResult r;
    r.t = std::move(program.t_list);
    r.I = std::move(out.I);
    r.IuA.resize(r.I.size());
    std::transform(r.I.begin(), r.I.end(), r.IuA.begin(), [](double i) { return i * 1000000.0; });
    r.dT = c.dT;
    r.meta = out.meta;
    r.meta.dt = c.dT;
    r.species = std::move(out.species);
    r.warning = run_warning(out.unstable, c.D_calc, r.I);
    return r;
}

}  // namespace quorvex::sim
