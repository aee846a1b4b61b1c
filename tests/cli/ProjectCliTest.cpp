// quorvex-cli bundle, render and plot --set: projects made and drawn by scripts.

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "core/persist/BundleArchive.h"

namespace quorvex::cli_testing {
namespace {

using ProjectCli = Cli;

// bundle turns two CSV files plus column and setting choices into a project archive. The archive
// is read back to check its datasets and document, and render then draws it to each output format.
TEST_F(ProjectCli, BundleMakesAProjectThatRenderDraws) {
    file("cv.csv", "E,I,Q\n0.1,1,5\n0.2,2,6\n");
    file("b.csv", "E,I,Q\n0,1,2\n");
    const Outcome made = run(
        "bundle cv.csv b.csv --header-rows 1 --x E --y Q --y I --set labels.title=走査 --set axes.limits.x_auto=false "
        "--set axes.limits.xmin=0.05 --set 'notes.user_memo=\\\"1\\\"' -o p.quorvexz");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const persist::BundleContents project = persist::read_bundle_archive(path("p.quorvexz").string());
    ASSERT_EQ(project.datasets.size(), 2u);
    EXPECT_EQ(project.datasets[0].x_name, "E");
    // Y columns keep their command-line order, Q before I, and the one column choice applies to
    // both files.
    EXPECT_EQ(project.datasets[1].y_names, (std::vector<std::string>{"Q", "I"}));
    EXPECT_EQ(project.datasets[0].rows.to_vectors(),
              (std::vector<std::vector<std::string>>{{"0.1", "1", "5"}, {"0.2", "2", "6"}}));
    EXPECT_EQ(project.document["labels"]["title"], "走査");
    EXPECT_EQ(project.document["axes"]["limits"]["x_auto"], false);
    // The limit given with --set is stored as the string "0.05", while x_auto becomes a boolean.
    EXPECT_EQ(project.document["axes"]["limits"]["xmin"], "0.05");
    EXPECT_EQ(project.document["notes"]["user_memo"], "1");  // a JSON text stays text

    // Each of the three extensions must give a non-empty file, with one more --set applied at
    // render time.
    for (const char* out : {"p.png", "p.svg", "p.pdf"}) {
        const Outcome drawn = run(std::string("render p.quorvexz -o ") + out + " --set style.linewidth=2.5");
        EXPECT_EQ(drawn.status, 0) << out << ": " << drawn.err;
        EXPECT_GT(std::filesystem::file_size(path(out)), 0u) << out;
    }
}

// Runtime failures (missing or non-ZIP input, a bad value, an unwritable output) exit 1. Usage
// errors (an unknown key, a missing =, a bad extension, no output, an unknown column) exit 2.
TEST_F(ProjectCli, FailuresAndMalformedOptions) {
    file("data.csv", "x,y\n1,2\n3,4\n");
    // Plain CSV text under the archive extension, so reading it fails with the not-ZIP message.
    file("plain.quorvexz", "x,y\n");
    ASSERT_EQ(run("bundle data.csv --header-rows 1 -o p.quorvexz").status, 0);
    const struct {
        const char* args;
        int status;
        const char* err_start;
    } cases[] = {
        {"render missing.quorvexz -o a.png", 1, "ファイルが見つかりません。\n"},
        {"render plain.quorvexz -o a.png", 1, "読込に失敗しました。\nZIP 形式のファイルではありません: "},
        {"render p.quorvexz -o a.png --set style.linewidth=wide", 1,
         "style.linewidth: expected a finite number, got \\\"wide\\\"\n"},
        {"render p.quorvexz -o a.png --set labels.titel=x", 2, "--set: unknown key: labels.titel\n"},
        {"render p.quorvexz -o a.png --set labels.title", 2, "--set: expected KEY=VALUE"},
        {"render p.quorvexz -o a.gif", 2, "the output must end in .png, .svg or .pdf\n"},
        {"render p.quorvexz", 2, "render needs -o OUT or --describe\n"},
        {"bundle data.csv --header-rows 1 --x z -o q.quorvexz", 2, "no column named 'z' in data.csv\n"},
        {"bundle data.csv missing.csv -o q.quorvexz", 1, "以下のファイルは読み込みに失敗しました："},
        {"bundle data.csv -o missing/q.quorvexz", 1, "保存に失敗しました。\n[Errno 2]"},
        {"plot data.csv -o a.png --set style.fit.degree=[2]", 1, "style.fit.degree: expected an integer, got [2]\n"},
        {"plot data.csv -o a.png --set datasets.0.x_expr=x", 2, "--set: unknown key: datasets.0.x_expr\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        std::string expected = c.err_start;
        // Each quote preceded by a backslash loses the backslash, so the expected text shows wide
        // in plain double quotes.
        for (std::size_t at = 0; (at = expected.find("\\\"", at)) != std::string::npos;) expected.erase(at, 1);
        // Only the start of standard error is compared; text after it, such as what follows the
        // ZIP or save message, is not checked.
        EXPECT_TRUE(r.err.starts_with(expected)) << c.args << ": " << r.err;
    }
    // None of the failed bundle commands leaves its output file behind.
    EXPECT_FALSE(std::filesystem::exists(path("q.quorvexz")));
    // Known keys of both value kinds still work under plot.
    EXPECT_EQ(run("plot data.csv -o a.png --set labels.title=T --set style.markers_enabled=false").status, 0);
}

}  // namespace
}  // namespace quorvex::cli_testing
