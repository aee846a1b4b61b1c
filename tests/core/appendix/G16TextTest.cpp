/*
 * Tests the low-level text helpers the Gaussian 16 parsers are built on. These are forward and
 * backward substring search with optional case folding, 64-bit integer conversion, line bounds and
 * iteration, number matching and trimming. The backward search is also checked against a
 * brute-force scan over 2000 random cases.
 */
#include <gtest/gtest.h>

#include "core/appendix/G16Text.h"

namespace quorvex::appendix::g16 {
namespace {

TEST(G16Text, SearchesForwardAndBackward) {
    const std::string_view text = "Step number 1 ... step NUMBER 2 ... STEP number 12";
    // find_in is case-sensitive and returns npos when no match starts at or after the given
    // offset.
    EXPECT_EQ(find_in(text, "Step"), 0u);
    EXPECT_EQ(find_in(text, "Step", 1), npos);
    EXPECT_EQ(find_in(text, "12"), 48u);
    EXPECT_EQ(find_in(text, "12", 49), npos);
    // find_icase matches 'step' against both 'step' and 'STEP', starting from the given offset:
    // first 18, then 36.
    EXPECT_EQ(find_icase(text, "step", 1), 18u);
    EXPECT_EQ(find_icase(text, "step", 19), 36u);
    EXPECT_EQ(find_icase(text, "number 12"), 41u);
    // find_last returns the start of the last match. The boolean turns case folding on, so 'STEP'
    // at 36 counts only when it is true.
    EXPECT_EQ(find_last(text, "step", true), 36u);
    EXPECT_EQ(find_last(text, "step", false), 18u);
    EXPECT_EQ(find_last(text, "Step", false), 0u);
    EXPECT_EQ(find_last(text, "step", true, 37), npos);           // no start at or after the floor
    EXPECT_EQ(find_last(text.substr(0, 39), "step", true), 18u);  // the last one is cut off
    EXPECT_EQ(find_last(text, "number 12", true), 41u);
    // Matches may overlap, so in 'aaaa' the last start of 'aa' is 2.
    EXPECT_EQ(find_last("aaaa", "aa", false), 2u);
    EXPECT_EQ(find_last("a", "aa", false), npos);
    EXPECT_EQ(find_in("->-->", "->"), 0u);
    EXPECT_EQ(find_in("->-->", "->", 1), 3u);
}

// Every start of the needle, last first, found by comparing at each position.
std::vector<std::size_t> naive_backwards(std::string_view text, std::string_view needle, bool ignore_case,
                                         std::size_t floor) {
    std::vector<std::size_t> out;
    // Only text characters are lowered, so a needle with capitals never matches when ignore_case
    // is set. The random needles below use lower case only.
    const auto fold = [&](char c) { return ignore_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Starts count down from text.size() to floor inclusive, and starts where the needle would run
    // past the end are skipped. A floor above the text length yields nothing.
    for (std::size_t start = text.size() + 1; start-- > floor;) {
        if (start + needle.size() > text.size()) continue;
        bool same = true;
        for (std::size_t j = 0; j < needle.size() && same; ++j) same = fold(text[start + j]) == needle[j];
        if (same) out.push_back(start);
    }
    return out;
}

std::vector<std::size_t> all_backwards(std::string_view text, std::string_view needle, bool ignore_case,
                                       std::size_t floor) {
    std::vector<std::size_t> out;
    BackwardSearch search(text, needle, ignore_case, floor);
    // Collects hits until the first npos, then calls next once more to check that it keeps
    // returning npos.
    for (std::size_t hit = search.next(); hit != npos; hit = search.next()) out.push_back(hit);
    EXPECT_EQ(search.next(), npos);  // stays exhausted
    return out;
}

TEST(G16Text, BackwardSearchYieldsEveryOccurrenceLastFirst) {
    EXPECT_EQ(all_backwards("aaaa", "aa", false, 0), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(all_backwards("Zz zZ ZZ", "zz", true, 0), (std::vector<std::size_t>{6, 3, 0}));
    EXPECT_EQ(all_backwards("Zz zZ ZZ", "zz", false, 0), std::vector<std::size_t>{});
    // With floor 5, the match at 0 lies below the floor and is not reported.
    EXPECT_EQ(all_backwards("step Step STEP", "step", true, 5), (std::vector<std::size_t>{10, 5}));
    EXPECT_EQ(all_backwards("a", "aa", false, 0), std::vector<std::size_t>{});
    EXPECT_EQ(all_backwards("", "a", true, 0), std::vector<std::size_t>{});
    // Random texts over a few letters in both cases, against comparison at every position.
    std::uint32_t seed = 12345;
    // A fixed seed makes every run draw the same cases. The low 8 bits of the state are dropped
    // before taking the remainder.
    const auto random = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    constexpr std::string_view kAlphabet = "aAbBz Z";
    for (int round = 0; round < 2000; ++round) {
        std::string text(random(40), ' '), needle(1 + random(3), ' ');
        for (char& c : text) c = kAlphabet[random(kAlphabet.size())];
        for (char& c : needle) c = "abz "[random(4)];
        const bool ignore_case = random(2) == 1;
        // One round in four uses a floor from 0 to 9, which can exceed the text length.
        const std::size_t floor = random(4) == 0 ? random(10) : 0;
        SCOPED_TRACE("text '" + text + "' needle '" + needle + "'");
        EXPECT_EQ(all_backwards(text, needle, ignore_case, floor), naive_backwards(text, needle, ignore_case, floor));
    }
}

TEST(G16Text, IntegersTooLargeForSixtyFourBitsAreMalformed) {
    EXPECT_EQ(to_integer("0"), 0);
    EXPECT_EQ(to_integer("000123"), 123);
    // The largest signed 64-bit value converts, while one more returns nullopt, as do longer digit
    // strings.
    EXPECT_EQ(to_integer("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(to_integer("9223372036854775808"), std::nullopt);
    EXPECT_EQ(to_integer("18446744073709551617"), std::nullopt);
    EXPECT_EQ(to_integer("99999999999999999999999999"), std::nullopt);
}

TEST(G16Text, LinesAndNumbers) {
    const std::string_view text = "ab\ncd\n\nef";
    // line_start walks back to the character after the previous newline, so position 4 lies in
    // 'cd', which starts at 3. The third argument is a floor it does not go back past.
    EXPECT_EQ(line_start(text, 4), 3u);
    EXPECT_EQ(line_start(text, 4, 4), 4u);
    EXPECT_EQ(line_end(text, 4), 5u);
    // line_end returns the index of the newline, or the text size for a last line that has no
    // newline.
    EXPECT_EQ(line_end(text, 8), text.size());
    std::vector<std::string_view> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.next(line);) lines.push_back(line);
    // The empty line between the two newlines is yielded, and the last line needs no newline.
    EXPECT_EQ(lines, (std::vector<std::string_view>{"ab", "cd", "", "ef"}));

    // match_number returns the index just past the number, and the bool allows an exponent. The
    // same text therefore ends at 8 with an exponent and at 5 without.
    EXPECT_EQ(match_number("-12.5e+3x", 0, true), 8u);
    EXPECT_EQ(match_number("-12.5e+3x", 0, false), 5u);
    // A point with no digit after it ends the number before the point, so the exponent is never
    // reached. '+.5' fails because a digit must come before the point.
    EXPECT_EQ(match_number("12.e5", 0, true), 2u);
    EXPECT_EQ(match_number("+.5", 0, true), npos);
    // strip also removes the control character \x1f and the ideographic space U+3000, not just
    // blanks and tabs.
    EXPECT_EQ(strip(" \t x y \x1f"), "x y");
    EXPECT_EQ(strip("\u3000x\u3000"), "x");
    // after_dashes returns what follows the first '--', or the whole line when there is none.
    EXPECT_EQ(after_dashes("IR Inten -- 1 -- 2"), " 1 -- 2");
    EXPECT_EQ(after_dashes("no dashes"), "no dashes");
}

}  // namespace
}  // namespace quorvex::appendix::g16
