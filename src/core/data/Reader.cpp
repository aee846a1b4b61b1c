#include "core/data/Reader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/base/Csv.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/FloatParse.h"
#include "core/base/TextCodec.h"
#include "core/base/Unicode.h"

namespace quorvex {
namespace {

bool is_blank(std::string_view cell) {
    return unicode::trim(cell).empty();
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

// The same in comma or tab mode (cells: a CsvRecord).
template <typename OnRow>
void for_each_delimited_row(std::string_view text, char delimiter, OnRow&& on_row) {
    CsvReader reader(text, delimiter);
    CsvRecord record;
    while (reader.next(record)) {
        if (record.empty()) continue;
        if (unicode::trim_left(record[0]).starts_with('#')) continue;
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

void read_rows(std::string_view text, std::string_view sep, CellTable& table) {
    for_each_row(text, sep, [&table](const auto& cells) {
        table.begin_row();
        for (std::size_t i = 0; i < cells.size(); ++i) table.append_cell(cells[i]);
        return true;
    });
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

// Drops trailing blank cells of every stored row.
void rstrip_rows(CellTable& table) {
    for (std::size_t r = 0; r < table.rows(); ++r) {
        std::size_t n = table.stored_cells(r);
        while (n > 0 && is_blank(table.cell(r, n - 1))) --n;
        table.truncate_row(r, n);
    }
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

Dataset parse_data_text(std::string_view text, const std::string& sep_choice, std::optional<int> header_rows,
                        const ReadLimits& limits, ReadInfo* info) {
    const std::string sep = resolve_separator(sep_choice, text);
    if (info) info->separator = sep;
    CellTable table;
    table.set_cell_limit(limits.max_cells);
    // Separators and line ends bound the number of cells and rows from above, so one cheap
    // count up front spares the table every reallocation on large files.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto separators = sep == kWhitespaceSeparator
                                ? text.size() / 8
                                : static_cast<std::size_t>(std::count(text.begin(), text.end(), sep.front()));
    table.reserve(text.size() - std::min(text.size(), separators + lines - 1),
                  std::min(separators + lines, limits.max_cells), lines);
    try {
        read_rows(text, sep, table);
    } catch (const Error& e) {
        throw read_failure(e.what());
    }
    if (table.empty()) throw Error("データ行が見つかりません。");

    rstrip_rows(table);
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

std::string read_data_file_text(const std::string& path, const std::string& encoding, const ReadLimits& limits,
                                ReadInfo* info) {
    try {
        std::size_t dropped = 0;
        std::string text = decode_text(read_file_bounded(path, limits.max_file_bytes), encoding, &dropped);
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
        normalize_newlines(text);
        return text;
    } catch (const std::exception& e) {
        throw read_failure(reason_of(e));
    }
}

Dataset load_single_file(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         std::optional<int> header_rows, const ReadLimits& limits, ReadInfo* info) {
    const std::string text = read_data_file_text(path, encoding, limits, info);
    try {
        Dataset ds = parse_data_text(text, sep_choice, header_rows, limits, info);
        ds.path = path;
        ds.enc = encoding;
        ds.sep_choice = sep_choice;
        return ds;
    } catch (const std::bad_alloc& e) {
        throw read_failure(reason_of(e));
    }
}

}  // namespace quorvex
