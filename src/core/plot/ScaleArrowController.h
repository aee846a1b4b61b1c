#pragma once
// Operations of the scale-arrow editor in the Range/Ticks tab: the list of arrows, loading one
// into the editor, adding, deleting, applying the editor to the chosen arrow and its colour.
// Every change of the list redraws the graph; loading an arrow does not.

#include "core/app/AppContext.h"

namespace quorvex::plot {

class ScaleArrowController {
public:
    explicit ScaleArrowController(AppContext& ctx) : ctx_(ctx) {}

    // One line per arrow, "{i}: {label} ({orientation})" counted from 1; leaves no line chosen.
    void _refresh_scale_arrow_list();
    // Chooses a list line (-1 for none) as a click does, and loads it into the editor.
    void choose(int line);
    void _on_select_scale_arrow();
    void _add_scale_arrow_from_legacy_ui();
    void _remove_scale_arrow();
    void _apply_scale_arrow_ui_to_selected();
    void choose_scale_arrow_color();

private:
    AppContext& ctx_;
};

}  // namespace quorvex::plot
