// quorvex-cli analyze with the linear, cross-file, expression, clip, low-pass, fc and segment
// operations, as a user runs it.

#include "cli/CliFixture.h"

namespace quorvex::cli_testing {
namespace {

// The inputs are: a.csv with y = 10x for x 1..5, b.csv with its X values out of order, cv.csv with
// E rising, falling and rising again, and t.csv sampled every 0.01.
class AnalyzeTransforms : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        file("a.csv", "x,y\n1,10\n2,20\n3,30\n4,40\n5,50\n");
        file("b.csv", "t,v\n4,4\n2,2\n3,3\n");
        file("cv.csv", "E,I\n0,0\n1,1\n2,2\n1,3\n0,4\n1,5\n2,6\n");
        file("t.csv", "t,v\n0,1\n0.01,1\n0.02,1\n0.03,1\n");
    }
};

TEST_F(AnalyzeTransforms, WritesWhatSaveWrites) {
    struct Case {
        const char* args;
        std::string bytes;
    };
    // linear: x 1 becomes 2·1 + 1 = 3 and y 10 becomes 10 − 10 = 0. cross by X keeps only the
    // shared X values 2..4 after ordering B, so 20 − 2 = 18. cross by index pairs the rows in file
    // order (10+4, 20+2, 30+3) and keeps A's X. In expr, i counts rows from 0 and N is 5, so 10/5
    // = 2. clip keeps the second and third rows. The moving average shrinks at the ends: (10+20)/2
    // = 15, (40+50)/2 = 45.
    const Case cases[] = {
        {"analyze linear a.csv --header-rows 1 --x x --y y --set an_axb_ax=2 --set an_axb_bx=1 --set an_axb_b=-10",
         "3.0,0.0\r\n5.0,10.0\r\n7.0,20.0\r\n9.0,30.0\r\n11.0,40.0\r\n"},
        {"analyze cross a.csv --header-rows 1 --x x --y y --file-b b.csv --xb t --yb v --set an_cross_op=- "
         "--set an_out_include_header=1",
         "x_AB,y_AB\r\n2.0,18.0\r\n3.0,27.0\r\n4.0,36.0\r\n"},
        {"analyze cross a.csv --header-rows 1 --x x --y y --file-b b.csv --xb t --yb v --set an_cross_align=index",
         "1.0,14.0\r\n2.0,22.0\r\n3.0,33.0\r\n"},
        {"analyze expr a.csv --header-rows 1 --x x --y y --set 'an_expr_x_expr=i' --set 'an_expr_y_expr=y/N'",
         "0.0,2.0\r\n1.0,4.0\r\n2.0,6.0\r\n3.0,8.0\r\n4.0,10.0\r\n"},
        {"analyze clip a.csv --header-rows 1 --x x --y y --set an_clip_mode=index --set an_clip_i_start=2 "
         "--set an_clip_i_end=3",
         "2.0,20.0\r\n3.0,30.0\r\n"},
        {"analyze lowpass a.csv --header-rows 1 --x x --y y --set an_lpf_ma_window=3",
         "1.0,15.0\r\n2.0,20.0\r\n"
         "3.0,30.0\r\n4.0,40.0\r\n5.0,45.0\r\n"},
        {"analyze segments cv.csv --header-rows 1 --x E --y I --set an_segdiv_start=2 --set an_segdiv_end=2",
         "2.0,2.0\r\n1.0,3.0\r\n0.0,4.0\r\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.bytes) << c.args;
    }
}

// fc prints its value on a line of its own. In CV mode it needs a positive scan rate, and 0 is
// refused with status 1.
TEST_F(AnalyzeTransforms, FcPrintsTheFieldAndSegmentsTheCount) {
    Outcome r = run("analyze fc t.csv --header-rows 1 --x t --y v");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "5\n");
    r = run("analyze fc t.csv --header-rows 1 --x t --y v --set an_lpf_cv_mode=1 --set an_lpf_cv_scanrate=0.1");
    EXPECT_EQ(r.out, "0.5\n");
    r = run("analyze fc t.csv --header-rows 1 --x t --y v --set an_lpf_cv_mode=1 --set an_lpf_cv_scanrate=0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("走査速度 v を正の数で入力してください。"), std::string::npos) << r.err;

    // segments writes its count to standard error. The turning point (2,2) closes one segment and
    // opens the next, so it is written twice.
    r = run("analyze segments cv.csv --header-rows 1 --x E --y I");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "セグメント数：3\n");
    EXPECT_EQ(r.out, "0.0,0.0\r\n1.0,1.0\r\n2.0,2.0\r\n2.0,2.0\r\n1.0,3.0\r\n0.0,4.0\r\n");
}

// Options that the operation does not take, unknown methods and an out-of-range filter order are
// usage errors and exit 2.
TEST_F(AnalyzeTransforms, UsageErrorsAndFailures) {
    const char* usage[] = {
        "analyze cross a.csv --header-rows 1 --x x --y y",                                // no file B
        "analyze cross a.csv --header-rows 1 --x x --y y --file-b b.csv --xb t",          // no Y(B)
        "analyze linear a.csv --header-rows 1 --x x --y y --file-b b.csv --xb t --yb v",  // B belongs to cross
        "analyze lowpass a.csv --x x --y y --set an_lpf_method=median",
        "analyze lowpass a.csv --x x --y y --set an_lpf_bt_order=14",
        "analyze clip a.csv --x x --y y --set an_clip_mode=rows",
    };
    for (const char* args : usage) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage: quorvex-cli analyze"), std::string::npos) << args << "\n" << r.err;
    }
    struct Case {
        const char* args;
        const char* message;
    };
    // Values that fail only when the operation runs exit 1 with the message on standard error.
    // Clip by X without X limits is one of them.
    const Case failures[] = {
        {"analyze linear a.csv --header-rows 1 --x x --y y --set an_axb_a=abc", "y' の c は数値で入力してください。"},
        {"analyze cross a.csv --header-rows 1 --x x --y y --file-b b.csv --xb t --yb nope",
         "X(A)/Y(A) または X(B)/Y(B) の指定が不正です。"},
        {"analyze cross a.csv --header-rows 1 --x x --y y --file-b missing.csv --xb t --yb v",
         "以下の（解析）ファイルは読み込みに失敗しました："},
        {"analyze clip a.csv --header-rows 1 --x x --y y", "X最小/最大を数値で入力してください。"},
    };
    for (const auto& c : failures) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace
}  // namespace quorvex::cli_testing
