#include <gtest/gtest.h>

#include "core/appendix/G16Text.h"

namespace quorvex::appendix::g16 {
namespace {

TEST(G16Text, SearchesForwardAndBackward) {
    const std::string_view text = "Step number 1 ... step NUMBER 2 ... STEP number 12";
    EXPECT_EQ(find_in(text, "Step"), 0u);
    EXPECT_EQ(find_in(text, "Step", 1), npos);
    EXPECT_EQ(find_in(text, "12"), 48u);
    EXPECT_EQ(find_in(text, "12", 49), npos);
    EXPECT_EQ(find_icase(text, "step", 1), 18u);
    EXPECT_EQ(find_icase(text, "step", 19), 36u);
    EXPECT_EQ(find_icase(text, "number 12"), 41u);
    EXPECT_EQ(find_last(text, "step", true), 36u);
    EXPECT_EQ(find_last(text, "step", false), 18u);
    EXPECT_EQ(find_last(text, "Step", false), 0u);
    EXPECT_EQ(find_last(text, "step", true, 37), npos);  // no start at or after the floor
    EXPECT_EQ(find_last(text.substr(0, 39), "step", true), 18u);  // the last one is cut off
    EXPECT_EQ(find_last(text, "number 12", true), 41u);
    EXPECT_EQ(find_last("aaaa", "aa", false), 2u);
    EXPECT_EQ(find_last("a", "aa", false), npos);
    EXPECT_EQ(find_in("->-->", "->"), 0u);
    EXPECT_EQ(find_in("->-->", "->", 1), 3u);
}

TEST(G16Text, LinesAndNumbers) {
    const std::string_view text = "ab\ncd\n\nef";
    EXPECT_EQ(line_start(text, 4), 3u);
    EXPECT_EQ(line_start(text, 4, 4), 4u);
    EXPECT_EQ(line_end(text, 4), 5u);
    EXPECT_EQ(line_end(text, 8), text.size());
    std::vector<std::string_view> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.next(line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"ab", "cd", "", "ef"}));

    EXPECT_EQ(match_number("-12.5e+3x", 0, true), 8u);
    EXPECT_EQ(match_number("-12.5e+3x", 0, false), 5u);
    EXPECT_EQ(match_number("12.e5", 0, true), 2u);
    EXPECT_EQ(match_number("+.5", 0, true), npos);
    EXPECT_EQ(strip(" \t x y \x1f"), "x y");
    EXPECT_EQ(strip("\u3000x\u3000"), "x");
    EXPECT_EQ(after_dashes("IR Inten -- 1 -- 2"), " 1 -- 2");
    EXPECT_EQ(after_dashes("no dashes"), "no dashes");
}

}  // namespace
}  // namespace quorvex::appendix::g16
