#pragma once
// What a simulation run hands back: the currents and only the concentration rows and
// elements its caller asked for.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/JobControl.h"

namespace quorvex::sim {

// Progress and cancellation of a run that may go on in the background: the loop publishes
// the fraction of its time steps done and stops at the next check after `cancel` is set.
using RunControl = JobControl;
using RunCancelled = JobCancelled;

// Rows are time indices (0 = first row of the table), elements are distances in volume
// elements from the electrode (0 touches it). A run records the rows it passes and, for
// every requested element, that element's value at every time index.
struct ProfileRequest {
    std::vector<std::size_t> rows;
    std::vector<std::size_t> elements;
    bool surface_fluxes = false;
    // Optional: progress and cancellation; not part of what is recorded.
    RunControl* control = nullptr;

    bool empty() const { return rows.empty() && elements.empty() && !surface_fluxes; }
};

struct SpeciesTrace {
    std::string name;
    // Parallel to ProfileRequest::rows, kmax values each; a row beyond the table stays empty.
    std::vector<std::vector<double>> rows;
    std::vector<std::vector<double>> elements;  // parallel to ProfileRequest::elements, one value per row
    std::vector<double> surface_flux;           // J at every row, when asked for [mol cm⁻² s⁻¹]
};

struct GridMeta {
    double dt = 0.0;
    double dx = 0.0;
    int kmax = 0;
    long long m_total = -1;
};

// A species whose D·dt/dx² lies outside the range in which the explicit update is stable.
struct UnstableSpecies {
    std::string name;
    double D = 0.0;       // cm²/s
    double lambda = 0.0;  // D·dt/dx²
};

struct KernelOutput {
    std::vector<double> I;  // A, one value per program point
    std::vector<SpeciesTrace> species;
    GridMeta meta;
    std::vector<UnstableSpecies> unstable;  // every simulated species out of bounds, in species order
};

}  // namespace quorvex::sim
