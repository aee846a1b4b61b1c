#pragma once
// Text cells of a dataset, stored compactly: one character buffer for all cells, 8 bytes per
// row (where its text begins, where its cells begin) and per cell the end of its text relative
// to its row, in 16 bits while every row is shorter than 64 KiB and in 32 bits from the first
// longer row on. A cell starts where the one before it in the row ends. A table has a width;
// rows shorter than the width read as padded with empty cells and longer rows read as cut, so
// padding never costs memory.
//
// A reader may hand the table the buffer its text is in (adopt_text) and append cells that
// are views into that same buffer: the cells are then moved down in place instead of copied
// into a second buffer, so a file's text is held once.
//
// Text whose cells need no unquoting is not even moved: a separated table keeps the text as it
// was read, every row where it lies and its cells one separator byte apart (append_separated_row,
// then take_separated_text).
//
// Copies share the stored cells until one of them is changed (copy on write): a copy of a
// dataset, such as the undo history keeps of every state it can return to, costs no cells.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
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
    // Throws Error once the table would hold more cells than its limit, or more text than
    // 32-bit offsets reach.
    void append_cell(std::string_view cell);
    // Appends a whole row of cells at once, as the reader does: the same as begin_row() and
    // append_cell() for each cell, with the checks made once per row.
    void append_row_views(const std::vector<std::string_view>& cells, std::size_t count);
    // Starts filling the table from the start of `buffer`, which becomes its text. Until
    // end_adopted(), every appended cell must either lie in the buffer at or after the end of
    // the text written so far, or lie elsewhere and fit before the unread part the caller
    // still needs (a cell never grows when parsed, so writing it where its source began is
    // safe). Returns a view of the whole buffer as adopted.
    std::string_view adopt_text(std::string&& buffer);
    // Cuts the adopted buffer to the text written; the unused capacity stays allocated.
    void end_adopted();
    // Appends a row of a separated table: its text begins at `row_begin` of the text handed
    // over later, and cell i ends at ends[i], where a separator byte follows unless it is the
    // last cell; the text must stay within 32-bit offsets. Only an empty or separated table
    // takes such rows, and a separated table no others. Throws Error past the cell limit.
    void append_separated_row(std::size_t row_begin, const std::uint32_t* ends, std::size_t count) {
        start_separated_row(count);
        Cells& m = mut();
        const std::size_t first = m.wide ? m.end32.size() : m.end16.size();
        m.rows.push_back(Row{static_cast<std::uint32_t>(row_begin), static_cast<std::uint32_t>(first)});
        if (count > 0 && !m.wide && ends[count - 1] - row_begin > UINT16_MAX) widen();
        if (m.wide) {
            m.end32.resize(first + count);
            for (std::size_t i = 0; i < count; ++i) m.end32[first + i] = static_cast<std::uint32_t>(ends[i] - row_begin);
        } else {
            m.end16.resize(first + count);
            for (std::size_t i = 0; i < count; ++i) m.end16[first + i] = static_cast<std::uint16_t>(ends[i] - row_begin);
        }
        width_ = std::max(width_, count);
    }
    // Appends the rows of another separated table over the same text, emptying it; its memory
    // is given back as it is copied, so the two together never need more than the result.
    void append_separated(CellTable&& later);
    // Hands a separated table the text its rows lie in, kept whole.
    void take_separated_text(std::string&& text);
    // A number made inside the program, stored as its shortest round-trip text.
    void append_number(double value);
    // Most cells the table may store (default and ceiling: what 32-bit cell indices allow).
    void set_cell_limit(std::size_t cells);
    // Drops the last row.
    void pop_row();

    std::size_t rows() const { return c().rows.size(); }
    std::size_t size() const { return rows(); }
    bool empty() const { return c().rows.empty(); }
    std::size_t width() const { return width_; }
    void set_width(std::size_t width) { width_ = width; }
    // Number of cells actually stored in a row (before padding or cutting to the width).
    std::size_t stored_cells(std::size_t row) const;

    std::string_view cell(std::size_t row, std::size_t col) const;
    // The cell read with the cell-to-number rule: NaN when it is not a number.
    double number(std::size_t row, std::size_t col) const;
    // number() of every row of a column, read once and kept until the cells change; tables
    // sharing their cells share it too. Safe to call from several threads at once.
    std::shared_ptr<const std::vector<double>> numbers(std::size_t col) const;
    RowView operator[](std::size_t row) const { return RowView(*this, row); }
    std::vector<std::vector<std::string>> to_vectors() const;

    // Drops the first n rows.
    void drop_front(std::size_t n);

    void reserve(std::size_t text_bytes, std::size_t cells, std::size_t rows);
    void shrink_to_fit();
    // Bytes of the stored cells, whether or not other copies share them.
    std::size_t memory_bytes() const;
    // Whether both read the same stored cells (a copy that neither has changed since).
    bool shares_cells(const CellTable& other) const { return s_ == other.s_; }
    // Identifies the stored cells: equal for tables that share them, null while none are stored.
    const void* cells_id() const { return s_.get(); }

    friend bool operator==(const CellTable& a, const CellTable& b);

private:
    struct Row {
        std::uint32_t text_begin;  // where the row's text begins in text
        std::uint32_t first_cell;  // index of its first cell's end
    };
    // What copies share.
    struct Cells {
        std::string text;
        std::vector<std::uint16_t> end16;  // cell ends relative to their row, while no row is longer
        std::vector<std::uint32_t> end32;  // the same once one is (wide)
        bool wide = false;
        std::uint8_t gap = 0;  // bytes between the cells of a row: 1 in a separated table
        std::vector<Row> rows;
        bool adopting = false;
        std::size_t written = 0;  // while adopting: the end of the text written so far
        // Columns read as numbers so far; dropped whenever the cells change.
        struct NumberCache {
            NumberCache() = default;
            NumberCache(const NumberCache&) {}  // a copy is about to change: it starts empty
            NumberCache& operator=(const NumberCache&) {
                columns.clear();
                return *this;
            }
            // One column, read by the first thread that asks for it.
            struct Column {
                std::once_flag read;
                std::vector<double> values;
            };
            std::mutex lock;  // guards `columns`, not what they hold
            std::vector<std::shared_ptr<Column>> columns;
        };
        mutable NumberCache numbers;
    };
    // The cells to read (empty ones while there are none) and to write (this table's own,
    // copied first while another table shares them).
    const Cells& c() const { return s_ ? *s_ : empty_cells(); }
    Cells& mut();
    static const Cells& empty_cells();

    std::size_t text_end() const { return c().adopting ? c().written : c().text.size(); }
    std::size_t cell_count() const { return c().wide ? c().end32.size() : c().end16.size(); }
    std::size_t end_of(std::size_t index) const { return c().wide ? c().end32[index] : c().end16[index]; }
    void require_packed() const;
    void start_separated_row(std::size_t cells);
    void push_end(std::size_t relative_end);
    void widen();
    void check_room(std::size_t cells, std::size_t text_bytes) const;

    std::shared_ptr<Cells> s_;
    std::size_t width_ = 0;
    std::size_t cell_limit_ = UINT32_MAX;
};

}  // namespace quorvex
