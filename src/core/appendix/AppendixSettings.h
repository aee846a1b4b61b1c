#pragma once
// Settings of the Appendix tab: the molecular-weight calculator and the Gaussian 16 frame.
// None of them is saved in the project bundle.

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::appendix {

// The access word from the environment, or the program's initial one.
inline std::string default_access_word() {
    const char* env = std::getenv("QUORVEX_G16_ACCESS_WORD");
    return env && *env ? std::string(env) : std::string("Marigold27");
}

struct AppendixSettings {
    // Molecular-weight calculator.
    Var<std::string> ap_formula_var{"H2O"};
    Var<std::string> ap_result_text{""};  // grows until cleared
    Var<bool> ap_g16_frame_shown{false};
    // The word that reveals the Gaussian 16 frame when calculated as a formula. A setting rather
    // than a constant in the code, so a site can change it (QUORVEX_G16_ACCESS_WORD).
    Var<std::string> ap_g16_access_word_var{default_access_word()};

    // Gaussian 16 extraction frame.
    Var<std::vector<std::string>> ap_g16_files{{}};
    Var<std::string> ap_g16_enc_var{"utf-8"};
    Var<std::string> ap_g16_type_var{"MO Levels"};
    Var<std::string> ap_g16_spin_var{"alpha+beta"};
    Var<std::string> ap_g16_occ_var{"both"};
    Var<std::string> ap_g16_view_var{"CLI表示"};
    Var<std::string> ap_g16_preview_limit_var{"800"};  // free text, read as an integer when used
    Var<bool> ap_g16_preview_showall_var{false};
};

// The settings; the result text, the frame state and the chosen files are what the tab shows.
inline constexpr SettingField<AppendixSettings> kAppendixSettingsTable[] = {
    {"ap_formula", &AppendixSettings::ap_formula_var},
    {"ap_g16_access_word", &AppendixSettings::ap_g16_access_word_var},
    {"ap_g16_enc", &AppendixSettings::ap_g16_enc_var},
    {"ap_g16_type", &AppendixSettings::ap_g16_type_var},
    {"ap_g16_spin", &AppendixSettings::ap_g16_spin_var},
    {"ap_g16_occ", &AppendixSettings::ap_g16_occ_var},
    {"ap_g16_view", &AppendixSettings::ap_g16_view_var},
    {"ap_g16_preview_limit", &AppendixSettings::ap_g16_preview_limit_var},
    {"ap_g16_preview_showall", &AppendixSettings::ap_g16_preview_showall_var},
};

}  // namespace quorvex::appendix
