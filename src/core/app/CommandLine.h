#pragma once
// The command line of the window program, `quorvex [OPTION...] [FILE...]`. It is read on plain
// strings, without the toolkit, so that --help and --version answer before any display is
// needed. A command line the program cannot follow never stops it: the window opens all the
// same, and each problem is told on standard error and in the status line.

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct CommandLineProblem {
    enum class Kind { UnknownOption, MissingValue, BadValue, MissingFile, NotAFile };
    Kind kind;
    std::string subject;  // the option, or the file as it was named
    std::string value;    // the value refused (BadValue)
    friend bool operator==(const CommandLineProblem&, const CommandLineProblem&) = default;
};

// Options that serve checks of the installed program: save the settled window to a PNG, or
// quit as soon as the window is up and the event loop idle (to time the start-up); for the
// picture, the window size, the width of the right pane, the tab shown, data files read as if
// added through "追加", and a recent-projects list, shown opened.
struct WindowCheckOptions {
    std::string screenshot;  // empty: none
    bool quit_when_idle = false;
    std::optional<std::pair<int, int>> size;
    int right = 0;  // 0: as the window places it
    std::optional<int> tab;
    std::vector<std::string> open;
    std::vector<std::string> recent;

    // A check starts from the defaults: it neither uses nor changes the places remembered for
    // the user.
    bool any() const { return !screenshot.empty() || quit_when_idle; }
};

struct CommandLine {
    bool help = false;
    bool version = false;
    std::vector<std::string> files;  // the FILE operands, in order, as named
    WindowCheckOptions check;
    std::vector<CommandLineProblem> problems;
};

// `args` without the program's own name. Options may come before, between or after the
// files, as --name VALUE or --name=VALUE; after "--" every word is a file.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The files among `named` that can be opened, made absolute so that a project joins the
// recent-projects list under a path that holds from any folder; the others become problems.
std::vector<std::string> openable_files(const std::vector<std::string>& named,
                                        std::vector<CommandLineProblem>& problems);

// What --help and --version print on standard output.
std::string usage_text();
std::string version_text();

// One problem, as standard error and the log say it.
std::string problem_text(const CommandLineProblem& problem);
// All of them on the one status line.
std::string status_text(const std::vector<CommandLineProblem>& problems);

}  // namespace quorvex
