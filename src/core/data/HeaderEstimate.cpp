/*
 * Estimates how many leading lines of a file come before its data. Each row is read with a header
 * count of 0, so every line of the file is a row. drawn_columns picks the X and Y column positions
 * to judge by. The public estimate_header_rows finds the longest run of rows that are numeric in
 * those columns. The Dataset overload can reuse the rows a dataset already holds, and
 * load_with_estimated_header reshapes a single read instead of reading twice.
 */
#include "core/data/HeaderEstimate.h"

#include <algorithm>
#include <new>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"
#include "core/data/ColumnGuess.h"

namespace quorvex {
namespace {

bool is_number(std::string_view cell) {
    return parse_float(cell).has_value();
}
bool is_blank(std::string_view cell) {
    return unicode::trim(cell).empty();
}

bool holds_number(const CellTable& rows, std::size_t column) {
    for (std::size_t r = 0; r < rows.rows(); ++r)
        if (is_number(rows.cell(r, column))) return true;
    return false;
}

// Blank cells do not break a row, but a row of only blanks is not numeric. For example, cells
// "1.5", " ", "2" count as numeric, while "1.5", "n/a" do not.
bool is_numeric_row(const CellTable& rows, std::size_t r, const std::vector<std::size_t>& columns) {
    bool any = false;
    for (std::size_t c : columns) {
        const std::string_view cell = rows.cell(r, c);
        if (is_number(cell))
            any = true;
        else if (!is_blank(cell))
            return false;
    }
    return any;
}

// Looks only at the cells the row actually stores. The row is a header candidate only when at
// least one cell is text, meaning neither blank nor a number.
bool is_plausible_header(const CellTable& rows, std::size_t r) {
    for (std::size_t c = 0; c < rows.stored_cells(r); ++c) {
        const std::string_view cell = rows.cell(r, c);
        if (!is_blank(cell) && !is_number(cell)) return true;
    }
    return false;
}

// Positions of the dataset's X and Y columns, or of the ones a freshly added file gets.
std::vector<std::size_t> drawn_columns(const Dataset& ds) {
    // Duplicates are skipped, so an X column that is also a Y column is judged once. The guessed
    // columns are used only when none of the dataset's own names resolves.
    std::vector<std::size_t> out;
    const auto add = [&](const std::string& name) {
        const int i = ds.column_index(name);
        if (i >= 0 && std::find(out.begin(), out.end(), static_cast<std::size_t>(i)) == out.end())
            out.push_back(static_cast<std::size_t>(i));
    };
    add(ds.x_name);
    for (const auto& y : ds.y_names) add(y);
    if (!out.empty()) return out;
    const std::string x = guess_x_column(ds.headers);
    add(x);
    for (const auto& y : default_y_columns(ds.headers, x)) add(y);
    return out;
}

int estimate_over_text(const std::string& text, const std::string& sep_choice, const std::vector<std::size_t>* columns,
                       const ReadLimits& limits) {
    // The header count of 0 keeps every line as a row, so the returned count is measured from the
    // top of the file.
    const Dataset all = parse_data_text(text, sep_choice, 0, limits);
    return estimate_header_rows(all.rows, columns ? *columns : drawn_columns(all));
}

}  // namespace

int estimate_header_rows(const CellTable& rows, const std::vector<std::size_t>& columns) {
    std::vector<std::size_t> used;
    for (std::size_t c : columns)
        if (c < rows.width() && holds_number(rows, c)) used.push_back(c);
    if (used.empty()) return 0;

    std::size_t best_start = 0, best_length = 0, start = 0, length = 0;
    for (std::size_t r = 0; r < rows.rows(); ++r) {
        if (!is_numeric_row(rows, r, used)) {
            length = 0;
            continue;
        }
        // Take rows 0 "Date", 1 "x,y", 2–4 numeric, 5 "end", 6 numeric. The run starting at row 2
        // reaches length 3, and row 6 only reaches 1. Because only a strictly longer run replaces
        // the best, a later run of equal length never wins.
        if (length++ == 0) start = r;
        if (length > best_length) {
            best_length = length;
            best_start = start;
        }
    }
    // In that example row 1 holds text, so the result is 2. A run starting at row 0 has no header
    // line above it, so the result is 0.
    if (best_length == 0 || best_start == 0 || !is_plausible_header(rows, best_start - 1)) return 0;
    return static_cast<int>(best_start);
}

std::optional<int> estimate_header_rows(const Dataset& ds, const std::string& encoding, const std::string& sep_choice) {
    if (ds.path.empty()) return std::nullopt;
    const std::vector<std::size_t> columns = drawn_columns(ds);
    // Read without a header with these very choices, the dataset's rows are the file's rows:
    // no second read.
    if (ds.header_rows == 0 && ds.enc == encoding && ds.sep_choice == sep_choice)
        return estimate_header_rows(ds.rows, columns);
    // Otherwise the file is read again; for a large table that costs as much as adding it, too
    // much for a hint shown on every selection.
    if (ds.rows.rows() > kMaxRowsForEstimateReread) return std::nullopt;
    try {
        // Any failure to read or parse the file, including hitting the limits, turns into an
        // absent estimate rather than an error.
        return estimate_over_text(read_data_file_text(ds.path, encoding), sep_choice, &columns, {});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int estimate_header_rows(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         const ReadLimits& limits) {
    return estimate_over_text(read_data_file_text(path, encoding, limits), sep_choice, nullptr, limits);
}

Dataset load_with_estimated_header(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                                   const ReadLimits& limits, ReadInfo* info) {
    // One read: the rows without a header decide the count, then take their shape from it.
    Dataset ds = load_single_file(path, encoding, sep_choice, 0, limits, info);
    try {
        const int header_rows = estimate_header_rows(ds.rows, drawn_columns(ds));
        return reshape_header_rows(std::move(ds), header_rows, limits);
    } catch (const std::bad_alloc&) {
        throw Error("読み込み失敗: out of memory");
    }
}

}  // namespace quorvex
