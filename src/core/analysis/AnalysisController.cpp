/*
 * Keeps the Analysis tab's own list of datasets in state.an_datasets, together with the names,
 * column lists and selections the tab shows for it. Records arrive either as copies of main-list
 * datasets sent from the Files tab, or as files read directly with the read defaults and the tab's
 * header-row count. The list choice (an_list_choice_var) and the record selection
 * (an_file_idx_var) are separate indices: choose_file sets the first, _an_on_select_file copies it
 * into the second, and _an_refresh_ui then rebuilds the column lists and fills empty or stale
 * picks. Observers registered in the constructor redraw the preview overlay and recount segments
 * when their settings change.
 */
#include "core/analysis/AnalysisController.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/data/Reader.h"

namespace quorvex::analysis {
namespace {

// Used so that the X name set for a cross side has the same trimmed form as the headers it is
// compared with.
std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A throwaway Dataset is built so that analysis labels and cross titles follow the same
// display_name rule as the main file list.
std::string base_name(const std::string& path) {
    Dataset probe;
    probe.path = path;
    return probe.display_name();
}

// Negative indices are refused before the unsigned comparison, so -1 (no choice) never becomes a
// huge size_t.
bool valid_index(int i, std::size_t size) {
    return i >= 0 && static_cast<std::size_t>(i) < size;
}

}  // namespace

// Texts of one of the Files-tab sends.
struct AnalysisController::SendTexts {
    std::string_view added;    // "{n}" is the count
    std::string_view nothing;  // none added
    std::string_view failure;  // followed by the error
};

AnalysisController::AnalysisController(AppContext& ctx, FilesController& files) : ctx_(ctx), files_(files) {
    // Every change of the overlay's look redraws it (the colour button does so itself).
    auto& p = ctx_.state.analysis.preview;
    // The generic lambda ignores the new value, so one callback serves settings of any type. It
    // captures this, and its handle is kept in observers_ beside the controller.
    const auto refresh = [this](const auto&) { _an_refresh_graph_preview(); };
    observers_.push_back(p.an_preview_show_on_main_var.observe(refresh));
    observers_.push_back(p.an_preview_mode_var.observe(refresh));
    observers_.push_back(p.an_preview_stick_base_var.observe(refresh));
    observers_.push_back(p.an_preview_ls_var.observe(refresh));
    observers_.push_back(p.an_preview_marker_var.observe(refresh));
    observers_.push_back(p.an_preview_ms_var.observe(refresh));
    observers_.push_back(p.an_preview_lw_var.observe(refresh));
    // The segment count follows the column choices and its dXmin (the record change runs it
    // from the selection handler).
    const auto count = [this](const auto&) { _an_segdiv_update_segcount(); };
    observers_.push_back(ctx_.state.analysis.selection.an_x_var.observe(count));
    observers_.push_back(ctx_.state.analysis.selection.an_y_var.observe(count));
    observers_.push_back(ctx_.state.analysis.segdiv.an_segdiv_dxmin_var.observe(count));
}

// Linear search of kPreviewOps by name; returns nullptr when no op matches.
const PreviewOp* find_preview_op(std::string_view name) {
    for (const auto& op : kPreviewOps)
        if (op.name == name) return &op;
    return nullptr;
}

// Info notices go to show_info; every other kind goes to show_warning.
void AnalysisController::notify(const Notice& notice) {
    const std::string title(notice.title), text(notice.text);
    if (notice.kind == Notice::Kind::Info)
        ctx_.ui.show_info(title, text);
    else
        ctx_.ui.show_warning(title, text);
}

// Returns -1 both when nothing is chosen and when the stored row is past the end, for example a
// choice of 3 after the list shrank to 2 entries.
int AnalysisController::list_choice() const {
    const int i = ctx_.state.an_panel.an_list_choice_var.get();
    return valid_index(i, ctx_.state.an_datasets.size()) ? i : -1;
}

// The record selection wins; the list row is used only when the selection is out of range.
const AnalysisDataset* AnalysisController::record_or_list_choice() {
    if (const AnalysisDataset* rec = current_record()) return rec;
    const int i = list_choice();
    return i >= 0 ? &ctx_.state.an_datasets[static_cast<std::size_t>(i)] : nullptr;
}

AnalysisDataset* AnalysisController::current_record() {
    const int i = ctx_.state.analysis.selection.an_file_idx_var.get();
    return valid_index(i, ctx_.state.an_datasets.size()) ? &ctx_.state.an_datasets[static_cast<std::size_t>(i)]
                                                         : nullptr;
}

void AnalysisController::set_names(std::vector<std::string> names) {
    ctx_.state.an_panel.an_file_names_var.set(std::move(names));
}

// The record and its label are appended together, so index i of an_datasets and of
// an_file_names_var describe the same file. The names are copied, extended and set back as a
// whole. select only moves the choice to the new last row.
void AnalysisController::_an_add_dataset(AnalysisDataset record, const std::string& label, bool select) {
    AppState& st = ctx_.state;
    st.an_datasets.push_back(std::move(record));
    auto names = st.an_panel.an_file_names_var.get();
    names.push_back(label);
    set_names(std::move(names));
    if (select) choose_file(static_cast<int>(st.an_datasets.size()) - 1);
}

// A choice out of range, including -1, shows an information message and sends nothing.
void AnalysisController::send_selected_to_analysis() {
    const int i = ctx_.state.files.file_choice_var.get();
    if (!valid_index(i, ctx_.state.datasets.size())) {
        ctx_.ui.show_info("情報", "解析に追加するファイルを選択してください。");
        return;
    }
    send_to_analysis({static_cast<std::size_t>(i)}, {"解析に追加：{}件", "解析に追加：0件（または重複によりスキップ）",
                                                     "解析への追加で問題が発生しました：\n"});
}

void AnalysisController::send_visible_to_analysis() {
    std::vector<std::size_t> visible;
    for (std::size_t i = 0; i < ctx_.state.datasets.size(); ++i)
        if (ctx_.state.datasets[i].visible) visible.push_back(i);
    send_to_analysis(visible, {"解析に追加（表示中）：{}件", "解析に追加（表示中）：0件（または重複によりスキップ）",
                               "解析への追加（表示中）で問題が発生しました：\n"});
}

// Files whose path is already in the analysis list are skipped and not counted, as are datasets
// whose clone comes back empty. A pathless dataset is labelled from the list size: with 2 records
// already present, it becomes "an_3".
void AnalysisController::send_to_analysis(const std::vector<std::size_t>& indices, const SendTexts& texts) {
    AppState& st = ctx_.state;
    try {
        std::size_t added = 0;
        for (std::size_t i : indices) {
            const Dataset& src = st.datasets[i];
            // Two records without a path count as the same file.
            const bool known = std::any_of(st.an_datasets.begin(), st.an_datasets.end(),
                                           [&](const AnalysisDataset& r) { return r.path == src.path; });
            if (known) continue;
            auto copy = _clone_ds_for_analysis(src);
            if (!copy) continue;
            const std::string label =
                src.path.empty() ? fmt::format("an_{}", st.an_datasets.size() + 1) : base_name(src.path);
            _an_add_dataset(std::move(*copy), label, false);
            ++added;
        }
        // Records are added with select false. The choice moves to the last record once, and only
        // when something was added and no valid row was chosen; an existing choice is kept.
        if (added > 0 && list_choice() < 0) choose_file(static_cast<int>(st.an_datasets.size()) - 1);
        // texts.added is a runtime format string whose "{}" takes the count, for example 2.
        _log(st, added > 0 ? fmt::format(fmt::runtime(texts.added), added) : std::string(texts.nothing));
    } catch (const std::exception& e) {
        log::exception("send to analysis error", e);
        ctx_.ui.show_error("エラー", std::string(texts.failure) + e.what());
    }
}

void AnalysisController::an_add_files() {
    const auto paths = ctx_.ui.open_files({"（解析）CSV/TSV/TXT を選択（複数可）",
                                           {{"テキスト/CSV", "*.csv *.tsv *.txt"}, {"すべてのファイル", "*.*"}},
                                           "",
                                           "",
                                           ""});
    // When the dialog returns no paths, nothing is read.
    if (!paths.empty()) an_add_paths(paths);
}

// Empty read defaults fall back to "utf-8" and "auto". Each file is read on its own, so a failure
// is collected with its name while the rest still load, and one warning lists all failures. New
// records are not selected, and the UI is refreshed once, only when at least one file was added.
void AnalysisController::an_add_paths(const std::vector<std::string>& paths) {
    AppState& st = ctx_.state;
    std::string enc = st.read_defaults.default_enc_var.get();
    if (enc.empty()) enc = "utf-8";
    std::string sep = st.read_defaults.default_sep_var.get();
    if (sep.empty()) sep = "auto";
    const int header_rows = st.analysis.selection.an_header_rows_var.get();

    std::size_t added = 0;
    std::vector<std::string> failures;
    for (const auto& path : paths) {
        try {
            AnalysisDataset record = record_from_reader(load_single_file(path, enc, sep, header_rows));
            const std::string label = base_name(path);
            _an_add_dataset(std::move(record), label, false);
            ++added;
        } catch (const std::exception& e) {
            failures.push_back(base_name(path) + ": " + e.what());
        }
    }
    if (added > 0) {
        _log(st, fmt::format("(解析) 追加 {}件 / 合計 {}件", added, st.an_datasets.size()));
        _an_refresh_ui();
    }
    if (!failures.empty()) {
        std::string text = "以下の（解析）ファイルは読み込みに失敗しました：\n";
        for (std::size_t i = 0; i < failures.size(); ++i) text += (i ? "\n" : "") + failures[i];
        ctx_.ui.show_warning("一部失敗", text);
    }
}

// The row is erased from both lists, then both the list choice and the record selection go to -1,
// so no index points at a shifted row. Removing row 1 of 3, for example, moves the old row 2 to
// row 1.
void AnalysisController::an_remove_selected_files() {
    const int i = list_choice();
    if (i < 0) return;
    AppState& st = ctx_.state;
    st.an_datasets.erase(st.an_datasets.begin() + i);
    auto names = st.an_panel.an_file_names_var.get();
    if (valid_index(i, names.size())) names.erase(names.begin() + i);
    st.an_panel.an_list_choice_var.set(-1);
    set_names(std::move(names));
    st.analysis.selection.an_file_idx_var.set(-1);
    _an_refresh_ui();
    _log(st, fmt::format("(解析) 削除 1件 / 合計 {}件", st.an_datasets.size()));
}

void AnalysisController::an_clear_files() {
    AppState& st = ctx_.state;
    // Records, names and both indices are reset together, leaving the tab with no columns after
    // the refresh.
    st.an_datasets.clear();
    st.an_panel.an_list_choice_var.set(-1);
    set_names({});
    st.analysis.selection.an_file_idx_var.set(-1);
    _an_refresh_ui();
    _log(st, "(解析) リストをすべてクリアしました。");
}

// Reload keeps the record's own encoding and separator when it has them, falling back to the read
// defaults and then to "utf-8" or "auto". It always takes the tab's current header-row count.
void AnalysisController::an_reload_selected_file() {
    const int i = list_choice();
    if (i < 0) {
        ctx_.ui.show_info("情報", "再読込する（解析）ファイルを選択してください。");
        return;
    }
    AppState& st = ctx_.state;
    AnalysisDataset& old = st.an_datasets[static_cast<std::size_t>(i)];
    const std::string name = base_name(old.path);
    std::string enc = old.enc.value_or(st.read_defaults.default_enc_var.get());
    std::string sep = old.sep_choice.value_or(st.read_defaults.default_sep_var.get());
    if (enc.empty()) enc = "utf-8";
    if (sep.empty()) sep = "auto";
    const int header_rows = st.analysis.selection.an_header_rows_var.get();
    try {
        // The record is replaced only after the read succeeds, so on failure the old record stays
        // as it was.
        old = record_from_reader(load_single_file(old.path, enc, sep, header_rows));
    } catch (const std::exception& e) {
        ctx_.ui.show_error("再読込エラー", name + "\n" + e.what());
        return;
    }
    _log(st, fmt::format("(解析) 再読込：{}（ヘッダー行数={}）", name, header_rows));
    _an_refresh_ui();
}

// Needs a list choice. A file without headers, or a dialog that gives no result or an empty column
// set, leaves the record untouched.
void AnalysisController::an_open_column_filter_dialog() {
    const int i = list_choice();
    if (i < 0) {
        ctx_.ui.show_info("情報", "列を選択する（解析）ファイルを選んでください。");
        return;
    }
    AnalysisDataset& record = ctx_.state.an_datasets[static_cast<std::size_t>(i)];
    const ColumnFilterRequest request = open_column_filter(record);
    if (request.headers.empty()) {
        ctx_.ui.show_info("情報", "このファイルには列がありません。");
        return;
    }
    // The dialog's result is a nested optional; value_or(std::nullopt) flattens it, so an empty
    // outer or inner value both read as no choice.
    const auto kept = column_filter_dialog(request).value_or(std::nullopt);
    if (!kept || kept->empty()) return;
    apply_column_filter(record, *kept);
    _an_refresh_ui();
}

bool AnalysisController::accept_column_choice(const std::vector<std::size_t>& chosen) {
    if (!chosen.empty()) return true;
    ctx_.ui.show_warning("警告", "少なくとも1列を選んでください。");
    return false;
}

// The list choice is set first because _an_on_select_file reads it back through list_choice, which
// turns an out-of-range row into -1.
void AnalysisController::choose_file(int row) {
    ctx_.state.an_panel.an_list_choice_var.set(row);
    _an_on_select_file();
}

void AnalysisController::_an_on_select_file() {
    ctx_.state.analysis.selection.an_file_idx_var.set(list_choice());
    _an_refresh_ui();
    _an_segdiv_update_segcount();
}

// X defaults to the record's x_name, or to the first header when it has none, and is filled only
// when empty. A previous X therefore survives a file switch even if the new file lacks that
// column. Y is replaced whenever it is not among the headers. Example: headers {t, v1, v2}, x_name
// "t" and Y "w" give Y "v1"; with only {t}, Y becomes "t".
void AnalysisController::_an_refresh_ui() {
    AppState& st = ctx_.state;
    auto& sel = st.analysis.selection;
    std::vector<std::string> headers;
    std::string x_name;
    if (const AnalysisDataset* rec = current_record()) {
        headers = stripped_headers(*rec);
        x_name = rec->x_name.empty() && !headers.empty() ? headers.front() : rec->x_name;
    }
    st.an_panel.an_columns_var.set(headers);
    if (!headers.empty()) {
        if (sel.an_x_var.get().empty()) sel.an_x_var.set(x_name.empty() ? headers.front() : x_name);
        if (!contains(headers, sel.an_y_var.get())) {
            const bool first_is_x = headers.front() == x_name && headers.size() > 1;
            sel.an_y_var.set(first_is_x ? headers[1] : headers.front());
        }
    }

    // Cross titles list every record by base name in list order. Both cross sides are refreshed on
    // every call, whether or not their file changed.
    std::vector<std::string> titles;
    for (const auto& r : st.an_datasets) titles.push_back(base_name(r.path));
    st.an_panel.an_cross_titles_var.set(std::move(titles));
    refresh_cross_side(sel.an_cross_fileA_idx_var.get(), st.an_panel.an_cross_columnsA_var, sel.an_cross_xA_var,
                       sel.an_cross_yA_var);
    refresh_cross_side(sel.an_cross_fileB_idx_var.get(), st.an_panel.an_cross_columnsB_var, sel.an_cross_xB_var,
                       sel.an_cross_yB_var);
}

// An out-of-range index empties the column list but leaves the X and Y picks as they are.
// Otherwise X is filled only when empty, from the trimmed x_name or the first header. Y is reset
// to the second header, or to the first when only one exists.
void AnalysisController::refresh_cross_side(int index, Var<std::vector<std::string>>& columns, Var<std::string>& x,
                                            Var<std::string>& y) {
    const auto& records = ctx_.state.an_datasets;
    if (!valid_index(index, records.size())) {
        columns.set({});
        return;
    }
    const AnalysisDataset& rec = records[static_cast<std::size_t>(index)];
    const auto headers = stripped_headers(rec);
    columns.set(headers);
    if (headers.empty()) return;
    if (x.get().empty()) x.set(rec.x_name.empty() ? headers.front() : stripped(rec.x_name));
    if (!contains(headers, y.get())) y.set(headers.size() > 1 ? headers[1] : headers.front());
}

// The title from the picker is mapped back to an index by base name, and a title that matches no
// record changes nothing. Any which other than 'A' sets side B.
void AnalysisController::_an_on_pick_cross_file(char which, const std::string& title) {
    const auto& records = ctx_.state.an_datasets;
    int found = -1;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (base_name(records[i].path) == title) found = static_cast<int>(i);  // the last of equal titles
    if (found < 0) return;
    auto& sel = ctx_.state.analysis.selection;
    (which == 'A' ? sel.an_cross_fileA_idx_var : sel.an_cross_fileB_idx_var).set(found);
    _an_refresh_ui();
}

}  // namespace quorvex::analysis
