#pragma once
// One loaded data file of the Files list, and the per-column style overrides it carries.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/CellTable.h"

namespace quorvex {

// Per-Y-column overrides; an absent key inherits the file or global setting. Values are kept
// as given: readers fall back to inheritance for anything outside the allowed sets.
struct SeriesStyle {
    std::optional<std::string> color{};      // "#rrggbb"
    std::optional<std::string> linestyle{};  // "-", "--", ":", "-."
    std::optional<double> linewidth{};       // > 0
    std::optional<std::string> marker{};     // "o", "s", "^", "D", "x", "+", "*" or "None"
    std::optional<double> markersize{};      // > 0
    std::optional<std::string> label{};      // non-empty legend text
    std::optional<std::string> axis{};       // "right" for the right Y axis

    bool empty() const { return !color && !linestyle && !linewidth && !marker && !markersize && !label && !axis; }
    friend bool operator==(const SeriesStyle&, const SeriesStyle&) = default;
};

// The one cell model of every table the program keeps (Files list, analysis list, and the
// series other tools send): cells are text. A file's cells stay exactly as read; numbers
// computed inside the program are stored in their shortest round-trip form, which the
// cell-to-number rule (`to_float_or_nan`) reads back to the same double, NaN and infinities
// included. So a table never needs to know where its cells came from.
struct Dataset {
    std::string path;
    std::vector<std::string> headers;
    CellTable rows;
    std::optional<int> header_rows;
    std::optional<std::string> enc;
    std::optional<std::string> sep_choice;
    std::optional<std::string> color;
    std::map<std::string, SeriesStyle> series_styles;
    bool visible = true;
    std::string x_name;
    std::vector<std::string> y_names;
    std::string x_expr;
    std::string y_expr;

    // Last path component: the name shown in lists, skip messages and default labels.
    std::string display_name() const;
    // Index of the first column with this name (names need not be unique), or -1.
    int column_index(const std::string& name) const;

    friend bool operator==(const Dataset&, const Dataset&) = default;
};

}  // namespace quorvex
