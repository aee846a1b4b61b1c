#pragma once
// Delimited text with double-quote quoting, read and written the way spreadsheet programs do.

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// One parsed record: the cells share one buffer.
class CsvRecord {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    std::vector<std::string> to_strings() const;

private:
    friend class CsvReader;
    std::string text_;
    std::vector<std::size_t> ends_;
};

// Reads records from text whose line ends are LF, CR LF or CR. A quote opens quoting only at
// the start of a cell; "" inside quotes is one quote; quoted cells may span lines; text after
// a closing quote is kept; blanks around cells are kept; a blank line is a record with no cells;
// an unterminated quoted cell ends at the end of the text.
class CsvReader {
public:
    CsvReader(std::string_view text, char delimiter);
    // Fills record with the next record; false at the end of the text.
    bool next(CsvRecord& record);
    // The same as views, valid until the next call: a cell without quotes is a view into the
    // text itself, so plain data is split without copying a byte.
    bool next(std::vector<std::string_view>& cells);

private:
    struct Piece {
        std::size_t begin, size;
        bool unquoted;  // in the text; otherwise in quoted_
    };
    std::size_t scan_plain(std::size_t pos) const;
    void read_quoted_cell();

    std::string_view text_;
    std::size_t pos_ = 0;
    char delimiter_;
    std::string quoted_;  // unquoted text of this record's quoted cells
    std::vector<Piece> pieces_;
};

// Quotes a cell only when needed: when it contains the delimiter, a quote, CR or LF.
// Blanks are written as they are.
std::string csv_quote(std::string_view cell, char delimiter);

// Writes records joined by the delimiter, each ending with the given line end.
class CsvWriter {
public:
    CsvWriter(char delimiter, std::string line_end) : delimiter_(delimiter), line_end_(std::move(line_end)) {}
    template <typename Row>
    void write_row(const Row& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            if (!first) out_ += delimiter_;
            first = false;
            out_ += csv_quote(std::string_view(cell), delimiter_);
        }
        out_ += line_end_;
    }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    char delimiter_;
    std::string line_end_;
    std::string out_;
};

}  // namespace quorvex
