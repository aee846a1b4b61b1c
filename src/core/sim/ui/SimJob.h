#pragma once
// Pieces shared by the simulator's operations: one run as a job (compute away from the
// settings, then finish on the window's thread) and the records sent to the analysis list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/AnalysisDataset.h"
#include "core/sim/SimProfiles.h"
#include "core/sim/ui/SimController.h"

namespace quorvex::sim {

struct SimController::Job {
    double seconds = 0.0;  // estimated duration of the run
    // Runs the simulation on values captured beforehand; touches no shared state.
    std::function<void(RunControl&)> compute;
    // Draws, writes or transfers the result; on the window's thread.
    std::function<void()> finish;
    // Reports a failure of compute or finish as the operation does.
    std::function<void(const std::exception&)> fail;
};

// A compute step that runs `source` with `request` (plus the job's control) into `data`.
inline std::function<void(RunControl&)> run_source(std::shared_ptr<const ProfileSource> source,
                                                   std::shared_ptr<ProfileData> data, ProfileRequest request) {
    return [source = std::move(source), data = std::move(data), request = std::move(request)](RunControl& control) {
        ProfileRequest r = request;
        r.control = &control;
        *data = execute_profile_source(*source, r);
    };
}

// The voltammogram as an analysis record: E, I, I_uA, rows with a non-finite value left out.
AnalysisDataset voltammogram_record(const Voltammogram& v);
// A profile as an analysis record: cells in the %.12g form, the R1 column as the Y column.
AnalysisDataset profile_record(std::vector<std::string> headers, const std::vector<std::array<double, 3>>& rows);

}  // namespace quorvex::sim
