// quorvex-cli peaks as a user runs it: the Detect tab's search on one drawn column pair,
// written as the tab's CSV.

#include <algorithm>
#include <string>

#include "cli/CliFixture.h"

namespace quorvex::cli_testing {
namespace {

// Every peaks output starts with this header row, and each row ends in CRLF.
constexpr const char* kHeader = "axis,label,kind,peak,x,y,index\r\n";

class PeaksCli : public Cli {
protected:
    // Each test starts with w.csv: eight rows at X = 0 to 7, with the turning points one step
    // apart.
    void SetUp() override {
        Cli::SetUp();
        // Maxima at 1, 3 and 5; minima at 2, 4 and 6.
        file("w.csv", "x,y\n0,0\n1,2\n2,0\n3,3\n4,-1\n5,1\n6,-2\n7,0\n");
    }
};

// With no search options only maxima are listed, and the highest one, at X = 3, is left out, so
// only X = 1 and X = 5 remain.
TEST_F(PeaksCli, DefaultsFindMaximaWithTheTabsSpacing) {
    const Outcome r = run("peaks w.csv --header-rows 1 --x x --y y");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row gives the axis, the label (file : column), the artist kind, the peak type, X and Y
    // with one decimal, and the data-row index, which equals X here.
    EXPECT_EQ(r.out,
              std::string(kHeader) + "left,w.csv : y,line,max,1.0,2.0,1\r\nleft,w.csv : y,line,max,5.0,1.0,5\r\n");
}

// A prominence of 2.5 leaves only the 3.0 maximum. --min-dx 2.5 keeps X = 1 and X = 5, which are 4
// apart. The reversed --xlim 4.5,2.5 still searches 2.5 to 4.5 and keeps the maximum at 3 and the
// minimum at 4.
TEST_F(PeaksCli, OptionsAsTheTabReadsThem) {
    struct Case {
        const char* args;
        const char* rows;
    } cases[] = {
        // Unreadable values count as the tab counts them: 1 point, no prominence test.
        {"--max --min --min-points abc --prominence x",
         "left,w.csv : y,line,max,1.0,2.0,1\r\nleft,w.csv : y,line,max,3.0,3.0,3\r\n"
         "left,w.csv : y,line,max,5.0,1.0,5\r\nleft,w.csv : y,line,min,2.0,0.0,2\r\n"
         "left,w.csv : y,line,min,4.0,-1.0,4\r\nleft,w.csv : y,line,min,6.0,-2.0,6\r\n"},
        {"--max --min-points 1 --prominence 2.5", "left,w.csv : y,line,max,3.0,3.0,3\r\n"},
        {"--max --min-points 0 --min-dx 2.5",
         "left,w.csv : y,line,max,1.0,2.0,1\r\nleft,w.csv : y,line,max,5.0,1.0,5\r\n"},
        {"--max --min --min-points 1 --xlim 4.5,2.5",
         "left,w.csv : y,line,max,3.0,3.0,3\r\nleft,w.csv : y,line,min,4.0,-1.0,4\r\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(std::string("peaks w.csv --header-rows 1 --x x --y y ") + c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.out, std::string(kHeader) + c.rows) << c.args;
    }
}

// The commands lack --y, lack a file, give a one-value --xlim, name a missing column, use an
// unknown --set key or pass an unknown option; each exits 2 with an empty standard output.
TEST_F(PeaksCli, UsageErrors) {
    for (const char* args :
         {"peaks w.csv --header-rows 1 --x x", "peaks --x x --y y", "peaks w.csv --header-rows 1 --x x --y y --xlim 3",
          "peaks w.csv --header-rows 1 --x x --y nope", "peaks w.csv --header-rows 1 --x x --y y --set no_such=1",
          "peaks w.csv --x x --y y --bogus"}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

// A three-cycle voltammogram as a potentiostat exports it: the filtered search finds the
// anodic and the cathodic peak of each cycle and nothing else.
TEST_F(PeaksCli, LowPassFindsOnePeakPairPerCycle) {
    const std::string data = std::string(QUORVEX_TEST_DATA) + "/detect/cv_3cycles.txt";
    const Outcome r = run("peaks '" + data +
                          "' --header-rows 14 --x Potential/V --y Current/A --max --min "
                          "--min-points 20 --lowpass --set an_lpf_method=移動平均 --set an_lpf_ma_window=15");
    // A build without the filter reports status 1 with this text, and the test is then skipped
    // instead of failing.
    if (r.status == 1 && r.err.find("not available") != std::string::npos)
        GTEST_SKIP() << "this build has no low-pass filter";
    ASSERT_EQ(r.status, 0) << r.err;
    int maxima = 0, minima = 0;
    // Counting starts after the header; a row counts as a maximum when it holds ",max," and as a
    // minimum otherwise.
    std::size_t pos = std::string(kHeader).size();
    while (pos < r.out.size()) {
        const std::size_t end = r.out.find("\r\n", pos);
        const std::string line = r.out.substr(pos, end - pos);
        (line.find(",max,") != std::string::npos ? maxima : minima)++;
        pos = end + 2;
    }
    EXPECT_EQ(maxima, 3) << r.out;
    EXPECT_EQ(minima, 3) << r.out;
    const Outcome unfiltered = run("peaks '" + data +
                                   "' --header-rows 14 --x Potential/V --y Current/A --max --min "
                                   "--min-points 20");
    // More than seven newlines means at least seven peak rows after the header, more than the six
    // the filter leaves.
    EXPECT_GT(std::count(unfiltered.out.begin(), unfiltered.out.end(), '\n'), 7) << "the noise alone gives more";
}

// Where the filter is missing, --lowpass fails with status 1, names the filter on standard error
// and prints no rows.
TEST_F(PeaksCli, LowPassUnavailableIsReported) {
    const Outcome r = run("peaks w.csv --header-rows 1 --x x --y y --lowpass");
    if (r.status == 0) GTEST_SKIP() << "this build has the low-pass filter";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("low-pass filter is not available"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace quorvex::cli_testing
