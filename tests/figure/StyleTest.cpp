/*
 * Checks the style tables. Line-style and marker codes convert both ways, "None" maps to the None
 * value and unknown codes give an empty optional. The ten-colour category palette is indexed
 * cyclically, and colour texts are parsed.
 */
#include "figure/Style.h"

#include <gtest/gtest.h>

using namespace quorvex::figure;

TEST(Style, LineStyleCodesRoundTrip) {
    for (const char* code : {"-", "--", ":", "-."}) {
        const auto style = line_style_from_code(code);
        ASSERT_TRUE(style.has_value()) << code;
        EXPECT_EQ(line_style_code(*style), code);
    }
    EXPECT_EQ(line_style_from_code("None"), LineStyle::None);
    EXPECT_FALSE(line_style_from_code("~").has_value());
}

TEST(Style, MarkerCodesRoundTrip) {
    for (const char* code : {"o", "s", "^", "D", "x", "+", "*"}) {
        const auto marker = marker_from_code(code);
        ASSERT_TRUE(marker.has_value()) << code;
        EXPECT_EQ(marker_code(*marker), code);
        EXPECT_FALSE(marker_path(*marker, 10).isEmpty()) << code;
    }
    EXPECT_EQ(marker_from_code("None"), Marker::None);
    EXPECT_FALSE(marker_from_code("q").has_value());
    EXPECT_FALSE(marker_is_filled(Marker::Cross));
    EXPECT_TRUE(marker_is_filled(Marker::Circle));
}

TEST(Style, CategoryPaletteWrapsAtTen) {
    EXPECT_EQ(cycle_color(0).name(), "#1f77b4");
    EXPECT_EQ(cycle_color(3).name(), "#d62728");
    EXPECT_EQ(cycle_color(9).name(), "#17becf");
    EXPECT_EQ(cycle_color(10).name(), "#1f77b4");
    // An index of -1 wraps to the last entry, index 9. Negative indices therefore reduce into
    // 0..9, just as 10 reduces to 0.
    EXPECT_EQ(cycle_color(-1).name(), "#17becf");
}

TEST(Style, ParsesColourTexts) {
    EXPECT_EQ(parse_color("#666666")->name(), "#666666");
    EXPECT_EQ(parse_color(" red ")->name(), "#ff0000");
    // In the eight-digit form the last pair is alpha: 80 hex gives alpha 128, with red at 255.
    const auto translucent = parse_color("#ff000080");
    ASSERT_TRUE(translucent);
    EXPECT_EQ(translucent->red(), 255);
    EXPECT_EQ(translucent->alpha(), 128);
    EXPECT_FALSE(parse_color("not a colour").has_value());
}
