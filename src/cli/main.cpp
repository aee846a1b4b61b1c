// quorvex-cli: the program's tools without a window, for scripting and checking results.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/app/AppState.h"

namespace {

using namespace quorvex::cli;

// Each registered command gets its name padded to ten columns and its summary, then its usage on
// an indented line.
void print_help() {
    std::printf("Usage: quorvex-cli COMMAND [ARGS...]\n\nCommands:\n");
    for (const auto& [name, command] : commands())
        std::printf("  %-10s %s\n      %s\n", name.c_str(), command.summary.c_str(), command.usage.c_str());
    std::printf("\nquorvex-cli COMMAND --help shows the usage of one command; quorvex-cli --version the version.\n");
}

int run(std::vector<std::string> words) {
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        print_help();
        // A bare call prints the help but exits with status 2 as a misuse; an asked-for help exits
        // with 0.
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
        std::printf("quorvex-cli %s\n", quorvex::kAppVersion);
        return 0;
    }
    // Only the first word selects the command, so global words such as --version must come first.
    const auto it = commands().find(words[0]);
    if (it == commands().end()) {
        std::fprintf(stderr, "unknown command: %s\n", words[0].c_str());
        print_help();
        return 2;
    }
    const Command& command = it->second;
    words.erase(words.begin());
    // Help is recognised only directly after the command name; a later --help is passed on to the
    // command's own Args.
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h")) {
        std::printf("Usage: quorvex-cli %s\n%s\n", command.usage.c_str(), command.summary.c_str());
        return 0;
    }
    // A UsageError gives status 2 plus the usage. Any other std::exception, including an
    // OutputError from a write, gives status 1.
    try {
        return command.run(words);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s\nUsage: quorvex-cli %s\n", e.message.c_str(), command.usage.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // argv + 1 skips the program name.
    const int status = run(std::vector<std::string>(argv + 1, argv + argc));
    // Output still in the buffer is written here; losing it is a failure like any other.
    try {
        close_stdout();
    } catch (const OutputError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A failed final flush keeps the command's own nonzero status and turns a success into 1.
        return status != 0 ? status : 1;
    }
    return status;
}
