#pragma once
// The per-series part of a detection run, shared by the Detect tab and the command line: the
// candidate series as collected from the drawn graph, the options as the tab reads them, and
// the search of one series (optionally on its low-pass filtered values) turned into results.

#include <optional>
#include <string>
#include <vector>

#include "core/app/Hooks.h"
#include "core/detect/DetectSettings.h"
#include "core/detect/PeakSearch.h"

namespace quorvex::detect {

// One line of the series list: a copy of a drawn series, taken when the list is refreshed.
struct SeriesEntry {
    std::string label;
    std::string kind;  // "line" or "scatter"
    std::vector<double> xs, ys;
    std::string side;  // "left" or "right"
};

// "[L] line : label" / "[R] scatter : label".
std::string series_list_line(const SeriesEntry& entry);

struct DetectOptions {
    bool find_max = true;
    bool find_min = false;
    double min_prom = 0.0;
    int min_pts = 1;
    double min_dx = 0.0;
    bool use_lpf = false;
};

// The settings as a run reads them: the prominence and X-distance texts stripped and read as
// numbers (0.0 when empty or unreadable), the minimum points at least 1.
DetectOptions read_detect_options(const DetectSettings& settings);

// The Y values the search runs on: with the low-pass option, the series filtered through
// `lowpass` (NaN points included); the drawn values when the option is off, the filter is not
// connected, fails or returns a list of another length.
std::vector<double> search_values(const SeriesEntry& entry, bool use_lpf, const Hooks& hooks);

// The search of one series on the values `search_values` gives.
PeakIndexes search_series(const SeriesEntry& entry, const DetectOptions& options, std::optional<XLimits> xlim,
                          const Hooks& hooks);
// One result per maximum, then per minimum, in index order, with the drawn (unfiltered) values.
void append_results(const SeriesEntry& entry, const PeakIndexes& found, std::vector<DetectResult>& results);

// Searches one series and appends its results (maxima, then minima, in index order) with the
// drawn, unfiltered values; returns the indexes found.
PeakIndexes detect_in_series(const SeriesEntry& entry, const DetectOptions& options, std::optional<XLimits> xlim,
                             const Hooks& hooks, std::vector<DetectResult>& results);

}  // namespace quorvex::detect
