#pragma once
// Text cells of a dataset, stored compactly: one character buffer for all cells, one small
// offset per cell, one entry per row. A table has a width; rows shorter than the width read
// as padded with empty cells and longer rows read as cut, so padding never costs memory.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class CellTable {
public:
    class RowView {
    public:
        RowView(const CellTable& table, std::size_t row) : table_(&table), row_(row) {}
        std::size_t size() const { return table_->width(); }
        std::string_view operator[](std::size_t col) const { return table_->cell(row_, col); }
        std::vector<std::string> to_strings() const;

    private:
        const CellTable* table_;
        std::size_t row_;
    };

    CellTable() = default;
    CellTable(std::initializer_list<std::vector<std::string>> rows);

    // Appends a row of cells; the width grows to the longest row until set_width() changes it.
    template <typename Cells>
    void append_row(const Cells& cells) {
        begin_row();
        for (const auto& c : cells) append_cell(std::string_view(c));
    }
    void begin_row();
    // Throws Error once the table would hold more cells than its limit.
    void append_cell(std::string_view cell);
    // A number made inside the program, stored as its shortest round-trip text.
    void append_number(double value);
    // Most cells the table may store (default and ceiling: what 32-bit cell indices allow).
    void set_cell_limit(std::size_t cells);
    // Drops the last row (used while parsing, for rows that turn out to be comments).
    void pop_row();

    std::size_t rows() const { return rows_.size(); }
    std::size_t size() const { return rows(); }
    bool empty() const { return rows_.empty(); }
    std::size_t width() const { return width_; }
    void set_width(std::size_t width) { width_ = width; }
    // Number of cells actually stored in a row (before padding or cutting to the width).
    std::size_t stored_cells(std::size_t row) const;

    std::string_view cell(std::size_t row, std::size_t col) const;
    // The cell read with the cell-to-number rule: NaN when it is not a number.
    double number(std::size_t row, std::size_t col) const;
    RowView operator[](std::size_t row) const { return RowView(*this, row); }
    std::vector<std::vector<std::string>> to_vectors() const;

    // Keeps only the first `cells` stored cells of a row (the text stays in the buffer).
    void truncate_row(std::size_t row, std::size_t cells);

    // Drops the first n rows.
    void drop_front(std::size_t n);

    void reserve(std::size_t text_bytes, std::size_t cells, std::size_t rows);
    void shrink_to_fit();
    std::size_t memory_bytes() const;

    friend bool operator==(const CellTable& a, const CellTable& b);

private:
    struct Row {
        std::uint64_t text_begin;  // offset of the row's first character in text_
        std::uint32_t first_cell;  // index of its first cell in cell_end_
        std::uint32_t cell_count;
    };
    std::string text_;
    std::vector<std::uint32_t> cell_end_;  // end of each cell, relative to its row's text_begin
    std::vector<Row> rows_;
    std::size_t width_ = 0;
    std::size_t cell_limit_ = UINT32_MAX;
};

}  // namespace quorvex
