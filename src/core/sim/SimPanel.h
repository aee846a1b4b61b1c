#pragma once
// The mechanism parameter panel as data: per mechanism code its rows of labelled entries,
// each with the setting it edits and its width in characters. The tab lays these out; the
// settings themselves outlive every rebuild.

#include <string>
#include <vector>

namespace quorvex::sim {

struct PanelField {
    std::string label;
    std::string setting;  // name without "_var", e.g. "simcv10_n1"
    int width = 8;        // characters
};

struct PanelLayout {
    std::vector<std::vector<PanelField>> rows;
    // Code 10 only: the x = 0 check box on this row, over four columns.
    int x0_option_row = -1;
};

// The panel of a code; no rows for a code the panel does not know.
PanelLayout panel_layout(int code);

// The text of the x = 0 option.
inline constexpr const char* kX0OptionText = "濃度プロファイルに x = 0 も表示する";

}  // namespace quorvex::sim
