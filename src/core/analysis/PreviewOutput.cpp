/*
 * Turns a PreviewResult into text. preview_text picks a per-value formatter by layout, writes the
 * optional header, and cuts the rows at kPreviewRowLimit with one closing count line. output_text
 * writes every row through CsvWriter with CR LF endings, and output_bytes passes that text to
 * encode_text with the chosen encoding.
 */
#include "core/analysis/PreviewOutput.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/base/Csv.h"
#include "core/base/NumberFormat.h"
#include "core/base/TextCodec.h"

namespace quorvex::analysis {
namespace {

std::string short_value(double v) {
    // NaN is written as an empty field rather than a number.
    return std::isnan(v) ? std::string() : format_general(v, 7);
}
std::string long_value(double v) {
    return format_general(v, 10);
}
std::string plain_value(double v) {
    return std::isnan(v) ? std::string() : format_shortest(v);
}

using ValueText = std::string (*)(double);

// The Plain layout, and any value outside the three cases, uses plain_value.
ValueText value_text(PreviewLayout layout) {
    switch (layout) {
        case PreviewLayout::Short:
            return short_value;
        case PreviewLayout::Long:
            return long_value;
        case PreviewLayout::Plain:
            break;
    }
    return plain_value;
}

}  // namespace

std::string preview_text(const PreviewResult& result, PreviewLayout layout, bool include_header) {
    const ValueText text = value_text(layout);
    std::string out;
    // A header is written for every layout except Plain, where include_header decides.
    if (layout != PreviewLayout::Plain || include_header) out += result.x_name + "," + result.y_name + "\n";
    const std::size_t n = result.size();
    // Example: 1000 rows show 800 and end with "... (200 行 省略)".
    const std::size_t shown = std::min(n, kPreviewRowLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        out += text(result.xs[i]);
        out += ',';
        out += text(result.ys[i]);
        out += '\n';
    }
    if (n > shown) {
        const std::size_t k = n - shown;
        // The Plain layout writes the omission line with full-width parentheses.
        out += layout == PreviewLayout::Plain ? fmt::format("...（{} 行 省略）\n", k)
                                              : fmt::format("... ({} 行 省略)\n", k);
    }
    return out;
}

char output_delimiter(const std::string& delim_setting) {
    // The match is exact and case-sensitive, so "CSV" gives a tab.
    return delim_setting == "csv" ? ',' : '\t';
}

std::string output_text(const PreviewResult& result, const OutputFormat& format) {
    CsvWriter writer(format.delimiter, "\r\n");
    if (format.include_header) writer.write_row(std::array{result.x_name, result.y_name});
    for (std::size_t i = 0; i < result.size(); ++i)
        writer.write_row(std::array{plain_value(result.xs[i]), plain_value(result.ys[i])});
    return writer.take();
}

std::string output_bytes(const PreviewResult& result, const OutputFormat& format) {
    return encode_text(output_text(result, format), format.encoding);
}

}  // namespace quorvex::analysis
