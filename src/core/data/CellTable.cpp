#include "core/data/CellTable.h"

#include <algorithm>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"

namespace quorvex {

CellTable::CellTable(std::initializer_list<std::vector<std::string>> rows) {
    for (const auto& r : rows) append_row(r);
}

std::vector<std::string> CellTable::RowView::to_strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t c = 0; c < size(); ++c) out.emplace_back((*this)[c]);
    return out;
}

void CellTable::begin_row() {
    rows_.push_back(Row{text_.size(), static_cast<std::uint32_t>(cell_end_.size()), 0});
}

void CellTable::append_cell(std::string_view cell) {
    if (cell_end_.size() >= cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
    Row& row = rows_.back();
    text_.append(cell);
    cell_end_.push_back(static_cast<std::uint32_t>(text_.size() - row.text_begin));
    ++row.cell_count;
    width_ = std::max<std::size_t>(width_, row.cell_count);
}

void CellTable::append_number(double value) {
    append_cell(format_shortest(value));
}

void CellTable::set_cell_limit(std::size_t cells) {
    // 32-bit cell indices keep a row entry at 16 bytes; four billion cells is far beyond any
    // file that fits in memory as text.
    cell_limit_ = std::min<std::size_t>(cells, UINT32_MAX);
}

void CellTable::pop_row() {
    const Row row = rows_.back();
    rows_.pop_back();
    text_.resize(row.text_begin);
    cell_end_.resize(row.first_cell);
}

std::size_t CellTable::stored_cells(std::size_t row) const {
    return rows_[row].cell_count;
}

std::string_view CellTable::cell(std::size_t row, std::size_t col) const {
    const Row& r = rows_[row];
    if (col >= r.cell_count || col >= width_) return {};
    const std::size_t index = std::size_t{r.first_cell} + col;
    const std::size_t begin = col == 0 ? 0 : cell_end_[index - 1];
    return std::string_view(text_).substr(r.text_begin + begin, cell_end_[index] - begin);
}

double CellTable::number(std::size_t row, std::size_t col) const {
    return to_float_or_nan(cell(row, col));
}

std::vector<std::vector<std::string>> CellTable::to_vectors() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows());
    for (std::size_t r = 0; r < rows(); ++r) out.push_back((*this)[r].to_strings());
    return out;
}

void CellTable::truncate_row(std::size_t row, std::size_t cells) {
    Row& r = rows_[row];
    r.cell_count = static_cast<std::uint32_t>(std::min<std::size_t>(r.cell_count, cells));
}

void CellTable::drop_front(std::size_t n) {
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(std::min(n, rows_.size())));
}

void CellTable::reserve(std::size_t text_bytes, std::size_t cells, std::size_t rows) {
    text_.reserve(text_bytes);
    cell_end_.reserve(cells);
    rows_.reserve(rows);
}

void CellTable::shrink_to_fit() {
    text_.shrink_to_fit();
    cell_end_.shrink_to_fit();
    rows_.shrink_to_fit();
}

std::size_t CellTable::memory_bytes() const {
    return text_.capacity() + cell_end_.capacity() * sizeof(std::uint32_t) + rows_.capacity() * sizeof(Row);
}

bool operator==(const CellTable& a, const CellTable& b) {
    if (a.rows() != b.rows() || a.width() != b.width()) return false;
    for (std::size_t r = 0; r < a.rows(); ++r)
        for (std::size_t c = 0; c < a.width(); ++c)
            if (a.cell(r, c) != b.cell(r, c)) return false;
    return true;
}

}  // namespace quorvex
