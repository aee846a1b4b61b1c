#pragma once
// The preview result as text: the three layouts of the preview area (only the first rows,
// so a million-row result never becomes a million-line text) and the saved file.

#include <cstddef>
#include <string>

#include "core/analysis/AnalysisDataset.h"

namespace quorvex::analysis {

// Rows listed in the preview area; the rest are counted in one closing line.
inline constexpr std::size_t kPreviewRowLimit = 800;

enum class PreviewLayout {
    Short,  // 7 significant digits, NaN as an empty field
    Long,   // 10 significant digits, NaN as nan
    Plain,  // shortest round-trip form; header line only when asked for
};

// The preview area's text: header line, at most kPreviewRowLimit rows, the omission line.
// `include_header` matters for the Plain layout only.
std::string preview_text(const PreviewResult& result, PreviewLayout layout, bool include_header);

// How a result is saved.
struct OutputFormat {
    char delimiter = ',';
    std::string encoding = "utf-8";
    bool include_header = false;
};

// Delimiter from the setting text: "csv" is a comma, anything else a tab.
char output_delimiter(const std::string& delim_setting);

// The whole file as UTF-8: CR LF line ends, quoting only where needed, numbers in the
// shortest round-trip form, NaN as an empty field.
std::string output_text(const PreviewResult& result, const OutputFormat& format);

// The file's bytes in the chosen encoding; throws Error when a character does not fit it.
std::string output_bytes(const PreviewResult& result, const OutputFormat& format);

}  // namespace quorvex::analysis
