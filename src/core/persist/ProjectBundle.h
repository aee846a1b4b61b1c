#pragma once
// "プロット保存" and "プロット読込" of the Files tab: the whole graph, its data included, into
// one project archive and back.

#include <string>

#include "core/app/AppContext.h"
#include "core/data/FilesController.h"

namespace quorvex::persist {

class ProjectBundle {
public:
    ProjectBundle(AppContext& ctx, FilesController& files) : ctx_(ctx), files_(files) {}

    // The buttons: a file dialog, then saving or loading with the boxes that report it.
    void save_project_bundle();
    void load_project_bundle();

    // Saving without a dialog: the archive replaces the file only once it is complete, so a
    // failure leaves the previous file as it was. Reports the failure (log and error box) and
    // returns false; on success only the status line speaks.
    bool save_to(const std::string& path);

    // Loading without a dialog and without drawing: the archive is read whole before the
    // datasets are replaced, then the settings are applied and the Files list rebuilt.
    // Reports a failure (log and error box; a path that does not exist gets its own box) and
    // returns false.
    bool load_from(const std::string& path);

private:
    // Files list and selected-file panel from the datasets, the arrow list's choice cleared.
    void rebuild_lists();
    void report_load_failure(const std::exception& e);

    AppContext& ctx_;
    FilesController& files_;
};

}  // namespace quorvex::persist
