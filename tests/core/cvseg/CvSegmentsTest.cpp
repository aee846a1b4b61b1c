/*
 * Table-driven tests for the pure segmentation helpers: finding turning points in X, cutting a
 * series into inclusive index ranges, reading dXmin text, parsing style rule lines, picking a
 * style per segment, planning legends and building bulk-colour rule text. Each row carries its own
 * input and expected result, and the row's text or name is streamed into failure messages so a
 * failing row can be told apart. The parsed rules produced by _cv_parse_rules feed
 * _cv_pick_style_for and _cv_plan_segments, as they do in the controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/cvseg/CvSegSettings.h"
#include "core/cvseg/CvSegments.h"

namespace quorvex::cvseg {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sweep from `from` to `to` in steps of `step`, both ends included.
std::vector<double> ramp(double from, double to, double step) {
    std::vector<double> xs;
    const int n = static_cast<int>(std::llround(std::abs(to - from) / step));
    // The sign picks the direction, so ramp also runs downwards when to is below from.
    for (int i = 0; i <= n; ++i) xs.push_back(from + (to > from ? 1 : -1) * step * i);
    return xs;
}

// Runs 0 to 0.2 and back. The descent drops its first point so the peak is not repeated: 201 + 200
// = 401 points, with the peak at index 200 and the last point at index 400.
std::vector<double> up_and_down(double step) {
    auto xs = ramp(0, 0.2, step);
    const auto down = ramp(0.2, 0, step);
    xs.insert(xs.end(), down.begin() + 1, down.end());
    return xs;
}

// One case: expected turning indices and the segments built from them for an X series and a dXmin.
struct TurnCase {
    const char* name;
    std::vector<double> xs;
    double dx_min;
    std::vector<std::size_t> turns;
    std::vector<Segment> segments;
};

// In these cases each turn sits at the index where the first step in the new direction begins,
// e.g. {0,1,2,1,0,1,2} turns at 2 and 4. Zero steps, steps below dXmin and steps touching NaN
// carry no direction, so they neither make a turn nor end the current direction.
TEST(CvSegments, TurningPointsAndSegments) {
    const TurnCase cases[] = {
        {"two vertices", {0, 1, 2, 1, 0, 1, 2}, 0, {2, 4}, {{0, 2}, {2, 4}, {4, 6}}},
        {"a repeated X is no vertex", {0, 1, 1, 2, 3, 2}, 0, {4}, {{0, 4}, {4, 5}}},
        {"a step below dXmin has no direction", {0, 1, 0.9, 2}, 0.5, {}, {{0, 3}}},
        {"a step of exactly dXmin counts", {0, 1, 0}, 1.0, {1}, {{0, 1}, {1, 2}}},
        {"dXmin above the sweep step: one segment", up_and_down(0.001), 0.5, {}, {{0, 400}}},
        {"the same sweep with dXmin 0", up_and_down(0.001), 0, {200}, {{0, 200}, {200, 400}}},
        {"a NaN step is skipped", {0, 2, kNaN, 1, 0}, 0, {3}, {{0, 3}, {3, 4}}},
        {"one point", {5}, 0, {}, {}},
        {"no points", {}, 0, {}, {}},
        {"two equal points", {1, 1}, 0, {}, {{0, 1}}},
    };
    for (const auto& c : cases) {
        const auto turns = _cv_turning_indices(c.xs, c.dx_min);
        EXPECT_EQ(turns, c.turns) << c.name;
        // Segments are built from the series length and the turns alone, so this checks the
        // splitting separately from the turn detection.
        EXPECT_EQ(_cv_segments_from_turns(c.xs.size(), turns), c.segments) << c.name;
    }
    // Turning indices at the ends (or unsorted ones) make no empty segment.
    const std::vector<std::size_t> ends{0, 2, 4};
    EXPECT_EQ(_cv_segments_from_turns(5, ends), (std::vector<Segment>{{0, 2}, {2, 4}}));
    EXPECT_TRUE(_cv_segments_from_turns(1, ends).empty());
}

// Text that is blank, unparseable, negative or NaN reads as 0, while surrounding spaces are
// ignored and exponent notation is accepted.
TEST(CvSegments, DxMinText) {
    const std::pair<const char*, double> cases[] = {
        {"", 0.0}, {"  ", 0.0}, {" 0.5 ", 0.5}, {"abc", 0.0}, {"-1", 0.0}, {"nan", 0.0}, {"1e-3", 1e-3}, {"0", 0.0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parse_dxmin(text), value) << text;
}

// Builds the selector part of an expected rule: kind, bounds and normalised key.
CvRule rule(RuleKind kind, std::uint64_t lo, std::uint64_t hi, std::string key) {
    CvRule r;
    r.kind = kind;
    r.lo = lo;
    r.hi = hi;
    r.key = std::move(key);
    return r;
}

// Adds the style part; fields left at nullopt mean the rule line did not set them, or set them to
// a value that was rejected.
CvRule styled(CvRule r, std::optional<std::string> color, std::optional<std::string> ls,
              std::optional<double> lw = std::nullopt, std::optional<std::string> marker = std::nullopt,
              std::optional<double> ms = std::nullopt) {
    r.color = std::move(color);
    r.ls = std::move(ls);
    r.lw = lw;
    r.marker = std::move(marker);
    r.ms = ms;
    return r;
}

// Parsing normalises selectors: a reversed range is swapped to 1-2, full-width digits are read,
// and odd/even and first/last are matched without regard to case (the Japanese words for odd and
// even too), with a lowercased key. A single number keeps its text as the key ("007") and its
// value as the bounds, and a number too large for 64 bits saturates to UINT64_MAX.
TEST(CvSegments, RuleLines) {
    using K = RuleKind;
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char* text;
        std::vector<CvRule> rules;
    } cases[] = {
        {kDefaultRules,
         {styled(rule(K::Range, 1, 2, "1-2"), "#00ffff", "-", 1.0, "o", 2.0),
          styled(rule(K::One, 3, 3, "3"), "#ff00ff", "--", 1.0, "None", 2.0)}},
        {"1-3: #ff0000, --", {styled(rule(K::Range, 1, 3, "1-3"), "#ff0000", "--")}},
        {"  2 - 1 : #00FF00, :  ", {styled(rule(K::Range, 1, 2, "1-2"), "#00FF00", ":")}},
        {"007: #000000, -.", {styled(rule(K::One, 7, 7, "007"), "#000000", "-.")}},
        {"１０-２: #000000, -", {styled(rule(K::Range, 2, 10, "2-10"), "#000000", "-")}},
        // Colour words are not colours; the line style still applies.
        {"2: red, -", {styled(rule(K::One, 2, 2, "2"), none, "-")}},
        // Ignored lines: one field, comments, blank lines, no colon.
        {"2: #ff0000\n# 1: #ff0000, -\n\n   \n1 #ff0000, -", {}},
        {"Odd: #00ff00, :\n奇数: #00ff00, x\nEVEN: , --\n偶数: #0000ff,",
         {styled(rule(K::Odd, 0, 0, "odd"), "#00ff00", ":"), styled(rule(K::Odd, 0, 0, "odd"), "#00ff00", none),
          styled(rule(K::Even, 0, 0, "even"), none, "--"), styled(rule(K::Even, 0, 0, "even"), "#0000ff", none)}},
        {"first 9: #0000ff, -\nlast2x: #0000ff, -\nFIRST03: , ",
         {styled(rule(K::First, 9, 0, "first9"), "#0000ff", "-"), styled(rule(K::Last, 2, 0, "last2"), "#0000ff", "-"),
          styled(rule(K::First, 3, 0, "first3"), none, none)}},
        // Unknown selectors are kept but never match.
        {"foo: #123456, -\n1-2-3: #123456, -\nfirst: #123456, -\n-1: #123456, -",
         {styled(rule(K::None, 0, 0, ""), "#123456", "-"), styled(rule(K::None, 0, 0, ""), "#123456", "-"),
          styled(rule(K::None, 0, 0, ""), "#123456", "-"), styled(rule(K::None, 0, 0, ""), "#123456", "-")}},
        // Partly ignored lines: each bad field falls back on its own.
        {"3: #ff00ff, --, 0, D, -", {styled(rule(K::One, 3, 3, "3"), "#ff00ff", "--", none, "D", none)}},
        {"3: #ff00ff, ---, abc, Q, 2.5", {styled(rule(K::One, 3, 3, "3"), "#ff00ff", none, none, none, 2.5)}},
        {"4: #12345, -., 1.5, None, -2", {styled(rule(K::One, 4, 4, "4"), none, "-.", 1.5, "None", none)}},
        {"4: #1234567, -, inf, o, nan", {styled(rule(K::One, 4, 4, "4"), none, "-", none, "o", none)}},
        {"5: #aBcDeF, :, -, -, 3, extra", {styled(rule(K::One, 5, 5, "5"), "#aBcDeF", ":", none, none, 3.0)}},
        {"99999999999999999999999: #000000, -",
         {styled(rule(K::One, UINT64_MAX, UINT64_MAX, "99999999999999999999999"), "#000000", "-")}},
    };
    // Every case compares the whole parsed list, so a line that should be ignored must leave no
    // entry behind.
    for (const auto& c : cases) EXPECT_EQ(_cv_parse_rules(c.text), c.rules) << c.text;
}

// For each segment number from 1 to count, the first parsed rule that matches decides the style.
// last/first N cover at most the existing segments, N = 0 matches nothing, and an earlier range
// wins over a later single number.
TEST(CvSegments, FirstMatchingRuleDecides) {
    const struct {
        const char* rules;
        std::size_t count;
        std::vector<std::string> colors;  // per segment from 1; "base" when no rule matched
    } cases[] = {
        {"1-3: #ff0000, --", 5, {"#ff0000", "#ff0000", "#ff0000", "base", "base"}},
        {"last 2: #0000ff, -", 5, {"base", "base", "base", "#0000ff", "#0000ff"}},
        {"last 9: #0000ff, -", 3, {"#0000ff", "#0000ff", "#0000ff"}},
        {"last 0: #0000ff, -\nfirst 0: #0000ff, -", 2, {"base", "base"}},
        {"first 9: #0000ff, -", 5, {"#0000ff", "#0000ff", "#0000ff", "#0000ff", "#0000ff"}},
        {"first 2: #0000ff, -", 5, {"#0000ff", "#0000ff", "base", "base", "base"}},
        {"odd: #00ff00, :\n1: #ff0000, -", 3, {"#00ff00", "base", "#00ff00"}},
        {"even: #00ff00, :\n1-4: #ff0000, -", 5, {"#ff0000", "#00ff00", "#ff0000", "#00ff00", "base"}},
        {"1-2: #111111, -\n2: #222222, --\n3: #333333, -", 3, {"#111111", "#111111", "#333333"}},
        {"2: red, -\nfoo: #ffffff, -", 2, {"base", "base"}},
    };
    for (const auto& c : cases) {
        const auto rules = _cv_parse_rules(c.rules);
        for (std::size_t s = 1; s <= c.count; ++s)
            EXPECT_EQ(_cv_pick_style_for(s, c.count, rules, "base", "base-ls").color, c.colors[s - 1])
                << c.rules << " segment " << s;
    }
    // The whole choice: the rule's fields, else the base; overrides only where the rule has them.
    const auto rules = _cv_parse_rules("1-3: #ff0000, --\n2: red, -\n4: , :, 2.5, s, 4");
    const auto s1 = _cv_pick_style_for(1, 5, rules, "#123456", "-.");
    EXPECT_EQ(s1.color, "#ff0000");
    EXPECT_EQ(s1.ls, "--");
    EXPECT_EQ(s1.key, "1-3");
    // The 1-3 rule sets neither width, marker nor size, so the chosen style leaves all three unset
    // instead of filling in defaults.
    EXPECT_FALSE(s1.lw || s1.marker || s1.ms);
    const auto s4 = _cv_pick_style_for(4, 5, rules, "#123456", "-.");
    // The rule gives no colour, so the base colour is used, while its line style and overrides
    // still apply.
    EXPECT_EQ(s4.color, "#123456");
    EXPECT_EQ(s4.ls, ":");
    EXPECT_EQ(s4.key, "4");
    EXPECT_EQ(s4.lw, 2.5);
    EXPECT_EQ(s4.marker, "s");
    EXPECT_EQ(s4.ms, 4.0);
    const auto s5 = _cv_pick_style_for(5, 5, rules, "#123456", "-.");
    EXPECT_EQ(s5.color, "#123456");
    EXPECT_EQ(s5.ls, "-.");
    // No rule matches segment 5, so the base colour and base line style are used with an empty
    // key.
    EXPECT_EQ(s5.key, "");
}

// Each case builds count segments of ten indices, [0,10], [10,20] and so on, and checks each
// plan's one-based index, range, legend label and drawn flag for a legend mode and the hide flag.
// The cases show that with hide set, segments that match no rule are not drawn and have no label,
// and that "なし" removes every label but still respects hide.
TEST(CvSegments, LegendModes) {
    using Labels = std::vector<std::optional<std::string>>;
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char* rules;
        std::size_t count;
        const char* mode;
        bool hide;
        Labels labels;
        std::vector<bool> drawn;
    } cases[] = {
        {kDefaultRules, 4, "代表のみ", false, {"L|seg 1-2", none, "L|seg 3", none}, {true, true, true, true}},
        {kDefaultRules, 4, "代表のみ", true, {"L|seg 1-2", none, "L|seg 3", none}, {true, true, true, false}},
        {kDefaultRules, 4, "", false, {"L|seg 1-2", none, "L|seg 3", none}, {true, true, true, true}},
        {kDefaultRules,
         5,
         "代表のみ",
         true,
         {"L|seg 1-2", none, "L|seg 3", none, none},
         {true, true, true, false, false}},
        {"3: #ff00ff, --", 3, "代表のみ", false, {"L|seg 1", none, "L|seg 3"}, {true, true, true}},
        {"3: #ff00ff, --", 3, "代表のみ", true, {none, none, "L|seg 3"}, {false, false, true}},
        {"odd: #ff00ff, --", 4, "代表のみ", false, {"L|seg odd", none, none, none}, {true, true, true, true}},
        {kDefaultRules, 3, "各セグメント", false, {"L|seg 1", "L|seg 2", "L|seg 3"}, {true, true, true}},
        {"2: #ff00ff, --", 3, "各セグメント", true, {none, "L|seg 2", none}, {false, true, false}},
        {kDefaultRules, 3, "なし", false, {none, none, none}, {true, true, true}},
        {kDefaultRules, 4, "なし", true, {none, none, none, none}, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        std::vector<Segment> segments;
        for (std::size_t i = 0; i < c.count; ++i) segments.emplace_back(i * 10, i * 10 + 10);
        const auto plans = _cv_plan_segments(segments, _cv_parse_rules(c.rules), "#000000", "-", "L", {c.mode, c.hide});
        ASSERT_EQ(plans.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            // Plans keep the segment order and number the segments from 1.
            EXPECT_EQ(plans[i].index, i + 1);
            EXPECT_EQ(plans[i].range, segments[i]);
            EXPECT_EQ(plans[i].label, c.labels[i]) << c.rules << " / " << c.mode << " / " << c.hide << " seg " << i + 1;
            EXPECT_EQ(plans[i].drawn, c.drawn[i]) << c.rules << " / " << c.mode << " / " << c.hide << " seg " << i + 1;
        }
    }
}

// Range tokens are split at commas and trimmed, and empty tokens are skipped; text without a final
// newline gets one before the new lines. An empty range adds nothing, and in that case the
// trailing blank lines shown here are reduced to a single final newline.
TEST(CvSegments, BulkColourText) {
    const struct {
        const char* current;
        const char* range;
        const char* expected;
    } cases[] = {
        {"", "1, 3-4", "1: #abcdef, -, 1.0, o, 2.0\n3-4: #abcdef, -, 1.0, o, 2.0\n"},
        {"1-2: #00ffff, -\n", " 5 ,, ", "1-2: #00ffff, -\n5: #abcdef, -, 1.0, o, 2.0\n"},
        {"1-2: #00ffff, -", "odd", "1-2: #00ffff, -\nodd: #abcdef, -, 1.0, o, 2.0\n"},
        {"1-2: #00ffff, -\n\n\n", "2", "1-2: #00ffff, -\n\n\n2: #abcdef, -, 1.0, o, 2.0\n"},
        {"1: #000000, -\n\n", "", "1: #000000, -\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_cv_bulk_rule_text(c.current, c.range, "#abcdef", "1.0", "o", "2.0"), c.expected) << c.range;
}

}  // namespace
}  // namespace quorvex::cvseg
