#pragma once
// Owner of every setting and list of the application. Plain data plus Vars: operations work
// on it, widgets bind to it and the project bundle reads and writes it without any widget.
// Each subsystem adds its settings here as a member struct of its own; this library only
// needs their headers (Vars and records), so it sits below every subsystem's operations.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/AnalysisDataset.h"
#include "core/analysis/AnalysisPanel.h"
#include "core/analysis/AnalysisSettings.h"
#include "core/app/RecentProjects.h"
#include "core/appendix/AppendixSettings.h"
#include "core/appendix/NotesSettings.h"
#include "core/base/SettingsTable.h"
#include "core/base/Var.h"
#include "core/cvseg/CvSegSettings.h"
#include "core/data/Dataset.h"
#include "core/data/FilesPanel.h"
#include "core/detect/DetectSettings.h"
#include "core/export/ImageExportSettings.h"
#include "core/plot/PlotSettings.h"
#include "core/plot/ScaleArrowSettings.h"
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

inline constexpr SettingField<ReadDefaults> kReadDefaultsTable[] = {
    {"default_enc", &ReadDefaults::default_enc_var},
    {"default_sep", &ReadDefaults::default_sep_var},
    {"default_header_rows", &ReadDefaults::default_header_rows_var},
    {"default_header_auto", &ReadDefaults::default_header_auto_var},
};

struct AppState {
    Var<std::string> status_var{"準備完了"};
    ReadDefaults read_defaults;
    FilesPanel files;
    plot::PlotSettings plot;
    cvseg::CvSegSettings cvseg;
    analysis::AnalysisSettings analysis;
    detect::DetectSettings detect;
    image_export::ImageExportSettings save_image;
    appendix::NotesSettings notes;
    sim::SimSettings sim;
    appendix::AppendixSettings appendix;

    std::vector<Dataset> datasets;
    // The analysis list, its tab's list box and pickers, and the last transform's result.
    std::vector<AnalysisDataset> an_datasets;
    analysis::AnalysisPanel an_panel;
    std::optional<PreviewResult> an_preview_cache;
    std::vector<plot::ScaleArrow> scale_arrows = plot::initial_scale_arrows();
    std::vector<detect::DetectResult> det_results_cache;  // the last detection run, in order
    // Remembered by the window between sessions, never saved into a project.
    Var<RecentProjects> recent_projects_var;
};

inline constexpr SettingField<AppState> kAppStateTable[] = {
    {"status", &AppState::status_var},
};

// Every setting of the application, one table after the other in the order of the members
// above; of the simulator's mechanism parameters, those created so far.
std::vector<SettingRef> all_settings(AppState& state);

// The setting called `name` (its name without "_var"; a trailing "_var" is ignored), wherever it
// lives. A mechanism parameter not created yet is created with its initial text. Throws
// quorvex::Error "unknown setting: {name}" for any other name.
SettingRef find_setting(AppState& state, std::string_view name);

// Puts the message into the status line and writes it to the log at INFO; each step
// ignores its own failure.
void _log(AppState& state, const std::string& message);

}  // namespace quorvex
