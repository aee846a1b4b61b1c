#pragma once
// Records of the analysis workbench: its own copies of datasets and the single result of the
// last transform.

#include <optional>
#include <string>
#include <vector>

#include "core/data/Dataset.h"

namespace quorvex {

// A Dataset plus the snapshot the column filter works from. Cells follow the cell rule of
// Dataset.h, so numbers produced inside the program are stored as their shortest
// round-trip text. An empty x_name means none is preferred; y_names, colour and styles are
// filled only by some sources and are not used by the transforms.
struct AnalysisDataset : Dataset {
    // Unfiltered headers and rows, taken the first time the column filter opens; absent until then.
    std::optional<std::vector<std::string>> _orig_headers;
    std::optional<CellTable> _orig_rows;
    std::vector<std::string> col_filter;
};

// The result of the last transform: two column names and (X, Y) pairs, NaN for missing.
struct PreviewResult {
    std::string x_name;
    std::string y_name;
    std::vector<double> xs;
    std::vector<double> ys;

    std::size_t size() const { return xs.size(); }
};

}  // namespace quorvex
