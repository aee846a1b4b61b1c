/*
 * Writes the Files tab's two expression texts into the selected dataset, redraws through the plot
 * hook, and reports problems in message boxes.
 */
#include "core/expr/ApplyFileExpr.h"

#include "core/base/Log.h"
#include "core/base/Unicode.h"

namespace quorvex::expr {

void _apply_file_expr(AppContext& ctx) {
    constexpr const char* kTitle = "任意数式（ファイル）";
    try {
        const int i = ctx.state.files.file_choice_var.get();
        // A negative choice means no file is selected; an index past the datasets gets its own
        // message.
        if (i < 0) {
            ctx.ui.show_info(kTitle, "ファイルを選択してください。");
            return;
        }
        if (i >= static_cast<int>(ctx.state.datasets.size())) {
            ctx.ui.show_info(kTitle, "選択が不正です。");
            return;
        }
        Dataset& ds = ctx.state.datasets[static_cast<std::size_t>(i)];
        ds.x_expr = std::string(unicode::trim(ctx.state.files.file_x_expr_var.get()));
        ds.y_expr = std::string(unicode::trim(ctx.state.files.file_y_expr_var.get()));
        // The expressions are stored before the hook runs, so the redraw uses them; if the redraw
        // throws, they stay stored and the error is shown.
        Hooks::call(ctx.hooks.plot);
        ctx.state.status_var.set("任意数式（ファイル）を適用しました。");
    } catch (const std::exception& e) {
        log::exception("apply file expression error", e);
        ctx.ui.show_error(kTitle, std::string("適用に失敗しました。\n") + e.what());
    }
}

}  // namespace quorvex::expr
