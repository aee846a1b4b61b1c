#pragma once
// Texts of the detection results: the lines of the results table and the CSV file that
// "結果をCSV保存" writes.

#include <array>
#include <span>
#include <string>

#include "core/detect/DetectSettings.h"

namespace quorvex::detect {

// The table lists at most this many results; the cache and the file keep all of them.
inline constexpr std::size_t kDetTableLimit = 800;

// One table line: axis, series, kind, peak type, X and Y with 6 significant digits, index.
using DetectTableRow = std::array<std::string, 7>;
DetectTableRow det_table_row(const DetectResult& result);

// UTF-8 without byte-order mark, comma-separated, quoted only where needed, CR LF line ends:
// the header, then every result with X and Y in their shortest round-trip form.
std::string det_results_csv(std::span<const DetectResult> results);

}  // namespace quorvex::detect
