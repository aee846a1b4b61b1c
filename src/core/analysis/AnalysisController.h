#pragma once
// Operations of the Analysis tab: the analysis list and the ways records reach it, the column
// pickers and filter, the preview result with its text, overlay, saving and sending back to
// the Files list, and the transforms. Every dialog and status text is here, so the tab is a
// thin widget layer and the command line runs the very same operations.

#include <optional>
#include <string>
#include <string_view>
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
    // Refreshes the segment count beside the pickers; filled with the segment extraction.
    Hook<void()> _an_segdiv_update_segcount;

private:
    struct SendTexts;
    void send_to_analysis(const std::vector<std::size_t>& indices, const SendTexts& texts);
    int list_choice() const;
    AnalysisDataset* current_record();
    void set_names(std::vector<std::string> names);
    void refresh_cross_side(int index, Var<std::vector<std::string>>& columns, Var<std::string>& x,
                            Var<std::string>& y);
    void notify(const Notice& notice);

    AppContext& ctx_;
    FilesController& files_;
    std::vector<Subscription> observers_;
};

inline constexpr PreviewOp kPreviewOps[] = {
    {"integrate", "積分", &AnalysisController::_an_preview_intxy},
    {"diff", "微分", &AnalysisController::_an_preview_diff},
};

// The transform of that name, or null.
const PreviewOp* find_preview_op(std::string_view name);

}  // namespace quorvex::analysis
