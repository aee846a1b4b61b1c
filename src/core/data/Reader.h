#pragma once
// Reads one delimited text file into a Dataset: header names and text cells.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Dataset.h"

namespace quorvex {

// The separator detect_delimiter returns for whitespace mode.
inline constexpr std::string_view kWhitespaceSeparator = "space";

// Returns ",", "\t" or "space" from sample lines that still carry their line terminators.
std::string detect_delimiter(const std::vector<std::string>& sample_lines);

// The row without its trailing empty cells (blank after trimming).
std::vector<std::string> _rstrip_empty_cells(const std::vector<std::string>& row);

// Reads the file with the encoding ("utf-8-sig", "cp932", ...), the separator choice
// ("auto", "comma(,)", "tab(\t)", "space" or anything typed) and the header-row count
// (absent: 1; negative: 0). Throws Error with the user-visible message on failure.
Dataset load_single_file(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         std::optional<int> header_rows);

// The same, for text already decoded to UTF-8 with LF line ends.
Dataset parse_data_text(std::string_view text, const std::string& sep_choice, std::optional<int> header_rows);

}  // namespace quorvex
