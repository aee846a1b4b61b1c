/*
 * Turns detection results into table rows, with 6 significant digits, and into CSV text, with X
 * and Y in shortest round-trip form. The header row is written even when there are no results.
 */
#include "core/detect/DetectOutput.h"

#include "core/base/Csv.h"
#include "core/base/NumberFormat.h"

namespace quorvex::detect {

DetectTableRow det_table_row(const DetectResult& r) {
    return {
        r.side, r.label, r.kind, r.peak_type, format_general(r.x, 6), format_general(r.y, 6), std::to_string(r.index)};
}

std::string det_results_csv(std::span<const DetectResult> results) {
    CsvWriter out(',', "\r\n");
    out.write_row(std::array<std::string_view, 7>{"axis", "label", "kind", "peak", "x", "y", "index"});
    for (const DetectResult& r : results)
        out.write_row(std::array<std::string, 7>{r.side, r.label, r.kind, r.peak_type, format_shortest(r.x),
                                                 format_shortest(r.y), std::to_string(r.index)});
    return out.take();
}

}  // namespace quorvex::detect
