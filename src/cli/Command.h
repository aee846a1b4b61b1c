#pragma once
// Subcommands of quorvex-cli register themselves with a CommandRegistration at file scope.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::cli {

// Command-line words after the subcommand: "--name value" or "--name=value" options,
// "--flag" switches and positional words; "-x" is short for "--x" and every word after "--"
// is positional. Each command declares its value options and switches, and any other word
// that starts with "-" is a usage error, so a mistyped option is never silently ignored.
class Args {
public:
    Args(const std::vector<std::string>& words, const std::vector<std::string>& value_options,
         const std::vector<std::string>& switches = {});

    std::optional<std::string> option(const std::string& name) const;
    std::string option_or(const std::string& name, const std::string& fallback) const;
    // All values of an option given more than once, in order.
    std::vector<std::string> options(const std::string& name) const;
    bool flag(const std::string& name) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

private:
    std::multimap<std::string, std::string> values_;
    std::vector<std::string> flags_;
    std::vector<std::string> positionals_;
};

// Thrown for a malformed command line; main prints it with the usage and exits 2.
struct UsageError {
    std::string message;
};

// --header-rows: an integer count, or "auto" for the count estimated from the file.
struct HeaderRowsOption {
    bool estimate = false;
    int count = 0;
};
// The option's value, `fallback` when it is absent; throws UsageError for anything else.
HeaderRowsOption header_rows_option(const Args& args, int fallback);

struct Command {
    std::string name;
    std::string usage;    // e.g. "read PATH [--encoding E] ..."
    std::string summary;  // one line for --help
    int (*run)(const std::vector<std::string>& words);
};

class CommandRegistration {
public:
    explicit CommandRegistration(Command command);
};

const std::map<std::string, Command>& commands();

}  // namespace quorvex::cli
