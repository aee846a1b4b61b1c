#include <gtest/gtest.h>

#include "core/base/Error.h"
#include "core/base/TextCodec.h"

namespace quorvex {
namespace {

// "電位" in each encoding.
const std::string kUtf8 = "\xE9\x9B\xBB\xE4\xBD\x8D";
const std::string kSjis = "\x93\x64\x88\xCA";
const std::string kEucJp = "\xC5\xC5\xB0\xCC";

TEST(TextCodec, DecodesTheOfferedEncodings) {
    const std::pair<const char*, std::string> cases[] = {
        {"utf-8", kUtf8},     {"UTF8", kUtf8},    {"cp932", kSjis},   {"shift_jis", kSjis},
        {"Shift-JIS", kSjis}, {"euc-jp", kEucJp}, {"EUC_JP", kEucJp},
    };
    for (const auto& [name, bytes] : cases) EXPECT_EQ(decode_text("V," + bytes, name), "V," + kUtf8) << name;
}

TEST(TextCodec, ShiftJisUsesTheWindowsTable) {
    // NEC special "①" (0x8740) and the wave dash region exist only in the Windows table.
    EXPECT_EQ(decode_text("\x87\x40", "shift_jis"), "\xE2\x91\xA0");
}

TEST(TextCodec, ByteOrderMarkOnlyRemovedBySig) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(decode_text(bom + "x", "utf-8-sig"), "x");
    EXPECT_EQ(decode_text("x", "utf-8-sig"), "x");
    EXPECT_EQ(decode_text(bom + "x", "utf-8"), bom + "x");
}

TEST(TextCodec, UndecodableBytesAreDropped) {
    EXPECT_EQ(decode_text("a\xFF"
                          "b\xC3",
                          "utf-8"),
              "ab");
    EXPECT_EQ(decode_text("a\xED\xA0\x80z", "utf-8"), "az");  // encoded surrogate
    EXPECT_EQ(decode_text("1\x80"
                          "2",
                          "cp932"),
              "12");
    EXPECT_EQ(decode_text("x\x93", "cp932"), "x");  // lead byte cut off at the end
    EXPECT_EQ(decode_text("caf\xE9", "latin-1"), "caf\xC3\xA9");
}

TEST(TextCodec, CountsTheDroppedBytes) {
    const struct {
        std::string bytes;
        const char* encoding;
        std::size_t dropped;
    } cases[] = {
        {"a\xFF"
         "b\xC3",
         "utf-8", 2},
        {"a\xED\xA0\x80z", "utf-8", 3},
        {"\xEF\xBB\xBFx", "utf-8-sig", 0},       // the removed mark is not a loss
        {"\x93\x64\x88\xCA/V", "utf-8-sig", 3},  // cp932 "電位": its ASCII trail byte survives
        {"\x93\x64\x88\xCA/V", "cp932", 0},
        {"1\x80"
         "2",
         "cp932", 1},
        {"x\x93", "cp932", 1},  // lead byte cut off at the end
        {"\xE3\x81\x82", "utf-8", 0},
    };
    for (const auto& c : cases) {
        std::size_t dropped = 99;
        decode_text(c.bytes, c.encoding, &dropped);
        EXPECT_EQ(dropped, c.dropped) << c.encoding << " " << ::testing::PrintToString(c.bytes);
    }
}

TEST(TextCodec, UnknownEncodingIsAnError) {
    EXPECT_THROW(decode_text("x", "no-such-codec"), Error);
    EXPECT_THROW(decode_text("x", "utf-8//IGNORE"), Error);
    EXPECT_THROW(decode_text("x", ""), Error);
    // Names the C library strips to nothing and then reads as the locale's charset, which
    // would drop the Japanese text without a word.
    const std::string full_width_utf8 = "\xEF\xBC\xB5\xEF\xBC\xB4\xEF\xBC\xA6\xEF\xBC\x8D\xEF\xBC\x98";
    for (const std::string name : {"!!!", "*", "@", ",", " ", "-", "utf-8,", full_width_utf8.c_str()}) {
        try {
            decode_text(kUtf8, name);
            ADD_FAILURE() << "accepted: " << name;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "unknown encoding: " + name);
        }
        EXPECT_THROW(encode_text(kUtf8, name), Error) << name;
    }
}

TEST(TextCodec, OtherNamesTheConverterKnowsStillWork) {
    const std::string euro = "\xE2\x82\xAC";
    const struct {
        const char* name;
        std::string bytes, utf8;
    } cases[] = {
        {"latin-1", "caf\xE9", "caf\xC3\xA9"},
        {"ISO_8859-15", "\xA4", euro},
        {"cp1252", "\x80", euro},
        {"EUC-JP", kEucJp, kUtf8},
        {"utf8", kUtf8, kUtf8},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text(c.bytes, c.name), c.utf8) << c.name;
}

TEST(TextCodec, EncodeRoundTrips) {
    EXPECT_EQ(encode_text(kUtf8, "cp932"), kSjis);
    EXPECT_EQ(encode_text(kUtf8, "utf-8-sig"), "\xEF\xBB\xBF" + kUtf8);
    EXPECT_THROW(encode_text("\xF0\x9F\x98\x80", "cp932"), Error);  // no emoji in cp932
}

TEST(TextCodec, NewlinesNormalised) {
    std::string s = "a\r\nb\rc\n\r\n";
    normalize_newlines(s);
    EXPECT_EQ(s, "a\nb\nc\n\n");
}

}  // namespace
}  // namespace quorvex
