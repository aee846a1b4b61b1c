/*
 * Keeps the Files list: the datasets in the application state, the display names shown for them
 * and the chosen index, which each change updates together, plus the panel fields that mirror the
 * chosen file. Files come in through the open dialog or a drop and go through add_paths, which
 * reads inline when there is no runner or the total size is at most kBackgroundBytes, and on the
 * runner otherwise. Either way apply_added_files appends the files read and reports the failures.
 * Reading guesses each file's X and up to three Y columns; the panel edits them and
 * save_selected_file_settings writes them back. Most changes end by refreshing the CV target list
 * through a hook whose errors are only logged.
 */
#include "core/data/FilesController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>

#include "core/base/Error.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/data/ColumnGuess.h"
#include "core/data/DroppedFiles.h"
#include "core/data/HeaderEstimate.h"
#include "core/data/Reader.h"
#include "core/expr/SafeExpr.h"

namespace quorvex {
namespace {

constexpr const char* kNbsp = "\xC2\xA0";
// Logged whenever files are about to be read into the list, by the dialog or by a drop.
constexpr const char* kWorkRecord = "作業記録：Quorvexでファイルを読み込みました。";

// Copies the trimmed view into an owned string, so the result outlives a temporary argument.
std::string trimmed(std::string_view s) {
    return std::string(unicode::trim(s));
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Keeps count and order, including names that trim to empty.
std::vector<std::string> trimmed_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(trimmed(n));
    return out;
}

// The size of a file for progress; 0 when it cannot be told (the read then reports why).
std::uint64_t file_size_or_zero(const std::string& path) {
    // The error_code overload does not throw; an unreadable size adds 0 to the total and to the
    // progress share.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

// A throwaway Dataset reuses Dataset::display_name, so names in messages match the names in the
// list.
std::string display_name_of(const std::string& path) {
    Dataset probe;
    probe.path = path;
    return probe.display_name();
}

// Keeps only the keys of a style that hold allowed values; the axis choice is dropped.
SeriesStyle valid_keys_of(const SeriesStyle& old) {
    static const std::set<std::string> linestyles = {"-", "--", ":", "-."};
    static const std::set<std::string> markers = {"o", "s", "^", "D", "x", "+", "*", "None"};
    const auto positive = [](const std::optional<double>& v) { return v && *v > 0; };
    SeriesStyle kept;
    // A color is kept when non-empty, without checking its form; a label is stored trimmed, and
    // one that is only spaces is dropped. Axis is never copied, so the result has none.
    if (old.color && !old.color->empty()) kept.color = old.color;
    if (old.linestyle && linestyles.contains(*old.linestyle)) kept.linestyle = old.linestyle;
    if (positive(old.linewidth)) kept.linewidth = old.linewidth;
    if (positive(old.markersize)) kept.markersize = old.markersize;
    if (old.marker && markers.contains(*old.marker)) kept.marker = old.marker;
    if (old.label && !trimmed(*old.label).empty()) kept.label = trimmed(*old.label);
    return kept;
}

}  // namespace

// Turns the stored choice into an index that is safe to use on datasets: with 3 datasets, a choice
// of 3 or -1 both give -1.
int FilesController::chosen() const {
    const int i = ctx_.state.files.file_choice_var.get();
    return i >= 0 && i < static_cast<int>(ctx_.state.datasets.size()) ? i : -1;
}

void FilesController::set_names(std::vector<std::string> names) {
    ctx_.state.files.file_names_var.set(std::move(names));
}

void FilesController::refresh_cv_targets() {
    try {
        // Errors are logged and swallowed so a failing CV refresh never aborts the list change
        // that called it.
        ctx_.hooks._cvseg_refresh_target_list();
    } catch (const std::exception& e) {
        log::exception("refresh_cv_targets error", e);
    }
}

void FilesController::choose_file(int index) {
    ctx_.state.files.file_choice_var.set(index);
    // The panel is refilled right after the choice is set, so its fields always describe the new
    // choice.
    on_select_file();
}

void FilesController::append_dataset(Dataset ds, const std::string& display_name) {
    // The dataset and its name are pushed at the same position, keeping both lists the same length
    // and in step.
    ctx_.state.datasets.push_back(std::move(ds));
    auto names = ctx_.state.files.file_names_var.get();
    names.push_back(display_name);
    set_names(std::move(names));
}

void FilesController::add_files() {
    // The record is logged before the dialog opens, so it is written even when the dialog is
    // cancelled.
    _log(ctx_.state, kWorkRecord);
    const auto paths = ctx_.ui.open_files({"CSV/TSV/TXT を選択（複数可）",
                                           {{"テキスト/CSV", "*.csv *.tsv *.txt"}, {"すべてのファイル", "*.*"}},
                                           "",
                                           "",
                                           ""});
    // A cancelled dialog gives no paths and reads nothing.
    if (!paths.empty()) add_paths(paths);
}

void FilesController::open_dropped(const std::vector<std::string>& paths, std::function<void()> then) {
    const DroppedFiles dropped = sort_dropped_files(paths);
    // Only the first project is opened; with several, the user is told which one. It opens before
    // any data file is read.
    if (!dropped.projects.empty()) {
        const std::string& project = dropped.projects.front();
        if (dropped.projects.size() > 1)
            ctx_.ui.show_info("プロット読込", "プロジェクトは一度に1つだけ読み込みます。\n" +
                                                  display_name_of(project) + " を読み込みます。");
        ctx_.hooks.open_project(project);
    }
    if (dropped.data_files.empty()) {
        // With no data files, `then` runs at once; otherwise add_paths runs it after the read,
        // which may be later when the read runs on the runner.
        if (then) then();
        return;
    }
    _log(ctx_.state, kWorkRecord);
    add_paths(dropped.data_files, std::move(then));
}

// The read defaults as add_files reads with them, taken before any read starts.
struct FilesController::AddChoices {
    // enc and sep are never empty once add_choices fills them; header_rows counts only when
    // estimate_header is false.
    std::string enc, sep;
    int header_rows = 1;
    bool estimate_header = false;
};

// One file as read for the list: the record ready to append, or the line naming its failure.
struct FilesController::AddedFile {
    std::string path;
    // ds is set on success; failure holds the message line only when ds is empty.
    std::optional<Dataset> ds;
    bool looks_like_cp932 = false;
    std::string failure;
};

FilesController::AddChoices FilesController::add_choices() const {
    const ReadDefaults& d = ctx_.state.read_defaults;
    AddChoices c{d.default_enc_var.get(), d.default_sep_var.get(), d.default_header_rows_var.get(),
                 d.default_header_auto_var.get()};
    // Empty defaults become "utf-8" and "auto" here, so the readers always get a value.
    if (c.enc.empty()) c.enc = "utf-8";
    if (c.sep.empty()) c.sep = "auto";
    return c;
}

std::string FilesController::reading_text(std::uint64_t done_bytes, std::uint64_t total_bytes) {
    // Rounds to the nearest decimal megabyte: 1,499,999 bytes shows 1 and 1,500,000 shows 2.
    const auto mb = [](std::uint64_t bytes) { return std::to_string((bytes + 500'000) / 1'000'000); };
    return "読み込み中… " + mb(done_bytes) + " MB / " + mb(total_bytes) + " MB";
}

std::vector<FilesController::AddedFile> FilesController::read_added_files(const std::vector<std::string>& paths,
                                                                          const AddChoices& choices,
                                                                          JobControl& control,
                                                                          std::uint64_t total_bytes) {
    // The read uses no controller members, so add_paths can run it on the runner with only copies
    // of its arguments.
    std::vector<AddedFile> out;
    // Progress is (before + size·done/total) / total_bytes: with files of 40 MB and 60 MB, halfway
    // through the second gives (40 + 30) / 100 = 0.7.
    std::uint64_t before = 0;  // bytes of the files already read
    for (const auto& path : paths) {
        // Cancellation is checked before each file and on each progress report of a read.
        control.check();
        const std::uint64_t size = file_size_or_zero(path);
        ReadLimits limits;
        limits.progress = [&](std::size_t done, std::size_t total) {
            control.check();
            // Both totals are checked so that neither division is by zero; a file of size 0 moves
            // progress only when it ends.
            if (total_bytes > 0 && total > 0)
                control.progress.store((static_cast<double>(before) + static_cast<double>(size) * done / total) /
                                       static_cast<double>(total_bytes));
        };
        AddedFile file{path, std::nullopt, false, {}};
        try {
            ReadInfo info;
            Dataset ds = choices.estimate_header
                             ? load_with_estimated_header(path, choices.enc, choices.sep, limits, &info)
                             : load_single_file(path, choices.enc, choices.sep, choices.header_rows, limits, &info);
            // Styles are reset and the file is shown, whatever the load filled in.
            ds.color.reset();
            ds.series_styles.clear();
            ds.visible = true;
            ds.x_name = trimmed(guess_x_column(ds.headers));
            for (const auto& y : default_y_columns(ds.headers, ds.x_name)) {
                std::string name = trimmed(y);
                // default_y_columns compares untrimmed names with the trimmed x_name, so the
                // trimmed name is checked again and the count capped at 3: with headers " x" and
                // "y", X is "x", and " x" comes back as a Y but is skipped here.
                if (name != ds.x_name && ds.y_names.size() < 3) ds.y_names.push_back(name);
            }
            file.ds = std::move(ds);
            file.looks_like_cp932 = info.looks_like_cp932;
        } catch (const JobCancelled&) {
            // JobCancelled is rethrown so it ends the whole read instead of becoming one file's
            // failure.
            throw;
        } catch (const std::exception& e) {
            // Any other error becomes a failure line naming the file; the file still gets an
            // entry, so the result keeps the order of the paths.
            file.failure = display_name_of(path) + ": " + e.what();
        }
        out.push_back(std::move(file));
        before += size;
        // After each file, progress is set to the exact fraction done, even when its read reported
        // none.
        if (total_bytes > 0) control.progress.store(static_cast<double>(before) / static_cast<double>(total_bytes));
    }
    return out;
}

void FilesController::add_paths(const std::vector<std::string>& paths, std::function<void()> then) {
    // The defaults are taken once, before any read, so a read on the runner does not read the
    // state.
    const AddChoices choices = add_choices();
    std::uint64_t total = 0;
    for (const auto& path : paths) total += file_size_or_zero(path);
    // Inline reads get their own JobControl; `then` runs after the files are applied.
    if (!runner_ || total <= kBackgroundBytes) {
        JobControl control;
        apply_added_files(read_added_files(paths, choices, control, total));
        if (then) then();
        return;
    }
    // Read away from the window; the list and the state change only when the result is applied.
    struct Read {
        // Shared by the three callbacks through a shared_ptr, so it lives until the last of them
        // is destroyed.
        JobControl control;
        std::vector<AddedFile> files;
        std::exception_ptr failure;
        bool cancelled = false;
    };
    auto read = std::make_shared<Read>();
    // Counts reads in progress; the completion callback decrements it in every outcome.
    ++reads_running_;
    // The status line shows 0 MB of the total before the runner reports any progress.
    ctx_.state.status_var.set(reading_text(0, total));
    runner_->start(
        read->control,
        [read, paths, choices, total] {
            // The work touches only `read` and copies of the arguments, and stores any outcome
            // there instead of letting an exception escape.
            try {
                read->files = read_added_files(paths, choices, read->control, total);
            } catch (const JobCancelled&) {
                read->cancelled = true;
            } catch (...) {
                read->failure = std::current_exception();
            }
        },
        [this, read, total] {
            // The progress fraction is turned back into bytes for the status: 0.7 of 100,000,000
            // bytes shows "70 MB / 100 MB".
            const auto done = static_cast<std::uint64_t>(read->control.progress.load() * static_cast<double>(total));
            ctx_.state.status_var.set(reading_text(done, total));
        },
        [this, read, then = std::move(then)] {
            --reads_running_;
            // A read cancelled after its last check still finished; it is dropped all the same.
            if (read->cancelled || read->control.cancel.load()) {
                _log(ctx_.state, "読み込みを中止しました。");
            } else {
                try {
                    // Rethrowing the stored error sends it to the same handler as an error while
                    // applying: both are logged and shown.
                    if (read->failure) std::rethrow_exception(read->failure);
                    apply_added_files(std::move(read->files));
                } catch (const std::exception& e) {
                    log::exception("add_files error", e);
                    ctx_.ui.show_error("追加", std::string("読み込みに失敗しました。\n") + e.what());
                }
            }
            // `then` runs whether the read was applied, cancelled or failed.
            if (then) then();
        });
}

void FilesController::apply_added_files(std::vector<AddedFile> files) {
    AppState& st = ctx_.state;
    std::vector<std::string> added;
    std::vector<std::string> failures, garbled;
    // Files are taken in the order read; failed ones add only their message, and the rest are
    // appended with their display name.
    for (auto& file : files) {
        if (!file.ds) {
            failures.push_back(std::move(file.failure));
            continue;
        }
        const std::string name = file.ds->display_name();
        if (file.looks_like_cp932) garbled.push_back(name);
        append_dataset(std::move(*file.ds), name);
        added.push_back(file.path);
    }
    // The count status is set only when something was added; a later warn_if_binary may replace
    // it.
    if (!added.empty())
        st.status_var.set(std::string("追加") + kNbsp + std::to_string(added.size()) + "件 / 合計" + kNbsp +
                          std::to_string(st.datasets.size()) + "件");
    report_encoding_hint(garbled);
    // chosen() is also -1 for a stale choice, so the first file is chosen and the panel filled
    // whenever no valid file is chosen.
    if (!st.datasets.empty() && chosen() < 0) choose_file(0);
    // Only the paths of files actually added are checked.
    warn_if_binary(added);
    if (!failures.empty()) {
        std::string text = "以下のファイルは読み込みに失敗しました：";
        for (const auto& f : failures) text += "\n" + f;
        ctx_.ui.show_warning("一部失敗", text);
    }
    refresh_cv_targets();
}

// A binary file still reads into cells (made of control characters); the status line says
// so instead of letting the list take it silently.
void FilesController::warn_if_binary(const std::vector<std::string>& paths) {
    std::string names;
    for (const auto& path : paths) {
        // Names are joined with ", ", and the status line is set only when at least one file looks
        // binary.
        if (!file_looks_binary(path)) continue;
        names += (names.empty() ? "" : ", ") + display_name_of(path);
    }
    if (names.empty()) return;
    const std::string text = "バイナリファイルの可能性があります: " + names;
    log::warning(text);
    ctx_.state.status_var.set(text);
}

void FilesController::remove_selected_files() {
    const int i = chosen();
    if (i < 0) return;
    AppState& st = ctx_.state;
    // The dataset and its name are erased at the same index, so the lists stay in step.
    st.datasets.erase(st.datasets.begin() + i);
    auto names = st.files.file_names_var.get();
    names.erase(names.begin() + i);
    // The choice is cleared and the panel emptied, then the first remaining file is chosen, not
    // the removed file's neighbor.
    st.files.file_choice_var.set(-1);
    set_names(std::move(names));
    st.status_var.set(std::string("削除") + kNbsp + "1件 / 合計" + kNbsp + std::to_string(st.datasets.size()) + "件");
    clear_selected_file_panel();
    if (!st.datasets.empty()) choose_file(0);
    refresh_cv_targets();
}

void FilesController::move_selected_file(int direction) {
    const int i = chosen();
    if (i < 0) return;
    // direction is added to the index: -1 moves up, +1 moves down, and a move past either end does
    // nothing (index 0 with -1 gives -1).
    const int j = i + direction;
    AppState& st = ctx_.state;
    if (j < 0 || j >= static_cast<int>(st.datasets.size())) return;
    try {
        // Datasets and names are swapped together to keep them in step, and choosing j makes the
        // selection follow the moved file.
        std::swap(st.datasets[static_cast<std::size_t>(i)], st.datasets[static_cast<std::size_t>(j)]);
        auto names = st.files.file_names_var.get();
        std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
        set_names(std::move(names));
        // The CV target list shows the files in list order; its selection stays by position.
        refresh_cv_targets();
        choose_file(j);
        ctx_.hooks.plot();
    } catch (const std::exception& e) {
        // An error from refresh, choice or plot is logged and shown; the swap already done stays.
        log::exception("ファイル順序の変更に失敗しました", e);
        ctx_.ui.show_error("表示順変更", std::string("順序の変更に失敗しました。\n") + e.what());
    }
}

void FilesController::clear_files() {
    AppState& st = ctx_.state;
    st.datasets.clear();
    st.files.file_choice_var.set(-1);
    set_names({});
    st.status_var.set("ファイルをすべてクリアしました。");
    clear_selected_file_panel();
    refresh_cv_targets();
}

void FilesController::on_select_file() {
    const int i = chosen();
    if (i < 0) {
        clear_selected_file_panel();
        return;
    }
    FilesPanel& p = ctx_.state.files;
    // The panel reads the dataset by index; nothing written here goes back to it until
    // save_selected_file_settings.
    const Dataset& ds = ctx_.state.datasets[static_cast<std::size_t>(i)];
    p.sel_file_name_var.set(ds.display_name());
    // A file with no stored header count shows 1.
    p.sel_header_rows_var.set(ds.header_rows.value_or(1));

    // Choices are the trimmed, non-empty headers, so their indices can differ from column indices
    // in ds.headers when a header trims to empty.
    std::vector<std::string> choices;
    for (const auto& h : ds.headers)
        if (std::string t = trimmed(h); !t.empty()) choices.push_back(t);
    p.sel_x_choices_var.set(choices);
    p.sel_x_enabled_var.set(!choices.empty());
    // The stored X is shown only while it is still a choice; otherwise the panel's own guess is
    // shown, which also knows "Potential (V)".
    const std::string x_shown = contains(choices, ds.x_name) ? ds.x_name : guess_x_column_for_panel(choices);
    p.sel_x_combo_var.set(x_shown);

    // Stored Y names win; with none, the first three choices other than X are marked. A marked
    // index is a position in choices, and X is never marked.
    const std::vector<std::string> wanted = ds.y_names.empty() ? default_y_columns(choices, x_shown) : ds.y_names;
    std::vector<int> marked;
    for (std::size_t k = 0; k < choices.size(); ++k)
        if (contains(wanted, choices[k]) && choices[k] != x_shown) marked.push_back(static_cast<int>(k));
    p.sel_y_choices_var.set(choices);
    p.sel_y_chosen_var.set(marked);

    p.sel_color_var.set(ds.color);
    p.sel_file_visible_var.set(ds.visible);
    p.file_x_expr_var.set(ds.x_expr);
    p.file_y_expr_var.set(ds.y_expr);
    refresh_header_estimate();
}

void FilesController::_on_toggle_selected_file_visible() {
    const int i = chosen();
    if (i < 0) return;
    // The checkbox value is written straight to the dataset, without waiting for
    // save_selected_file_settings.
    const bool visible = ctx_.state.files.sel_file_visible_var.get();
    ctx_.state.datasets[static_cast<std::size_t>(i)].visible = visible;
    try {
        // A plot error is only logged, so the status and the CV refresh still happen.
        ctx_.hooks.plot();
    } catch (const std::exception& e) {
        log::exception("plot error", e);
    }
    ctx_.state.status_var.set(visible ? "このファイルを表示：ON" : "このファイルを表示：OFF");
    refresh_cv_targets();
}

void FilesController::clear_selected_file_panel() {
    FilesPanel& p = ctx_.state.files;
    p.sel_file_name_var.set(kNotSelected);
    p.sel_header_rows_var.set(1);
    // -1 here shows that no header estimate is given for an empty selection.
    p.sel_header_estimate_var.set(-1);
    p.sel_x_choices_var.set({});
    p.sel_x_combo_var.set("");
    p.sel_x_enabled_var.set(false);
    p.sel_y_choices_var.set({});
    p.sel_y_chosen_var.set({});
    p.sel_color_var.set(std::nullopt);
    p.sel_file_visible_var.set(true);
}

void FilesController::save_selected_file_settings() {
    const int i = chosen();
    if (i < 0) {
        ctx_.ui.show_info("情報", "設定を保存するファイルを選択してください。");
        return;
    }
    FilesPanel& p = ctx_.state.files;
    Dataset& ds = ctx_.state.datasets[static_cast<std::size_t>(i)];
    // Header rows are stored only; the file is not re-read until reload_selected_file.
    ds.header_rows = p.sel_header_rows_var.get();
    ds.x_name = p.sel_x_combo_var.get();
    std::vector<std::string> ys;
    const auto& choices = p.sel_y_choices_var.get();
    for (int k : p.sel_y_chosen_var.get()) {
        // Indices outside the Y choices or past the header count are skipped, and X is never kept
        // as a Y.
        if (k < 0 || k >= static_cast<int>(choices.size()) || k >= static_cast<int>(ds.headers.size())) continue;
        if (choices[static_cast<std::size_t>(k)] != ds.x_name) ys.push_back(choices[static_cast<std::size_t>(k)]);
    }
    ds.y_names = std::move(ys);
    ds.visible = p.sel_file_visible_var.get();
    ctx_.state.status_var.set("このファイルの設定を保存しました。");
    // The expressions are stored trimmed.
    ds.x_expr = trimmed(p.file_x_expr_var.get());
    ds.y_expr = trimmed(p.file_y_expr_var.get());
    refresh_cv_targets();  // the visibility may have changed
}

void FilesController::reload_selected_file() {
    const int i = chosen();
    if (i < 0) {
        ctx_.ui.show_info("情報", "再読込するファイルを選択してください。");
        return;
    }
    AppState& st = ctx_.state;
    // old refers into datasets, so every use of it comes before the assignment that replaces that
    // element.
    const Dataset& old = st.datasets[static_cast<std::size_t>(i)];
    const auto [enc, sep] = reread_choices();

    Dataset fresh;
    ReadInfo info;
    try {
        // The header count comes from the panel, and encoding and separator from reread_choices.
        // On failure the old dataset stays as it was.
        fresh = load_single_file(old.path, enc, sep, st.files.sel_header_rows_var.get(), {}, &info);
    } catch (const std::exception& e) {
        ctx_.ui.show_error("再読込エラー", old.display_name() + "\n" + e.what());
        return;
    }
    // Headers are trimmed here, so the names compared below are all trimmed.
    fresh.headers = trimmed_names(fresh.headers);
    fresh.color = old.color;

    const std::string old_x = trimmed(old.x_name);
    // The old X is kept when it still exists after trimming; otherwise it is guessed again from
    // the new headers.
    fresh.x_name = contains(fresh.headers, old_x) ? old_x : guess_x_column(fresh.headers);
    for (const auto& y : old.y_names) {
        const std::string t = trimmed(y);
        if (contains(fresh.headers, t) && t != fresh.x_name) fresh.y_names.push_back(t);
    }
    // When none of the old Y columns remain, the first three columns other than X are used.
    if (fresh.y_names.empty()) fresh.y_names = default_y_columns(fresh.headers, fresh.x_name);

    // Styles are kept only for columns still present and not X, and only their valid keys; a style
    // left empty is dropped.
    for (const auto& [column, style] : old.series_styles) {
        if (!contains(fresh.headers, column) || column == old.x_name) continue;
        SeriesStyle kept = valid_keys_of(style);
        if (!kept.empty()) fresh.series_styles[column] = std::move(kept);
    }
    fresh.visible = old.visible;
    // The name is taken before fresh is moved out.
    const std::string name = fresh.display_name();
    st.datasets[static_cast<std::size_t>(i)] = std::move(fresh);
    on_select_file();
    st.status_var.set("再読込完了: " + name);
    // The path is read from the replaced element, which holds the same path as the old one.
    warn_if_binary({st.datasets[static_cast<std::size_t>(i)].path});
    if (info.looks_like_cp932) report_encoding_hint({name});
    refresh_cv_targets();
}

void FilesController::choose_color_for_selected_file() {
    const int i = chosen();
    if (i < 0) {
        ctx_.ui.show_info("情報", "色を設定するファイルを選択してください。");
        return;
    }
    Dataset& ds = ctx_.state.datasets[static_cast<std::size_t>(i)];
    // With no color set, the dialog starts from "#1f77b4"; a cancelled dialog changes nothing.
    const auto color = ctx_.ui.choose_color("ファイル色の選択", ds.color.value_or("#1f77b4"));
    if (!color) return;
    ds.color = *color;
    // The panel variable is updated too, so it matches the dataset.
    ctx_.state.files.sel_color_var.set(ds.color);
    ctx_.state.status_var.set("色を設定しました。");
}

void FilesController::_apply_file_expr() {
    constexpr const char* kTitle = "任意数式（ファイル）";
    try {
        // The choice is range-checked here with its own messages instead of through chosen().
        const int i = ctx_.state.files.file_choice_var.get();
        if (i < 0) {
            ctx_.ui.show_info(kTitle, "ファイルを選択してください。");
            return;
        }
        if (i >= static_cast<int>(ctx_.state.datasets.size())) {
            ctx_.ui.show_info(kTitle, "選択が不正です。");
            return;
        }
        const std::string x_expr = trimmed(ctx_.state.files.file_x_expr_var.get());
        const std::string y_expr = trimmed(ctx_.state.files.file_y_expr_var.get());
        // A rejected text would make every point of the file vanish without a word; it is
        // named instead, and the expressions in force stay as they were.
        if (!accepted_expr("X式", x_expr) || !accepted_expr("Y式", y_expr)) return;
        Dataset& ds = ctx_.state.datasets[static_cast<std::size_t>(i)];
        ds.x_expr = x_expr;
        ds.y_expr = y_expr;
        // A plot error lands in the catch below after the new expressions are already stored.
        ctx_.hooks.plot();
        ctx_.state.status_var.set("任意数式（ファイル）を適用しました。");
    } catch (const std::exception& e) {
        log::exception("apply file expression error", e);
        ctx_.ui.show_error(kTitle, std::string("適用に失敗しました。\n") + e.what());
    }
}

bool FilesController::accepted_expr(const std::string& label, const std::string& text) {
    const auto compiled = expr::_compile_safe_expr(text, expr::NameSet::Basic);
    // Only a Rejected status refuses the text; every other status is accepted.
    if (compiled.status != expr::CompileResult::Status::Rejected) return true;
    ctx_.state.status_var.set(label + "を適用できません: " + compiled.reason);
    ctx_.ui.show_warning(label, compiled.reason);
    return false;
}

void FilesController::reset_color_for_selected_file() {
    const int i = chosen();
    if (i < 0) {
        ctx_.ui.show_info("情報", "自動色に戻すファイルを選択してください。");
        return;
    }
    // Clearing the color hands it back to the automatic choice; the panel is cleared to match.
    ctx_.state.datasets[static_cast<std::size_t>(i)].color.reset();
    ctx_.state.files.sel_color_var.set(std::nullopt);
    ctx_.state.status_var.set("自動色に戻しました。");
}

}  // namespace quorvex
