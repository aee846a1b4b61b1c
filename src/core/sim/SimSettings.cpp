/*
 * Holds the mechanism list and, per code, the ordered list of parameters a run reads, and stores
 * the mechanism parameter settings behind SimSettings' lookup by name. ParamTable builds every
 * code's list once, on first use. MechanismParams creates a setting only for a name that table
 * knows, gives it the spec's initial text and keeps it. SimSettings::setting tries the fixed table
 * first, then finds or creates a mechanism parameter. Selector texts such as "10: E(*)" are
 * matched through the code text before their colon.
 */
#include "core/sim/SimSettings.h"

#include <fmt/format.h>

#include "core/base/Unicode.h"

namespace quorvex::sim {
namespace {

// find_mechanism scans this list in order, so the first entry with a matching code is returned.
const std::vector<MechanismInfo> kMechanisms = {
    {10, "10: E(*)", "R1 <--> O1", 2},
    {11, "11: E(**)", "R1 <--> O1", 2},
    {12, "12: EC(*)", "R1 <--> O1 -> X", 2},
    {13, "13: EC(**)", "R1 <--> O1 -> X", 2},
    {14, "14: ECcat(*)", "R1 <--> O1, O1 + Substrate -> R1 + X", 2},
    {20, "20: EE(*)", "R1 <--> O1 <--> O2", 3},
    {21, "21: EE(**)", "R1 <--> O1 <--> O2", 3},
    {22, "22: ECE(*)", "R1 <--> O1 <--> O2, O1 -> X", 3},
    {23, "23: ECE(**)", "R1 <--> O1 <--> O2, O1 -> X", 3},
    {24, "24: ECEC(**)", "R1 <--> O1 <--> O2, O1 -> X, O2 -> Y", 3},
    {30, "30: EEE(*)", "R1 <--> O1 <--> O2 <--> O3", 4},
    {31, "31: EEE(**)", "R1 <--> O1 <--> O2 <--> O3", 4},
    {40, "40: EEEE(*)", "R1 <--> O1 <--> O2 <--> O3 <--> O4", 5},
    {41, "41: EEEE(**)", "R1 <--> O1 <--> O2 <--> O3 <--> O4", 5},
    {50, "50: EC(E)(*)", "R1 <--> O1,  O1 <--> R1a (k_O1, k_R1a),  R1a <--> O1a", 4},
    {51, "51: EC(E)(**)", "R1 <--> O1,  O1 <--> R1a (k_O1, k_R1a),  R1a <--> O1a", 4},
};

// Builds the parameter lists of every code once.
class ParamTable {
public:
    ParamTable() {
        // Push order is reading order: codes 12 and 14 start with code 10's settings, then their
        // own kO or k_cat and Sub0.
        for (int code : {10, 12, 14}) single(code, 10, false);
        by_code_[12].push_back({"simcv12_kO", "kO", 0.0, "0.0", false});
        by_code_[14].push_back({"simcv14_kcat", "k_cat", 0.0, "0.0", false});
        by_code_[14].push_back({"simcv14_Sub0", "Sub0", 0.0, "0.001", false});
        for (int code : {11, 13}) single(code, 11, true);
        by_code_[13].push_back({"simcv13_kO", "kO", 0.0, "0.0", false});

        // Each pair holds a step's fallback number and its initial text.
        const std::vector<std::pair<double, std::string>> E2 = {{-0.1, "-0.1"}, {0.1, "0.1"}};
        const std::vector<std::pair<double, std::string>> E3 = {{-0.2, "-0.2"}, {0.0, "0.0"}, {0.2, "0.2"}};
        const std::vector<std::pair<double, std::string>> E4 = {
            {-0.25, "-0.25"}, {-0.1, "-0.1"}, {0.1, "0.1"}, {0.25, "0.25"}};
        // Code 20 gets n1, E1, n2, E2, CR0, DR, CO1_0, DO1, CO2_0, DO2, which is ten entries; the
        // kinetic code 21 adds k1, alpha1, k2, alpha2.
        chain(20, E2, false);
        chain(21, E2, true);
        chain(22, E2, false);
        chain(23, E2, true);
        chain(24, E2, true);
        chain(30, E3, false);
        chain(31, E3, true);
        chain(40, E4, false);
        chain(41, E4, true);
        // Appended after the chain, so for 23 and 24 these come after the k and alpha entries.
        for (int code : {22, 23, 24}) by_code_[code].push_back({name(code, "kO1"), "kO1", 1.0, "1.0", false});
        by_code_[24].push_back({name(24, "kO2"), "kO2", 1.0, "1.0", false});
        linked(50, false);
        linked(51, true);
    }

    const std::vector<ParamSpec>& of(int code) const {
        // A static empty list is returned by reference for an unknown code, so callers can iterate
        // without a check.
        static const std::vector<ParamSpec> none;
        const auto it = by_code_.find(code);
        return it == by_code_.end() ? none : it->second;
    }
    const ParamSpec* find(std::string_view setting) const {
        // Code 10's and 11's entries are repeated under 12, 13 and 14 with the same values; the
        // map's ascending order makes the lowest code's copy the one returned.
        for (const auto& [code, list] : by_code_)
            for (const auto& spec : list)
                if (spec.setting == setting) return &spec;
        return nullptr;
    }

private:
    // Example: name(22, "kO1") gives "simcv22_kO1".
    static std::string name(int code, std::string_view key) { return fmt::format("simcv{}_{}", code, key); }

    // Codes 12 and 14 read code 10's settings, 13 those of code 11.
    void single(int code, int owner, bool kinetic) {
        auto& list = by_code_[code];
        // The setting carries the owner's code, while prm_key is the short key the run reads, e.g.
        // setting "simcv10_CR1_00" with key "CR0".
        list.push_back({name(owner, "n1"), "n1", 1.0, "1", true});
        list.push_back({name(owner, "E1"), "E1", 0.0, "0.0", false});
        if (kinetic) {
            list.push_back({name(owner, "k1"), "k1", 1.0, "1", false});
            list.push_back({name(owner, "alpha1"), "alpha1", 0.5, "0.5", false});
        }
        list.push_back({name(owner, "CR1_00"), "CR0", 0.001, "0.001", false});
        list.push_back({name(owner, "DR1"), "DR", 1e-5, "1e-5", false});
        list.push_back({name(owner, "CO1_00"), "CO0", 0.0, "0.0", false});
        list.push_back({name(owner, "DO1"), "DO", 1e-5, "1e-5", false});
    }

    void chain(int code, const std::vector<std::pair<double, std::string>>& E, bool kinetic) {
        auto& list = by_code_[code];
        for (std::size_t j = 1; j <= E.size(); ++j) {
            list.push_back({name(code, fmt::format("n{}", j)), fmt::format("n{}", j), 1.0, "1", true});
            list.push_back(
                {name(code, fmt::format("E{}", j)), fmt::format("E{}", j), E[j - 1].first, E[j - 1].second, false});
        }
        list.push_back({name(code, "CR1_00"), "CR0", 0.001, "0.001", false});
        list.push_back({name(code, "DR1"), "DR", 1e-5, "1e-5", false});
        for (std::size_t i = 1; i <= E.size(); ++i) {
            // The setting ends in "_00" but its key in "_0", e.g. "simcv20_CO2_00" is read as
            // "CO2_0".
            list.push_back({name(code, fmt::format("CO{}_00", i)), fmt::format("CO{}_0", i), 0.0, "0.0", false});
            list.push_back({name(code, fmt::format("DO{}", i)), fmt::format("DO{}", i), 1e-5, "1e-5", false});
        }
        if (kinetic) {
            for (std::size_t j = 1; j <= E.size(); ++j) {
                list.push_back({name(code, fmt::format("k{}", j)), fmt::format("k{}", j), 1.0, "1", false});
                list.push_back({name(code, fmt::format("alpha{}", j)), fmt::format("alpha{}", j), 0.5, "0.5", false});
            }
        }
    }

    void linked(int code, bool kinetic) {
        auto& list = by_code_[code];
        auto add = [&](const char* key, double fallback, const char* initial) {
            list.push_back({name(code, key), key, fallback, initial, false});
        };
        add("n1", 1.0, "1");
        add("E1", 0.0, "0.0");
        add("CR1_00", 0.001, "0.001");
        add("DR1", 1e-5, "1e-5");
        add("CO1_00", 0.0, "0.0");
        add("DO1", 1e-5, "1e-5");
        add("n1a", 1.0, "1");
        add("E1a", 0.2, "0.2");
        add("CR1a_00", 0.0, "0.0");
        add("DR1a", 1e-5, "1e-5");
        add("CO1a_00", 0.0, "0.0");
        add("DO1a", 1e-5, "1e-5");
        // Fallback 0 but initial "1": a newly created setting starts at 1, while an empty or
        // missing one reads as 0.
        add("kO1", 0.0, "1");
        add("kR1a", 0.0, "1");
        if (kinetic) {
            add("k1", 1.0, "1");
            add("alpha1", 0.5, "0.5");
            add("k1a", 1.0, "1");
            add("alpha1a", 0.5, "0.5");
        }
    }

    std::map<int, std::vector<ParamSpec>> by_code_;
};

const ParamTable& param_table() {
    // A function-local static, built on the first call; C++ initialises it only once even with
    // concurrent callers.
    static const ParamTable table;
    return table;
}

}  // namespace

MechanismParams::MechanismParams() {
    // Only the settings of code 10's and 11's lists; the extras of codes 12 to 14 wait for their
    // own panels.
    ensure_panel(10);
    ensure_panel(11);
}

Var<std::string>* MechanismParams::find(std::string_view name) {
    const auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : it->second.get();
}

const Var<std::string>* MechanismParams::find(std::string_view name) const {
    const auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : it->second.get();
}

Var<std::string>* MechanismParams::ensure(std::string_view name) {
    // An existing setting is returned unchanged, so its current text survives later panel
    // rebuilds.
    if (auto* existing = find(name)) return existing;
    const ParamSpec* spec = param_table().find(name);
    // An unknown name creates nothing.
    if (!spec) return nullptr;
    auto [it, inserted] = vars_.emplace(std::string(name), std::make_unique<Var<std::string>>(spec->initial));
    return it->second.get();
}

void MechanismParams::ensure_panel(int code) {
    for (const auto& spec : param_table().of(code)) ensure(spec.setting);
}

std::vector<std::string> MechanismParams::names() const {
    std::vector<std::string> out;
    for (const auto& [name, var] : vars_) out.push_back(name);
    return out;
}

std::optional<SettingRef> SimSettings::setting(std::string_view name) {
    if (auto fixed = find_setting(*this, kSimSettingsTable, name)) return fixed;
    // Even a plain lookup creates a missing mechanism parameter, after which names() lists it; a
    // fixed name always shadows a parameter.
    if (auto* param = mechanism.ensure(name)) return SettingRef(std::string(name), param);
    return std::nullopt;
}

Var<std::string>* SimSettings::text_setting(std::string_view name) {
    const auto ref = setting(name);
    return ref ? ref->target<Var<std::string>>() : nullptr;
}

Var<bool>* SimSettings::flag_setting(std::string_view name) {
    // Only the fixed table is searched, so this never creates a mechanism parameter.
    const auto ref = find_setting(*this, kSimSettingsTable, name);
    return ref ? ref->target<Var<bool>>() : nullptr;
}

std::vector<std::string_view> SimSettings::fixed_names() {
    std::vector<std::string_view> out;
    // Only entries whose type is Text, in table order.
    for (const auto& field : kSimSettingsTable)
        if (field.type() == SettingType::Text) out.push_back(field.name());
    return out;
}

const std::vector<MechanismInfo>& mechanism_table() {
    return kMechanisms;
}

const MechanismInfo* find_mechanism(int code) {
    for (const auto& m : kMechanisms)
        if (m.code == code) return &m;
    return nullptr;
}

const std::vector<ParamSpec>& mechanism_params(int code) {
    return param_table().of(code);
}

std::string mechanism_code_text(std::string_view selector) {
    const auto colon = selector.find(':');
    // With no colon, find gives npos and the whole text is trimmed: "10: E(*)" gives "10", "11"
    // stays "11".
    return std::string(unicode::trim(selector.substr(0, colon)));
}

const MechanismInfo* find_mechanism(std::string_view selector) {
    const std::string code = mechanism_code_text(selector);
    for (const auto& m : kMechanisms)
        if (std::to_string(m.code) == code) return &m;
    return nullptr;
}

std::string scheme_text(std::string_view selector) {
    const MechanismInfo* m = find_mechanism(selector);
    // An unknown code yields empty text, not an error.
    return m ? m->scheme : std::string();
}

}  // namespace quorvex::sim
