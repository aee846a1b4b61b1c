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

std::vector<std::string> CellTable::RowView::to_strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t c = 0; c < size(); ++c) out.emplace_back((*this)[c]);
    return out;
}

void CellTable::require_packed() const {
    if (gap_ != 0) throw std::logic_error("a separated table takes only separated rows");
}

void CellTable::begin_row() {
    require_packed();
    rows_.push_back(Row{static_cast<std::uint32_t>(text_end()), static_cast<std::uint32_t>(cell_count())});
}

void CellTable::widen() {
    // The first row of 64 KiB or more: every end takes 32 bits from now on.
    end32_.reserve(std::max(end16_.capacity(), end16_.size() + 1));
    end32_.assign(end16_.begin(), end16_.end());
    end16_ = {};
    wide_ = true;
}

void CellTable::push_end(std::size_t relative_end) {
    if (!wide_ && relative_end > UINT16_MAX) widen();
    if (wide_)
        end32_.push_back(static_cast<std::uint32_t>(relative_end));
    else
        end16_.push_back(static_cast<std::uint16_t>(relative_end));
}

void CellTable::check_room(std::size_t cells, std::size_t text_bytes) const {
    if (cell_count() + cells > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
    if (text_end() + text_bytes > UINT32_MAX) throw Error("too much text: a table holds at most 4 GiB of cells");
}

void CellTable::append_row_views(const std::vector<std::string_view>& cells, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) bytes += cells[i].size();
    check_room(count, bytes);
    require_packed();
    if (!wide_ && bytes > UINT16_MAX) widen();
    begin_row();
    const std::size_t row_begin = text_end();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view cell = cells[i];
        if (adopting_) {
            if (cell.data() != text_.data() + written_) std::memmove(text_.data() + written_, cell.data(), cell.size());
            written_ += cell.size();
        } else {
            text_.append(cell);
        }
        const std::size_t end = text_end() - row_begin;
        if (wide_)
            end32_.push_back(static_cast<std::uint32_t>(end));
        else
            end16_.push_back(static_cast<std::uint16_t>(end));
    }
    width_ = std::max(width_, count);
}

void CellTable::append_cell(std::string_view cell) {
    check_room(1, cell.size());
    const std::size_t end = text_end() + cell.size();
    Row& row = rows_.back();
    if (adopting_) {
        if (cell.data() != text_.data() + written_) std::memmove(text_.data() + written_, cell.data(), cell.size());
        written_ = end;
    } else {
        text_.append(cell);
    }
    push_end(end - row.text_begin);
    width_ = std::max<std::size_t>(width_, cell_count() - row.first_cell);
}

void CellTable::start_separated_row(std::size_t cells) {
    if (rows_.empty()) gap_ = 1;
    if (gap_ != 1) throw std::logic_error("a packed table takes no separated rows");
    if (cell_count() + cells > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
}

namespace {

// Appends `from` to `to` converted, a block at a time, handing each copied block of `from`
// back to the system; `from` ends empty.
template <typename To, typename From, typename Convert>
void move_over(std::vector<To>& to, std::vector<From>& from, Convert convert) {
    constexpr std::size_t kBlock = std::size_t{256} << 10;  // bytes of `from`, a whole number of pages
    const std::size_t step = kBlock / sizeof(From);
    to.reserve(to.size() + from.size());
    for (std::size_t i = 0; i < from.size(); i += step) {
        const std::size_t end = std::min(from.size(), i + step);
        std::transform(from.begin() + static_cast<std::ptrdiff_t>(i), from.begin() + static_cast<std::ptrdiff_t>(end),
                       std::back_inserter(to), convert);
        release_pages(from.data() + i, (end - i) * sizeof(From));
    }
    from = {};
}

}  // namespace

void CellTable::append_separated(CellTable&& later) {
    if (later.rows_.empty()) return;
    if (rows_.empty()) gap_ = 1;
    if (gap_ != 1 || later.gap_ != 1) throw std::logic_error("only separated tables are joined");
    if (cell_count() + later.cell_count() > cell_limit_)
        throw Error("too many cells: more than the limit of " + std::to_string(cell_limit_) + " cells");
    if (later.wide_ && !wide_) widen();
    const auto first = static_cast<std::uint32_t>(cell_count());
    const auto same = [](auto end) { return end; };
    if (!wide_)
        move_over(end16_, later.end16_, same);
    else if (later.wide_)
        move_over(end32_, later.end32_, same);
    else
        move_over(end32_, later.end16_, [](std::uint16_t end) { return std::uint32_t{end}; });
    move_over(rows_, later.rows_, [first](Row row) { return Row{row.text_begin, row.first_cell + first}; });
    width_ = std::max(width_, later.width_);
    later = CellTable();
}

void CellTable::take_separated_text(std::string&& text) {
    text_ = std::move(text);
}

std::string_view CellTable::adopt_text(std::string&& buffer) {
    text_ = std::move(buffer);
    end16_.clear();
    end32_.clear();
    wide_ = false;
    gap_ = 0;
    rows_.clear();
    width_ = 0;
    adopting_ = true;
    written_ = 0;
    return text_;
}

void CellTable::end_adopted() {
    if (!adopting_) return;
    text_.resize(written_);
    adopting_ = false;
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
    const Row row = rows_.back();
    rows_.pop_back();
    if (adopting_)
        written_ = row.text_begin;
    else if (gap_ == 0)  // a separated table keeps its text whole
        text_.resize(row.text_begin);
    if (wide_)
        end32_.resize(row.first_cell);
    else
        end16_.resize(row.first_cell);
}

std::size_t CellTable::stored_cells(std::size_t row) const {
    const std::size_t next = row + 1 < rows_.size() ? rows_[row + 1].first_cell : cell_count();
    return next - rows_[row].first_cell;
}

std::string_view CellTable::cell(std::size_t row, std::size_t col) const {
    if (col >= width_ || col >= stored_cells(row)) return {};
    const Row& r = rows_[row];
    const std::size_t index = std::size_t{r.first_cell} + col;
    const std::size_t begin = col == 0 ? 0 : end_of(index - 1) + gap_;
    return std::string_view(text_.data() + r.text_begin + begin, end_of(index) - begin);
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

void CellTable::drop_front(std::size_t n) {
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(std::min(n, rows_.size())));
}

void CellTable::reserve(std::size_t text_bytes, std::size_t cells, std::size_t rows) {
    if (!adopting_) text_.reserve(text_bytes);  // an adopted buffer must stay where it is
    if (wide_)
        end32_.reserve(cells);
    else
        end16_.reserve(cells);
    rows_.reserve(rows);
    prefer_huge_pages(end16_.data(), end16_.capacity() * sizeof(std::uint16_t));
    prefer_huge_pages(end32_.data(), end32_.capacity() * sizeof(std::uint32_t));
    prefer_huge_pages(rows_.data(), rows_.capacity() * sizeof(Row));
}

void CellTable::shrink_to_fit() {
    if (!adopting_) text_.shrink_to_fit();
    end16_.shrink_to_fit();
    end32_.shrink_to_fit();
    rows_.shrink_to_fit();
}

std::size_t CellTable::memory_bytes() const {
    return text_.capacity() + end16_.capacity() * sizeof(std::uint16_t) + end32_.capacity() * sizeof(std::uint32_t) +
           rows_.capacity() * sizeof(Row);
}

bool operator==(const CellTable& a, const CellTable& b) {
    if (a.rows() != b.rows() || a.width() != b.width()) return false;
    for (std::size_t r = 0; r < a.rows(); ++r)
        for (std::size_t c = 0; c < a.width(); ++c)
            if (a.cell(r, c) != b.cell(r, c)) return false;
    return true;
}

}  // namespace quorvex
