#include "core/data/Reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <new>
#include <system_error>
#include <thread>

#include "core/base/ByteScan.h"
#include "core/base/Csv.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/FloatParse.h"
#include "core/base/TextCodec.h"
#include "core/base/Unicode.h"

namespace quorvex {
namespace {

// True when the cell begins with an ASCII character other than white space, as nearly every
// cell does: then it needs no decoding to know it is neither blank nor indented.
bool starts_plainly(std::string_view cell) {
    // Every white-space character of ASCII lies at or below the space.
    return !cell.empty() && static_cast<unsigned char>(cell[0]) > 0x20 && static_cast<unsigned char>(cell[0]) < 0x80;
}

bool is_blank(std::string_view cell) {
    return !starts_plainly(cell) && unicode::trim_left(cell).empty();
}

bool is_comment_cell(std::string_view cell) {
    return starts_plainly(cell) ? cell[0] == '#' : unicode::trim_left(cell).starts_with('#');
}

Error read_failure(const std::string& reason) {
    return Error("読み込み失敗: " + reason);
}

std::string reason_of(const std::exception& e) {
    return dynamic_cast<const std::bad_alloc*>(&e) ? "out of memory" : e.what();
}

// Refuses a table that would be too large once every row is padded to the width.
void check_cell_count(std::size_t rows, std::size_t width, const ReadLimits& limits) {
    if (width != 0 && rows > limits.max_cells / width)
        throw read_failure("too many cells: " + std::to_string(rows) + " rows × " + std::to_string(width) +
                           " columns exceed the limit of " + std::to_string(limits.max_cells) + " cells");
}

// Up to the first ten lines of the text, each with its "\n" if it has one.
std::vector<std::string> sample_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size() && lines.size() < 10) {
        const auto nl = text.find('\n', pos);
        const auto end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

std::string separator_for(const std::string& choice, std::string_view text) {
    if (choice == "auto") return detect_delimiter(sample_lines(text));
    if (choice.starts_with("comma")) return ",";
    if (choice.starts_with("tab")) return "\t";
    return std::string(kWhitespaceSeparator);
}

// Calls on_row(cells) for every row in whitespace mode (cells: a vector of views); comment
// and blank lines are skipped. on_row returns false to stop.
template <typename OnRow>
void for_each_whitespace_row(std::string_view text, OnRow&& on_row) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto nl = text.find('\n', pos);
        const auto end = nl == std::string_view::npos ? text.size() : nl;
        const std::string_view line = unicode::trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (!on_row(unicode::split_whitespace(line))) return;
    }
}

// The same in comma or tab mode (cells: a vector of views).
template <typename OnRow>
void for_each_delimited_row(std::string_view text, char delimiter, OnRow&& on_row) {
    CsvReader reader(text, delimiter);
    std::vector<std::string_view> record;
    while (reader.next(record)) {
        if (record.empty()) continue;
        if (is_comment_cell(record[0])) continue;
        if (!on_row(record)) return;
    }
}

template <typename OnRow>
void for_each_row(std::string_view text, std::string_view sep, OnRow&& on_row) {
    if (sep == kWhitespaceSeparator)
        for_each_whitespace_row(text, on_row);
    else
        for_each_delimited_row(text, sep.front(), on_row);
}

using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;
constexpr std::size_t kRowsPerReport = 1 << 15;

// Every row into the table, without its trailing blank cells.
void read_rows(std::string_view text, std::string_view sep, CellTable& table, const ReadLimits& limits) {
    std::size_t until_report = kRowsPerReport;
    for_each_row(text, sep, [&](const std::vector<std::string_view>& cells) {
        std::size_t n = cells.size();
        while (n > 0 && is_blank(cells[n - 1])) --n;
        if (--until_report == 0 && limits.progress) {
            until_report = kRowsPerReport;
            // An unquoted cell lies in the text; a quoted one may have been unescaped elsewhere.
            const char* at = cells.empty() ? nullptr : cells.back().data();
            if (at && at >= text.data() && at <= text.data() + text.size())
                limits.progress(static_cast<std::size_t>(at - text.data()), text.size());
        }
        table.append_row_views(cells, n);
        return true;
    });
}

// Comma or tab mode straight over the text from `begin` on, every row appended where it lies
// (a separated table). The same rows as read_rows gives, as long as no cell opens with a
// quote: then it stops and returns false, leaving unquoting to read_rows. Separators and
// line ends are found eight bytes at a time, several per word. `progress` hears how far it
// has come every few thousand rows.
bool read_separated_rows(std::string_view text, std::size_t begin, char delimiter, CellTable& table,
                         const ReadProgress& progress) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::vector<std::uint32_t> ends;
    std::size_t row_begin = begin;
    const auto cell_at = [&](std::size_t i) {
        const std::size_t from = i == 0 ? row_begin : ends[i - 1] + 1;
        return std::string_view(p + from, ends[i] - from);
    };
    std::size_t until_report = kRowsPerReport;
    const auto end_row = [&] {
        if (is_comment_cell(cell_at(0))) return;
        std::size_t count = ends.size();
        while (count > 0 && is_blank(cell_at(count - 1))) --count;
        table.append_separated_row(row_begin, ends.data(), count);
        if (--until_report == 0 && progress) {
            until_report = kRowsPerReport;
            progress(row_begin - begin, n - begin);
        }
    };
    // A byte that may end a cell at i; false when the cell after it opens with a quote.
    const auto at = [&](std::size_t i) {
        const char c = p[i];
        if (c == delimiter) {
            ends.push_back(static_cast<std::uint32_t>(i));
        } else if (c == '\n' || c == '\r') {
            // Right at the start of a row a line end ends a blank line (or the LF of a CR LF),
            // which has no cells.
            if (i != row_begin || !ends.empty()) {
                ends.push_back(static_cast<std::uint32_t>(i));
                end_row();
                ends.clear();
            }
            row_begin = i + 1;
        } else {
            return true;  // another control character, found along with the line ends
        }
        return i + 1 >= n || p[i + 1] != '"';
    };
    if (begin < n && p[begin] == '"') return false;
    std::size_t pos = begin;
    for (; pos + 8 <= n; pos += 8) {
        const std::uint64_t w = bytescan::load8(p + pos);
        for (std::uint64_t m = bytescan::controls(w) | bytescan::matches(w, delimiter); m != 0; m &= m - 1)
            if (!at(pos + static_cast<std::size_t>(std::countr_zero(m) / 8))) return false;
    }
    for (; pos < n; ++pos)
        if (!at(pos)) return false;
    if (row_begin < n || !ends.empty()) {
        ends.push_back(static_cast<std::uint32_t>(n));
        end_row();
    }
    return true;
}

// read_separated_rows in two halves at once, split after a line end near the middle: without
// quoted cells no row spans a line end. Rows and errors are those of one pass: the first half
// decides first, and a quote in either sends the whole text back to read_rows. `later` is an
// empty table for the second half.
bool read_separated_in_two(std::string_view text, std::size_t begin, char delimiter, CellTable& table,
                           CellTable later, const ReadProgress& progress) {
    const std::size_t split = text.find('\n', begin + (text.size() - begin) / 2);
    if (split == std::string_view::npos) return read_separated_rows(text, begin, delimiter, table, progress);
    std::future<bool> second;
    try {
        second = std::async(std::launch::async,
                            [&] { return read_separated_rows(text, split + 1, delimiter, later, ReadProgress{}); });
    } catch (const std::system_error&) {  // no thread to be had: one pass
        return read_separated_rows(text, begin, delimiter, table, progress);
    }
    bool first_ok = false;
    std::exception_ptr first_error;
    try {
        first_ok = read_separated_rows(text.substr(0, split + 1), begin, delimiter, table, progress);
    } catch (...) {
        first_error = std::current_exception();
    }
    second.wait();
    if (first_error) std::rethrow_exception(first_error);
    if (!first_ok || !second.get()) return false;
    table.append_separated(std::move(later));
    return true;
}

// Rows that hold at least two numeric cells in this mode, counted up to `enough`.
std::size_t numeric_rows(std::string_view text, std::string_view sep, std::size_t enough) {
    std::size_t found = 0;
    for_each_row(text, sep, [&](const auto& cells) {
        std::size_t numbers = 0;
        for (std::size_t i = 0; i < cells.size() && numbers < 2; ++i)
            if (parse_float(cells[i])) ++numbers;
        if (numbers == 2) ++found;
        return found < enough;
    });
    return found;
}

std::size_t longest_row(const CellTable& table) {
    std::size_t width = 0;
    for (std::size_t r = 0; r < table.rows(); ++r) width = std::max(width, table.stored_cells(r));
    return width;
}

}  // namespace

std::string detect_delimiter(const std::vector<std::string>& sample_lines) {
    // Counted over the sample as one text: a line end followed by a blank line or by an
    // indented line is a whitespace run too.
    std::string sample;
    for (const auto& line : sample_lines) sample += line;
    const auto commas = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), ','));
    const auto tabs = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\t'));
    std::size_t runs = 0, run = 0, pos = 0;
    while (pos < sample.size()) {
        if (unicode::is_space(unicode::next_code_point(sample, pos))) {
            if (++run == 2) ++runs;
        } else {
            run = 0;
        }
    }
    if (commas == 0 && tabs == 0 && runs == 0) return ",";
    if (commas >= tabs && commas >= runs) return ",";
    if (tabs >= commas && tabs >= runs) return "\t";
    return std::string(kWhitespaceSeparator);
}

std::string resolve_separator(const std::string& sep_choice, std::string_view text) {
    std::string sep = separator_for(sep_choice, text);
    if (sep_choice != "auto" || numeric_rows(text, sep, 1) > 0) return sep;
    // Counted only where the mode can split at all: without a comma every row in comma mode
    // is one cell.
    const auto count = [&](std::string_view mode) -> std::size_t {
        if (mode == sep) return 0;
        if (mode != kWhitespaceSeparator && text.find(mode.front()) == std::string_view::npos) return 0;
        return numeric_rows(text, mode, SIZE_MAX);
    };
    const std::size_t commas = count(","), tabs = count("\t");
    if (commas == 0 && tabs == 0) return sep;
    const std::size_t blanks = count(kWhitespaceSeparator);
    if (commas >= tabs && commas >= blanks) return ",";
    if (tabs >= blanks) return "\t";
    return std::string(kWhitespaceSeparator);
}

std::vector<std::string> _rstrip_empty_cells(const std::vector<std::string>& row) {
    std::size_t n = row.size();
    while (n > 0 && is_blank(row[n - 1])) --n;
    return std::vector<std::string>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
}

bool looks_binary(std::string_view head) {
    std::size_t control = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return true;
        const bool layout = c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if ((c < 0x20 && !layout) || c == 0x7F) ++control;
    }
    return control * 2 > head.size();
}

bool file_looks_binary(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;  // never block on a pipe
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string head(kBinaryProbeBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return looks_binary(head);
}

namespace {

// A file's bytes decoded in place: the text is buffer from offset on, with LF line ends.
struct DecodedFile {
    std::string buffer;
    std::size_t offset = 0;
    std::string_view text() const { return std::string_view(buffer).substr(offset); }
};

DecodedFile read_decoded_file(const std::string& path, const std::string& encoding, const ReadLimits& limits,
                              ReadInfo* info) {
    try {
        DecodedFile file{read_file_bounded(path, limits.max_file_bytes)};
        std::size_t dropped = 0;
        file.offset = decode_text_in_place(file.buffer, encoding, &dropped);
        if (info) {
            info->dropped_bytes = dropped;
            info->looks_like_cp932 = false;
            // Rare, so the bytes are read again rather than kept for every file.
            if (dropped >= kCp932HintMinDroppedBytes) {
                std::size_t cp932_dropped = 0;
                decode_text(read_file_bounded(path, limits.max_file_bytes), "cp932", &cp932_dropped);
                info->looks_like_cp932 = cp932_dropped == 0;
            }
        }
        normalize_newlines(file.buffer);
        return file;
    } catch (const std::exception& e) {
        throw read_failure(reason_of(e));
    }
}

// Upper estimates of the rows and cells of the text, so that the table is sized once instead
// of growing by copies. A small text is counted; a large one is sampled at its start, middle
// and end, and the densest sample, with room to spare, stands for the whole: capacity that is
// never filled is never touched, so it costs address space rather than memory.
struct TableSize {
    std::size_t rows, cells;
};
TableSize estimate_size(std::string_view text, std::string_view sep) {
    constexpr std::size_t kSample = 256 * 1024;
    const char delimiter = sep == kWhitespaceSeparator ? ' ' : sep.front();
    const auto count = [&](std::string_view part) {
        std::size_t lines = 0, separators = 0;
        bytescan::count2(part, '\n', delimiter, lines, separators);
        return TableSize{lines, separators};
    };
    if (text.size() <= 4 * kSample) {
        const TableSize exact = count(text);
        return {exact.rows + 1, exact.rows + exact.cells + 1};
    }
    double rows = 0, cells = 0;
    for (const std::size_t at : {std::size_t{0}, (text.size() - kSample) / 2, text.size() - kSample}) {
        const TableSize part = count(text.substr(at, kSample));
        rows = std::max(rows, static_cast<double>(part.rows));
        cells = std::max(cells, static_cast<double>(part.rows + part.cells));
    }
    const double scale = 1.25 * static_cast<double>(text.size()) / kSample;
    return {static_cast<std::size_t>(rows * scale) + 16, static_cast<std::size_t>(cells * scale) + 16};
}

// Every row of the text, split in this mode, trailing blank cells dropped. With `buffer`
// (the string the text lies in) the table takes the buffer over and the text is never held
// twice: in comma or tab mode the cells stay where they are unless one needs unquoting, and
// otherwise they are moved down inside the buffer.
CellTable read_table(std::string_view text, std::string_view sep, const ReadLimits& limits,
                     std::string* buffer = nullptr) {
    const TableSize size = estimate_size(text, sep);
    const auto empty_table = [&] {
        CellTable table;
        table.set_cell_limit(limits.max_cells);
        table.reserve(buffer ? 0 : text.size(), std::min(size.cells, limits.max_cells), size.rows);
        return table;
    };
    CellTable table = empty_table();
    try {
        const auto offset = buffer ? static_cast<std::size_t>(text.data() - buffer->data()) : 0;
        const bool separated = buffer && sep != kWhitespaceSeparator && buffer->size() <= UINT32_MAX;
        const bool in_two = separated && text.size() >= limits.split_bytes && std::thread::hardware_concurrency() >= 2;
        if (separated && (in_two ? read_separated_in_two(*buffer, offset, sep.front(), table, empty_table(), limits.progress)
                                 : read_separated_rows(*buffer, offset, sep.front(), table, limits.progress))) {
            table.take_separated_text(std::move(*buffer));
        } else {
            if (separated) table = empty_table();
            if (buffer) text = table.adopt_text(std::move(*buffer)).substr(offset, text.size());
            read_rows(text, sep, table, limits);
            table.end_adopted();
        }
    } catch (const Error& e) {
        throw read_failure(e.what());
    }
    if (table.empty()) throw Error("データ行が見つかりません。");
    return table;
}

// Headers and data rows by the header-row count, from every row of the file.
Dataset shape_dataset(CellTable table, std::optional<int> header_rows, const ReadLimits& limits) {
    const int n = std::max(header_rows.value_or(1), 0);
    Dataset ds;
    ds.header_rows = n;
    if (n == 0) {
        const std::size_t width = longest_row(table);
        check_cell_count(table.rows(), width, limits);
        for (std::size_t i = 0; i < width; ++i) ds.headers.push_back("col_" + std::to_string(i));
        table.set_width(width);
    } else {
        if (table.rows() < static_cast<std::size_t>(n))
            throw Error("ヘッダー行数 " + std::to_string(n) + " に対して行数が不足しています。");
        const std::size_t header_row = static_cast<std::size_t>(n) - 1;
        std::vector<std::string> header;
        for (std::size_t c = 0; c < table.stored_cells(header_row); ++c) header.emplace_back(table.cell(header_row, c));
        table.drop_front(static_cast<std::size_t>(n));
        std::size_t width = longest_row(table);
        if (width == 0) width = header.size();
        check_cell_count(table.rows(), width, limits);
        header.resize(width);
        for (std::size_t i = 0; i < width; ++i) {
            std::string name(unicode::trim(header[i]));
            ds.headers.push_back(name.empty() ? "col_" + std::to_string(i) : name);
        }
        table.set_width(width);
    }
    for (auto& h : ds.headers) h = std::string(unicode::trim(h));
    ds.rows = std::move(table);
    return ds;
}

}  // namespace

Dataset parse_data_text(std::string_view text, const std::string& sep_choice, std::optional<int> header_rows,
                        const ReadLimits& limits, ReadInfo* info) {
    const std::string sep = resolve_separator(sep_choice, text);
    if (info) info->separator = sep;
    return shape_dataset(read_table(text, sep, limits), header_rows, limits);
}

Dataset reshape_header_rows(Dataset ds, std::optional<int> header_rows, const ReadLimits& limits) {
    Dataset shaped = shape_dataset(std::move(ds.rows), header_rows, limits);
    ds.headers = std::move(shaped.headers);
    ds.rows = std::move(shaped.rows);
    ds.header_rows = shaped.header_rows;
    return ds;
}

std::string read_data_file_text(const std::string& path, const std::string& encoding, const ReadLimits& limits,
                                ReadInfo* info) {
    DecodedFile file = read_decoded_file(path, encoding, limits, info);
    file.buffer.erase(0, file.offset);
    return std::move(file.buffer);
}

Dataset load_single_file(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         std::optional<int> header_rows, const ReadLimits& limits, ReadInfo* info) {
    DecodedFile file = read_decoded_file(path, encoding, limits, info);
    try {
        const std::string sep = resolve_separator(sep_choice, file.text());
        if (info) info->separator = sep;
        Dataset ds = shape_dataset(read_table(file.text(), sep, limits, &file.buffer), header_rows, limits);
        ds.path = path;
        ds.enc = encoding;
        ds.sep_choice = sep_choice;
        return ds;
    } catch (const std::bad_alloc& e) {
        throw read_failure(reason_of(e));
    }
}

}  // namespace quorvex
