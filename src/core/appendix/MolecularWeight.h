#pragma once
// The molecular-weight calculator of the Appendix tab.

#include <string>
#include <string_view>

#include "core/app/UiServices.h"
#include "core/appendix/AppendixSettings.h"

namespace quorvex::appendix {

inline constexpr std::string_view kMwDialogTitle = "付録（分子量計算）";
// Typing this in the formula field shows the Gaussian 16 frame instead of calculating.

// What one calculation produces: the result block (lines joined by "\n", no final line
// break), or the text of the dialog to show instead.
struct MwOutcome {
    enum class Kind { Block, NeedInput, Failed };
    Kind kind;
    std::string text;
};

MwOutcome mw_block(std::string_view formula_text);

// Appends the block of ap_formula_var to ap_result_text, followed by an empty line, or shows
// the information / error dialog and appends nothing.
void _ap_calc_mw(AppendixSettings& s, UiServices& ui);

// The calculate button: the access word shows the Gaussian 16 frame, anything else hides it
// and calculates.
void _ap_calc_mw_run(AppendixSettings& s, UiServices& ui);

}  // namespace quorvex::appendix
