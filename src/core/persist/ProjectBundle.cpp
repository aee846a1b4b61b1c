/*
 * Runs the Files tab's project save and load, with or without a file dialog. Saving builds the
 * session document from the state, packs it with the datasets into an archive and writes the bytes
 * through write_file_replacing. Loading reads the whole archive before touching state, then
 * replaces the datasets, applies the settings and rebuilds the lists. open_project adds the
 * redraw, the recent-projects update and the status line. Every failure is logged and shown in a
 * box under the matching title.
 */
#include "core/persist/ProjectBundle.h"

#include <sys/stat.h>

#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/persist/BundleArchive.h"
#include "core/persist/SessionBundle.h"

namespace quorvex::persist {
namespace {

constexpr const char* kSaveTitle = "プロット保存";
constexpr const char* kLoadTitle = "プロット読込";

FileDialogOptions dialog_options(const char* title) {
    FileDialogOptions options;
    options.title = title;
    // Two filters are offered: project archives first, plain ZIP files second.
    options.filters = {{"Quorvex Project", "*.quorvexz"}, {"ZIP", "*.zip"}};
    options.default_extension = ".quorvexz";
    return options;
}

// Keeps the text after the last slash or backslash, or the whole path when there is neither.
std::string file_name_of(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any stat failure, not only a missing file, counts as not existing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void ProjectBundle::save_project_bundle() {
    const auto path = ctx_.ui.save_file(dialog_options(kSaveTitle));
    // A cancelled dialog returns nothing or an empty path, and nothing happens. The recent list is
    // touched only after a successful save; save_to has already reported any failure.
    if (!path || path->empty()) return;
    if (!save_to(*path)) return;
    edit_recent(&RecentProjects::touch, *path);
    ctx_.ui.show_info(kSaveTitle, "プロジェクトを保存しました。");
}

bool ProjectBundle::save_to(const std::string& path) {
    try {
        AppState& st = ctx_.state;
        // The timestamp is taken at save time. Any exception from building, packing or writing
        // lands in the handler below.
        const std::string bytes = write_bundle_archive(_build_session_bundle(st), st.datasets, local_timestamp());
        write_file_replacing(path, bytes);
        st.status_var.set("保存完了: " + file_name_of(path));
        return true;
    } catch (const std::exception& e) {
        log::error(std::string("プロット保存でエラー: ") + e.what());
        ctx_.ui.show_error(kSaveTitle, std::string("保存に失敗しました。\n") + e.what());
        return false;
    }
}

void ProjectBundle::load_project_bundle() {
    const auto path = ctx_.ui.open_file(dialog_options(kLoadTitle));
    if (!path || path->empty()) return;
    open_project(*path);
}

void ProjectBundle::open_project(const std::string& path) {
    // The recent-projects entry is dropped only when the file itself is gone.
    if (!load_from(path)) {
        // A damaged archive keeps its place: the file is still there to be saved over.
        if (!exists(path)) edit_recent(&RecentProjects::forget, path);
        return;
    }
    try {
        // A redraw failure is reported like a load failure. The new state stays, but the recent
        // list and status line are left unchanged.
        ctx_.hooks.plot();
    } catch (const std::exception& e) {
        report_load_failure(e);
        return;
    }
    edit_recent(&RecentProjects::touch, path);
    ctx_.ui.show_info(kLoadTitle, "プロジェクトを読み込みました。");
    ctx_.state.status_var.set("読込完了: " + file_name_of(path));
}

bool ProjectBundle::load_from(const std::string& path) {
    AppState& st = ctx_.state;
    // A missing file gets its own box and is not logged.
    if (!exists(path)) {
        ctx_.ui.show_error(kLoadTitle, "ファイルが見つかりません。");
        return false;
    }
    BundleContents contents;
    try {
        // A throw here leaves the current datasets and settings untouched.
        contents = read_bundle_archive(path);
    } catch (const std::exception& e) {
        report_load_failure(e);
        return false;
    }
    for (const auto& warning : contents.warnings) log::warning(warning);
    st.datasets = std::move(contents.datasets);
    // From here the datasets are the archive's: the lists follow them even when a setting
    // fails to apply.
    bool ok = true;
    try {
        _apply_session_bundle(st, contents.document);
    } catch (const std::exception& e) {
        report_load_failure(e);
        ok = false;
    }
    // The lists are rebuilt even when applying the settings failed, so they match the datasets
    // that were replaced.
    rebuild_lists();
    return ok;
}

void ProjectBundle::rebuild_lists() {
    AppState& st = ctx_.state;
    try {
        // The selection is cleared before the arrow list is refreshed, because the arrows were
        // just replaced.
        st.plot.arrows.scale_arrow_sel_idx.set(-1);
        ctx_.hooks._refresh_scale_arrow_list();
        std::vector<std::string> names;
        for (std::size_t i = 0; i < st.datasets.size(); ++i) {
            const std::string name = st.datasets[i].display_name();
            // A dataset without a display name is shown as file_1, file_2, ..., counted from 1.
            names.push_back(name.empty() ? "file_" + std::to_string(i + 1) : name);
        }
        st.files.file_names_var.set(std::move(names));
        files_.choose_file(-1);
        ctx_.hooks._cvseg_refresh_target_list();
    } catch (const std::exception& e) {
        log::exception("プロット読込でエラー", e);
    }
}

// Works on a copy: the member function edits it, then it is set back whole.
void ProjectBundle::edit_recent(void (RecentProjects::*edit)(const std::string&), const std::string& path) {
    RecentProjects recent = ctx_.state.recent_projects_var.get();
    (recent.*edit)(path);
    ctx_.state.recent_projects_var.set(std::move(recent));
}

void ProjectBundle::report_load_failure(const std::exception& e) {
    log::error(std::string("プロット読込でエラー: ") + e.what());
    ctx_.ui.show_error(kLoadTitle, std::string("読込に失敗しました。\n") + e.what());
}

}  // namespace quorvex::persist
