#pragma once
// Scale arrows: the record of one annotation arrow, the list the application starts with, and
// the editor's settings in the Range/Ticks tab.

#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::plot {

// One arrow of the list, a full copy of what the editor held. Positions stay text and are read
// as numbers when drawing, so an arrow can be kept before its positions are typed.
struct ScaleArrow {
    // A record read from a file without this field is not drawn; whoever reads records must
    // store false for a missing field, not this default.
    bool enable = true;
    std::string orientation = "縦";  // "縦" vertical; anything else horizontal
    std::string x_y;                 // vertical: X position; horizontal: Y position
    std::string y1_x1;               // start Y (vertical) or start X (horizontal)
    std::string y2_x2;               // end Y or end X
    std::string style = "両端";      // heads: "両端", "始点のみ", "終点のみ", "なし"
    std::string label;               // empty: no label
    std::string label_position = "auto";
    double lw = 1.0;
    double head_size = 10.0;
    double label_size = 10.0;
    std::string color = "#000000";

    friend bool operator==(const ScaleArrow&, const ScaleArrow&) = default;
};

// The record's keys, as project files store them.
inline constexpr SettingField<ScaleArrow> kScaleArrowFields[] = {
    {"enable", &ScaleArrow::enable},
    {"orientation", &ScaleArrow::orientation},
    {"x_y", &ScaleArrow::x_y},
    {"y1_x1", &ScaleArrow::y1_x1},
    {"y2_x2", &ScaleArrow::y2_x2},
    {"style", &ScaleArrow::style},
    {"label", &ScaleArrow::label},
    {"label_position", &ScaleArrow::label_position},
    {"lw", &ScaleArrow::lw},
    {"head_size", &ScaleArrow::head_size},
    {"label_size", &ScaleArrow::label_size},
    {"color", &ScaleArrow::color},
};

// The list at start: one arrow with the defaults and the label "Δy", without positions, so
// nothing is drawn until the user gives them.
inline std::vector<ScaleArrow> initial_scale_arrows() {
    ScaleArrow first;
    first.label = "Δy";
    return {first};
}

// The editor. `scale_arrow_enable_var` is both the master switch for drawing any arrow and the
// editor's copy of the selected arrow's `enable`.
struct ScaleArrowSettings {
    Var<bool> scale_arrow_enable_var{false};
    Var<std::string> scale_arrow_x_var{""};
    Var<std::string> scale_arrow_y1_var{""};
    Var<std::string> scale_arrow_y2_var{""};
    Var<std::string> scale_arrow_style_var{"両端"};
    Var<std::string> scale_arrow_label_var{"Δy"};
    Var<std::string> scale_arrow_label_pos_var{"auto"};
    Var<double> scale_arrow_lw_var{1.0};
    Var<double> scale_arrow_head_size_var{10.0};
    Var<double> scale_arrow_label_size_var{10.0};
    Var<std::string> scale_arrow_orientation_var{"縦"};
    Var<std::string> scale_arrow_color_var{"#000000"};

    // Position of the arrow last loaded into the editor; -1 for none. Editor state, not a setting.
    Var<int> scale_arrow_sel_idx{-1};
    // The list as shown, one line per arrow, and its chosen line (-1: none). The chosen line,
    // not scale_arrow_sel_idx, decides which arrow "変更を反映" and "削除" act on.
    Var<std::vector<std::string>> scale_arrow_lines_var{};
    Var<int> scale_arrow_choice_var{-1};
    // Set while the list is rebuilt after a deletion, so that the list's own selection events
    // do not load an arrow into the editor.
    bool _suppress_scale_arrow_select = false;
};

inline constexpr SettingField<ScaleArrowSettings> kScaleArrowSettingsTable[] = {
    {"scale_arrow_enable", &ScaleArrowSettings::scale_arrow_enable_var},
    {"scale_arrow_x", &ScaleArrowSettings::scale_arrow_x_var},
    {"scale_arrow_y1", &ScaleArrowSettings::scale_arrow_y1_var},
    {"scale_arrow_y2", &ScaleArrowSettings::scale_arrow_y2_var},
    {"scale_arrow_style", &ScaleArrowSettings::scale_arrow_style_var},
    {"scale_arrow_label", &ScaleArrowSettings::scale_arrow_label_var},
    {"scale_arrow_label_pos", &ScaleArrowSettings::scale_arrow_label_pos_var},
    {"scale_arrow_lw", &ScaleArrowSettings::scale_arrow_lw_var},
    {"scale_arrow_head_size", &ScaleArrowSettings::scale_arrow_head_size_var},
    {"scale_arrow_label_size", &ScaleArrowSettings::scale_arrow_label_size_var},
    {"scale_arrow_orientation", &ScaleArrowSettings::scale_arrow_orientation_var},
    {"scale_arrow_color", &ScaleArrowSettings::scale_arrow_color_var},
};

}  // namespace quorvex::plot
