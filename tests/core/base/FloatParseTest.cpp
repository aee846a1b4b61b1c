/*
 * Tests to_float_or_nan and parse_float, which accept the same float syntax. It allows blanks
 * around the number (ideographic spaces included), one sign, digits with single underscores only
 * between digits, an optional fraction and exponent, full-width digits, and inf, infinity or nan
 * in any case. Rejected text makes to_float_or_nan return NaN and parse_float return no value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/FloatParse.h"

namespace quorvex {
namespace {

TEST(ToFloatOrNan, AcceptsTheScientificFloatSyntax) {
    const std::pair<const char*, double> cases[] = {
        {" 1.5e3 ", 1500.0},
        {"\t-2\n", -2.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1_000.25", 1000.25},
        {"1e1_0", 1e10},
        {"007", 7.0},
        {"1E-3", 0.001},
        {"inf", INFINITY},
        {"-Infinity", -INFINITY},
        {"+INF", INFINITY},
        {"\xE3\x80\x80"
         "3.25\xE3\x80\x80",
         3.25},                              // ideographic spaces around
        {"\xEF\xBC\x91\xEF\xBC\x92", 12.0},  // full-width digits
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0.0},
        {"4.9e-324", 4.9e-324},
        {"-.5", -0.5},
        {"2.5E+2", 250.0},
    };
    // The exact comparison shows that overflow gives infinity, underflow gives zero, and the
    // smallest subnormal is kept.
    for (const auto& [text, value] : cases) EXPECT_EQ(to_float_or_nan(text), value) << "[" << text << "]";
    EXPECT_TRUE(std::isnan(to_float_or_nan("nan")));
    EXPECT_TRUE(std::isnan(to_float_or_nan(" -NaN ")));
    // Because to_float_or_nan returns NaN both for "nan" and for rejected text, only parse_float
    // can tell the two apart.
    EXPECT_TRUE(parse_float("NAN").has_value());
}

TEST(ToFloatOrNan, RejectsEverythingElse) {
    const char* cases[] = {"",
                           "   ",
                           "-",
                           "1-2",
                           "1e5e5",
                           ".e1",
                           "1.5.2",
                           "1,5",
                           "0x10",
                           "1_",
                           "_1",
                           "1__0",
                           "1_.5",
                           "1._5",
                           ".",
                           "e5",
                           "1e",
                           "1e+",
                           "--1",
                           "+-1",
                           "1 2",
                           "nan1",
                           "infinit",
                           "1.5f",
                           "１,５",
                           "1\xE2\x88\x92"
                           "2",
                           "\xE2\x88\x92"
                           "1",
                           "1e_5",
                           "nan(1)"};
    // Every rejected text is checked through both functions.
    for (const char* text : cases) {
        EXPECT_TRUE(std::isnan(to_float_or_nan(text))) << "[" << text << "]";
        EXPECT_FALSE(parse_float(text).has_value()) << "[" << text << "]";
    }
}

}  // namespace
}  // namespace quorvex
