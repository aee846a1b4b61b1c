#pragma once
// One CV run: settings → program → parameter record → kernel, with the rest cut off.

#include <string>
#include <vector>

#include "core/sim/Mechanisms.h"
#include "core/sim/Program.h"
#include "core/sim/SimInputs.h"
#include "core/sim/SimResult.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim {

// Everything a run needs, known before the kernel starts: callers size their profile
// requests from the grid (kmax, scan points) before paying for the run.
struct CvPlan {
    CvCommon common;
    CvProgram program;
    double dx = 0.0;
    int code = 0;
    std::string code_text;
    Params prm;
    Kernel kernel = nullptr;
    int kmax = 0;
    int species = 0;

    long long scan_points() const { return program.m_total + 1 - program.n_rest; }
    double estimated_seconds() const {
        return estimated_run_seconds(static_cast<double>(program.plist_all.size()), kmax, species);
    }
};

struct CvMeta {
    long long m_scan0 = 0;   // n_rest
    long long m_total = -1;  // sweep points - 1
    double dt = 0.0;
    double dx = 0.0;
    int kmax = 0;
};

struct CvRunResult {
    std::vector<double> E, I, IuA;
    double dt = 0.0;
    // With a profile request: the species in the order R1, O1, O2, O3, O4 (as far as the
    // mechanism has them), rows and elements counted from the scan start.
    std::vector<SpeciesTrace> species;
    CvMeta meta;
    // Set when the grid makes the explicit scheme unstable for some species: the run still
    // hands back its numbers, and callers show this text in the status line.
    std::string warning;
};

// The parameter record of a mechanism from its settings (fallbacks for empty or missing ones).
Params build_cv_params(int code, const SimSettings& s, double A, double T);
Kernel cv_kernel(int code);

// Reads the settings and builds program and parameters. Throws Error (inputs, bounds) and
// SimNotice (scan range; unknown mechanism "シミュレーション(CV)").
CvPlan plan_cv(const SimSettings& s);

// Runs a plan; rows in the request count from the scan start. Refuses requests beyond the
// memory bound.
CvRunResult execute_cv(const CvPlan& plan, const ProfileRequest& request = {});

// plan_cv + execute_cv, then the profile hints: the light form without a request, the
// profile form with one.
CvRunResult _simcv_run(SimSettings& s, const ProfileRequest& request = {});

// Sets the scheme text of the selected mechanism (empty for an unknown code).
void _simcv_update_scheme(SimSettings& s);

struct Voltammogram {
    std::vector<double> E, I, IuA;
    double dt = 0.0;
    std::string warning;  // the run's stability warning, empty when stable
};

// The voltammogram the plots and the CSV use: from the second engine when the x = 0 option
// is on and the mechanism is 10 (dt = ΔE / v from the settings), else from _simcv_run.
Voltammogram get_voltammogram(SimSettings& s, bool with_profiles = false);

// Hints after a run without profiles.
void _simcv_update_profile_hints(SimSettings& s, double dt, long long E_len);
// The hints a run leaves behind: the light form without profiles, the profile form (true
// element count) with them. For callers that plan and execute in two steps.
void _simcv_set_run_hints(SimSettings& s, const CvRunResult& r, bool with_profiles);

}  // namespace quorvex::sim
