#pragma once
// Reads one delimited text file into a Dataset: header names and text cells.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// What one read may take (tests shrink these), and who hears how far it has come.
struct ReadLimits {
    std::uint64_t max_file_bytes = kMaxInputFileBytes;
    std::size_t max_cells = kMaxDatasetCells;
    // Text from this size on is read in two halves at once when a second core is there (below,
    // a thread costs more than it saves and the second half's index adds to the peak memory);
    // SIZE_MAX reads every file in one pass.
    std::size_t split_bytes = std::size_t{64} << 20;
    // Told every few thousand rows how many bytes of the decoded text are split into rows,
    // of how many. It may throw to abandon the read; that exception passes through as it is.
    std::function<void(std::size_t done, std::size_t total)> progress = {};
};

// The separator detect_delimiter returns for whitespace mode.
inline constexpr std::string_view kWhitespaceSeparator = "space";

// What a read found out besides the Dataset itself.
struct ReadInfo {
    // The mode the rows were split in: ",", "\t" or "space".
    std::string separator;
    // Input bytes the encoding could not decode and dropped.
    std::size_t dropped_bytes = 0;
    // At least kCp932HintMinDroppedBytes were dropped, and the same file reads as cp932
    // without any loss: most likely a Japanese Windows file read in the wrong encoding.
    bool looks_like_cp932 = false;
};

// Fewest dropped bytes (one double-byte character) that make a file look like cp932.
inline constexpr std::size_t kCp932HintMinDroppedBytes = 2;

// Returns ",", "\t" or "space" from sample lines that still carry their line terminators.
std::string detect_delimiter(const std::vector<std::string>& sample_lines);

// The mode a separator choice reads the text in. "auto" detects from the first ten lines;
// when that mode finds no row with two numeric cells anywhere in the text while comma or
// tab mode would, the mode finding the most such rows is used instead (ties: comma, tab,
// whitespace), since a mode in which no data parses cannot be what the file means.
std::string resolve_separator(const std::string& sep_choice, std::string_view text);

// The file's text decoded to UTF-8 with LF line ends, as load_single_file reads it. Throws
// Error("読み込み失敗: ...") when it cannot be read or decoded.
std::string read_data_file_text(const std::string& path, const std::string& encoding, const ReadLimits& limits = {},
                                ReadInfo* info = nullptr);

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
// `info`, when given, receives what the read found out.
Dataset load_single_file(const std::string& path, const std::string& encoding, const std::string& sep_choice,
                         std::optional<int> header_rows, const ReadLimits& limits = {}, ReadInfo* info = nullptr);

// The same, for text already decoded to UTF-8 with LF line ends (sets only info->separator).
Dataset parse_data_text(std::string_view text, const std::string& sep_choice, std::optional<int> header_rows,
                        const ReadLimits& limits = {}, ReadInfo* info = nullptr);

// A dataset read with header-row count 0, shaped as if it had been read with this count:
// the same headers and rows, without reading the file again.
Dataset reshape_header_rows(Dataset ds, std::optional<int> header_rows, const ReadLimits& limits = {});

}  // namespace quorvex
