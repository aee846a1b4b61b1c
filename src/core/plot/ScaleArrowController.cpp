/*
 * Runs the scale-arrow editor against shared application state: the arrow list in
 * ctx_.state.scale_arrows and the editor's vars in ctx_.state.plot.arrows. Choosing a line copies
 * that arrow into the editor vars, while adding and applying copy the vars back through
 * write_editor, rebuild the list text and redraw via ctx_.hooks.plot. The list's chosen line picks
 * the arrow that apply and remove act on, but scale_arrow_sel_idx picks the one the colour chooser
 * writes to. Every rebuild of the list clears the chosen line, so applying twice needs the line
 * chosen again.
 */
#include "core/plot/ScaleArrowController.h"

#include <cmath>
#include <string>

namespace quorvex::plot {
namespace {

// Spin-box values arrive as numbers; one that is not finite counts as unreadable.
bool readable(double v) {
    return std::isfinite(v);
}

// The editor's fields into `a`, the numbers last; false at the first unreadable number, the
// fields before it already written.
bool write_editor(const ScaleArrowSettings& e, ScaleArrow& a) {
    a.enable = e.scale_arrow_enable_var.get();
    a.orientation = e.scale_arrow_orientation_var.get();
    a.x_y = e.scale_arrow_x_var.get();
    a.y1_x1 = e.scale_arrow_y1_var.get();
    a.y2_x2 = e.scale_arrow_y2_var.get();
    a.style = e.scale_arrow_style_var.get();
    a.label = e.scale_arrow_label_var.get();
    a.label_position = e.scale_arrow_label_pos_var.get();
    a.color = e.scale_arrow_color_var.get();
    // Each editor number is paired with its arrow field and checked before it is written, so the
    // first unreadable value stops the copy: with lw 2 and head_size NaN, lw becomes 2 and
    // head_size and label_size keep their old values.
    for (auto [value, field] :
         {std::pair{e.scale_arrow_lw_var.get(), &a.lw}, std::pair{e.scale_arrow_head_size_var.get(), &a.head_size},
          std::pair{e.scale_arrow_label_size_var.get(), &a.label_size}}) {
        if (!readable(value)) return false;
        *field = value;
    }
    return true;
}

}  // namespace

void ScaleArrowController::_refresh_scale_arrow_list() {
    auto& e = ctx_.state.plot.arrows;
    std::vector<std::string> lines;
    const auto& arrows = ctx_.state.scale_arrows;
    for (std::size_t i = 0; i < arrows.size(); ++i)
        lines.push_back(std::to_string(i + 1) + ": " + arrows[i].label + " (" + arrows[i].orientation + ")");
    // The chosen line is cleared before the new lines are published; a caller that wants a
    // selection must set it afterwards, as _remove_scale_arrow does.
    e.scale_arrow_choice_var.set(-1);
    e.scale_arrow_lines_var.set(std::move(lines));
}

void ScaleArrowController::choose(int line) {
    ctx_.state.plot.arrows.scale_arrow_choice_var.set(line);
    _on_select_scale_arrow();
}

void ScaleArrowController::_on_select_scale_arrow() {
    auto& e = ctx_.state.plot.arrows;
    const int i = e.scale_arrow_choice_var.get();
    // A cleared choice (-1), a stale line past the end, or a rebuild after deletion loads nothing
    // into the editor.
    if (e._suppress_scale_arrow_select || i < 0 || i >= static_cast<int>(ctx_.state.scale_arrows.size())) return;
    e.scale_arrow_sel_idx.set(i);
    const ScaleArrow& a = ctx_.state.scale_arrows[static_cast<std::size_t>(i)];
    e.scale_arrow_enable_var.set(a.enable);
    e.scale_arrow_x_var.set(a.x_y);
    e.scale_arrow_y1_var.set(a.y1_x1);
    e.scale_arrow_y2_var.set(a.y2_x2);
    e.scale_arrow_style_var.set(a.style);
    e.scale_arrow_label_var.set(a.label);
    e.scale_arrow_label_pos_var.set(a.label_position);
    e.scale_arrow_lw_var.set(a.lw);
    e.scale_arrow_head_size_var.set(a.head_size);
    e.scale_arrow_label_size_var.set(a.label_size);
    e.scale_arrow_orientation_var.set(a.orientation);
    e.scale_arrow_color_var.set(a.color);
}

void ScaleArrowController::_add_scale_arrow_from_legacy_ui() {
    const auto& e = ctx_.state.plot.arrows;
    // Adding needs the master switch on; with it off the editor's values are not turned into an
    // arrow.
    if (!e.scale_arrow_enable_var.get()) return;
    ScaleArrow a;
    if (!write_editor(e, a)) return;
    a.enable = true;
    ctx_.state.scale_arrows.push_back(std::move(a));
    _refresh_scale_arrow_list();
    ctx_.hooks.plot();
}

void ScaleArrowController::_remove_scale_arrow() {
    auto& e = ctx_.state.plot.arrows;
    auto& arrows = ctx_.state.scale_arrows;
    const int i = e.scale_arrow_choice_var.get();
    if (i < 0 || i >= static_cast<int>(arrows.size())) return;
    // Until the flag is cleared, setting the chosen line below does not reload the editor, so the
    // editor keeps the deleted arrow's values.
    e._suppress_scale_arrow_select = true;
    arrows.erase(arrows.begin() + i);
    _refresh_scale_arrow_list();
    if (!arrows.empty()) {
        // Keeps the same position, or the new last one: deleting index 2 of 3 leaves 2 arrows and
        // chooses 1; deleting index 0 of 3 chooses 0, the arrow that followed.
        const int next = std::min(i, static_cast<int>(arrows.size()) - 1);
        e.scale_arrow_choice_var.set(next);
        e.scale_arrow_sel_idx.set(next);
    } else {
        e.scale_arrow_sel_idx.set(-1);
    }
    e._suppress_scale_arrow_select = false;
    ctx_.hooks.plot();
}

void ScaleArrowController::_apply_scale_arrow_ui_to_selected() {
    auto& arrows = ctx_.state.scale_arrows;
    const int i = ctx_.state.plot.arrows.scale_arrow_choice_var.get();
    if (i < 0 || i >= static_cast<int>(arrows.size())) return;
    // On failure the flag and text fields of the arrow are already overwritten, only its numbers
    // keep their old values, and neither the list nor the graph is refreshed.
    if (!write_editor(ctx_.state.plot.arrows, arrows[static_cast<std::size_t>(i)])) return;
    _refresh_scale_arrow_list();
    ctx_.hooks.plot();
}

void ScaleArrowController::choose_scale_arrow_color() {
    auto& e = ctx_.state.plot.arrows;
    const auto color = ctx_.ui.choose_color("スケール矢印の色", e.scale_arrow_color_var.get());
    if (!color) return;
    e.scale_arrow_color_var.set(*color);
    // Uses the last loaded arrow, not the chosen line, which a list rebuild clears; the list is
    // not rebuilt because its lines do not show the colour.
    const int i = e.scale_arrow_sel_idx.get();
    if (i >= 0 && i < static_cast<int>(ctx_.state.scale_arrows.size()))
        ctx_.state.scale_arrows[static_cast<std::size_t>(i)].color = *color;
    ctx_.hooks.plot();
}

}  // namespace quorvex::plot
