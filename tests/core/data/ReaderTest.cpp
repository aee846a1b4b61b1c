/*
 * Tests for the file and text reader: the binary probe, separator detection, trimming of trailing
 * cells, header counts and generated names, separator choices, decoding and line ends, reading in
 * two halves, encodings, error messages and size and cell limits. Most tests go through the
 * ReaderFile fixture, which writes the bytes to a real temporary file so that load_single_file
 * reads from disk, and removes every file it made when the test ends. Errors are compared as
 * message text, and a read that does not throw gives "(no error)".
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/data/Reader.h"
#include "support/ErrorText.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using Headers = std::vector<std::string>;

// Every path a test creates is recorded in written_, so TearDown can remove it even when an
// expectation fails partway through.
class ReaderFile : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& p : written_) fs::remove(p);
    }
    // The name joins the process id with the number of files written so far, so each write in a
    // test gets a new file; the third write ends in "-2".
    std::string write(const std::string& bytes) {
        const fs::path p = fs::temp_directory_path() /
                           ("quorvex-reader-" + std::to_string(::getpid()) + "-" + std::to_string(written_.size()));
        // Binary mode writes bytes such as CR and a byte-order mark exactly as given.
        std::ofstream(p, std::ios::binary) << bytes;
        written_.push_back(p);
        return p.string();
    }
    // The header count is optional: with std::nullopt the reader picks the count itself, and it
    // picks one row for "a,b\n1,2\n".
    Dataset load(const std::string& bytes, std::optional<int> header_rows, const std::string& sep = "auto",
                 const std::string& enc = "utf-8-sig") {
        return load_single_file(write(bytes), enc, sep, header_rows);
    }
    std::string error_of(const std::string& bytes, std::optional<int> header_rows, const std::string& enc = "utf-8",
                         const ReadLimits& limits = {}) {
        return error_of_path(write(bytes), header_rows, enc, limits);
    }
    // The read always uses "auto" as the separator, so these helpers vary only the encoding, the
    // header count and the limits.
    static std::string error_of_path(const std::string& path, std::optional<int> header_rows,
                                     const std::string& enc = "utf-8", const ReadLimits& limits = {}) {
        return quorvex::testing::error_text([&] { load_single_file(path, enc, "auto", header_rows, limits); });
    }
    // The pipe is named after a fresh temporary file, with "-fifo" added. Any leftover entry at
    // that name is removed so mkfifo does not fail on an existing path. An empty result means no
    // pipe could be made, and callers skip or fail on that.
    std::string fifo() {
        const fs::path p = write("") + "-fifo";
        fs::remove(p);
        if (::mkfifo(p.c_str(), 0600) != 0) return {};
        written_.push_back(p);
        return p.string();
    }

private:
    std::vector<fs::path> written_;
};

// NUL anywhere in the head is enough. Otherwise the text counts as binary only when control
// characters make up more than half of it. Line ends, tab and form feed are not counted as control
// characters, and high bytes are treated as text.
TEST(LooksBinary, NulBytesOrMostlyControlCharacters) {
    using namespace std::string_literals;
    const struct {
        std::string head;
        bool binary;
    } cases[] = {
        {"", false},
        {"x,y\r\n1,2\n\f3\t4\n", false},     // line ends, tab and form feed are layout
        {"\x82\xA0,\xE3\x81\x82\n", false},  // cp932 and UTF-8 bytes are text
        {"x,y\n1,2\n"s + '\0', true},        // one NUL is enough
        {"\x7F"
         "ELF\x02",
         false},  // two of five: not most
        {"\x01\x02\x03\x1B"
         "ab\x7F",
         true},  // five of seven
        {"\x01\x02"
         "ab",
         false},  // exactly half: not most
    };
    for (const auto& c : cases) EXPECT_EQ(looks_binary(c.head), c.binary) << c.head;
}

// With no lines, or with nothing to count, the result is comma. Ties go to comma, and a run of
// several blanks or tabs counts once toward whitespace, so "1\t\t2" gives two tabs against one
// run.
TEST(DetectDelimiter, CountsCommasTabsAndWhitespaceRuns) {
    struct Case {
        std::vector<std::string> lines;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ","},
        {{"abc\n"}, ","},
        {{"1,2,3\n", "4,5,6\n"}, ","},
        {{"1\t2\n", "3\t4\n"}, "\t"},
        {{"a,b\tc\td\n", "e,f\tg\n"}, "\t"},  // 2 commas, 3 tabs
        {{"a,b\tc\n", "d,e\tf\n"}, ","},      // tie goes to comma
        {{"E / V,I  (uA)\n"}, ","},           // 1 comma, 1 whitespace run: comma again
        {{"1  2  3\n", "4  5 6\n"}, "space"},
        {{"1 2 \n"}, "space"},  // a blank before the line end is a run
        {{"1\t\t2\n"}, "\t"},   // tab 2, run 1
        {{"1\xE3\x80\x80\xE3\x80\x80"
          "2\n"},
         "space"},                            // ideographic spaces
        {{"1 2\n", "\n", "3 4\n"}, "space"},  // a blank line joins two line ends into a run
        {{"1 2\n", "  3 4\n"}, "space"},      // so does an indented next line
    };
    for (const auto& c : cases) EXPECT_EQ(detect_delimiter(c.lines), c.expected) << ::testing::PrintToString(c.lines);
}

// Only a trailing stretch of cells that are empty or hold only blanks is dropped; the empty cell
// between "1" and "2" stays. A row made only of blanks becomes empty.
TEST(RstripEmptyCells, DropsOnlyTrailingBlankCells) {
    EXPECT_EQ(_rstrip_empty_cells({"1", "", "2", " ", "\t"}), (Headers{"1", "", "2"}));
    EXPECT_EQ(_rstrip_empty_cells({"", " "}), Headers{});
    EXPECT_EQ(_rstrip_empty_cells({}), Headers{});
}

// With no header rows, the names are generated from the column position. The dataset keeps the
// encoding and separator choice exactly as they were passed in.
TEST_F(ReaderFile, HeaderCountZeroNamesColumns) {
    const Dataset ds = load("1,2,3\n4,5,6\n", 0);
    EXPECT_EQ(ds.headers, (Headers{"col_0", "col_1", "col_2"}));
    EXPECT_EQ(ds.rows.to_vectors(), (Rows{{"1", "2", "3"}, {"4", "5", "6"}}));
    EXPECT_EQ(ds.header_rows, 0);
    EXPECT_EQ(ds.enc, "utf-8-sig");
    EXPECT_EQ(ds.sep_choice, "auto");
}

// Header names are padded or cut to the data width. In "x,,z" over four-cell rows, the empty name
// becomes col_1 and the missing fourth becomes col_3. Names are trimmed, so " E , I " gives E and
// I, but data cells are not. A negative header count reads as zero.
TEST_F(ReaderFile, LoadCases) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<int> header_rows;
        const char* sep;
        Headers headers;
        Rows rows;
    };
    const Case cases[] = {
        {"ragged rows padded",
         "1,2\n3\n\n4,5,6,\n",
         0,
         "auto",
         {"col_0", "col_1", "col_2"},
         {{"1", "2", ""}, {"3", "", ""}, {"4", "5", "6"}}},
        // Header x, "", z over four-cell rows.
        {"header shorter than the rows",
         "x,,z\n1,2,3,4\n5,6\n",
         1,
         "auto",
         {"x", "col_1", "z", "col_3"},
         {{"1", "2", "3", "4"}, {"5", "6", "", ""}}},
        {"header longer than the rows is cut", "a,b,c,d\n1,2\n", 1, "auto", {"a", "b"}, {{"1", "2"}}},
        // A row of empty cells stays, padded to the width.
        {"trailing delimiter and empty rows",
         "a,b,\n1,2,\n,,\n3,4\n",
         1,
         "auto",
         {"a", "b"},
         {{"1", "2"}, {"", ""}, {"3", "4"}}},
        {"second header line names the columns", "V,uA\n E , I \n0.1,2\n", 2, "auto", {"E", "I"}, {{"0.1", "2"}}},
        {"header count below zero", "a,b\n1,2\n", -3, "auto", {"col_0", "col_1"}, {{"a", "b"}, {"1", "2"}}},
        {"header only", "a,b\n", 1, "auto", {"a", "b"}, {}},
        // Cells are not trimmed; a first cell reading "#2" once unquoted makes a comment row too.
        {"comments, quotes and blanks",
         "# comment\n  # indented comment\nt,\"a, b\"\n\n1, \"x\"\"y\"\n\"#2\",3\n",
         1,
         "auto",
         {"t", "a, b"},
         {{"1", " \"x\"\"y\""}}},
        {"whitespace mode",
         "# head\n t  V  \n1  2 3\n\n4\t5\n",
         1,
         "auto",
         {"t", "V", "col_2"},
         {{"1", "2", "3"}, {"4", "5", ""}}},
        {"forced whitespace mode", "a b,c\n1 2,3\n", 1, "space", {"a", "b,c"}, {{"1", "2,3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Dataset ds = load(c.text, c.header_rows, c.sep);
        EXPECT_EQ(ds.headers, c.headers);
        EXPECT_EQ(ds.rows.to_vectors(), c.rows);
    }
    // The header count the caller asked for is stored on the dataset. With no count given, the
    // reader chose 1 here.
    EXPECT_EQ(load("V,uA\n E , I \n0.1,2\n", 2).header_rows, 2);
    EXPECT_EQ(load("a,b\n1,2\n", std::nullopt).header_rows, 1);
}

// A forced mode leaves the other separator as plain text. A name the reader does not recognise,
// such as "semicolon", falls back to whitespace mode, so "a;b" stays one cell.
TEST_F(ReaderFile, SeparatorChoices) {
    const std::string text = "a\tb,c\n1\t2,3\n";
    EXPECT_EQ(load(text, 1, "tab(\t)").headers, (Headers{"a", "b,c"}));
    EXPECT_EQ(load(text, 1, "comma(,)").headers, (Headers{"a\tb", "c"}));
    EXPECT_EQ(load(text, 1, "auto").headers, (Headers{"a\tb", "c"}));         // one comma, one tab: comma
    EXPECT_EQ(load("a;b\n1;2\n", 1, "semicolon").headers, (Headers{"a;b"}));  // typed: whitespace mode
}

// Under "utf-8" the byte-order mark stays in the first name. Under "utf-8-sig" it is removed, and
// a lone CR ends a line.
TEST_F(ReaderFile, ByteOrderMarkAndLineEnds) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(load(bom + "x,y\r\n1,2\r\n", 1, "auto", "utf-8").headers[0], bom + "x");
    const Dataset sig = load(bom + "x,y\r1,2\r", 1, "auto", "utf-8-sig");
    EXPECT_EQ(sig.headers, (Headers{"x", "y"}));
    EXPECT_EQ(sig.rows.to_vectors(), (Rows{{"1", "2"}}));
}

// A file is read in place when its text needs no decoding, and decoded, re-ended or unquoted
// only where it does; every way gives the dataset that the decoded text parsed on its own gives.
TEST_F(ReaderFile, EveryTextConditionReadsAsTheDecodedText) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string long_cell(70000, 'w');  // a row past 64 KiB
    struct Case {
        const char* what;
        std::string bytes;
        const char* enc;
        Rows rows;  // header count 0
    };
    const Case cases[] = {
        {"plain", "1,2\n3,4\n", "utf-8-sig", {{"1", "2"}, {"3", "4"}}},
        {"byte-order mark removed", bom + "1,2\n3,4", "utf-8-sig", {{"1", "2"}, {"3", "4"}}},
        {"byte-order mark kept", bom + "1,2\n", "utf-8", {{bom + "1", "2"}}},
        {"CR LF", "1,2\r\n3,4\r\n", "utf-8-sig", {{"1", "2"}, {"3", "4"}}},
        {"lone CR", "1,2\r3,4\r\r5,6", "utf-8-sig", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"invalid UTF-8 dropped", "1\xFF,2\xC3\n\xE2\x82,4\n", "utf-8", {{"1", "2"}, {"", "4"}}},
        {"quoted fields over lines",
         "\"a\r\nb\",\"c\"\"d\"e\n\"open,1\n2",
         "utf-8-sig",
         {{"a\nb", "c\"de"}, {"open,1\n2", ""}}},
        {"comments and trailing blanks", "# c\n1, ,\t\n  #x,2\n\n3,\"\"\n", "utf-8-sig", {{"1"}, {"3"}}},
        {"a quote opening a cell after plain rows", "1,2\n3,\"4\r\n5\"\n", "utf-8-sig", {{"1", "2"}, {"3", "4\n5"}}},
        {"a quote inside a cell is text", "1,a\"b\n2,\"\n", "utf-8-sig", {{"1", "a\"b"}, {"2", ""}}},
        {"blank lines, blank rows, a final separator",
         "\n\r\n1,2,\n,\xE3\x80\x80\n3,",
         "utf-8-sig",
         {{"1", "2"}, {"", ""}, {"3", ""}}},
        {"tab mode with control characters", "1\t2\x01\n\t3\x7F\t\x0B\n", "utf-8-sig", {{"1", "2\x01"}, {"", "3\x7F"}}},
        {"whitespace mode", "1  2\r\n 3\t4  \r\n", "utf-8-sig", {{"1", "2"}, {"3", "4"}}},
        {"a row past 64 KiB", "1,2\n" + long_cell + ",x\n5,6\n", "utf-8", {{"1", "2"}, {long_cell, "x"}, {"5", "6"}}},
        {"cp932", "\x93\x64,1\r\n", "cp932", {{"電", "1"}}},
    };
    // Each case is checked twice: once as the rows expected from the direct file read, and once
    // against parsing the decoded text on its own. Any faster path taken on the file must
    // therefore match the plain text path exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Dataset ds = load(c.bytes, 0, "auto", c.enc);
        EXPECT_EQ(ds.rows.to_vectors(), c.rows);
        // write makes a second temporary file with the same bytes, so the text path reads a fresh
        // copy.
        const Dataset from_text = parse_data_text(read_data_file_text(write(c.bytes), c.enc), "auto", 0);
        EXPECT_EQ(ds.headers, from_text.headers);
        EXPECT_EQ(ds.rows, from_text.rows);
    }
}

// A large file is read in two halves at once where no cell is quoted; every case gives the
// dataset, or the error, that one pass gives.
TEST_F(ReaderFile, TwoHalvesReadAsOnePass) {
    // Each line has three cells, and the loop stops once the text passes 1.2 MB. Two copies
    // together are therefore larger than the 1 MiB split size used below.
    std::string half;  // 1.2 MB of rows
    for (int i = 0; half.size() < 1'200'000; ++i) half += std::to_string(i) + ",0.5,-1.5e-03\n";
    const std::string wide_row = std::string(70000, 'w') + ",1\n";
    // cells is the number of cells in one half; two halves hold 2 × cells. A limit of cells / 2 is
    // crossed inside the first half. A limit of cells + cells / 2 is crossed only once the second
    // half is counted.
    const std::size_t cells = 3 * static_cast<std::size_t>(std::count(half.begin(), half.end(), '\n'));
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t max_cells = kMaxDatasetCells;
    };
    const Case cases[] = {
        {"plain", "x,y,z\n" + half + half},
        {"CR LF, a byte-order mark, blank lines", "\xEF\xBB\xBFx,y\r\n\r\n" + half + "\r\n\r\n" + half},
        {"a quote opening a cell in the second half", half + half + "1,\"2\n3\"\n" + half},
        {"a quote opening a cell in the first half", "1,\"a\"\n" + half + half},
        {"no line end past the middle", half + std::string(3'000'000, '7')},
        {"a row past 64 KiB in the second half", half + half + wide_row},
        {"a row past 64 KiB in the first half", wide_row + half + half},
        {"too many cells in the first half", half + half, cells / 2},
        {"too many cells by the second half", half + half, cells + cells / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write(c.bytes);
        std::optional<Dataset> read[2];
        std::string error[2];
        // Pass 0 sets split_bytes to SIZE_MAX, so the file is never split. Pass 1 splits anything
        // past 1 MiB, which every case here is. Both passes must give the same error text and the
        // same dataset.
        for (const int halves : {0, 1})
            error[halves] = quorvex::testing::error_text([&] {
                read[halves] =
                    load_single_file(path, "utf-8-sig", "auto", 1,
                                     {.max_cells = c.max_cells, .split_bytes = halves ? 1u << 20 : SIZE_MAX});
            });
        EXPECT_EQ(error[0], error[1]);
        // Only cases with the default cell limit are expected to read. The two cases with a lower
        // limit must fail in both passes.
        EXPECT_EQ(read[0].has_value(), c.max_cells == kMaxDatasetCells) << error[0];
        ASSERT_EQ(read[0].has_value(), read[1].has_value());
        if (!read[0]) continue;
        // Both passes produce more than 50,000 rows, so the input was large enough to be split.
        EXPECT_GT(read[0]->rows.rows(), 50'000u);
        EXPECT_EQ(read[0]->headers, read[1]->headers);
        EXPECT_EQ(read[0]->rows, read[1]->rows);
    }
}

TEST_F(ReaderFile, ShiftJisFixtureWithJapaneseHeaders) {
    const std::string path = std::string(QUORVEX_TEST_DATA) + "/reader/sjis_headers.csv";
    // Both encoding names decode the fixture to the same Japanese names. The cell "-3e-1" then
    // parses as -0.3.
    for (const char* enc : {"cp932", "shift_jis"}) {
        const Dataset ds = load_single_file(path, enc, "auto", 1);
        EXPECT_EQ(ds.headers, (Headers{"電位/V", "電流/mA", "備考"})) << enc;
        EXPECT_EQ(ds.rows.to_vectors(), (Rows{{"-0.2", "1.5", "開始"}, {"0.0", "2.25", ""}, {"0.2", "-3e-1", "終了"}}));
        EXPECT_EQ(to_float_or_nan(ds.rows.cell(2, 1)), -0.3);
    }
    // Read as UTF-8 the undecodable bytes vanish without an error.
    const Dataset utf8 = load_single_file(path, "utf-8", "auto", 1);
    ASSERT_EQ(utf8.rows.rows(), 3u);
    EXPECT_EQ(utf8.rows.cell(0, 0), "-0.2");
    EXPECT_EQ(utf8.rows.cell(2, 1), "-3e-1");
}

// A file of only comments and blank lines fails the same way as an empty file. A header count
// larger than the number of lines has its own message. For a path that does not exist, only the
// common prefix of the message is checked.
TEST_F(ReaderFile, Errors) {
    EXPECT_EQ(error_of("# only\n\n   \n# comments\n", 1), "データ行が見つかりません。");
    EXPECT_EQ(error_of("", 0), "データ行が見つかりません。");
    EXPECT_EQ(error_of("a,b\n1,2\n", 3), "ヘッダー行数 3 に対して行数が不足しています。");
    EXPECT_EQ(error_of("a,b\n", 1, "klingon"), "読み込み失敗: unknown encoding: klingon");
    try {
        load_single_file("/nonexistent/quorvex.csv", "utf-8", "auto", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("読み込み失敗: ")) << e.what();
    }
}

TEST_F(ReaderFile, EncodingNamesThatNameNoConverter) {
    // Stripped by the C library to nothing, these would mean the locale's charset.
    for (const char* enc : {"!!!", "*", "@", ",", "\xEF\xBC\xB5\xEF\xBC\xB4\xEF\xBC\xA6\xEF\xBC\x8D\xEF\xBC\x98"})
        EXPECT_EQ(error_of("電位,I\n1,2\n", 1, enc), std::string("読み込み失敗: unknown encoding: ") + enc);
    // Under latin-1, the byte 0xE9 is decoded to the two UTF-8 bytes C3 A9.
    EXPECT_EQ(load("x\xE9,y\n1,2\n", 1, "auto", "latin-1").headers, (Headers{"x\xC3\xA9", "y"}));
}

// Only the head decides: a NUL past it does not count, and what cannot be read is no binary.
TEST_F(ReaderFile, BinaryProbeReadsTheFirstFourKilobytes) {
    // The text is exactly kBinaryProbeBytes long, so an added NUL lies one byte past the probe and
    // is ignored. Replacing the last byte puts the NUL inside the probe, and the file then counts
    // as binary.
    std::string text(kBinaryProbeBytes, 'a');
    EXPECT_FALSE(file_looks_binary(write(text + '\0')));
    text.back() = '\0';
    EXPECT_TRUE(file_looks_binary(write(text)));
    EXPECT_FALSE(file_looks_binary((fs::temp_directory_path() / "quorvex-no-such-file").string()));
    if (const auto pipe = fifo(); !pipe.empty()) {
        EXPECT_FALSE(file_looks_binary(pipe));  // returns, never blocks
    }
}

// A named pipe and /dev/null are both refused before any read, so the pipe needs no writer. The
// nine-byte file fails under a limit of 8 and reads under a limit of 9, so a file of exactly the
// limit passes.
TEST_F(ReaderFile, OnlyRegularFilesWithinTheSizeBound) {
    const std::string pipe = fifo();
    ASSERT_FALSE(pipe.empty());
    EXPECT_EQ(error_of_path(pipe, 1), "読み込み失敗: not a regular file: '" + pipe + "'");  // returns, no writer needed
    EXPECT_EQ(error_of_path("/dev/null", 1), "読み込み失敗: not a regular file: '/dev/null'");
    const std::string nine = write("a,b\n1,23\n");
    EXPECT_EQ(error_of_path(nine, 1, "utf-8", {.max_file_bytes = 8}),
              "読み込み失敗: file too large: '" + nine + "' is larger than 8 bytes");
    EXPECT_EQ(error_of_path(nine, 1, "utf-8", {.max_file_bytes = 9}), "(no error)");
}

// One wide line over many one-cell lines: few cells stored, but every consumer sees rows
// padded to the width.
std::string wide_then_narrow(std::size_t width, std::size_t narrow_lines) {
    // With width 3 and two narrow lines, the text is "1,1,1\n1\n1\n": one wide row followed by
    // one-cell rows.
    std::string text = "1";
    for (std::size_t i = 1; i < width; ++i) text += ",1";
    text += '\n';
    for (std::size_t i = 0; i < narrow_lines; ++i) text += "1\n";
    return text;
}

// The text goes straight to parse_data_text with the "auto" separator, skipping the file. The
// error message is returned, or "(no error)" when nothing is thrown.
std::string parse_error(const std::string& text, int header_rows, const ReadLimits& limits = {}) {
    try {
        parse_data_text(text, "auto", header_rows, limits);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ReaderLimits, CellBudgetCountsRowsPaddedToTheWidth) {
    // 10,000 rows × 20,000 columns is exactly the budget of 200,000,000 cells.
    const Dataset at_budget = parse_data_text(wide_then_narrow(20000, 9999), "auto", 0);
    // 9,999 narrow lines plus the wide line make 10,000 rows of width 20,000, which is exactly
    // kMaxDatasetCells.
    EXPECT_EQ(at_budget.rows.rows() * at_budget.rows.width(), kMaxDatasetCells);
    EXPECT_EQ(parse_error(wide_then_narrow(20000, 10000), 0),
              "読み込み失敗: too many cells: 10001 rows × 20000 columns exceed the limit of 200000000 cells");
    // With a header line the width comes from the data rows.
    EXPECT_EQ(parse_error("x\n" + wide_then_narrow(20000, 10000), 1),
              "読み込み失敗: too many cells: 10001 rows × 20000 columns exceed the limit of 200000000 cells");
    // Here the wide line is used up as the header. The 10,000 one-cell data rows then have width
    // 1, far under the budget.
    EXPECT_EQ(parse_error(wide_then_narrow(20000, 10000), 1), "(no error)");  // the wide line is the header

    // Cells held while reading count too, before any padding.
    EXPECT_EQ(parse_error("1,2,3\n4,5,6\n", 0, {.max_cells = 5}),
              "読み込み失敗: too many cells: more than the limit of 5 cells");
    // Only five cells are held, but three rows padded to width 3 make 9 cells, which is more than
    // the limit of 6.
    EXPECT_EQ(parse_error("1,2,3\n4\n5\n", 0, {.max_cells = 6}),
              "読み込み失敗: too many cells: 3 rows × 3 columns exceed the limit of 6 cells");
    // Six held cells at width 3 make exactly 6, and a count equal to the limit is allowed.
    EXPECT_EQ(parse_error("1,2,3\n4,5,6\n", 0, {.max_cells = 6}), "(no error)");
}

}  // namespace
}  // namespace quorvex
