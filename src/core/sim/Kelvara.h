#pragma once
// The second engine of mechanism 10: runs the rest on its own, records the surface fluxes
// so that profiles can show surface concentrations at x = 0. It reads its settings without
// fallbacks and follows the program rules of build_E_program.

#include <string>
#include <vector>

#include "core/sim/Program.h"
#include "core/sim/SimResult.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim {

struct KelvaraSpecies {
    long long n = 1;
    double E0 = 0.0, CR0 = 0.0, CO0 = 0.0, DR = 0.0, DO = 0.0;
};

struct KelvaraParams {
    double Ei = 0, Ef = 0, Elow = 0, Ehigh = 0, v = 0, dE = 0;
    long long cycle = 0;
    double t_rest = 0, A = 0, T = 0, Ed = 0;
    KelvaraSpecies species;
};

struct KelvaraProgramRecord {
    std::vector<double> E;  // sweep points
    double dt = 0.0, A = 0.0, T = 0.0;
    KelvaraSpecies species;
    long long m_rest = 0, m_total = 0;
};

KelvaraProgramRecord quorvex_to_kelvara(const KelvaraParams& params);

struct KelvaraMeta {
    double dx = 0.0;
    long long no_volume_element = 0;
    long long m_rest = 0, m_total = 0;
};

struct KelvaraResult {
    std::vector<double> E_all, I_all, IuA_all;
    double dt = 0.0;
    // R1 and O1 with the requested rows and elements, counted from the scan start; with
    // `surface_fluxes` requested, each carries J at every scan index.
    std::vector<SpeciesTrace> species;
    KelvaraMeta meta;
    std::string warning;  // stability warning, empty when stable
};

// Rest at the first sweep potential for m_rest steps, then the sweep; currents of the sweep only.
KelvaraResult run_cv_process_10_Kelvara(const KelvaraProgramRecord& program, double D_calc,
                                        const ProfileRequest& request = {});

// Everything a run of the engine needs, read from the settings before it starts.
struct KelvaraPlan {
    KelvaraProgramRecord program;
    double D_calc = 0.0;
    double dx = 0.0;
    long long elements = 0;  // volume elements of the grid

    long long scan_points() const { return program.m_total + 1; }
    double estimated_seconds() const;
};

// Reads the settings (no fallbacks: an empty or malformed field fails) and builds the program.
KelvaraPlan plan_kelvara(const SimSettings& s);
// Runs a plan and checks the result as the output operations need it.
KelvaraResult execute_kelvara(const KelvaraPlan& plan, const ProfileRequest& request = {});
// plan_kelvara and execute_kelvara in one.
KelvaraResult _simcv_calc_10_kelvara(const SimSettings& s, const ProfileRequest& request = {});

}  // namespace quorvex::sim
