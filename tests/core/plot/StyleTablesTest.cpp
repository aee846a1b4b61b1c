/*
 * Checks the conversions between line-style and marker display texts and their drawing codes in
 * both directions, plus the automatic colour palette. The line-style functions come in two
 * families: _ls_* falls back to the solid line on unknown input. _linestyle_* maps unknown input
 * to the inherit text or an empty code, as the *_or_inherit marker forms do.
 */
#include <gtest/gtest.h>

#include "core/plot/Palette.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {
namespace {

TEST(StyleTables, EveryEntryConvertsBothWays) {
    // Round-trips every table entry, which also requires each text and each code to be unique.
    for (const auto& e : kLineStyles) {
        EXPECT_EQ(_ls_text_to_code(e.text), e.code);
        EXPECT_EQ(_ls_code_to_text(e.code), e.text);
        EXPECT_EQ(_linestyle_text_to_code(e.text), e.code);
        EXPECT_EQ(_linestyle_code_to_text(e.code), e.text);
    }
    for (const auto& e : kMarkers) {
        EXPECT_EQ(_marker_text_to_code(e.text), e.code);
        EXPECT_EQ(_marker_code_to_text(e.code), e.text);
    }
}

// Written out here, not read from the production tables, so a swapped pair is caught.
TEST(StyleTables, TextsMapToTheirDrawingCodes) {
    struct Case {
        const char* text;
        const char* code;
    };
    const Case lines[] = {{"実線 (-)", "-"}, {"破線 (--)", "--"}, {"点線 (:)", ":"}, {"一点鎖線 (-.)", "-."}};
    for (const auto& c : lines) {
        EXPECT_EQ(_ls_text_to_code(c.text), c.code) << c.text;
        EXPECT_EQ(_ls_code_to_text(c.code), c.text) << c.code;
        EXPECT_EQ(_linestyle_text_to_code(c.text), c.code) << c.text;
    }
    const Case markers[] = {{"なし (None)", "None"}, {"丸 (o)", "o"}, {"四角 (s)", "s"}, {"三角 (^)", "^"},
                            {"ダイヤ (D)", "D"},     {"× (x)", "x"},  {"＋ (+)", "+"},   {"星 (*)", "*"}};
    for (const auto& c : markers) {
        EXPECT_EQ(_marker_text_to_code(c.text), c.code) << c.text;
        EXPECT_EQ(_marker_code_to_text(c.code), c.text) << c.code;
    }
}

TEST(Palette, WrapsAfterTheTenthColour) {
    struct Case {
        long index;
        const char* colour;
    };
    const Case cases[] = {{0, "#1f77b4"},  {9, "#17becf"},  {10, "#1f77b4"},
                          {11, "#ff7f0e"}, {23, "#d62728"}, {-1, "#17becf"}};
    // Indices wrap modulo 10: 10 gives the first colour again, 11 the second, and −1 the last.
    for (const auto& c : cases) EXPECT_EQ(get_auto_color_for_index(c.index), c.colour) << c.index;
}

TEST(StyleTables, UnknownInputsFallBack) {
    EXPECT_EQ(_ls_text_to_code("（継承）"), "-");
    EXPECT_EQ(_linestyle_text_to_code("（継承）"), "");
    // An unknown code shows as the solid-line text, consistent with the "-" fallback above.
    EXPECT_EQ(_ls_code_to_text("dotted"), "実線 (-)");
    EXPECT_EQ(_linestyle_code_to_text("dotted"), "（継承）");
    EXPECT_EQ(_ls_text_to_code(" 破線 (--)"), "-");        // line styles match exactly
    EXPECT_EQ(_marker_text_to_code("  四角 (s)\t"), "s");  // markers are trimmed first
    // Unknown marker texts and codes both fall back to the circle, o.
    EXPECT_EQ(_marker_text_to_code("hexagon"), "o");
    EXPECT_EQ(_marker_code_to_text("None"), "なし (None)");
    EXPECT_EQ(_marker_code_to_text("h"), "丸 (o)");
    EXPECT_EQ(_marker_text_to_code_or_inherit("（継承）"), "");
    EXPECT_EQ(_marker_code_to_text_or_inherit(""), "（継承）");
    EXPECT_EQ(_marker_text_to_code("x (x)"), "o");  // the cross text starts with U+00D7, not "x"
}

}  // namespace
}  // namespace quorvex::plot
