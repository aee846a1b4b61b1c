/*
 * Handles the two function-plot buttons: sending a generated series to the Analysis tab through
 * the hook in the shared context, and choosing the curve colour. Sending stops with a message at
 * the first failure, which may be a missing hook, a generation error or an error from the hook,
 * and it logs and confirms only after the hook returns.
 */
#include "core/expr/FunctionPlotController.h"

#include <exception>

#include "core/base/Unicode.h"
#include "core/expr/FunctionPlot.h"

namespace quorvex::expr {

namespace {
constexpr const char* kTitle = "解析へ送る";
}

void FunctionPlotController::_func_send_to_analysis() {
    AppState& st = ctx_.state;
    // The hook is installed from outside this class; until it is set, nothing is generated and the
    // user only gets a notice.
    if (!ctx_.hooks._an_add_dataset) {
        ctx_.ui.show_info(kTitle, "解析タブの初期化がまだのようです。");
        return;
    }
    const auto& s = st.plot.func;
    GeneratedSeries series;
    try {
        series = _func_generate_series(s, st.plot.range.x_scale_var.get(), st.plot.range.y_scale_var.get());
    } catch (const std::exception& e) {
        ctx_.ui.show_error(kTitle, std::string("生成に失敗しました。\n") + e.what());
        return;
    }
    // The name falls back from the trimmed label to the raw expression text and then to f(x). With
    // the ":func: " prefix it becomes the record's path, which is also passed to the hook as its
    // second argument.
    std::string name(unicode::trim(s.func_label_var.get()));
    if (name.empty()) name = s.func_expr_var.get();
    if (name.empty()) name = "f(x)";
    const std::string path = ":func: " + name;

    AnalysisDataset record;
    record.path = path;
    record.headers = series.headers;
    record.rows = std::move(series.rows);
    // All rows are data with no header lines among them, because the headers travel separately in
    // the record.
    record.header_rows = 0;
    record.enc = "utf-8";
    record.sep_choice = "comma";
    record.x_name = "x";
    record.y_names = {series.y_label};
    record.visible = true;
    record.color = s.func_color_var.get();
    try {
        ctx_.hooks._an_add_dataset(std::move(record), path, true);
    } catch (const std::exception& e) {
        ctx_.ui.show_error(kTitle, std::string("追加に失敗しました。\n") + e.what());
        return;
    }
    // series.points is a count kept apart from the rows, so it stays valid after the rows were
    // moved into the record.
    _log(st, "関数プロットを解析に追加しました（" + std::to_string(series.points) + " 点）。");
    ctx_.ui.show_info(kTitle, "関数プロットを解析タブに追加しました。");
}

void FunctionPlotController::_func_pick_color() {
    auto& color = ctx_.state.plot.func.func_color_var;
    // An empty colour opens the chooser at the same default the drawing uses. When choose_color
    // returns no value, the setting is left as it was.
    const std::string start = color.get().empty() ? "#aa3377" : color.get();
    if (const auto chosen = ctx_.ui.choose_color("関数プロットの色", start)) color.set(*chosen);
}

}  // namespace quorvex::expr
