/*
 * CsvReader hands out one record per call to next from a text with a chosen delimiter, and
 * CsvWriter collects rows into text with a chosen line ending. The reader keeps blanks, treats a
 * quote as special only at the start of a cell, and lets quoted cells hold delimiters and
 * newlines. The writer quotes a cell only when it holds the delimiter, a quote or a newline, and
 * the last check reads the writer's output back into the same cells.
 */
#include <gtest/gtest.h>

#include "core/base/Csv.h"

namespace quorvex {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A single CsvRecord is reused for every call to next and copied out as strings each time, until
// next returns false.
Rows read_all(std::string_view text, char delimiter = ',') {
    CsvReader reader(text, delimiter);
    CsvRecord record;
    Rows rows;
    while (reader.next(record)) rows.push_back(record.to_strings());
    return rows;
}

TEST(CsvReader, QuotingRules) {
    EXPECT_EQ(read_all("a,b\n1,2\n"), (Rows{{"a", "b"}, {"1", "2"}}));
    // Inside a quoted cell, a doubled quote stands for one quote.
    EXPECT_EQ(read_all("\"x,y\",\"say \"\"hi\"\"\"\n"), (Rows{{"x,y", "say \"hi\""}}));
    // A quoted newline stays in the cell, and the CRLF after it ends the record.
    EXPECT_EQ(read_all("\"two\nlines\",z\r\n"), (Rows{{"two\nlines", "z"}}));
    EXPECT_EQ(read_all(" a , b \n"), (Rows{{" a ", " b "}}));      // blanks kept
    EXPECT_EQ(read_all("a\"b,\"c\"d\n"), (Rows{{"a\"b", "cd"}}));  // quote mid-cell is literal
    // An empty line gives a record with no cells, and a trailing delimiter adds one final empty
    // cell.
    EXPECT_EQ(read_all("\n1,2,\n,\n"), (Rows{{}, {"1", "2", ""}, {"", ""}}));
    EXPECT_EQ(read_all("1,2"), (Rows{{"1", "2"}}));             // no final newline
    EXPECT_EQ(read_all("\"open,1\n2"), (Rows{{"open,1\n2"}}));  // unterminated quote
    EXPECT_EQ(read_all("1\t\"a\tb\"\n", '\t'), (Rows{{"1", "a\tb"}}));
    // Empty text yields no records at all, not one empty record.
    EXPECT_EQ(read_all(""), Rows{});
}

TEST(CsvWriter, QuotesOnlyWhenNeeded) {
    CsvWriter w(',', "\r\n");
    w.write_row(std::vector<std::string>{"plain", "a,b", "q\"q", " sp ", "line\nbreak", ""});
    // Only the cells with a delimiter, quote or newline are quoted; the blanks and the empty cell
    // are written as they are.
    EXPECT_EQ(w.text(), "plain,\"a,b\",\"q\"\"q\", sp ,\"line\nbreak\",\r\n");
    CsvWriter tsv('\t', "\n");
    tsv.write_row(std::vector<std::string>{"a,b", "c\td"});
    // In tab-separated output a comma is ordinary, and only the cell with a tab is quoted.
    EXPECT_EQ(tsv.text(), "a,b\t\"c\td\"\n");
    EXPECT_EQ(read_all(w.text()), (Rows{{"plain", "a,b", "q\"q", " sp ", "line\nbreak", ""}}));
}

}  // namespace
}  // namespace quorvex
