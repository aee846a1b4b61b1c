#include "core/base/Csv.h"

namespace quorvex {

std::vector<std::string> CsvRecord::to_strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
}

bool CsvReader::next(CsvRecord& record) {
    record.text_.clear();
    record.ends_.clear();
    if (pos_ >= text_.size()) return false;

    enum class State { CellStart, Unquoted, Quoted, QuoteInQuoted };
    State state = State::CellStart;
    const auto end_cell = [&] { record.ends_.push_back(record.text_.size()); };
    const auto at_line_end = [&](char c) {
        if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    };

    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        switch (state) {
            case State::CellStart:
                if (c == '\n' || c == '\r') {
                    // A blank line has no cells; after a delimiter the last cell is empty.
                    if (!record.ends_.empty()) end_cell();
                    at_line_end(c);
                    return true;
                }
                if (c == '"') {
                    state = State::Quoted;
                } else if (c == delimiter_) {
                    end_cell();
                } else {
                    record.text_ += c;
                    state = State::Unquoted;
                }
                ++pos_;
                break;
            case State::Unquoted:
                if (c == '\n' || c == '\r') {
                    end_cell();
                    at_line_end(c);
                    return true;
                }
                if (c == delimiter_) {
                    end_cell();
                    state = State::CellStart;
                } else {
                    record.text_ += c;
                }
                ++pos_;
                break;
            case State::Quoted:
                if (c == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    record.text_ += c;
                }
                ++pos_;
                break;
            case State::QuoteInQuoted:
                if (c == '"') {  // doubled quote
                    record.text_ += '"';
                    state = State::Quoted;
                    ++pos_;
                } else {
                    state = State::Unquoted;  // closing quote; what follows is kept
                }
                break;
        }
    }
    // End of text inside a record: close it; a quoted cell left open keeps what it has.
    if (state != State::CellStart || !record.ends_.empty()) end_cell();
    return true;
}

std::string csv_quote(std::string_view cell, char delimiter) {
    if (cell.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) return std::string(cell);
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace quorvex
