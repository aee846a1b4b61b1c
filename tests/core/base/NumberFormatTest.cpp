/*
 * Checks four formatters. format_general matches printf %g with p significant digits, and
 * format_fixed prints p decimals by rounding the exact binary value half to even. format_shortest
 * gives the shortest text that reads back to the same double, and round_half_even rounds to a
 * number of decimal places. NaN prints as "nan" whatever its sign bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/NumberFormat.h"

namespace quorvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One %g case: value, precision in significant digits, expected text.
struct GeneralCase {
    double x;
    int p;
    const char* text;
};

TEST(NumberFormat, GeneralMatchesPrintfG) {
    const GeneralCase cases[] = {
        {0.0, 6, "0"},         {1.0, 6, "1"},          {1234567.0, 6, "1.23457e+06"},
        {0.0001, 6, "0.0001"}, {0.00001, 6, "1e-05"},  {123456.0, 6, "123456"},
        {-2.5, 3, "-2.5"},     {1.5e20, 4, "1.5e+20"}, {0.000123456, 3, "0.000123"},
        {2.5, 1, "2"},         {3.5, 1, "4"},          {2.675, 3, "2.67"},  // binary 2.67499...
        {1e100, 6, "1e+100"},  {-0.0, 6, "-0"},        {kNaN, 6, "nan"},
        {-kNaN, 6, "nan"},     {kInf, 6, "inf"},       {-kInf, 3, "-inf"},
    };
    // Half-to-even shows at precision 1, where 2.5 gives 2 and 3.5 gives 4.
    for (const auto& c : cases) EXPECT_EQ(format_general(c.x, c.p), c.text) << c.x << " p=" << c.p;
}

TEST(NumberFormat, FixedRoundsTheBinaryValueHalfToEven) {
    EXPECT_EQ(format_fixed(0.125, 2), "0.12");  // exact tie, even neighbour
    EXPECT_EQ(format_fixed(0.375, 2), "0.38");
    EXPECT_EQ(format_fixed(2.675, 2), "2.67");  // 2.67499999... in binary
    EXPECT_EQ(format_fixed(-1.5, 0), "-2");
    // Fixed form never switches to an exponent, however large the value.
    EXPECT_EQ(format_fixed(1e21, 1), "1000000000000000000000.0");
    EXPECT_EQ(format_fixed(kNaN, 3), "nan");
}

TEST(NumberFormat, ShortestRoundTripForms) {
    // The shortest form switches to an exponent below 1e-4 or from 1e16 on, as the pairs
    // 0.0001/1e-05 and 1e15/1e16 show, and it adds ".0" to integral values.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {100.0, "100.0"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e20, "1.5e+20"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {123.456, "123.456"},
        {1.0 / 3, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
        {-12345.678e-10, "-1.2345678e-06"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(format_shortest(x), text);
}

TEST(NumberFormat, RoundHalfEven) {
    EXPECT_EQ(round_half_even(0.5), 0.0);
    EXPECT_EQ(round_half_even(1.5), 2.0);
    EXPECT_EQ(round_half_even(2.5), 2.0);
    EXPECT_EQ(round_half_even(-2.5), -2.0);
    // The binary value of 2.675 lies just under the tie, so it rounds down. 0.125 is an exact tie
    // and goes to the even digit 2.
    EXPECT_EQ(round_half_even(2.675, 2), 2.67);
    EXPECT_EQ(round_half_even(0.125, 2), 0.12);
    // Negative places round to tens or hundreds: 1250 is a tie at hundreds and goes to the even
    // 1200.
    EXPECT_EQ(round_half_even(1250.0, -2), 1200.0);
    EXPECT_TRUE(std::isnan(round_half_even(kNaN, 2)));
}

}  // namespace
}  // namespace quorvex
