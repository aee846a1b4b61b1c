// The window program's command line: options anywhere among the files, values joined or
// apart, "--" ending the options, and every word it cannot follow told as a problem, never
// thrown.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "core/app/AppState.h"
#include "core/app/CommandLine.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;
using Kind = CommandLineProblem::Kind;
using Problems = std::vector<CommandLineProblem>;

// Each case is parsed on its own, and problems are compared in the order of the words. The cases
// show a value is taken even when it starts with "-" (--tab -1), that --size needs WxH, and that
// an empty joined value is BadValue rather than MissingValue. An option that takes no value is
// unknown when given one (--help=1).
TEST(CommandLine, FilesAndOptionsInAnyOrder) {
    struct Case {
        const char* what;
        Words args;
        Words files;
        Problems problems;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"files in order", {"b.csv", "p.quorvexz", "a.csv"}, {"b.csv", "p.quorvexz", "a.csv"}, {}},
        {"options between files", {"a.csv", "--tab", "2", "b.csv"}, {"a.csv", "b.csv"}, {}},
        {"after -- every word is a file", {"--", "--tab", "-x.csv"}, {"--tab", "-x.csv"}, {}},
        {"a lone - is a file", {"-"}, {"-"}, {}},
        {"unknown options are told and skipped",
         {"--bogus", "a.csv", "-x", "--help=1"},
         {"a.csv"},
         {{Kind::UnknownOption, "--bogus", ""},
          {Kind::UnknownOption, "-x", ""},
          {Kind::UnknownOption, "--help=1", ""}}},
        {"a value missing at the end", {"a.csv", "--size"}, {"a.csv"}, {{Kind::MissingValue, "--size", ""}}},
        {"values that do not read",
         {"--size", "800", "--tab", "-1", "--right=0", "--size=12x", "--screenshot="},
         {},
         {{Kind::BadValue, "--size", "800"},
          {Kind::BadValue, "--tab", "-1"},
          {Kind::BadValue, "--right", "0"},
          {Kind::BadValue, "--size", "12x"},
          {Kind::BadValue, "--screenshot", ""}}},
        // A value is taken as given, even one that looks like an option.
        {"an option's value is never a file", {"--open", "--x.csv", "b.csv"}, {"b.csv"}, {}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse_command_line(c.args);
        EXPECT_EQ(line.files, c.files) << c.what;
        EXPECT_EQ(line.problems, c.problems) << c.what;
        // None of these words asks for help or version, so both flags stay false in every case.
        EXPECT_FALSE(line.help || line.version) << c.what;
    }
}

TEST(CommandLine, HelpVersionAndCheckOptions) {
    EXPECT_TRUE(parse_command_line({"a.csv", "--help"}).help);
    EXPECT_TRUE(parse_command_line({"-h"}).help);
    EXPECT_TRUE(parse_command_line({"--bogus", "--version"}).version);
    // After "--", --version is a file name, so the version flag stays unset.
    EXPECT_FALSE(parse_command_line({"--", "--version"}).version);

    const CommandLine line =
        parse_command_line({"--screenshot", "shot.png", "--size=1400x900", "--right", "600", "--tab=3", "--open",
                            "a.csv", "--recent", "p.quorvexz", "--open=b.csv", "--quit-when-idle"});
    EXPECT_TRUE(line.problems.empty());
    // Files named through --open and --recent go into the check options, not into files, so files
    // stays empty.
    EXPECT_TRUE(line.files.empty());
    const WindowCheckOptions& check = line.check;
    EXPECT_EQ(check.screenshot, "shot.png");
    EXPECT_EQ(check.size, std::pair(1400, 900));
    EXPECT_EQ(check.right, 600);
    EXPECT_EQ(check.tab, 3);
    // Repeated --open options add up in the order given, in both the separate and the joined form.
    EXPECT_EQ(check.open, (Words{"a.csv", "b.csv"}));
    EXPECT_EQ(check.recent, (Words{"p.quorvexz"}));
    EXPECT_TRUE(check.quit_when_idle);
    EXPECT_TRUE(check.any());
    // Only a check leaves the places remembered for the user alone.
    EXPECT_FALSE(parse_command_line({"--size", "800x600", "--tab", "1", "a.csv"}).check.any());
}

// Files are checked where the program starts; the ones kept are absolute, so that a project
// goes into the recent-projects list under a path that holds from anywhere.
TEST(CommandLine, OpenableFilesAreAbsoluteAndTheOthersTold) {
    // The process id keeps parallel runs apart, and remove_all first clears any leftovers from an
    // earlier run.
    const fs::path dir = fs::temp_directory_path() / ("quorvex-cmdline-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.csv") << "x,y\n1,2\n";
    std::ofstream(dir / "p.quorvexz") << "PK";
    const fs::path before = fs::current_path();
    // Relative names are resolved against the current directory, so the test moves into sub, where
    // ../a.csv points to the created file.
    fs::current_path(dir / "sub");

    // The list arrives with a problem already in it, and openable_files appends its own problems
    // after it rather than replacing the list.
    Problems problems{{Kind::UnknownOption, "--x", ""}};
    const Words files =
        openable_files({"../a.csv", (dir / "p.quorvexz").string(), "gone.csv", "..", "./../sub/../a.csv"}, problems);
    // The directory and the folder are restored before any expectation, so the tests that follow
    // see the old working directory.
    fs::current_path(before);
    fs::remove_all(dir);

    // ../a.csv and ./../sub/../a.csv both become the same normalized absolute path, and both are
    // kept; the missing file and the directory are reported by the word as given.
    EXPECT_EQ(files, (Words{(dir / "a.csv").string(), (dir / "p.quorvexz").string(), (dir / "a.csv").string()}));
    EXPECT_EQ(
        problems,
        (Problems{{Kind::UnknownOption, "--x", ""}, {Kind::MissingFile, "gone.csv", ""}, {Kind::NotAFile, "..", ""}}));
}

TEST(CommandLine, TextsForTheConsoleAndTheStatusLine) {
    const std::pair<CommandLineProblem, std::string> cases[] = {
        {{Kind::UnknownOption, "--bogus", ""}, "不明なオプションを無視しました: --bogus"},
        {{Kind::MissingValue, "--size", ""}, "オプション --size には値が必要です"},
        {{Kind::BadValue, "--tab", "x"}, "オプション --tab の値が不正です: x"},
        {{Kind::MissingFile, "データ.csv", ""}, "ファイルが見つかりません: データ.csv"},
        {{Kind::NotAFile, "/tmp", ""}, "ファイルではありません: /tmp"},
    };
    Problems all;
    std::string joined;
    for (const auto& [problem, text] : cases) {
        EXPECT_EQ(problem_text(problem), text);
        all.push_back(problem);
        // status_text is expected to join the problem texts in order with " / ", with no separator
        // before the first.
        joined += (joined.empty() ? "" : " / ") + text;
    }
    EXPECT_EQ(status_text(all), joined);
    EXPECT_EQ(status_text({}), "");

    EXPECT_EQ(version_text(), std::string("quorvex ") + kAppVersion + "\n");
    const std::string usage = usage_text();
    // rfind with position 0 matches only at the start, so this checks that the usage text begins
    // with the Usage line.
    EXPECT_EQ(usage.rfind("Usage: quorvex [OPTION...] [FILE...]\n", 0), 0u);
    for (const char* option : {"--help", "--version", "--screenshot", "--quit-when-idle", "--size", "--right", "--tab",
                               "--open", "--recent"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace quorvex
