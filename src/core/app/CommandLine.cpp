/*
 * Turns the program's argument words into a CommandLine, checks the named files, and builds the
 * texts printed or shown for help, version and problems. Options are matched against one table
 * whose entries store their value into the CommandLine and say whether it was acceptable. Nothing
 * is thrown: an unknown option, a missing or bad value and a file that cannot be opened each
 * become a CommandLineProblem, and parsing goes on with the next word.
 */
#include "core/app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/app/AppState.h"

namespace quorvex {
namespace {

using Kind = CommandLineProblem::Kind;

// The whole text as a number of at least `min`, or nothing.
std::optional<int> whole_number(std::string_view text, int min) {
    // from_chars must consume the whole text, so "12px", " 12" and "+12" give nothing, as does "0"
    // when min is 1.
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return std::nullopt;
    return value;
}

// An option with a value stores it and says whether the value is acceptable.
struct OptionSpec {
    std::string_view name;
    bool takes_value;
    // False makes the parser record a BadValue problem with the value; flags ignore the value.
    bool (*apply)(CommandLine& line, const std::string& value);
};

constexpr OptionSpec kOptions[] = {
    {"--help", false, [](CommandLine& l, const std::string&) { return l.help = true; }},
    {"-h", false, [](CommandLine& l, const std::string&) { return l.help = true; }},
    {"--version", false, [](CommandLine& l, const std::string&) { return l.version = true; }},
    {"--quit-when-idle", false, [](CommandLine& l, const std::string&) { return l.check.quit_when_idle = true; }},
    {"--screenshot", true,
     [](CommandLine& l, const std::string& v) {
         // Stored before the check, so an empty value leaves an empty screenshot path besides the
         // problem.
         l.check.screenshot = v;
         return !v.empty();
     }},
    {"--size", true,
     [](CommandLine& l, const std::string& v) {
         // Split at the first lowercase x: "800x600" gives 800 and 600, while "800X600" has none
         // and fails. The size is set only when both parts are whole numbers of at least 1.
         const auto x = v.find('x');
         if (x == std::string::npos) return false;
         const auto w = whole_number(std::string_view(v).substr(0, x), 1);
         const auto h = whole_number(std::string_view(v).substr(x + 1), 1);
         if (w && h) l.check.size = std::pair(*w, *h);
         return w && h;
     }},
    {"--right", true,
     [](CommandLine& l, const std::string& v) {
         const auto n = whole_number(v, 1);
         // A bad value leaves 0 in right.
         l.check.right = n.value_or(0);
         return n.has_value();
     }},
    {"--tab", true,
     [](CommandLine& l, const std::string& v) {
         // Tab 0 is allowed; a bad value leaves no tab.
         l.check.tab = whole_number(v, 0);
         return l.check.tab.has_value();
     }},
    {"--open", true,
     [](CommandLine& l, const std::string& v) {
         l.check.open.push_back(v);
         return true;
     }},
    {"--recent", true,
     [](CommandLine& l, const std::string& v) {
         l.check.recent.push_back(v);
         return true;
     }},
};

const OptionSpec* find_option(std::string_view name) {
    for (const auto& spec : kOptions)
        if (spec.name == name) return &spec;
    return nullptr;
}

// "-" alone names a file (standard input means nothing to a window, so it is reported as a
// file that cannot be opened); anything else starting with "-" is an option.
bool is_option(std::string_view word) {
    // So "-" alone is a file: its size is 1.
    return word.size() > 1 && word[0] == '-';
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // After "--" every word is a file, a later "--" included.
        if (only_files || !is_option(word)) {
            line.files.push_back(word);
            continue;
        }
        if (word == "--") {
            only_files = true;
            continue;
        }
        // "--size=800x600" splits at the first "=" into name and value; without "=", the whole
        // word is the name.
        const auto eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const OptionSpec* spec = find_option(name);
        // A flag given with "=" ("--help=1") is reported as unknown, with the whole word as
        // subject.
        if (!spec || (!spec->takes_value && eq != std::string::npos)) {
            line.problems.push_back({Kind::UnknownOption, word, {}});
            continue;
        }
        std::string value;
        if (spec->takes_value) {
            if (eq != std::string::npos) {
                value = word.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                line.problems.push_back({Kind::MissingValue, name, {}});
                continue;
            }
        }
        // Values are checked only by the entries; "--open=" adds an empty name, which its entry
        // accepts.
        if (!spec->apply(line, value)) line.problems.push_back({Kind::BadValue, name, value});
    }
    return line;
}

std::vector<std::string> openable_files(const std::vector<std::string>& named,
                                        std::vector<CommandLineProblem>& problems) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const auto& name : named) {
        std::error_code ec;
        // With an error code, an unreadable status has no known type, so exists is false and the
        // name is reported as missing.
        const fs::file_status status = fs::status(name, ec);
        if (!fs::exists(status)) {
            problems.push_back({Kind::MissingFile, name, {}});
        } else if (fs::is_directory(status)) {
            // Only directories are refused; any other existing entry is accepted.
            problems.push_back({Kind::NotAFile, name, {}});
        } else {
            const fs::path absolute = fs::absolute(name, ec);
            // If the absolute path cannot be built, the name is kept as given.
            out.push_back(ec ? name : absolute.lexically_normal().string());
        }
    }
    return out;
}

std::string usage_text() {
    return "Usage: quorvex [OPTION...] [FILE...]\n"
           "\n"
           "Opens the Quorvex window. A project (*.quorvexz) among the FILEs is loaded as\n"
           "プロット読込 loads it (the first one, if several are named); the other FILEs are\n"
           "data files, added to the Files list as 追加 adds them and drawn as 描画 draws.\n"
           "\n"
           "Options:\n"
           "  -h, --help            print this help and exit\n"
           "      --version         print the version and exit\n"
           "  --                    every word after this is a FILE\n"
           "\n"
           "Options for checking an installation (the window does not use or change the\n"
           "places remembered for the user when --screenshot or --quit-when-idle is given):\n"
           "      --screenshot PNG  save a picture of the settled window, then quit\n"
           "      --quit-when-idle  quit as soon as the window is up\n"
           "      --size WxH        window size in pixels\n"
           "      --right PIXELS    width of the right pane\n"
           "      --tab INDEX       tab shown, counted from 0\n"
           "      --open DATAFILE   add a data file without drawing (repeatable)\n"
           "      --recent PROJECT  list a recent project and show the list (repeatable)\n"
           "\n"
           "Unknown options and files that cannot be opened are reported on standard error\n"
           "and in the status line; the window opens all the same.\n"
           "quorvex-cli offers the program's tools without a window.\n";
}

std::string version_text() {
    return std::string("quorvex ") + kAppVersion + "\n";
}

std::string problem_text(const CommandLineProblem& p) {
    switch (p.kind) {
        case Kind::UnknownOption:
            return "不明なオプションを無視しました: " + p.subject;
        case Kind::MissingValue:
            return "オプション " + p.subject + " には値が必要です";
        case Kind::BadValue:
            return "オプション " + p.subject + " の値が不正です: " + p.value;
        case Kind::MissingFile:
            return "ファイルが見つかりません: " + p.subject;
        case Kind::NotAFile:
            return "ファイルではありません: " + p.subject;
    }
    // Reached only for a kind outside the cases above; the subject alone is returned.
    return p.subject;
}

std::string status_text(const std::vector<CommandLineProblem>& problems) {
    std::string out;
    // Problems are joined with " / "; no problems give an empty text.
    for (const auto& p : problems) out += (out.empty() ? "" : " / ") + problem_text(p);
    return out;
}

}  // namespace quorvex
