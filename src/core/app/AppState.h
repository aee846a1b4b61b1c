#pragma once
// Owner of every setting and list of the application. Plain data plus Vars: operations work
// on it, widgets bind to it and the project bundle reads and writes it without any widget.
// Each subsystem adds its settings here as a member struct of its own; this library only
// needs their headers (Vars and records), so it sits below every subsystem's operations.

#include <string>
#include <vector>

#include "core/appendix/AppendixSettings.h"
#include "core/base/Var.h"
#include "core/data/Dataset.h"
#include "core/data/FilesPanel.h"
#include "core/plot/PlotSettings.h"
#include "core/sim/SimSettings.h"

namespace quorvex {

inline constexpr const char* kAppVersion = "1.0.0";

// Read defaults of the Files tab (the "管理" dialog).
struct ReadDefaults {
    Var<std::string> default_enc_var{"utf-8-sig"};
    Var<std::string> default_sep_var{"auto"};
    Var<int> default_header_rows_var{0};
    // "自動推定": files being added get the estimated header-row count instead.
    Var<bool> default_header_auto_var{false};
};

struct AppState {
    Var<std::string> status_var{"準備完了"};
    ReadDefaults read_defaults;
    FilesPanel files;
    plot::PlotSettings plot;
    sim::SimSettings sim;
    appendix::AppendixSettings appendix;

    std::vector<Dataset> datasets;
};

// Puts the message into the status line and writes it to the log at INFO; each step
// ignores its own failure.
void _log(AppState& state, const std::string& message);

}  // namespace quorvex
