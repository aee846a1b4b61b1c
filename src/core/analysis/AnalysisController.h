#pragma once
// Operations of the Analysis tab: the analysis list and the ways records reach it, the column
// pickers and filter, the preview result with its text, overlay, saving and sending back to
// the Files list, and the transforms. Every dialog and status text is here, so the tab is a
// thin widget layer and the command line runs the very same operations.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/analysis/PreviewOutput.h"
#include "core/analysis/Records.h"
#include "core/app/AppContext.h"
#include "core/data/FilesController.h"

namespace quorvex::analysis {

class AnalysisController;

// One transform: the name the command line knows it by, the title of its group in the tab,
// and its "プレビュー" operation. A new transform is one more row here.
struct PreviewOp {
    std::string_view name;
    std::string_view group;
    void (AnalysisController::*run)();
    // Whether it reads file A and file B instead of the current record's X and Y.
    bool two_records = false;
    // A setting whose text is the outcome instead of the PreviewResult (an estimate written
    // into its field); empty for a preview.
    std::string_view result_setting = {};
    // A label the operation also refreshes, reported beside the outcome.
    std::string_view label_setting = {};
};

// A message box a check shows when it fails.
struct Notice {
    enum class Kind { Info, Warning } kind;
    std::string_view title;
    std::string_view text;
};

// The X and Y columns a single-file transform works on, read with the cell-to-number rule.
struct ChosenColumns {
    const AnalysisDataset* record = nullptr;
    std::string x_name, y_name;  // stripped
    std::vector<double> xs, ys;
};

class AnalysisController {
public:
    AnalysisController(AppContext& ctx, FilesController& files);
    AnalysisController(const AnalysisController&) = delete;
    AnalysisController& operator=(const AnalysisController&) = delete;

    // The one way other tools add a record. With `select` the new record becomes the current
    // one and the pickers are filled; without, the selection stays as it is.
    void _an_add_dataset(AnalysisDataset record, const std::string& label, bool select);
    // "解析に追加" / "表示中を解析に追加" of the Files tab.
    void send_selected_to_analysis();
    void send_visible_to_analysis();

    void an_add_files();
    // Reads the paths into the list as an_add_files does with the ones chosen in its dialog.
    void an_add_paths(const std::vector<std::string>& paths);
    void an_remove_selected_files();
    void an_clear_files();
    void an_reload_selected_file();
    void an_open_column_filter_dialog();
    // OK of the column-filter dialog: false, with the warning, when nothing is chosen.
    bool accept_column_choice(const std::vector<std::size_t>& chosen);

    // A click in the list box (-1: none), then its selection handler.
    void choose_file(int row);
    void _an_on_select_file();
    void _an_refresh_ui();
    // The file-A ('A') or file-B ('B') picker shows `title`.
    void _an_on_pick_cross_file(char which, const std::string& title);

    void _an_send_preview_to_files();
    void _an_save_current_preview();

    void _an_refresh_graph_preview();
    void _an_clear_preview_artists(bool also_clear_text);
    void _an_pick_preview_color();

    void _an_preview_intxy();
    void _an_preview_diff();
    void _an_preview_axb();
    void _an_preview_cross();
    void _an_preview_expr();
    void _an_preview_clip();
    // "現在の表示範囲を使用": the main axes' X limits into the clip's X min and max.
    void _an_clip_fill_from_axes();
    void _an_preview_lpf();
    void _an_estimate_fc();
    // One series through the low-pass group's current settings; as long as ys. Throws Error
    // when the lists differ in length.
    std::vector<double> _an_lowpass_series(std::span<const double> xs, std::span<const double> ys);
    void _an_preview_segdiv();
    // The segment-count label beside the pickers and in the extraction group.
    void _an_segdiv_update_segcount();

    // How every transform ends: the result becomes the PreviewResult, is listed in the layout
    // and drawn over the graph.
    void show_preview(PreviewResult result, PreviewLayout layout);
    // The current record and its chosen X and Y columns; absent, after the matching notice,
    // when there is no current record or a choice is not among its headers.
    std::optional<ChosenColumns> chosen_columns(const Notice& no_record, const Notice& bad_columns);
    // The output settings as a file format.
    OutputFormat output_format() const;

    // The column-filter dialog: the kept positions among the unfiltered headers, or nothing
    // for Cancel. Unset, the dialog counts as cancelled.
    Hook<std::optional<std::vector<std::size_t>>(const ColumnFilterRequest&)> column_filter_dialog;
    // Drawing and removing the overlay on the main graph; filled by the plot layer.
    struct OverlayHooks {
        Hook<void()> apply;
        Hook<void()> remove;
    } overlay;
    // The main axes' X limits, left first; filled by the plot layer.
    Hook<std::pair<double, double>()> main_x_limits;

private:
    struct SendTexts;
    void send_to_analysis(const std::vector<std::size_t>& indices, const SendTexts& texts);
    int list_choice() const;
    AnalysisDataset* current_record();
    void set_names(std::vector<std::string> names);
    void refresh_cross_side(int index, Var<std::vector<std::string>>& columns, Var<std::string>& x,
                            Var<std::string>& y);
    void notify(const Notice& notice);
    // The record at an_file_idx_var, or the list box's row when that is none.
    const AnalysisDataset* record_or_list_choice();

    AppContext& ctx_;
    FilesController& files_;
    std::vector<Subscription> observers_;
};

inline constexpr PreviewOp kPreviewOps[] = {
    {"linear", "シンプルな数式：x' = a*x + b、y' = c*y + d", &AnalysisController::_an_preview_axb},
    {"integrate", "積分", &AnalysisController::_an_preview_intxy},
    {"diff", "微分", &AnalysisController::_an_preview_diff},
    {"cross", "別ファイル間のY列の足し算・引き算：y' = a*yA (+/-) b*yB", &AnalysisController::_an_preview_cross, true},
    {"expr", "任意数式変換（x, y を式で変換）", &AnalysisController::_an_preview_expr},
    {"lowpass", "ローパスフィルタ（CV対応）", &AnalysisController::_an_preview_lpf},
    {"fc", "ローパスフィルタ（CV対応）", &AnalysisController::_an_estimate_fc, false, "an_lpf_iir_fc"},
    {"segments",
     "折り返しでセグメントに分割して抽出",
     &AnalysisController::_an_preview_segdiv,
     false,
     {},
     "an_segdiv_segcount"},
    {"clip", "範囲抽出（クリップ）", &AnalysisController::_an_preview_clip},
};

// The transform of that name, or null.
const PreviewOp* find_preview_op(std::string_view name);

}  // namespace quorvex::analysis
