// quorvex-cli plot --describe: the drawn figure as one JSON document, with the column choice
// and settings of the command line.

#ifdef QUORVEX_CLI_PLOT

#include <nlohmann/json.hpp>

#include "cli/CliFixture.h"

namespace {

using nlohmann::json;
using quorvex::cli_testing::Cli;
using quorvex::cli_testing::Outcome;

class PlotDescribe : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        file("a.csv", "t,u,v\n1,10,100\n2,20,200\n3,30,300\n");
        file("b.csv", "t,u,w\n0,-1,5\n4,-2,6\n");
    }
    // The one JSON line on standard output.
    static json document(const Outcome& r) {
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
        return json::parse(r.out);
    }
    static std::vector<std::string> labels(const json& axes) {
        std::vector<std::string> out;
        for (const auto& a : axes["artists"]) out.push_back(a.value("label", ""));
        return out;
    }
};

TEST_F(PlotDescribe, ColumnsChosenForEveryFile) {
    // Guessed columns: t against the next columns of each file.
    const json guessed = document(run("plot a.csv b.csv --header-rows 1 --describe"));
    EXPECT_EQ(labels(guessed["axes"][0]),
              (std::vector<std::string>{"a.csv : u", "a.csv : v", "b.csv : u", "b.csv : w"}));
    EXPECT_EQ(guessed["status"], "描画完了");

    // --x and --y for every file; a Y equal to X is not drawn, as in the window.
    const Outcome r = run("plot a.csv b.csv --header-rows=1 -x u --y t --y u --describe -o both.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    const json d = document(r);
    ASSERT_EQ(d["axes"].size(), 1u);
    const json& main = d["axes"][0];
    EXPECT_EQ(labels(main), (std::vector<std::string>{"a.csv : t", "b.csv : t"}));
    EXPECT_EQ(main["artists"][0]["xrange"], json({10.0, 30.0}));
    EXPECT_EQ(main["artists"][1]["xrange"], json({-2.0, -1.0}));
    EXPECT_EQ(main["artists"][1]["color"], "#ff7f0e");  // the second file's palette colour
    EXPECT_EQ(main["legend"]["entries"], json({"a.csv : t", "b.csv : t"}));
    EXPECT_GT(std::filesystem::file_size(path("both.svg")), 0u);
}

// Settings given with --set reach the figure: log scale, inversion, scatter, legend off.
TEST_F(PlotDescribe, SettingsShowInTheDescription) {
    const Outcome r =
        run("plot a.csv --header-rows 1 --y v --describe --set 'y_axis_scale_mode=対数 (log10)' --set x_invert=true "
            "--set plot_type=散布図 --set legend=false --set title_show=false --set x_auto=false --set xmin=0 "
            "--set xmax=4");
    ASSERT_EQ(r.status, 0) << r.err;
    const json main = document(r)["axes"][0];
    EXPECT_FALSE(main.contains("title"));
    EXPECT_EQ(main["yscale"], "log");
    EXPECT_EQ(main["xscale"], "linear");
    EXPECT_EQ(main["xlim"], json({4.0, 0.0}));  // inverted: the larger limit first
    EXPECT_EQ(main["yticks"]["major"], json({100.0}));
    EXPECT_EQ(main["yticks"]["labels"], json({"10²"}));
    EXPECT_EQ(main["artists"],
              json::parse(R"([{"kind":"scatter","label":"a.csv : v","color":"#1f77b4","marker":"o","markersize":2.0,)"
                          R"("n":3,"xrange":[1.0,3.0],"yrange":[100.0,300.0]}])"));
    EXPECT_EQ(main["legend"], json::parse(R"({"visible":false,"entries":[]})"));
}

TEST_F(PlotDescribe, UsageErrorsAndNothingDrawn) {
    const struct {
        const char* args;
        const char* err;
    } usage[] = {
        {"plot a.csv --header-rows 1 --y w --describe", "no column named 'w' in a.csv\n"},
        {"plot a.csv b.csv --header-rows 1 --y v --describe", "no column named 'v' in b.csv\n"},
        {"plot a.csv --header-rows 1 --x T --describe", "no column named 'T' in a.csv\n"},
        {"plot a.csv", "plot needs -o OUT or --describe\n"},
        {"plot --describe", "at least one FILE is needed\n"},
        {"plot a.csv --describe --set nothing=1", "--set: unknown key: nothing\n"},
        {"plot a.csv --describe --set legend", "--set: expected KEY=VALUE, got \"legend\"\n"},
    };
    for (const auto& c : usage) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }

    // Nothing to draw: still described, exit 3 as with -o.
    file("words.csv", "x,y\na,b\n");
    const Outcome empty = run("plot words.csv --describe");
    EXPECT_EQ(empty.status, 3);
    const json d = document(empty);
    EXPECT_EQ(d["axes"][0]["artists"], json::array());
    EXPECT_EQ(d["status"], "描画完了");
    EXPECT_TRUE(empty.err.ends_with("描画完了\nno series could be drawn\n")) << empty.err;
}

}  // namespace

#endif
