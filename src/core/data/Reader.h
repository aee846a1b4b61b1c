#pragma once
// Reads one delimited text file into a Dataset: header names and text cells.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileIo.h"
#include "core/data/Dataset.h"

namespace quorvex {

// A dataset is used as rows × width cells, short rows padded (the table view, the JSON and
// CSV outputs); past this many the reader refuses the file instead of exhausting memory.
inline constexpr std::size_t kMaxDatasetCells = 200'000'000;

// What one read may take; tests shrink these.
struct ReadLimits {
    std::uint64_t max_file_bytes = kMaxInputFileBytes;
    std::size_t max_cells = kMaxDatasetCells;
};

// The separator detect_delimiter returns for whitespace mode.
inline constexpr std::string_view kWhitespaceSeparator = "space";

// Returns ",", "\t" or "space" from sample lines that still carry their line terminators.
std::string detect_delimiter(const std::vector<std::string>& sample_lines);

// The row without its trailing empty cells (blank after trimming).
std::vector<std::string> _rstrip_empty_cells(const std::vector<std::string>& row);

// How much of a file's head decides whether it looks like binary data.
inline constexpr std::size_t kBinaryProbeBytes = 4096;

// True when the bytes hold a NUL, or when most of them are control characters other than
// tab, line feed, carriage return and form feed: such a file is most likely not text, although
// the reader still turns it into cells.
bool looks_binary(std::string_view head);
// The same test on the first kBinaryProbeBytes of the file; false when it cannot be read.
bool file_looks_binary(const std::string& path);

// Reads the file with the encoding ("utf-8-sig", "cp932", ...), the separator choice
// ("auto", "comma(,)", "tab(\t)", "space" or anything typed) and the header-row count
// (absent: 1; negative: 0). Throws Error with the user-visible message on failure; running
// out of memory is such a failure too.
Dataset load_single_file(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         std::optional<int> header_rows, const ReadLimits& limits = {});

// The same, for text already decoded to UTF-8 with LF line ends.
Dataset parse_data_text(std::string_view text, const std::string& sep_choice, std::optional<int> header_rows,
                        const ReadLimits& limits = {});

}  // namespace quorvex
