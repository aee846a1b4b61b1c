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

    // The buttons: a file dialog, then saving or loading with the boxes that report it. A
    // project saved or loaded comes to the front of the recent-projects list.
    void save_project_bundle();
    void load_project_bundle();
    // "プロット読込" without its dialog, for a project chosen elsewhere (the recent-projects
    // list, a file dropped on the window). A project file that no longer exists is reported
    // as the button reports it and leaves the recent-projects list.
    void open_project(const std::string& path);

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
    void edit_recent(void (RecentProjects::*edit)(const std::string&), const std::string& path);

    AppContext& ctx_;
    FilesController& files_;
};

}  // namespace quorvex::persist
