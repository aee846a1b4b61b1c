// The extremum search: flat tops, strict and NaN neighbours, local height, spacing against
// the last kept extremum of either kind, and the X window in either order.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "core/detect/DetectOutput.h"
#include "core/detect/DetectSeries.h"
#include "core/detect/PeakSearch.h"

namespace quorvex::detect {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Idx = std::vector<std::size_t>;

// One search: the inputs for _detect_peaks_core and the maxima and minima indexes it must return;
// min_prom is the local height, min_pts the spacing in points and min_dx the spacing in X.
struct Case {
    const char* name;
    std::vector<double> ys;
    std::vector<double> xs;  // empty: 0, 1, 2, ...
    bool find_max, find_min;
    double min_prom;
    int min_pts;
    double min_dx;
    std::optional<XLimits> xlim;
    Idx maxima, minima;
};

// Rises to 9 at index 5 and at index 7, with a dip of 5 between them.
const std::vector<double> kTwinPeaks{0, 1, 2, 3, 4, 9, 5, 9, 4, 3, 2};
// Rises to a maximum at index 10 and falls to a minimum at index 11.
const std::vector<double> kMaxThenMin{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, -5, 0, 1};

// Worked rows: the flat top {0,3,3,3,3,0} spans 1..4 and yields (1 + 4) / 2 = 2; in kTwinPeaks the
// second 9 lies 2 points after the first, under a spacing of 3; in kMaxThenMin the minimum at 11
// is 1 point after the maximum at 10 and falls to a spacing of 3 although it is the other kind; in
// {0,5,4.5,6,0} the 5 stands 0.5 over its higher neighbour 4.5 and fails a height of 1, while the
// 6 stands 1.5 over it.
const Case kCases[] = {
    {"flat top is one maximum at its middle", {0, 1, 3, 3, 3, 1, 0}, {}, true, false, 0, 1, 0, {}, {3}, {}},
    {"flat top reaching the end has itself on the right", {0, 1, 2, 2}, {}, true, false, 0, 1, 0, {}, {}, {}},
    {"flat top of even length takes the floor midpoint", {0, 3, 3, 3, 3, 0}, {}, true, false, 0, 1, 0, {}, {2}, {}},
    {"flat bottom is a minimum", {5, 2, 2, 2, 5}, {}, false, true, 0, 1, 0, {}, {}, {2}},
    {"flat run at the start is no extremum", {3, 3, 3, 1, 0, 1}, {}, true, true, 0, 1, 0, {}, {}, {4}},
    {"first and last points are never extrema", {9, 1, 5, 1, 9}, {}, true, true, 0, 1, 0, {}, {2}, {1, 3}},
    {"close maxima: the earlier wins", kTwinPeaks, {}, true, false, 0, 3, 0, {}, {5}, {}},
    {"close maxima with spacing 1 are both kept", kTwinPeaks, {}, true, false, 0, 1, 0, {}, {5, 7}, {}},
    {"spacing counts the other kind too", kMaxThenMin, {}, true, true, 0, 3, 0, {}, {10}, {}},
    {"spacing 1 keeps the neighbouring minimum", kMaxThenMin, {}, true, true, 0, 1, 0, {}, {10}, {11}},
    {"X spacing against the last kept",
     kTwinPeaks,
     {0, 1, 2, 3, 4, 5, 5.5, 5.9, 8, 9, 10},
     true,
     false,
     0,
     1,
     1.0,
     {},
     {5},
     {}},
    {"X spacing just met keeps both",
     kTwinPeaks,
     {0, 1, 2, 3, 4, 5, 5.5, 6.0, 8, 9, 10},
     true,
     false,
     0,
     1,
     1.0,
     {},
     {5, 7},
     {}},
    {"local height over the higher neighbour", {0, 5, 4.5, 6, 0}, {}, true, false, 1.0, 1, 0, {}, {3}, {}},
    {"local height equal to the minimum passes", {0, 5, 4, 6, 0}, {}, true, false, 1.0, 1, 0, {}, {1, 3}, {}},
    {"local depth under the lower neighbour", {9, 1, 1.5, 0, 9}, {}, false, true, 1.0, 1, 0, {}, {}, {3}},
    {"prominence 0 or below is no test", {0, 5, 4.9, 6, 0}, {}, true, false, -1.0, 1, 0, {}, {1, 3}, {}},
    {"equal neighbours on both sides", {0, 2, 0, 2, 0}, {}, true, true, 2.0, 1, 0, {}, {1, 3}, {2}},
    {"two equal points are a flat top", {0, 2, 2, 1, 2, 1}, {}, true, false, 0, 1, 0, {}, {1, 4}, {}},
    {"NaN neighbours give nothing", {0, 1, kNaN, kNaN, 1, 0, 2, 0}, {}, true, true, 0, 1, 0, {}, {6}, {5}},
    {"NaN run is no flat top", {0, kNaN, kNaN, kNaN, 0}, {}, true, true, 0, 1, 0, {}, {}, {}},
    {"X window", {0, 2, 0, 2, 0, 2, 0, 2, 0}, {}, true, false, 0, 1, 0, XLimits{2, 6}, {3, 5}, {}},
    {"inverted X window covers the same range",
     {0, 2, 0, 2, 0, 2, 0, 2, 0},
     {},
     true,
     false,
     0,
     1,
     0,
     XLimits{6, 2},
     {3, 5},
     {}},
    {"X window on descending X",
     {0, 2, 0, 2, 0, 2, 0},
     {6, 5, 4, 3, 2, 1, 0},
     true,
     false,
     0,
     1,
     0,
     XLimits{0, 3.5},
     {3, 5},
     {}},
    {"NaN X is outside any window", {0, 2, 0, 2, 0}, {0, kNaN, 2, 3, 4}, true, false, 0, 1, 0, XLimits{0, 4}, {3}, {}},
    {"window tests where a flat top starts", {0, 0, 3, 3, 3, 0}, {}, true, false, 0, 1, 0, XLimits{2, 2}, {3}, {}},
    {"two points", {0, 1}, {}, true, true, 0, 1, 0, {}, {}, {}},
};

TEST(PeakSearch, EdgeCases) {
    for (const Case& c : kCases) {
        std::vector<double> xs = c.xs;
        // Cases without X use the index as X.
        if (xs.empty()) {
            xs.resize(c.ys.size());
            std::iota(xs.begin(), xs.end(), 0.0);
        }
        const PeakIndexes got =
            _detect_peaks_core(xs, c.ys, c.find_max, c.find_min, c.min_prom, c.min_pts, c.min_dx, c.xlim);
        // The case name goes out with a failure, so the failing row can be found in kCases.
        EXPECT_EQ(got.maxima, c.maxima) << c.name;
        EXPECT_EQ(got.minima, c.minima) << c.name;
    }
}

TEST(PeakSearch, OptionsAsTheTabReadsThem) {
    DetectSettings s;
    // The prominence text is trimmed before it is read.
    s.det_min_prom_var.set(" 0.25 ");
    // An unreadable X spacing reads as 0, and a point spacing below 1 reads as 1.
    s.det_min_dx_var.set("abc");
    s.det_min_pts_var.set(0);
    DetectOptions o = read_detect_options(s);
    EXPECT_EQ(o.min_prom, 0.25);
    EXPECT_EQ(o.min_dx, 0.0);
    EXPECT_EQ(o.min_pts, 1);
    // An empty prominence reads as 0, and a negative point spacing also reads as 1.
    s.det_min_prom_var.set("");
    s.det_min_pts_var.set(-4);
    o = read_detect_options(s);
    EXPECT_EQ(o.min_prom, 0.0);
    EXPECT_EQ(o.min_pts, 1);
}

TEST(DetectOutput, TableLineAndCsvFile) {
    const std::vector<DetectResult> results{
        {"left", "a.csv : I, \"raw\"", "line", "max", 0.1, 1234567.0, 12},
        {"right", "b : y", "scatter", "min", -2.5e-7, 1e16, 0},
    };
    // The table row shows six significant digits: 1234567 becomes 1.23457e+06.
    EXPECT_EQ(det_table_row(results[0]),
              (DetectTableRow{"left", "a.csv : I, \"raw\"", "line", "max", "0.1", "1.23457e+06", "12"}));
    EXPECT_EQ(det_table_row(results[1])[4], "-2.5e-07");
    // The CSV quotes a label that holds a comma or quotes and doubles each quote inside it, writes
    // 1234567 as 1234567.0 but 1e16 as 1e+16, and ends each line with CRLF.
    EXPECT_EQ(det_results_csv(results),
              "axis,label,kind,peak,x,y,index\r\n"
              "left,\"a.csv : I, \"\"raw\"\"\",line,max,0.1,1234567.0,12\r\n"
              "right,b : y,scatter,min,-2.5e-07,1e+16,0\r\n");
}

}  // namespace
}  // namespace quorvex::detect
