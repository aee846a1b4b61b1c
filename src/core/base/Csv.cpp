#include "core/base/Csv.h"

#include "core/base/ByteScan.h"

namespace quorvex {

std::vector<std::string> CsvRecord::to_strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
}

CsvReader::CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

std::size_t CsvReader::scan_plain(std::size_t pos) const {
    return bytescan::find_first_of3(text_, pos, delimiter_, '\n', '\r');
}

// From the opening quote at pos_ to the end of the cell: the quoted part, then whatever
// follows the closing quote up to the next delimiter or line end, kept as it stands.
void CsvReader::read_quoted_cell() {
    const std::size_t begin = quoted_.size();
    ++pos_;
    for (;;) {
        const std::size_t quote = text_.find('"', pos_);
        if (quote == std::string_view::npos) {  // left open: the cell keeps what it has
            quoted_.append(text_.substr(pos_));
            pos_ = text_.size();
            break;
        }
        quoted_.append(text_.substr(pos_, quote - pos_));
        pos_ = quote + 1;
        if (pos_ < text_.size() && text_[pos_] == '"') {  // a doubled quote
            quoted_ += '"';
            ++pos_;
            continue;
        }
        const std::size_t end = scan_plain(pos_);
        quoted_.append(text_.substr(pos_, end - pos_));
        pos_ = end;
        break;
    }
    pieces_.push_back(Piece{begin, quoted_.size() - begin, false});
}

bool CsvReader::next(std::vector<std::string_view>& cells) {
    cells.clear();
    pieces_.clear();
    quoted_.clear();
    if (pos_ >= text_.size()) return false;
    for (;;) {
        // At the start of a cell.
        if (pos_ == text_.size()) {
            if (!pieces_.empty()) pieces_.push_back(Piece{pos_, 0, true});  // after a final delimiter
            break;
        }
        const char c = text_[pos_];
        if (c == '\n' || c == '\r') {
            // A blank line has no cells; after a delimiter the last cell is empty.
            if (!pieces_.empty()) pieces_.push_back(Piece{pos_, 0, true});
        } else if (c == '"') {
            read_quoted_cell();
        } else {
            const std::size_t end = scan_plain(pos_);
            pieces_.push_back(Piece{pos_, end - pos_, true});
            pos_ = end;
        }
        // At the end of a cell: a delimiter, a line end or the end of the text.
        if (pos_ == text_.size()) break;
        const char stop = text_[pos_++];
        if (stop == delimiter_ && stop != '\n' && stop != '\r') continue;
        if (stop == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        break;
    }
    cells.reserve(pieces_.size());
    for (const Piece& p : pieces_)
        cells.push_back(p.unquoted ? text_.substr(p.begin, p.size) : std::string_view(quoted_).substr(p.begin, p.size));
    return true;
}

bool CsvReader::next(CsvRecord& record) {
    std::vector<std::string_view> cells;
    record.text_.clear();
    record.ends_.clear();
    if (!next(cells)) return false;
    for (const auto cell : cells) {
        record.text_.append(cell);
        record.ends_.push_back(record.text_.size());
    }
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
