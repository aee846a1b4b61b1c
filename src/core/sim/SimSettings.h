#pragma once
// Every setting of the simulators, with its initial text, and the one table that finds a
// setting by name (the name without "_var"), used by the CLI and the project bundle alike.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::sim {

// Mechanism parameters "simcv{code}_{key}": those of codes 10 and 11 exist from the start,
// the others are created when their mechanism's panel is first shown and then kept.
class MechanismParams {
public:
    MechanismParams();
    // nullptr when the setting does not exist (yet).
    Var<std::string>* find(std::string_view name);
    const Var<std::string>* find(std::string_view name) const;
    // The setting, created with its initial text when missing; nullptr for a name that is no
    // mechanism parameter.
    Var<std::string>* ensure(std::string_view name);
    // Creates every setting the panel of `code` shows (codes 12, 14 show code 10's, 13 code 11's).
    void ensure_panel(int code);
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<Var<std::string>>, std::less<>> vars_;
};

struct SimSettings {
    // Cyclic voltammetry, common inputs.
    Var<std::string> simcv_v_var{"0.1"};
    Var<std::string> simcv_dE_var{"0.001"};
    Var<std::string> simcv_A_var{"0.0707"};
    Var<std::string> simcv_TC_var{"25"};
    Var<std::string> simcv_Ei_var{"-0.5"};
    Var<std::string> simcv_Ef_var{"-0.5"};
    Var<std::string> simcv_Elow_var{"-0.5"};
    Var<std::string> simcv_Ehigh_var{"0.5"};
    Var<std::string> simcv_Edir_var{"1"};
    Var<std::string> simcv_cycle_var{"2"};
    Var<std::string> simcv_trest_var{"2"};
    Var<std::string> simcv_Dcalc_var{"1e-5"};

    // Mechanism selector and its scheme text.
    Var<std::string> simcv_proc_var{"10: E(*)"};
    Var<std::string> simcv_scheme_var{"R1 <--> O1"};
    Var<bool> process_10_Kelvara_var{false};
    MechanismParams mechanism;

    // CV outputs and concentration profiles.
    Var<std::string> disp_cv_var{"左フレーム"};
    Var<std::string> simcv_prof_t_var{""};
    Var<std::string> simcv_prof_x_var{""};
    Var<std::string> simcv_prof_t_hint_var{"t範囲: -"};
    Var<std::string> simcv_prof_x_hint_var{"x範囲: -"};
    Var<std::string> simcv_prof_m_var{"0"};
    Var<std::string> simcv_prof_k_var{"0"};

    // Chronoamperometry.
    Var<std::string> simit_dT_var{"0.001"};
    Var<std::string> simit_t_total_var{"5.0"};
    Var<std::string> simit_A_var{"0.0707"};
    Var<std::string> simit_TC_var{"25"};
    Var<std::string> simit_Dcalc_var{"1e-5"};
    Var<std::string> simit_prog_mode_var{"単一ステップ"};
    Var<std::string> simit_E_hold_var{"0.0"};
    Var<std::string> simit_t_hold_var{"0.0"};
    Var<std::string> simit_E1_var{"0.2"};
    Var<std::string> simit_t1_var{"5.0"};
    Var<std::string> simit_E2_var{"0.0"};
    Var<std::string> simit_t2_var{"0.0"};
    Var<std::string> simit_proc_var{"10: E(*)"};
    Var<std::string> simit_n1_var{"1"};
    Var<std::string> simit_E1std_var{"0.0"};
    Var<std::string> simit_CR1_00_var{"0.001"};
    Var<std::string> simit_DR1_var{"1e-5"};
    Var<std::string> simit_CO1_00_var{"0.0"};
    Var<std::string> simit_DO1_var{"1e-5"};
    Var<std::string> simit_k1_var{"1"};
    Var<std::string> simit_alpha1_var{"0.5"};
    Var<std::string> disp_it_var{"左フレーム"};

    // Any setting by its name without "_var": the fixed ones of the table below, then the
    // mechanism parameters, created with their initial text when not there yet.
    std::optional<SettingRef> setting(std::string_view name);
    // A text setting by its name without "_var" (e.g. "simcv_v", "simcv11_k1"); mechanism
    // parameters not created yet are created with their initial text. nullptr if unknown.
    Var<std::string>* text_setting(std::string_view name);
    // The one switch setting by name ("process_10_Kelvara"); nullptr if unknown.
    Var<bool>* flag_setting(std::string_view name);
    // Names of every fixed text setting, in declaration order.
    static std::vector<std::string_view> fixed_names();
};

// The fixed settings (mechanism parameters come and go with their panels, see MechanismParams).
inline constexpr SettingField<SimSettings> kSimSettingsTable[] = {
    {"simcv_v", &SimSettings::simcv_v_var},
    {"simcv_dE", &SimSettings::simcv_dE_var},
    {"simcv_A", &SimSettings::simcv_A_var},
    {"simcv_TC", &SimSettings::simcv_TC_var},
    {"simcv_Ei", &SimSettings::simcv_Ei_var},
    {"simcv_Ef", &SimSettings::simcv_Ef_var},
    {"simcv_Elow", &SimSettings::simcv_Elow_var},
    {"simcv_Ehigh", &SimSettings::simcv_Ehigh_var},
    {"simcv_Edir", &SimSettings::simcv_Edir_var},
    {"simcv_cycle", &SimSettings::simcv_cycle_var},
    {"simcv_trest", &SimSettings::simcv_trest_var},
    {"simcv_Dcalc", &SimSettings::simcv_Dcalc_var},
    {"simcv_proc", &SimSettings::simcv_proc_var},
    {"simcv_scheme", &SimSettings::simcv_scheme_var},
    {"process_10_Kelvara", &SimSettings::process_10_Kelvara_var},
    {"disp_cv", &SimSettings::disp_cv_var},
    {"simcv_prof_t", &SimSettings::simcv_prof_t_var},
    {"simcv_prof_x", &SimSettings::simcv_prof_x_var},
    {"simcv_prof_t_hint", &SimSettings::simcv_prof_t_hint_var},
    {"simcv_prof_x_hint", &SimSettings::simcv_prof_x_hint_var},
    {"simcv_prof_m", &SimSettings::simcv_prof_m_var},
    {"simcv_prof_k", &SimSettings::simcv_prof_k_var},
    {"simit_dT", &SimSettings::simit_dT_var},
    {"simit_t_total", &SimSettings::simit_t_total_var},
    {"simit_A", &SimSettings::simit_A_var},
    {"simit_TC", &SimSettings::simit_TC_var},
    {"simit_Dcalc", &SimSettings::simit_Dcalc_var},
    {"simit_prog_mode", &SimSettings::simit_prog_mode_var},
    {"simit_E_hold", &SimSettings::simit_E_hold_var},
    {"simit_t_hold", &SimSettings::simit_t_hold_var},
    {"simit_E1", &SimSettings::simit_E1_var},
    {"simit_t1", &SimSettings::simit_t1_var},
    {"simit_E2", &SimSettings::simit_E2_var},
    {"simit_t2", &SimSettings::simit_t2_var},
    {"simit_proc", &SimSettings::simit_proc_var},
    {"simit_n1", &SimSettings::simit_n1_var},
    {"simit_E1std", &SimSettings::simit_E1std_var},
    {"simit_CR1_00", &SimSettings::simit_CR1_00_var},
    {"simit_DR1", &SimSettings::simit_DR1_var},
    {"simit_CO1_00", &SimSettings::simit_CO1_00_var},
    {"simit_DO1", &SimSettings::simit_DO1_var},
    {"simit_k1", &SimSettings::simit_k1_var},
    {"simit_alpha1", &SimSettings::simit_alpha1_var},
    {"disp_it", &SimSettings::disp_it_var},
};

// One parameter a mechanism reads: its setting (without "_var"), its key in the run's
// parameter record, the fallback for an empty or missing setting, and the panel's initial text.
struct ParamSpec {
    std::string setting;
    std::string prm_key;
    double fallback;
    std::string initial;
    bool integer;  // n of codes 10 to 41
};

// One entry of the mechanism list.
struct MechanismInfo {
    int code;
    const char* entry;   // "10: E(*)"
    const char* scheme;  // "R1 <--> O1"
    int species;         // simulated species, for the work estimate
};

const std::vector<MechanismInfo>& mechanism_table();
const MechanismInfo* find_mechanism(int code);
// The entry whose code is exactly the selector's code text ("10", not "10.0"); nullptr if none.
const MechanismInfo* find_mechanism(std::string_view selector);
// The parameters a run of `code` reads, in reading order; empty for an unknown code.
const std::vector<ParamSpec>& mechanism_params(int code);

// The selector text's code: the text before the first ":", blanks stripped.
std::string mechanism_code_text(std::string_view selector);
// Scheme text of a selector text; empty for an unknown code.
std::string scheme_text(std::string_view selector);

}  // namespace quorvex::sim
