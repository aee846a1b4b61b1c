/*
 * Prepares loaded datasets for analysis: it clones them with stripped headers and checked X/Y
 * choices, resets a freshly read dataset's choices, filters columns, and reads one column as
 * numbers. The column filter depends on call order. open_column_filter snapshots the unfiltered
 * headers and rows once, and apply_column_filter always rebuilds from that snapshot. Filtering
 * several times therefore never narrows an already narrowed table.
 */
#include "core/analysis/Records.h"

#include <algorithm>
#include <set>

#include "core/base/Error.h"
#include "core/base/Unicode.h"
#include "core/data/ColumnGuess.h"

namespace quorvex::analysis {
namespace {

std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

std::string guess_an_x(const std::vector<std::string>& headers) {
    return guess_x_column(headers);
}

std::vector<std::string> stripped_headers(const Dataset& record) {
    std::vector<std::string> out;
    out.reserve(record.headers.size());
    // Every header is stripped at its own position, and duplicates are kept.
    for (const auto& h : record.headers) out.push_back(stripped(h));
    return out;
}

std::optional<AnalysisDataset> _clone_ds_for_analysis(const Dataset& src) {
    // Any std::exception raised while copying yields an absent result instead of propagating.
    try {
        AnalysisDataset out;
        out.path = src.path;
        out.headers = stripped_headers(src);
        out.rows = src.rows;
        const auto& headers = out.headers;

        // X is chosen in order: the source's name, else the first header, else empty text.
        std::string x = !src.x_name.empty() ? src.x_name : (headers.empty() ? "" : headers.front());
        x = stripped(x);
        // A stripped X that is not among the headers is replaced by a guess; with no headers it
        // stays as it is.
        if (!headers.empty() && !contains(headers, x)) x = guess_an_x(headers);
        out.x_name = x;

        const std::vector<std::string> wanted = src.y_names.empty() ? default_y_columns(headers, x) : src.y_names;
        for (const auto& y : wanted) {
            const std::string name = stripped(y);
            // A Y name is kept only if it exists among the headers and differs from X, and at most
            // 3 are kept.
            if (out.y_names.size() < 3 && contains(headers, name) && name != x) out.y_names.push_back(name);
        }
        out.header_rows = src.header_rows.value_or(0);
        out.enc = src.enc.value_or("utf-8");
        out.sep_choice = src.sep_choice.value_or("auto");
        out.color = src.color;
        out.series_styles = src.series_styles;
        out.visible = true;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

AnalysisDataset record_from_reader(Dataset read) {
    AnalysisDataset out;
    // Only the Dataset part is assigned. The analysis choices are then reset, so a re-read file
    // starts from a guessed X and no Y.
    static_cast<Dataset&>(out) = std::move(read);
    out.x_name = guess_an_x(out.headers);
    out.y_names.clear();
    out.color.reset();
    out.series_styles.clear();
    out.x_expr.clear();
    out.y_expr.clear();
    return out;
}

ColumnFilterRequest open_column_filter(AnalysisDataset& record) {
    // The snapshot is taken only on the first call; later calls reuse it even after a filter has
    // been applied.
    if (!record._orig_headers) {
        record._orig_headers = record.headers;
        record._orig_rows = record.rows;
    }
    ColumnFilterRequest request;
    request.headers = *record._orig_headers;
    for (const auto& h : request.headers)
        request.preselected.push_back(record.headers.empty() || contains(record.headers, h));
    return request;
}

void apply_column_filter(AnalysisDataset& record, const std::vector<std::size_t>& kept_positions) {
    if (!record._orig_headers || !record._orig_rows) throw Error("column filter without a snapshot");
    const auto& all = *record._orig_headers;
    std::set<std::size_t> kept;
    // Positions outside the snapshot are ignored. The set sorts and removes duplicates. Example:
    // {2, 0, 2, 9} over 3 columns keeps {0, 2}.
    for (std::size_t p : kept_positions)
        if (p < all.size()) kept.insert(p);
    if (kept.empty()) throw Error("少なくとも1列を選んでください。");

    std::vector<std::string> names;
    for (std::size_t p : kept) names.push_back(all[p]);
    // Cells are taken by the column's own position, so two columns of one name stay apart;
    // rows read padded to the snapshot's width.
    const CellTable& from = *record._orig_rows;
    CellTable rows;
    rows.reserve(0, from.rows() * kept.size(), from.rows());
    for (std::size_t r = 0; r < from.rows(); ++r) {
        rows.begin_row();
        // A row shorter than the snapshot's width gets empty cells for the missing columns.
        for (std::size_t p : kept) rows.append_cell(p < from.width() ? from.cell(r, p) : std::string_view());
    }
    rows.set_width(kept.size());
    record.headers = names;
    record.rows = std::move(rows);
    record.col_filter = names;
    // X is guessed again from the kept names; y_names is left unchanged.
    record.x_name = guess_an_x(names);
}

std::vector<double> column_values(const Dataset& record, const std::string& stripped_name) {
    const auto headers = stripped_headers(record);
    // For duplicate header names, the first match wins. An unknown name returns an empty vector.
    const auto it = std::find(headers.begin(), headers.end(), stripped_name);
    if (it == headers.end()) return {};
    const auto col = static_cast<std::size_t>(it - headers.begin());
    std::vector<double> out(record.rows.rows());
    for (std::size_t r = 0; r < out.size(); ++r) out[r] = record.rows.number(r, col);
    return out;
}

}  // namespace quorvex::analysis
