#pragma once
// Settings of the CV segment block in the Style tab: which traces are split at their turning
// points and how the segments are styled and named.

#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::cvseg {

inline constexpr const char* kDefaultRules =
    "1-2: #00ffff, -, 1.0, o, 2.0\n"
    "3: #ff00ff, --, 1.0, None, 2.0\n";

struct CvSegSettings {
    Var<bool> cvseg_enable_var{false};
    Var<std::string> cvseg_dxmin_var{"0"};
    Var<std::string> cvseg_legend_mode_var{"代表のみ"};  // "代表のみ", "各セグメント", "なし"
    Var<std::string> cvseg_rules_text_var{kDefaultRules};
    Var<bool> cvseg_hide_unspecified_var{false};
    Var<std::string> cvseg_range_var{""};                    // target range of the bulk colour button
    Var<std::string> cvseg_segcount_var{"セグメント数：-"};  // label text

    // The colour last chosen with the bulk colour button in this run; where its chooser starts.
    std::string last_bulk_color = "#1f77b4";

    // The block as it shows itself; no settings. The target list holds one row per visible
    // dataset and its selected rows (not saved); the rule box holds what is typed, which
    // reaches cvseg_rules_text_var when the box loses the focus or the graph is drawn, and is
    // replaced whenever that setting is written.
    Var<std::vector<std::string>> target_labels_var{};
    Var<std::vector<int>> target_rows_var{};
    Var<std::string> rules_box_var{kDefaultRules};
};

inline constexpr SettingField<CvSegSettings> kCvSegSettingsTable[] = {
    {"cvseg_enable", &CvSegSettings::cvseg_enable_var},
    {"cvseg_dxmin", &CvSegSettings::cvseg_dxmin_var},
    {"cvseg_legend_mode", &CvSegSettings::cvseg_legend_mode_var},
    {"cvseg_rules_text", &CvSegSettings::cvseg_rules_text_var},
    {"cvseg_hide_unspecified", &CvSegSettings::cvseg_hide_unspecified_var},
    {"cvseg_range", &CvSegSettings::cvseg_range_var},
    {"cvseg_segcount", &CvSegSettings::cvseg_segcount_var},
};

}  // namespace quorvex::cvseg
