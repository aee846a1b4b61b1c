/*
 * Splits a subcommand's words into value options, switches and positionals, keeps the table of
 * subcommands, and reads the --header-rows value. Each CommandRegistration built at file scope
 * adds its Command to one map that commands() hands out, so every command is listed once static
 * initialization is done. Args stores option values in a multimap, whose equal keys stay in
 * insertion order, so option() and options() see repeated options in command-line order.
 */
#include "cli/Command.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "core/base/FloatParse.h"

namespace quorvex::cli {
namespace {

// Built on first use, so a registration running in another file's static initializer never finds
// the map unconstructed.
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> instance;
    return instance;
}

}  // namespace

Args::Args(const std::vector<std::string>& words, const std::vector<std::string>& value_options,
           const std::vector<std::string>& switches) {
    const auto declared = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" counts as a positional, and after "--" every word does, even one like "--x".
        if (options_ended || word == "-" || !word.starts_with('-')) {
            positionals_.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        // Only a dash and one letter is a short option, so "-5" or "-xy" is an unknown option, and
        // so is "-x=1", since only the long form can carry "=".
        const bool short_form = word.size() == 2 && std::isalpha(static_cast<unsigned char>(word[1]));
        if (!short_form && !word.starts_with("--")) throw UsageError{"unknown option: " + word};
        std::string name = word.substr(short_form ? 1 : 2);
        std::optional<std::string> value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (declared(value_options, name)) {
            // Without "=", the next word is taken and skipped whatever it is: "--x --y" gives x
            // the value "--y".
            if (!value && i + 1 >= words.size()) throw UsageError{"option " + word + " needs a value"};
            values_.emplace(name, value ? *value : words[++i]);
        } else if (declared(switches, name)) {
            if (value) throw UsageError{"option --" + name + " takes no value"};
            flags_.push_back(name);
        } else {
            throw UsageError{"unknown option: " + word};
        }
    }
}

std::optional<std::string> Args::option(const std::string& name) const {
    const auto range = values_.equal_range(name);
    if (range.first == range.second) return std::nullopt;
    return std::prev(range.second)->second;  // the last one wins
}

std::string Args::option_or(const std::string& name, const std::string& fallback) const {
    return option(name).value_or(fallback);
}

std::vector<std::string> Args::options(const std::string& name) const {
    std::vector<std::string> out;
    const auto range = values_.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}

bool Args::flag(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

// emplace leaves an existing entry alone, so a second command of the same name is dropped.
CommandRegistration::CommandRegistration(Command command) {
    registry().emplace(command.name, std::move(command));
}

const std::map<std::string, Command>& commands() {
    return registry();
}

HeaderRowsOption header_rows_option(const Args& args, int fallback) {
    const auto text = args.option("header-rows");
    if (!text) return {false, fallback};
    // For example "3" gives {false, 3}, "auto" gives {true, 0}, and "2.5" throws.
    if (*text == "auto") return {true, 0};
    const auto value = parse_float(*text);
    if (!value || *value != std::trunc(*value)) throw UsageError{"--header-rows needs an integer or auto"};
    // Checked before converting: a double outside the range of int has no int value.
    if (!(*value >= INT_MIN && *value <= INT_MAX)) throw UsageError{"--header-rows is out of range"};
    return {false, static_cast<int>(*value)};
}

}  // namespace quorvex::cli
