#pragma once
// Where the data of a file begin. Instrument exports put a block of metadata lines (date,
// technique, "Name = value" parameters, ...) above their column names; the header-row count
// that skips them is estimated from the cells.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/data/CellTable.h"
#include "core/data/Dataset.h"
#include "core/data/Reader.h"

namespace quorvex {

// The header-row count that makes the longest block of numeric rows the data. `rows` are
// every row of the file (read with header count 0), `columns` the positions of the X and Y
// columns. A row is numeric when each of those cells is a number or blank and at least one
// is a number; columns that hold no number in any row are left out, so a text column, or a
// column that only some wide metadata line reaches, does not break the data apart. The row
// just before the first longest block is proposed as the header line, which makes the
// block's start the count; 0 when the block starts at the first row, when no row is
// numeric, or when that row holds no cell that is not a number (it would be data cut off,
// not names).
int estimate_header_rows(const CellTable& rows, const std::vector<std::size_t>& columns);

// Rows of a dataset read with a header count above which its file is not read again for an
// estimate.
inline constexpr std::size_t kMaxRowsForEstimateReread = 200'000;

// The estimate for a dataset's file read again with this encoding and separator choice,
// over the positions of the dataset's X and Y columns (the X guess and Y default when it has
// none); absent when the file cannot be read, or when it would have to be read again although
// the dataset holds more than kMaxRowsForEstimateReread rows. A dataset read without a header
// with the same choices is estimated from its own rows.
std::optional<int> estimate_header_rows(const Dataset& ds, const std::string& encoding, const std::string& sep_choice);

// The estimate for a file, over the columns a freshly added file is drawn with. Throws Error
// as load_single_file does.
int estimate_header_rows(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         const ReadLimits& limits = {});

// load_single_file with the estimated header-row count (the count "auto"): the file is
// read and decoded once.
Dataset load_with_estimated_header(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                                   const ReadLimits& limits = {}, ReadInfo* info = nullptr);

}  // namespace quorvex
