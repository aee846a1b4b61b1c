/*
 * Checks how a PreviewResult, made of two column names plus X and Y vectors, is rendered as
 * on-screen preview text and as the bytes of an output file. Each test builds a result with the
 * local helper, passes it through preview_text or output_bytes, and compares the whole string. The
 * Short and Long layouts print a header line even when the header switch is off, while Plain
 * prints one only when asked. Output files end each line with CRLF, quote names that contain the
 * delimiter or a quote, and throw Error when a character cannot be encoded.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/analysis/PreviewOutput.h"
#include "core/base/Error.h"

namespace quorvex::analysis {
namespace {

constexpr double N = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The aggregate order is X name, Y name, X values, Y values, so the column names default to "x"
// and "y" unless given.
PreviewResult result(std::vector<double> xs, std::vector<double> ys, std::string x = "x", std::string y = "y") {
    return PreviewResult{std::move(x), std::move(y), std::move(xs), std::move(ys)};
}

TEST(PreviewText, ThreeLayoutsOfTheSameRows) {
    // The rows mix NaN, both infinities, a repeating fraction, a tiny value and a huge one, so
    // every layout's number formatting shows up: Short keeps seven digits (0.3333333), Long keeps
    // ten, and Plain keeps full precision.
    const auto r = result({2, 1.0 / 3, 1.5e-7, 1e16}, {N, Inf, -Inf, 0.1});
    EXPECT_EQ(preview_text(r, PreviewLayout::Short, false), "x,y\n2,\n0.3333333,inf\n1.5e-07,-inf\n1e+16,0.1\n");
    EXPECT_EQ(preview_text(r, PreviewLayout::Long, false), "x,y\n2,nan\n0.3333333333,inf\n1.5e-07,-inf\n1e+16,0.1\n");
    // Plain writes whole numbers with a trailing ".0" and has no header line when the switch is
    // false; NaN is an empty cell here and in Short, but "nan" in Long.
    EXPECT_EQ(preview_text(r, PreviewLayout::Plain, false), "2.0,\n0.3333333333333333,inf\n1.5e-07,-inf\n1e+16,0.1\n");
    EXPECT_EQ(preview_text(r, PreviewLayout::Plain, true).substr(0, 4), "x,y\n");
    // The header line of the other layouts does not depend on the switch.
    EXPECT_EQ(preview_text(r, PreviewLayout::Long, true), preview_text(r, PreviewLayout::Long, false));
}

TEST(PreviewText, ListsAtMost800RowsAndCountsTheRest) {
    struct Case {
        std::size_t rows;
        PreviewLayout layout;
        std::string last_line;
    };
    // 800 rows fit exactly with no marker line, and one more row adds a single line counting the
    // omitted rows; Plain words its marker differently from the other layouts.
    const Case cases[] = {
        {800, PreviewLayout::Short, "799,799"},
        {801, PreviewLayout::Short, "... (1 行 省略)"},
        {1'000'000, PreviewLayout::Long, "... (999200 行 省略)"},
        {801, PreviewLayout::Plain, "...（1 行 省略）"},
    };
    for (const auto& c : cases) {
        std::vector<double> v(c.rows);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
        const std::string text = preview_text(result(v, v), c.layout, true);
        const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        // The expected count is one header line (the switch is true in every case), at most 800
        // rows, and one marker when rows exceed 800: for 1,000,000 rows that is 1 + 800 + 1 = 802.
        EXPECT_EQ(lines, 1 + std::min<std::size_t>(c.rows, 800) + (c.rows > 800 ? 1 : 0)) << c.rows;
        // The search starts before the final newline, so start lands on the first character of the
        // last line.
        const auto start = text.rfind('\n', text.size() - 2) + 1;
        EXPECT_EQ(text.substr(start), c.last_line + "\n") << c.rows;
        const bool plain = c.layout == PreviewLayout::Plain;
        if (c.rows > 800) {
            // When rows are cut, the last listed row is 799, so rows 0 to 799 are kept and the
            // marker comes right after them.
            EXPECT_NE(text.find(plain ? "\n799.0,799.0\n" : "\n799,799\n"), std::string::npos);
        }
    }
}

TEST(OutputFile, BytesInEachEncodingAndDelimiter) {
    // The X name is not ASCII, and the Y name holds a comma and double quotes, so both encoding
    // and CSV quoting are exercised.
    const auto r = result({2, 0.5}, {N, 1e-5}, "電位 E", "I,\"A\"");
    struct Case {
        const char* delim;
        const char* enc;
        bool header;
        std::string bytes;
    };
    // The Y name is wrapped in quotes with each inner quote doubled, and every line ends with
    // CRLF.
    const std::string header_csv = "電位 E,\"I,\"\"A\"\"\"\r\n";
    // utf-8-sig differs from utf-8 only by the three-byte byte-order mark in front.
    const Case cases[] = {
        {"csv", "utf-8", false, "2.0,\r\n0.5,1e-05\r\n"},
        {"tsv", "utf-8", false, "2.0\t\r\n0.5\t1e-05\r\n"},
        {"csv", "utf-8", true, header_csv + "2.0,\r\n0.5,1e-05\r\n"},
        {"csv", "utf-8-sig", true, "\xEF\xBB\xBF" + header_csv + "2.0,\r\n0.5,1e-05\r\n"},
        // A comma is no special character in a tab-separated file; the quote still is.
        {"tsv", "utf-8", true, "電位 E\t\"I,\"\"A\"\"\"\r\n2.0\t\r\n0.5\t1e-05\r\n"},
        // 電 = 93 64, 位 = 88 CA in code page 932.
        {"csv", "cp932", true, "\x93\x64\x88\xCA E,\"I,\"\"A\"\"\"\r\n2.0,\r\n0.5,1e-05\r\n"},
    };
    for (const auto& c : cases) {
        // output_delimiter turns the name into the separator character; the third field is the
        // header switch.
        const OutputFormat f{output_delimiter(c.delim), c.enc, c.header};
        EXPECT_EQ(output_bytes(r, f), c.bytes) << c.delim << " " << c.enc << " " << c.header;
    }
}

TEST(OutputFile, CharacterOutsideTheCodePageFails) {
    const auto r = result({1}, {2}, "x", "y😀");
    // The emoji has no cp932 mapping, so writing the header throws; without the header the name is
    // never encoded and the call succeeds.
    EXPECT_THROW(output_bytes(r, {',', "cp932", true}), Error);
    EXPECT_NO_THROW(output_bytes(r, {',', "cp932", false}));
}

}  // namespace
}  // namespace quorvex::analysis
