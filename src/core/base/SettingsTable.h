#pragma once
// Settings tables: every settings struct lists its members once, by name, in a constexpr array
// placed right after the struct. The name is the setting's name without "_var". From such a
// table a member becomes a SettingRef, which reads and writes the value typed (for the project
// bundle) or as text (for `--set NAME=VALUE` and tests), always through the Var so that its
// observers run. Plain records (a scale arrow, the save-image options) use the same tables
// with ordinary members.
//
//   inline constexpr SettingField<FitSettings> kFitSettingsTable[] = {
//       {"fit_enable", &FitSettings::fit_enable_var},
//       {"fit_degree", &FitSettings::fit_degree_var},
//   };
//   find_setting(fit, kFitSettingsTable, "fit_degree")->set_text("3");

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/Var.h"

namespace quorvex {

// The value kinds a setting can have; the order is that of SettingValue's alternatives.
enum class SettingType { Text, Flag, Integer, Number };

// A typed setting value: text, truth value, integer or (finite) number.
using SettingValue = std::variant<std::string, bool, int, double>;

// "text", "flag", "integer", "number".
std::string_view setting_type_name(SettingType type);

// Reads a setting's text form. Flags take "1", "0", "true" or "false" (any letter case);
// integers and numbers take the program's float syntax (surrounding blanks allowed), integers
// only whole values within the int range, numbers only finite values. Anything else throws
// quorvex::Error naming the setting and quoting the text.
SettingValue setting_from_text(SettingType type, std::string_view name, std::string_view text);

// The text form: text as it is, "true" / "false", the integer's digits, numbers in the
// shortest round-trip form ("1.0", "0.1", "1e-05").
std::string setting_to_text(const SettingValue& value);

// Where one setting lives: an observable value or a plain member of a record.
using SettingSlot =
    std::variant<Var<std::string>*, Var<bool>*, Var<int>*, Var<double>*, std::string*, bool*, int*, double*>;

// One setting of one live struct. Cheap to copy; valid while the struct lives.
class SettingRef {
public:
    SettingRef(std::string name, SettingSlot slot) : name_(std::move(name)), slot_(slot) {}

    const std::string& name() const { return name_; }
    SettingType type() const { return static_cast<SettingType>(slot_.index() % 4); }
    // Whether both refer to the same storage.
    bool same_target(const SettingRef& other) const { return slot_ == other.slot_; }

    SettingValue value() const;
    // Stores the value (a Var runs its observers). An integer is accepted for a number
    // setting; any other kind mismatch throws quorvex::Error.
    void set(const SettingValue& value) const;

    // The storage itself when it is an M (a Var<bool>, a plain double, ...), else nullptr.
    template <class M>
    M* target() const {
        auto* p = std::get_if<M*>(&slot_);
        return p ? *p : nullptr;
    }

    std::string text() const { return setting_to_text(value()); }
    void set_text(std::string_view text) const { set(setting_from_text(type(), name_, text)); }

private:
    std::string name_;
    SettingSlot slot_;
};

// One table entry: the setting's name and the member that holds it.
template <class S>
class SettingField {
public:
    using Member = std::variant<Var<std::string> S::*, Var<bool> S::*, Var<int> S::*, Var<double> S::*,
                                std::string S::*, bool S::*, int S::*, double S::*>;

    template <class M>
    requires std::is_constructible_v<Member, M S::*>
    constexpr SettingField(std::string_view name, M S::*member) : name_(name), member_(member) {}

    constexpr std::string_view name() const { return name_; }
    constexpr SettingType type() const { return static_cast<SettingType>(member_.index() % 4); }

    SettingRef bind(S& owner) const {
        return SettingRef(std::string(name_), std::visit([&](auto m) -> SettingSlot { return &(owner.*m); }, member_));
    }

private:
    std::string_view name_;
    Member member_;
};

template <class S>
using SettingsTable = std::span<const SettingField<S>>;

// Every setting of `owner`, in table order, appended to `out`.
template <class S>
void append_settings(std::vector<SettingRef>& out, S& owner, std::type_identity_t<SettingsTable<S>> table) {
    for (const auto& field : table) out.push_back(field.bind(owner));
}

// The setting called `name` in `owner`'s table, if there is one.
template <class S>
std::optional<SettingRef> find_setting(S& owner, std::type_identity_t<SettingsTable<S>> table, std::string_view name) {
    for (const auto& field : table)
        if (field.name() == name) return field.bind(owner);
    return std::nullopt;
}

}  // namespace quorvex
