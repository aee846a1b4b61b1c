/*
 * Runs the command-line program through the Cli fixture and checks each subcommand's option
 * handling by exit status, standard output and standard error. Rejected options give status 2 with
 * the usage text, accepted spellings give 0, failed reads and writes give 1, and a plot with
 * nothing drawn gives 3. The fixture's file() writes inputs into its folder, path() names them and
 * run() returns an Outcome. The tests read a data.csv they never create, and expect it to have
 * headers x and y and two rows. Plot cases compile only when QUORVEX_CLI_PLOT is defined.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;
using quorvex::cli_testing::Cli;
using quorvex::cli_testing::Outcome;

// A file of one line with `width` values over `narrow` one-value lines.
std::string wide_then_narrow(std::size_t width, std::size_t narrow) {
    std::string text = "1";
    // The first line joins `width` ones with commas, e.g. width 3 gives "1,1,1"; each of the
    // `narrow` lines after it holds a single 1.
    for (std::size_t i = 1; i < width; ++i) text += ",1";
    text += '\n';
    for (std::size_t i = 0; i < narrow; ++i) text += "1\n";
    return text;
}

TEST_F(Cli, UnknownOptionsAreUsageErrors) {
    // An existing, empty log keeps the g16 case failing on its misspelled option rather than on a
    // missing file.
    file("h2o.log", "");
    const char* cases[] = {
        "read data.csv --sumary",
        "read data.csv --summary=yes",
        "read data.csv -s",
        "read data.csv --header-rows",
        "read -- data.csv -x",
        "mw H2O --exact",
        "g16 --types Geometry h2o.log",
        "expr --extend",
        "simulate cv --mechanism 1 --steps 2",
#ifdef QUORVEX_CLI_PLOT
        "plot data.csv -o out.png --units cm",
#endif
    };
    // Each case must fail before printing anything, and the usage text must follow a first message
    // line, which is why the search includes the leading newline.
    for (const char* args : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("\nUsage: quorvex-cli "), std::string::npos) << args << ": " << r.err;
    }
    // Spot-checks the first message line for the two kinds of fault: an unrecognised name, and a
    // value attached with = to a flag that takes none.
    EXPECT_TRUE(run("read data.csv --sumary").err.starts_with("unknown option: --sumary\n"));
    EXPECT_TRUE(run("read data.csv --summary=yes").err.starts_with("option --summary takes no value\n"));
}

TEST_F(Cli, DocumentedSpellingsStillWork) {
    // header_rows is the count actually used and header_rows_estimate is reported beside it; here
    // both are 1.
    const std::string summary =
        "{\"headers\":[\"x\",\"y\"],\"row_count\":2,\"header_rows\":1,\"separator\":\"comma\",\"header_rows_estimate\":"
        "1}\n";
    // All three spellings must give byte-identical summaries: a separate value, an attached
    // =value, and options placed before a -- that ends option parsing.
    EXPECT_EQ(run("read data.csv --encoding cp932 --separator auto --header-rows 1 --summary").out, summary);
    EXPECT_EQ(run("read data.csv --encoding=utf-8 --header-rows=1 --summary").out, summary);
    EXPECT_EQ(run("read --summary --header-rows 1 -- data.csv").out, summary);

    const std::string g16 = std::string(QUORVEX_TEST_DATA) + "/appendix/h2o_opt_freq.log";
    // Each of these documented forms must exit 0; the simulate runs write into the fixture folder.
    const char* ok[] = {"mw FeSO4 7H2O", "simulate cv --mechanism 10 -o cv.csv", "simulate ca --o=ca.csv"};
    for (const char* args : ok) EXPECT_EQ(run(args).status, 0) << args;
    EXPECT_EQ(run("g16 --type=Geometry --encoding utf-8 '" + g16 + "'").status, 0);
    // The JSON line handed to run is the request expr reads, and --compile-only answers ok without
    // a value.
    EXPECT_EQ(run("expr --extended --compile-only", "", "", "{\"expr\":\"x+1\"}\n").out, "{\"ok\":true}\n");
    // Both simulate outputs must exist and be non-empty.
    EXPECT_GT(fs::file_size(path("cv.csv")), 0u);
    EXPECT_GT(fs::file_size(path("ca.csv")), 0u);
}

TEST_F(Cli, HeaderRowCountsOutsideIntegersAreUsageErrors) {
    const struct {
        const char* value;
        int status;
        const char* err;
    } cases[] = {
        {"2147483648", 2, "--header-rows is out of range\n"},
        {"1e19", 2, "--header-rows is out of range\n"},
        {"-1e19", 2, "--header-rows is out of range\n"},
        {"inf", 2, "--header-rows is out of range\n"},
        {"nan", 2, "--header-rows needs an integer or auto\n"},
        {"1.5", 2, "--header-rows needs an integer or auto\n"},
        {"2147483647", 1, "ヘッダー行数 2147483647 に対して行数が不足しています。\n"},
        {"-2147483648", 0, ""},  // negative counts mean none
    };
    // The value is attached with =, so a leading minus sign stays part of it. 2147483648 is one
    // past the largest int, and 1e19, -1e19 and inf are out of range too, while nan and 1.5 are
    // not integers. 2147483647 itself parses but then fails with status 1 because the file is far
    // too short.
    for (const auto& c : cases) {
        const Outcome r = run(std::string("read data.csv --summary --header-rows=") + c.value);
        EXPECT_EQ(r.status, c.status) << c.value;
        // An empty expected message matches any standard error, so the last case checks the status
        // only.
        EXPECT_TRUE(r.err.starts_with(c.err)) << c.value << ": " << r.err;
    }
}

TEST_F(Cli, HeaderRowsAutoUsesTheEstimate) {
    const std::string cv = fmt::format("'{}/reader/potentiostat_cv.txt'", QUORVEX_TEST_DATA);
    // Without the option, no header rows are used and generic col_N names appear, though the
    // estimate of 21 is still reported; all 74 lines count as rows.
    EXPECT_EQ(run("read " + cv + " --summary").out,
              "{\"headers\":[\"col_0\",\"col_1\"],\"row_count\":74,\"header_rows\":0,\"separator\":\"comma\","
              "\"header_rows_estimate\":21}\n");
    // auto applies the estimate: 74 − 21 = 53 rows remain and the headers take the file's own
    // names.
    EXPECT_EQ(run("read " + cv + " --summary --header-rows auto").out,
              "{\"headers\":[\"Potential/V\",\"Current/A\"],\"row_count\":53,\"header_rows\":21,"
              "\"separator\":\"comma\",\"header_rows_estimate\":21}\n");
    // Without --summary each cell is printed as its original text, e.g. " 1.500e-06" keeps its
    // leading space.
    EXPECT_TRUE(
        run("read " + cv + " --header-rows=auto")
            .out.starts_with("{\"headers\":[\"Potential/V\",\"Current/A\"],\"rows\":[[\"-0.500\",\" 1.500e-06\"],"));
    file("ws.txt", "t  V\n1  2\n");
    file("tabs.tsv", "t\tV\n1\t2\n");
    // The separator is detected per file: runs of spaces give space and tabs give tab.
    EXPECT_TRUE(run("read ws.txt --summary").out.ends_with("\"separator\":\"space\",\"header_rows_estimate\":1}\n"));
    EXPECT_TRUE(run("read tabs.tsv --summary").out.ends_with("\"separator\":\"tab\",\"header_rows_estimate\":1}\n"));
    // Only the exact word auto is accepted; a longer word starting with it is an error.
    const Outcome bad = run("read data.csv --header-rows automatic");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.starts_with("--header-rows needs an integer or auto\n")) << bad.err;
#ifdef QUORVEX_CLI_PLOT
    // plot takes --header-rows under the same rule, including the usage error for a word other
    // than auto.
    EXPECT_EQ(run("plot " + cv + " -o cv.png --header-rows auto").status, 0);
    EXPECT_GT(fs::file_size(path("cv.png")), 0u);
    EXPECT_EQ(run("plot data.csv -o one.png --header-rows 1").status, 0);
    EXPECT_EQ(run("plot data.csv -o one.png --header-rows many").status, 2);
#endif
}

TEST_F(Cli, ReadPrintsTheWholeDocumentExactly) {
    // A header row with non-ASCII text, a doubled quote, a backslash and a tab inside quotes, then
    // control bytes 0x01 and 0x7f, a quoted line break, a blank line and a row of empty fields.
    file("odd.csv", "名前,\"a\"\"b\",c\\d,\"x\ty\"\n\x01,\x7f,\"two\nlines\"\n\n,,,é\n");
    EXPECT_EQ(run("read odd.csv --header-rows 1").out,
              "{\"headers\":[\"名前\",\"a\\\"b\",\"c\\\\d\",\"x\\ty\"],"
              "\"rows\":[[\"\\u0001\",\"\x7f\",\"two\\nlines\",\"\"],[\"\",\"\",\"\",\"é\"]],\"header_rows\":1}\n");
    file("empty.csv", "a,b\n");
    // A file holding only its header row still prints an empty rows array.
    EXPECT_EQ(run("read empty.csv --header-rows 1").out, "{\"headers\":[\"a\",\"b\"],\"rows\":[],\"header_rows\":1}\n");
}

TEST_F(Cli, FailedWritesOnStandardOutputFailTheCommand) {
    const std::string g16 = std::string(QUORVEX_TEST_DATA) + "/appendix/h2o_opt_freq.log";
    // Every subcommand, and --help, must notice a failed write to standard output and turn it into
    // status 1 with one fixed message.
    const std::string cases[] = {"read data.csv", "read data.csv --summary",
                                 "mw H2O",        "g16 --type Geometry '" + g16 + "'",
                                 "simulate cv",   "simulate ca",
                                 "expr",          "--help"};
    for (const std::string& args : cases) {
        // /dev/full opens normally but fails every write with ENOSPC, so the failure shows only
        // when output is written or flushed.
        const Outcome r = run(args, "/dev/full", "", "{\"expr\":\"1+2\"}\n");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err, "cannot write standard output: No space left on device\n") << args;
    }
    // A failed -o file reports a localized line, then the errno, its text and the quoted path.
    const Outcome file_full = run("simulate cv -o /dev/full");
    EXPECT_EQ(file_full.status, 1);
    EXPECT_EQ(file_full.err, "保存に失敗しました。\n[Errno 28] No space left on device: '/dev/full'\n");
    const Outcome no_folder = run("simulate ca -o missing/ca.csv");
    EXPECT_EQ(no_folder.status, 1);
    EXPECT_EQ(no_folder.err, "保存に失敗しました。\n[Errno 2] No such file or directory: 'missing/ca.csv'\n");
}

TEST_F(Cli, PipeWithoutWriterIsRefusedAtOnce) {
    // A named pipe with no writer: a plain open for reading would block until a writer appears, so
    // the command must refuse it from its file type instead of waiting.
    ASSERT_EQ(::mkfifo(path("pipe.csv").c_str(), 0600), 0);
    const Outcome r = run("read pipe.csv", "", "timeout 20");  // 124 if it waited
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "読み込み失敗: not a regular file: 'pipe.csv'\n");
}

// One wide line over many short ones: the document is 150 times the file. It must be
// written as it is made, within a small memory limit, or refused when the padded cells
// exceed the budget; never an abort.
TEST_F(Cli, WideFilesStreamWithinMemoryOrAreRefused) {
#ifdef QUORVEX_SANITIZED  // the sanitizers reserve far more address space than the limit
    const std::string limit;
#else
    const std::string limit = "ulimit -v 1048576 &&";  // 1 GiB of address space
#endif
    // 1001 columns over 10000 one-value rows: each short row is padded to 1001 cells, about 10
    // million cells in all, well under the 200000000-cell limit.
    file("wide.csv", wide_then_narrow(1001, 10000));
    const Outcome r = run("read wide.csv", "", limit);
    ASSERT_EQ(r.status, 0) << r.err;
    // Rebuilds the exact document: headers col_0 to col_1000, the wide row, then every narrow row
    // padded with 1000 empty strings.
    std::string expected = "{\"headers\":[\"col_0\"";
    for (int i = 1; i <= 1000; ++i) expected += ",\"col_" + std::to_string(i) + "\"";
    expected += "],\"rows\":[[\"1\"";
    for (int i = 1; i <= 1000; ++i) expected += ",\"1\"";
    expected += "]";
    std::string narrow = ",[\"1\"";
    for (int i = 1; i <= 1000; ++i) narrow += ",\"\"";
    narrow += "]";
    for (int i = 0; i < 10000; ++i) expected += narrow;
    expected += "],\"header_rows\":0}\n";
    // Compared with == so that a mismatch reports only the two sizes instead of printing megabytes
    // of text.
    EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs; expected " << expected.size();

    // 20001 rows × 10001 columns = 200030001 cells, just over the 200000000 limit, so the read is
    // refused with status 1.
    file("wider.csv", wide_then_narrow(10001, 20000));
    const Outcome refused = run("read wider.csv", "", limit);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "読み込み失敗: too many cells: 20001 rows × 10001 columns exceed the limit of 200000000 cells\n");
}

#ifdef QUORVEX_CLI_PLOT
TEST_F(Cli, PlotWritesTheFigureButExitsThreeWhenNothingWasDrawn) {
    // words.csv has no numbers to draw and one_column.csv has no Y column; both still write a
    // figure but exit 3.
    file("words.csv", "x,y\na,b\n");
    file("one_column.csv", "1\n2\n");
    const struct {
        const char* file;
        const char* skip;
    } cases[] = {{"words.csv", ""}, {"one_column.csv", "one_column.csv: Y列が未設定/不在。スキップ\n"}};
    for (const auto& c : cases) {
        const Outcome r = run(std::string("plot ") + c.file + " -o empty.svg");
        EXPECT_EQ(r.status, 3) << c.file;
        // The final status line changes when a file was skipped.
        const std::string status = *c.skip ? "描画完了（いくつかスキップあり）" : "描画完了";
        // Qt may put a note about its runtime folder first.
        EXPECT_TRUE(r.err.ends_with(c.skip + status + "\nno series could be drawn\n")) << c.file << ": " << r.err;
        EXPECT_GT(fs::file_size(path("empty.svg")), 0u);
        // Removing the figure lets the next case's size check see only its own output.
        fs::remove(path("empty.svg"));
    }
    // One drawable file among undrawable ones is enough for status 0.
    const Outcome drawn = run("plot data.csv words.csv -o some.png");
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_GT(fs::file_size(path("some.png")), 0u);
}

TEST_F(Cli, PlotReportsAFigureThatCouldNotBeWritten) {
    // Three kinds of unwritable target: symlinks to /dev/full for each format, a missing folder,
    // and a directory carrying the output's name.
    fs::create_directory(path("folder.png"));
    for (const char* name : {"full.svg", "full.pdf", "full.png"}) fs::create_symlink("/dev/full", path(name));
    for (const char* out : {"full.svg", "full.pdf", "full.png", "missing/out.svg", "folder.png"}) {
        const Outcome r = run(std::string("plot data.csv -o ") + out);
        EXPECT_EQ(r.status, 1) << out;
        // Only the shared prefix is checked, since the errno differs between cases.
        EXPECT_NE(r.err.find("保存に失敗しました。\n[Errno "), std::string::npos) << out << ": " << r.err;
    }
}
#endif

}  // namespace
