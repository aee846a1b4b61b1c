#pragma once
// Observable state of the Files tab: the list of display names with its choice, and the
// selected-file panel. Widgets bind to these; FilesController edits them.

#include <optional>
#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex {

inline constexpr const char* kNotSelected = "（未選択）";
// Largest count the header-row spin box takes.
inline constexpr int kMaxPanelHeaderRows = 50;

struct FilesPanel {
    // Display names, one per dataset, in the same order; -1 when nothing is chosen.
    Var<std::vector<std::string>> file_names_var{};
    Var<int> file_choice_var{-1};

    Var<std::string> sel_file_name_var{kNotSelected};
    Var<int> sel_header_rows_var{0};
    // Estimated header-row count of the chosen file, offered beside the count when it differs
    // from the count the file was read with; -1 when there is nothing to offer.
    Var<int> sel_header_estimate_var{-1};
    Var<std::string> sel_x_combo_var{""};
    Var<std::vector<std::string>> sel_x_choices_var{};  // offered by the X combo box
    Var<bool> sel_x_enabled_var{false};
    Var<std::vector<std::string>> sel_y_choices_var{};  // the Y column list
    Var<std::vector<int>> sel_y_chosen_var{};           // chosen positions in that list
    Var<std::optional<std::string>> sel_color_var{};    // swatch; absent = window background
    Var<bool> sel_file_visible_var{true};
    Var<std::string> file_x_expr_var{""};
    Var<std::string> file_y_expr_var{""};
};

// The panel's settings. The list itself, its choice and the column lists follow the datasets
// and are no settings.
inline constexpr SettingField<FilesPanel> kFilesPanelTable[] = {
    {"sel_file_name", &FilesPanel::sel_file_name_var}, {"sel_header_rows", &FilesPanel::sel_header_rows_var},
    {"sel_x_combo", &FilesPanel::sel_x_combo_var},     {"sel_file_visible", &FilesPanel::sel_file_visible_var},
    {"file_x_expr", &FilesPanel::file_x_expr_var},     {"file_y_expr", &FilesPanel::file_y_expr_var},
};

}  // namespace quorvex
