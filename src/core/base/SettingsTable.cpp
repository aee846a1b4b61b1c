/*
 * Turns settings between their typed form and their text form and moves values in and out of the
 * storage a SettingRef points at. Text goes through setting_from_text, whose per-kind parsers
 * throw Error naming the setting and quoting the text; values go back out through setting_to_text.
 * SettingRef::value and SettingRef::set visit the slot and use the read and write overloads, so a
 * Var slot goes through get and set (running its observers) while a plain member is read or
 * assigned directly.
 */
#include "core/base/SettingsTable.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex {
namespace {

// Marked noreturn so that callers such as flag_from_text can end on it without a return statement.
[[noreturn]] void reject(std::string_view name, std::string_view expected, std::string_view text) {
    throw Error(fmt::format("{}: expected {}, got \"{}\"", name, expected, text));
}

bool flag_from_text(std::string_view name, std::string_view text) {
    // Only ASCII letters are folded, after trimming Unicode blanks, so " TRUE " reads as true.
    std::string t(unicode::trim(text));
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (t == "1" || t == "true") return true;
    if (t == "0" || t == "false") return false;
    reject(name, "1, 0, true or false", text);
}

int integer_from_text(std::string_view name, std::string_view text) {
    // parse_float accepts fractional syntax, so "3.0" or "1e3" are whole values and pass, while
    // "3.5" fails the trunc test and is rejected.
    const auto x = parse_float(text);
    if (!x || !std::isfinite(*x) || std::trunc(*x) != *x) reject(name, "an integer", text);
    // The int range is exactly representable as doubles, so the comparison is exact.
    if (*x < std::numeric_limits<int>::min() || *x > std::numeric_limits<int>::max())
        throw Error(fmt::format("{}: integer out of range: \"{}\"", name, text));
    return static_cast<int>(*x);
}

// Only non-finite values are refused here; the value is otherwise returned as parsed.
double number_from_text(std::string_view name, std::string_view text) {
    const auto x = parse_float(text);
    // Settings are stored as JSON numbers in project files, which have no NaN or infinity.
    if (!x || !std::isfinite(*x)) reject(name, "a finite number", text);
    return *x;
}

// The Var overloads go through get and set so that observers run; the plain-pointer overloads
// touch the member directly.
template <class T>
const T& read(const Var<T>* var) {
    return var->get();
}
template <class T>
const T& read(const T* plain) {
    return *plain;
}

template <class T>
void write(Var<T>* var, T value) {
    var->set(std::move(value));
}
template <class T>
void write(T* plain, T value) {
    *plain = std::move(value);
}

}  // namespace

std::string_view setting_type_name(SettingType type) {
    switch (type) {
        case SettingType::Text:
            return "text";
        case SettingType::Flag:
            return "flag";
        case SettingType::Integer:
            return "integer";
        case SettingType::Number:
            return "number";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

SettingValue setting_from_text(SettingType type, std::string_view name, std::string_view text) {
    switch (type) {
        case SettingType::Text:
            return std::string(text);
        case SettingType::Flag:
            return flag_from_text(name, text);
        case SettingType::Integer:
            return integer_from_text(name, text);
        case SettingType::Number:
            return number_from_text(name, text);
    }
    // Reached only for a type value outside the enumerators; the text is then kept as text.
    return std::string(text);
}

std::string setting_to_text(const SettingValue& value) {
    struct Text {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // Numbers use the shortest round-trip form, so 0.1 is written "0.1" rather than with 17
        // digits.
        std::string operator()(double x) const { return format_shortest(x); }
    };
    return std::visit(Text{}, value);
}

SettingValue SettingRef::value() const {
    return std::visit([](auto* target) -> SettingValue { return read(target); }, slot_);
}

void SettingRef::set(const SettingValue& value) const {
    SettingValue v = value;
    // Widening lets an integer reach a number setting: set(3) on a number setting stores 3.0. No
    // other kind is converted.
    if (type() == SettingType::Number && std::holds_alternative<int>(v)) v = static_cast<double>(std::get<int>(v));
    // The check relies on SettingValue's alternatives being in SettingType order; for example a
    // bool sent to an integer setting gives "NAME: expected integer, got flag".
    if (v.index() != static_cast<std::size_t>(type()))
        throw Error(fmt::format("{}: expected {}, got {}", name_, setting_type_name(type()),
                                setting_type_name(static_cast<SettingType>(v.index()))));
    std::visit(
        [&](auto* target) {
            using T = std::remove_cvref_t<decltype(read(target))>;
            write(target, std::get<T>(std::move(v)));
        },
        slot_);
}

}  // namespace quorvex
