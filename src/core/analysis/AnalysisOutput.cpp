// The preview result's way out of the tab: its text, the overlay, saving and sending it to
// the Files list.

#include <fmt/format.h>

#include "core/analysis/AnalysisController.h"
#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"

namespace quorvex::analysis {
namespace {

// Trims with unicode::trim and returns an owned copy, so picker texts and result names compare
// equal to headers however they were padded.
std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

constexpr const char* kToFiles = "プレビューをファイルへ";

}  // namespace

// Trims the X and Y picker texts and looks each up among the current record's trimmed headers.
// Both must be found before column_values turns the two columns into numbers, so a picker text of
// " time " matches a header "time". Each failure shows its own notice here, so callers only return
// on an empty result.
std::optional<ChosenColumns> AnalysisController::chosen_columns(const Notice& no_record, const Notice& bad_columns) {
    const AnalysisDataset* rec = current_record();
    if (!rec) {
        notify(no_record);
        return std::nullopt;
    }
    const auto& sel = ctx_.state.analysis.selection;
    // xs and ys stay empty until both names pass the check, so a failed choice never reads a
    // column.
    ChosenColumns out{rec, stripped(sel.an_x_var.get()), stripped(sel.an_y_var.get()), {}, {}};
    const auto headers = stripped_headers(*rec);
    const auto has = [&](const std::string& n) {
        return std::find(headers.begin(), headers.end(), n) != headers.end();
    };
    if (!has(out.x_name) || !has(out.y_name)) {
        notify(bad_columns);
        return std::nullopt;
    }
    out.xs = column_values(*rec, out.x_name);
    out.ys = column_values(*rec, out.y_name);
    return out;
}

OutputFormat AnalysisController::output_format() const {
    const auto& sel = ctx_.state.analysis.selection;
    return {output_delimiter(sel.an_out_delim_var.get()), sel.an_out_enc_var.get(),
            sel.an_out_include_header_var.get()};
}

// The cache is replaced before the text and the overlay are refreshed. The text is built from the
// stored copy because result has been moved into it, and whether it lists a header follows the
// output setting.
void AnalysisController::show_preview(PreviewResult result, PreviewLayout layout) {
    AppState& st = ctx_.state;
    st.an_preview_cache = std::move(result);
    st.an_panel.an_preview_text_var.set(
        preview_text(*st.an_preview_cache, layout, st.analysis.selection.an_out_include_header_var.get()));
    _an_refresh_graph_preview();
}

void AnalysisController::_an_save_current_preview() {
    AppState& st = ctx_.state;
    if (!st.an_preview_cache) {
        ctx_.ui.show_info("情報", "先にプレビューを実行してください。");
        return;
    }
    const OutputFormat format = output_format();
    // The suggested extension follows the delimiter: ".csv" for a comma, ".tsv" for anything else.
    const auto path = ctx_.ui.save_file({"解析結果を保存",
                                         {{"CSV", "*.csv"}, {"TSV", "*.tsv"}, {"すべてのファイル", "*.*"}},
                                         format.delimiter == ',' ? ".csv" : ".tsv",
                                         "",
                                         ""});
    // A cancelled dialog ends silently; a failed write shows the error and skips the success
    // message.
    if (!path) return;
    try {
        // Encoded whole before the file is touched: a character the encoding cannot hold
        // leaves any earlier file of that name as it was.
        write_file_checked(*path, output_bytes(*st.an_preview_cache, format));
    } catch (const std::exception& e) {
        ctx_.ui.show_error("保存エラー", e.what());
        return;
    }
    ctx_.ui.show_info("保存完了", "解析結果を保存しました：\n\n" + *path);
}

// Turns the cached result into a new two-column record of the Files list, selects it and redraws.
// The label counts the Files list before the append: with three files it is AN_prev_4. choose_file
// then gets the size read after the append, minus one, which is the last row.
void AnalysisController::_an_send_preview_to_files() {
    AppState& st = ctx_.state;
    const auto& result = st.an_preview_cache;
    if (!result) {
        ctx_.ui.show_info(kToFiles, "プレビュー結果がありません。先にプレビューを実行してください。");
        return;
    }
    if (result->size() == 0) {
        ctx_.ui.show_info(kToFiles, "出力行がありません。");
        return;
    }
    try {
        Dataset ds;
        ds.headers = {stripped(result->x_name), stripped(result->y_name)};
        ds.rows.reserve(result->size() * 24, result->size() * 2, result->size());
        for (std::size_t i = 0; i < result->size(); ++i) {
            ds.rows.begin_row();
            ds.rows.append_number(result->xs[i]);
            ds.rows.append_number(result->ys[i]);
        }
        ds.header_rows = 1;
        // The record is written as UTF-8, comma-separated with one header row, whatever the output
        // settings of this tab say.
        ds.enc = "utf-8";
        ds.sep_choice = "comma";
        ds.x_name = ds.headers[0];
        ds.y_names = {ds.headers[1]};
        ds.visible = true;
        const std::string label = fmt::format("AN_prev_{}", st.datasets.size() + 1);
        files_.append_dataset(std::move(ds), label);
        files_.choose_file(static_cast<int>(st.datasets.size()) - 1);
        ctx_.hooks._cvseg_refresh_target_list();  // the CV target list follows the Files list
        // Only the overlay goes; the text and the cached result stay, so the same result can still
        // be saved or sent again.
        _an_clear_preview_artists(false);
        ctx_.hooks.plot();
    } catch (const std::exception& e) {
        log::exception("send preview to files error", e);
        ctx_.ui.show_error(kToFiles, std::string("追加に失敗しました。\n") + e.what());
        return;
    }
    ctx_.ui.show_info(kToFiles, "プレビュー結果をファイルタブに追加し、描画しました。");
    _log(st, "解析プレビューをファイルタブに送って描画しました。");
}

// With drawing on the main graph switched off, the overlay is removed and the text and result are
// kept. An overlay failure is only logged, so show_preview finishes without a message box.
void AnalysisController::_an_refresh_graph_preview() {
    if (!ctx_.state.analysis.preview.an_preview_show_on_main_var.get()) {
        _an_clear_preview_artists(false);
        return;
    }
    try {
        overlay.apply();
    } catch (const std::exception& e) {
        log::exception("preview overlay error", e);
    }
}

// With also_clear_text the cache is reset too, after which saving and sending report that no
// preview exists. A failed removal is logged and does not stop the clearing.
void AnalysisController::_an_clear_preview_artists(bool also_clear_text) {
    try {
        overlay.remove();
    } catch (const std::exception& e) {
        log::exception("preview overlay removal error", e);
    }
    if (also_clear_text) {
        ctx_.state.an_panel.an_preview_text_var.set("");
        ctx_.state.an_preview_cache.reset();
    }
}

void AnalysisController::_an_pick_preview_color() {
    auto& color = ctx_.state.analysis.preview.an_preview_color_var;
    // An empty setting falls back to the same colour as the setting's default; a cancelled chooser
    // leaves the colour and the overlay untouched.
    const std::string initial = color.get().empty() ? "#ff00aa" : color.get();
    const auto chosen = ctx_.ui.choose_color("解析プレビューの色", initial);
    if (!chosen) return;
    color.set(*chosen);
    _an_refresh_graph_preview();
}

}  // namespace quorvex::analysis
