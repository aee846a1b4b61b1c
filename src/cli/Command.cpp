#include "cli/Command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quorvex::cli {
namespace {

std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> instance;
    return instance;
}

}  // namespace

Args::Args(const std::vector<std::string>& words, const std::vector<std::string>& value_options) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i];
        // A one-letter short option ("-o FILE") is the same as its long spelling.
        if (w.size() == 2 && w[0] == '-' && std::isalpha(static_cast<unsigned char>(w[1]))) w = "-" + w;
        if (!w.starts_with("--") || w == "--") {
            positionals_.push_back(w);
            continue;
        }
        std::string name = w.substr(2);
        if (const auto eq = name.find('='); eq != std::string::npos) {
            values_.emplace(name.substr(0, eq), name.substr(eq + 1));
            continue;
        }
        if (std::find(value_options.begin(), value_options.end(), name) != value_options.end()) {
            if (i + 1 >= words.size()) throw UsageError{"option --" + name + " needs a value"};
            values_.emplace(name, words[++i]);
        } else {
            flags_.push_back(name);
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

CommandRegistration::CommandRegistration(Command command) {
    registry().emplace(command.name, std::move(command));
}

const std::map<std::string, Command>& commands() { return registry(); }

void print_json_line(const std::string& dumped) {
    std::fwrite(dumped.data(), 1, dumped.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace quorvex::cli
