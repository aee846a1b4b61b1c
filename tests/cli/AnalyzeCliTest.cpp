// quorvex-cli analyze as a user runs it: the built program in a scratch folder.

#include "CliFixture.h"

namespace {

using quorvex::cli_testing::Outcome;
using quorvex::cli_testing::slurp;

class Analyze : public quorvex::cli_testing::Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        file("lsv.csv", "E,I\n0.000,1\n0.001,1\n0.002,1\n");
        file("sq.csv", "x,y\n0,0\n1,1\n3,9\n");
    }
    // Runs `quorvex-cli analyze ARGS` in the scratch folder; ARGS is shell text.
    Outcome run(const std::string& args) const { return Cli::run("analyze " + args); }
};

// Standard output is compared byte for byte: CRLF line ends, and every number written with a
// decimal point.
TEST_F(Analyze, WritesWhatSaveWrites) {
    struct Case {
        const char* args;
        std::string bytes;
    };
    // With the right-end rectangle rule on sq.csv, the sum is 1·1 = 1 at x=1, then 1 + 2·9 = 19 at
    // x=3. The default diff gives 1 and 4 at the ends and (1·9 + 3·1 − 4·0)/6 = 2 at x=1. The
    // midpoint mode gives the slopes 1 and 4 at x = 0.5 and 2.
    const Case cases[] = {
        {"integrate lsv.csv --header-rows 1 --x E --y I", "0.0,0.0\r\n0.001,0.001\r\n0.002,0.002\r\n"},
        {"integrate lsv.csv --header-rows 1 --x E --y I --set an_lsv_mode_var=true --set an_out_include_header=true",
         "x_int,y_int\r\n0.0,0.0\r\n0.001,0.01\r\n0.002,0.02\r\n"},
        {"integrate sq.csv --header-rows 1 --x x --y y --set 'an_int_method_var=矩形則（右端）'",
         "0.0,0.0\r\n1.0,1.0\r\n3.0,19.0\r\n"},
        {"diff sq.csv --header-rows 1 --x x --y y --set an_out_delim_var=tsv", "0.0\t1.0\r\n1.0\t2.0\r\n3.0\t4.0\r\n"},
        {"diff sq.csv --header-rows 1 --x x --y y --set 'an_diff_mode=区間の中点（n-1点）' --set an_out_enc=utf-8-sig",
         "\xEF\xBB\xBF"
         "0.5,1.0\r\n2.0,4.0\r\n"},
        // Without a header row the columns are named as the tab names them, and the name line
        // is a row of cells that are no numbers: empty fields, its neighbour's slope next to it.
        {"diff sq.csv --x col_0 --y col_1", ",\r\n0.0,1.0\r\n1.0,2.0\r\n3.0,4.0\r\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.bytes) << c.args;
    }
}

// With -o, standard output stays empty. The trapezoid result is 0.5 at x=1, then 0.5 + (1+9)/2·2 =
// 10.5. The second header cell is the given name in cp932.
TEST_F(Analyze, WritesTheFileGivenWithO) {
    const Outcome r =
        run("integrate sq.csv --header-rows 1 --x x --y y --set an_out_enc=cp932 "
            "--set an_intxy_outy_name=電荷 --set an_out_include_header=1 -o out.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(path("out.csv")), "x_int,\x93\x64\x89\xD7\r\n0.0,0.0\r\n1.0,0.5\r\n3.0,10.5\r\n");
}

// A missing operand or --x, unknown names or values, --header-rows 51, a zero line width, a
// setting without "=" and unknown flags all exit 2, with the usage text and no output.
TEST_F(Analyze, UsageErrorsExitTwo) {
    const char* cases[] = {
        "integrate",
        "median sq.csv --x x --y y",
        "integrate sq.csv --y y",
        "integrate sq.csv --x x --y y --set nope=1",
        "integrate sq.csv --x x --y y --set an_lsv_mode=maybe",
        "integrate sq.csv --x x --y y --set an_int_method=simpson",
        "integrate sq.csv --x x --y y --set an_out_enc=latin-1",
        "integrate sq.csv --x x --y y --header-rows 51",
        "integrate sq.csv --x x --y y --set an_preview_lw=0",
        "integrate sq.csv --x x --y y --set novalue",
        "integrate sq.csv --x x --y y --bogus",
    };
    for (const char* args : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("Usage: quorvex-cli analyze"), std::string::npos) << args;
    }
}

// Failures found after the arguments are accepted exit 1 with nothing on standard output: an
// unknown column, an unreadable file, and a header name that cp932 cannot encode.
TEST_F(Analyze, FailuresGoToStandardErrorWithStatusOne) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"integrate sq.csv --header-rows 1 --x x --y nope", "X 列または Y 列が未選択/不正です。"},
        {"diff missing.csv --header-rows 1 --x x --y y", "以下の（解析）ファイルは読み込みに失敗しました："},
        {"integrate sq.csv --header-rows 1 --x x --y y --set an_out_enc=cp932 --set an_out_include_header=true "
         "--set an_intxy_outy_name=😀",
         "保存エラー"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace
