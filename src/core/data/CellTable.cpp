/*
 * Stores a table of text cells compactly: all cell text lies in one buffer, each row records where
 * its text begins and its first cell index, and each cell records the offset of its end from the
 * row's start, in 16 bits until some row needs more and in 32 bits from then on. The storage is
 * one shared Cells object; every change goes through mut(), which creates it, copies it while
 * another table shares it, and drops cached number columns. Packed tables put cells end to end,
 * while separated ones keep one byte between cells and are built with start_separated_row,
 * take_separated_text and append_separated. An adopted buffer lets rows be appended in place over
 * text already in it until end_adopted trims it to the bytes written.
 */
#include "core/data/CellTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"

namespace quorvex {

CellTable::CellTable(std::initializer_list<std::vector<std::string>> rows) {
    for (const auto& r : rows) append_row(r);
}

const CellTable::Cells& CellTable::empty_cells() {
    static const Cells none;
    return none;
}

CellTable::Cells& CellTable::mut() {
    // Storage is created on the first change and copied while another table still refers to it;
    // otherwise any cached number columns are cleared because the cells are about to change.
    if (!s_)
        s_ = std::make_shared<Cells>();
    else if (s_.use_count() > 1)
        s_ = std::make_shared<Cells>(*s_);
    else if (!s_->numbers.columns.empty())
        s_->numbers.columns.clear();
    return *s_;
}

std::vector<std::string> CellTable::RowView::to_strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t c = 0; c < size(); ++c) out.emplace_back((*this)[c]);
    return out;
}

void CellTable::require_packed() const {
    // A gap of 0 marks a packed table.
    if (c().gap != 0) throw std::logic_error("a separated table takes only separated rows");
}

void CellTable::begin_row() {
    require_packed();
    // A row's cells run from its first_cell up to the next row's first_cell, so the row only
    // records the current text end and cell count.
    mut().rows.push_back(Row{static_cast<std::uint32_t>(text_end()), static_cast<std::uint32_t>(cell_count())});
}

void CellTable::widen() {
    // The first row of 64 KiB or more: every end takes 32 bits from now on.
    Cells& m = mut();
    // Reserving at least the old capacity keeps the 32-bit ends from reallocating sooner than the
    // 16-bit ones would have.
    m.end32.reserve(std::max(m.end16.capacity(), m.end16.size() + 1));
    m.end32.assign(m.end16.begin(), m.end16.end());
    m.end16 = {};
    m.wide = true;
}

void CellTable::push_end(std::size_t relative_end) {
    // A cell ending at byte 70000 of its row exceeds 65535, so the table widens before the end is
    // stored.
    if (!c().wide && relative_end > UINT16_MAX) widen();
    Cells& m = mut();
    if (m.wide)
        m.end32.push_back(static_cast<std::uint32_t>(relative_end));
    else
        m.end16.push_back(static_cast<std::uint16_t>(relative_end));
}

void CellTable::check_room(std::size_t cells, std::size_t text_bytes) const {
    if (cell_count() + cells > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
    // Text offsets are stored in 32 bits.
    if (text_end() + text_bytes > UINT32_MAX) throw Error("too much text: a table holds at most 4 GiB of cells");
}

void CellTable::append_row_views(const std::vector<std::string_view>& cells, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) bytes += cells[i].size();
    // The limits are checked before begin_row, so a row that does not fit leaves the table
    // unchanged.
    check_room(count, bytes);
    require_packed();
    // The last end of the row equals its total bytes, so widening once here means no end of this
    // row overflows 16 bits.
    if (!c().wide && bytes > UINT16_MAX) widen();
    begin_row();
    Cells& m = mut();
    const std::size_t row_begin = text_end();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view cell = cells[i];
        if (m.adopting) {
            // An adopted cell may already sit where it belongs; otherwise memmove copies it down,
            // since source and destination can overlap within the same buffer.
            if (cell.data() != m.text.data() + m.written)
                std::memmove(m.text.data() + m.written, cell.data(), cell.size());
            m.written += cell.size();
        } else {
            m.text.append(cell);
        }
        const std::size_t end = text_end() - row_begin;
        if (m.wide)
            m.end32.push_back(static_cast<std::uint32_t>(end));
        else
            m.end16.push_back(static_cast<std::uint16_t>(end));
    }
    width_ = std::max(width_, count);
}

void CellTable::append_cell(std::string_view cell) {
    check_room(1, cell.size());
    const std::size_t end = text_end() + cell.size();
    Cells& m = mut();
    // A row must have been begun before cells are added to it.
    const Row row = m.rows.back();
    if (m.adopting) {
        if (cell.data() != m.text.data() + m.written) std::memmove(m.text.data() + m.written, cell.data(), cell.size());
        m.written = end;
    } else {
        m.text.append(cell);
    }
    push_end(end - row.text_begin);
    // The width is the longest row's cell count.
    width_ = std::max<std::size_t>(width_, cell_count() - row.first_cell);
}

void CellTable::start_separated_row(std::size_t cells) {
    // The first separated row of an empty table makes the whole table separated.
    if (rows() == 0) mut().gap = 1;
    if (c().gap != 1) throw std::logic_error("a packed table takes no separated rows");
    if (cell_count() + cells > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
}

namespace {

// Appends `from` to `to` converted, a block at a time, handing each copied block of `from`
// back to the system; `from` ends empty.
template <typename To, typename From, typename Convert>
void move_over(std::vector<To>& to, std::vector<From>& from, Convert convert) {
    // 256 KiB of the source per block.
    constexpr std::size_t kBlock = std::size_t{256} << 10;  // bytes of `from`, a whole number of pages
    const std::size_t step = kBlock / sizeof(From);
    to.reserve(to.size() + from.size());
    for (std::size_t i = 0; i < from.size(); i += step) {
        const std::size_t end = std::min(from.size(), i + step);
        std::transform(from.begin() + static_cast<std::ptrdiff_t>(i), from.begin() + static_cast<std::ptrdiff_t>(end),
                       std::back_inserter(to), convert);
        // Each block is handed back right after its copy, so the source shrinks while the
        // destination grows.
        release_pages(from.data() + i, (end - i) * sizeof(From));
    }
    from = {};
}

}  // namespace

void CellTable::append_separated(CellTable&& later) {
    // Joining an empty table changes nothing, not even whether this table is separated.
    if (later.rows() == 0) return;
    if (rows() == 0) mut().gap = 1;
    if (c().gap != 1 || later.c().gap != 1) throw std::logic_error("only separated tables are joined");
    if (cell_count() + later.cell_count() > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
    // Widening first lets 32-bit ends of the later table be stored unchanged.
    if (later.c().wide && !c().wide) widen();
    // The later table's cells are given back as they are copied, so they must be its own.
    Cells& from = later.mut();
    Cells& to = mut();
    const auto first = static_cast<std::uint32_t>(cell_count());
    const auto same = [](auto end) { return end; };
    // The later table can be wide only if this one is by now, so three cases remain: both narrow,
    // both wide, or its 16-bit ends widened into this table's 32-bit ones.
    if (!to.wide)
        move_over(to.end16, from.end16, same);
    else if (from.wide)
        move_over(to.end32, from.end32, same);
    else
        move_over(to.end32, from.end16, [](std::uint16_t end) { return std::uint32_t{end}; });
    // Its rows keep their text_begin, while their first cell index moves past the cells this table
    // already held.
    move_over(to.rows, from.rows, [first](Row row) { return Row{row.text_begin, row.first_cell + first}; });
    width_ = std::max(width_, later.width_);
    // The later table is left empty.
    later = CellTable();
}

void CellTable::take_separated_text(std::string&& text) {
    mut().text = std::move(text);
}

std::string_view CellTable::adopt_text(std::string&& buffer) {
    // Whatever was stored before is dropped, so nothing shared needs copying.
    s_ = std::make_shared<Cells>();
    s_->text = std::move(buffer);
    s_->adopting = true;
    width_ = 0;
    return s_->text;
}

void CellTable::end_adopted() {
    if (!c().adopting) return;
    Cells& m = mut();
    // The buffer is cut to the bytes rows were written over, dropping text no row took.
    m.text.resize(m.written);
    m.adopting = false;
}

void CellTable::append_number(double value) {
    append_cell(format_shortest(value));
}

void CellTable::set_cell_limit(std::size_t cells) {
    // 32-bit cell indices keep a row entry at 8 bytes; four billion cells is far beyond any
    // file that fits in memory as text.
    cell_limit_ = std::min<std::size_t>(cells, UINT32_MAX);
}

void CellTable::pop_row() {
    Cells& m = mut();
    const Row row = m.rows.back();
    m.rows.pop_back();
    // Popping a row rolls back its text in an adopted or packed table, but a separated table's
    // text stays as it is.
    if (m.adopting)
        m.written = row.text_begin;
    else if (m.gap == 0)  // a separated table keeps its text whole
        m.text.resize(row.text_begin);
    if (m.wide)
        m.end32.resize(row.first_cell);
    else
        m.end16.resize(row.first_cell);
}

std::size_t CellTable::stored_cells(std::size_t row) const {
    const auto& rows = c().rows;
    // The last row's cells run to the total cell count.
    const std::size_t next = row + 1 < rows.size() ? rows[row + 1].first_cell : cell_count();
    return next - rows[row].first_cell;
}

std::string_view CellTable::cell(std::size_t row, std::size_t col) const {
    // Columns past a row's stored cells read as empty, so short rows act as padded to the width.
    if (col >= width_ || col >= stored_cells(row)) return {};
    const Cells& cells = c();
    const Row& r = cells.rows[row];
    const std::size_t index = std::size_t{r.first_cell} + col;
    // A cell begins after the previous end plus the gap: separated cells "ab" and "c" end at 2 and
    // 4, so cell 1 begins at 3 with length 1.
    const std::size_t begin = col == 0 ? 0 : end_of(index - 1) + cells.gap;
    return std::string_view(cells.text.data() + r.text_begin + begin, end_of(index) - begin);
}

double CellTable::number(std::size_t row, std::size_t col) const {
    // Cells that do not read as numbers give NaN.
    return to_float_or_nan(cell(row, col));
}

std::shared_ptr<const std::vector<double>> CellTable::numbers(std::size_t col) const {
    const auto read = [&](std::vector<double>& values) {
        values.resize(rows());
        for (std::size_t r = 0; r < values.size(); ++r) values[r] = number(r, col);
    };
    // Without storage the column is computed each call and not cached.
    if (!s_) {
        auto values = std::make_shared<std::vector<double>>();
        read(*values);
        return values;
    }
    Cells::NumberCache& cache = s_->numbers;
    std::shared_ptr<Cells::NumberCache::Column> column;
    {
        // The lock covers only finding or creating the column slot; call_once then reads the
        // column once, and other callers of the same column wait for that read.
        const std::lock_guard hold(cache.lock);
        if (cache.columns.size() <= col) cache.columns.resize(col + 1);
        if (!cache.columns[col]) cache.columns[col] = std::make_shared<Cells::NumberCache::Column>();
        column = cache.columns[col];
    }
    std::call_once(column->read, read, column->values);
    // Shares ownership with the column, so the values outlive a change of the cells.
    return {column, &column->values};
}

std::vector<std::vector<std::string>> CellTable::to_vectors() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows());
    for (std::size_t r = 0; r < rows(); ++r) out.push_back((*this)[r].to_strings());
    return out;
}

void CellTable::drop_front(std::size_t n) {
    if (n == 0) return;
    auto& rows = mut().rows;
    // A count beyond the rows removes them all; only row records go, their text and ends stay
    // stored.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(n, rows.size())));
}

void CellTable::reserve(std::size_t text_bytes, std::size_t cells, std::size_t rows) {
    Cells& m = mut();
    // Reserving could move an adopted buffer away from text that cells are being written over.
    if (!m.adopting) m.text.reserve(text_bytes);  // an adopted buffer must stay where it is
    if (m.wide)
        m.end32.reserve(cells);
    else
        m.end16.reserve(cells);
    m.rows.reserve(rows);
    // Huge pages are only asked for the arrays of ends and rows, not for the text.
    prefer_huge_pages(m.end16.data(), m.end16.capacity() * sizeof(std::uint16_t));
    prefer_huge_pages(m.end32.data(), m.end32.capacity() * sizeof(std::uint32_t));
    prefer_huge_pages(m.rows.data(), m.rows.capacity() * sizeof(Row));
}

void CellTable::shrink_to_fit() {
    if (!s_) return;
    Cells& m = mut();
    if (!m.adopting) m.text.shrink_to_fit();
    m.end16.shrink_to_fit();
    m.end32.shrink_to_fit();
    m.rows.shrink_to_fit();
}

std::size_t CellTable::memory_bytes() const {
    if (!s_) return 0;
    return s_->text.capacity() + s_->end16.capacity() * sizeof(std::uint16_t) +
           s_->end32.capacity() * sizeof(std::uint32_t) + s_->rows.capacity() * sizeof(Row);
}

bool operator==(const CellTable& a, const CellTable& b) {
    if (a.rows() != b.rows() || a.width() != b.width()) return false;
    // Tables sharing one storage are equal without comparing cells.
    if (a.shares_cells(b)) return true;
    // Cells up to the width are compared, and a short row's missing cells read as empty in both
    // tables.
    for (std::size_t r = 0; r < a.rows(); ++r)
        for (std::size_t c = 0; c < a.width(); ++c)
            if (a.cell(r, c) != b.cell(r, c)) return false;
    return true;
}

}  // namespace quorvex
