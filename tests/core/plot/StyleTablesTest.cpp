#include <gtest/gtest.h>

#include "core/plot/StyleTables.h"

namespace quorvex::plot {
namespace {

TEST(StyleTables, EveryEntryConvertsBothWays) {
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

TEST(StyleTables, UnknownInputsFallBack) {
    EXPECT_EQ(_ls_text_to_code("（継承）"), "-");
    EXPECT_EQ(_linestyle_text_to_code("（継承）"), "");
    EXPECT_EQ(_ls_code_to_text("dotted"), "実線 (-)");
    EXPECT_EQ(_linestyle_code_to_text("dotted"), "（継承）");
    EXPECT_EQ(_ls_text_to_code(" 破線 (--)"), "-");        // line styles match exactly
    EXPECT_EQ(_marker_text_to_code("  四角 (s)\t"), "s");  // markers are trimmed first
    EXPECT_EQ(_marker_text_to_code("hexagon"), "o");
    EXPECT_EQ(_marker_code_to_text("None"), "なし (None)");
    EXPECT_EQ(_marker_code_to_text("h"), "丸 (o)");
    EXPECT_EQ(_marker_text_to_code_or_inherit("（継承）"), "");
    EXPECT_EQ(_marker_code_to_text_or_inherit(""), "（継承）");
    EXPECT_EQ(_marker_text_to_code("x (x)"), "o");  // the cross text starts with U+00D7, not "x"
}

}  // namespace
}  // namespace quorvex::plot
