#pragma once
// The analysis list's records: copies made from Files datasets, records read from files, the
// column filter working from its snapshot, and the numbers of one column.

#include <optional>
#include <string>
#include <vector>

#include "core/analysis/AnalysisDataset.h"

namespace quorvex::analysis {

// The preferred X column of a record with these headers: the first of x, X, time, Time, t,
// index that is among them, else the first header, else "".
std::string guess_an_x(const std::vector<std::string>& headers);

// An independent copy of a Files dataset for the analysis list, its column choices checked
// against its own headers; absent when the copy fails (the source is then skipped).
std::optional<AnalysisDataset> _clone_ds_for_analysis(const Dataset& src);

// A record read by the reader, with its X column guessed.
AnalysisDataset record_from_reader(Dataset read);

// The column filter's view of a record: the unfiltered headers (the snapshot is taken on
// first use) and which of them are offered as chosen.
struct ColumnFilterRequest {
    std::vector<std::string> headers;
    std::vector<bool> preselected;
};
ColumnFilterRequest open_column_filter(AnalysisDataset& record);

// Keeps the unfiltered columns at these positions (any order, duplicates ignored), in their
// unfiltered order; rows are rebuilt from the snapshot, so a later filter can bring a column
// back. Throws Error when nothing is kept or the record has no snapshot.
void apply_column_filter(AnalysisDataset& record, const std::vector<std::size_t>& kept_positions);

// The headers stripped.
std::vector<std::string> stripped_headers(const Dataset& record);

// Every row's cell of the column, read with the cell-to-number rule (NaN when it does not
// parse); the column is looked up among the stripped headers. Empty when it is not there.
std::vector<double> column_values(const Dataset& record, const std::string& stripped_name);

}  // namespace quorvex::analysis
