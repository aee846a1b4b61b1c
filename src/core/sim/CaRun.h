#pragma once
// One chronoamperometry run: settings → step program → kernel of code 10 or 11.

#include <string>
#include <vector>

#include "core/sim/Mechanisms.h"
#include "core/sim/Program.h"
#include "core/sim/SimResult.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim {

struct CaRunResult {
    std::vector<double> t, I, IuA;
    double dT = 0.0;
    std::vector<SpeciesTrace> species;  // R1, O1 with a profile request
    GridMeta meta;
    std::string warning;  // stability warning for the status line, empty when stable
};

// Everything a run needs, read from the settings before it starts.
struct CaPlan {
    CaProgram program;
    double dT = 0.0, dx = 0.0, D_calc = 0.0;
    std::string code;
    Params prm;
    int kmax = 0;

    double estimated_seconds() const {
        return estimated_run_seconds(static_cast<double>(program.E_list.size()), kmax, 2);
    }
};

// Throws Error for malformed inputs and runs beyond the bounds, SimNotice for an unknown
// mechanism ("シミュレーション(i–t)").
CaPlan plan_ca(const SimSettings& s);
CaRunResult execute_ca(const CaPlan& plan, const ProfileRequest& request = {});
CaRunResult _simit_run(const SimSettings& s, const ProfileRequest& request = {});

}  // namespace quorvex::sim
