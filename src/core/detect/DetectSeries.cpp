/*
 * Prepares and runs the search of one series. read_detect_options turns the settings into
 * DetectOptions. search_series picks drawn or filtered Y values and passes them, with the drawn X
 * values, to _detect_peaks_core. append_results maps the indexes found back to drawn points.
 * detect_in_series chains the last two steps.
 */
#include "core/detect/DetectSeries.h"

#include <algorithm>

#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"

namespace quorvex::detect {
namespace {

double entry_number(const std::string& text) {
    // The text is trimmed before parsing, so " 0.5 " reads as 0.5, and an unreadable text reads as
    // 0.0.
    return parse_float(unicode::trim(text)).value_or(0.0);
}

}  // namespace

std::string series_list_line(const SeriesEntry& entry) {
    return std::string(entry.side == "right" ? "[R] " : "[L] ") + entry.kind + " : " + entry.label;
}

DetectOptions read_detect_options(const DetectSettings& s) {
    DetectOptions o;
    o.find_max = s.det_find_max_var.get();
    o.find_min = s.det_find_min_var.get();
    o.min_prom = entry_number(s.det_min_prom_var.get());
    // A zero or negative minimum point count is raised to 1.
    o.min_pts = std::max(1, s.det_min_pts_var.get());
    o.min_dx = entry_number(s.det_min_dx_var.get());
    o.use_lpf = s.det_use_lpf_var.get();
    return o;
}

std::vector<double> search_values(const SeriesEntry& entry, bool use_lpf, const Hooks& hooks) {
    if (!use_lpf) return entry.ys;
    try {
        auto filtered = hooks._an_lowpass_series(entry.xs, entry.ys);
        // A filtered list of another length is dropped, since the indexes found must also be valid
        // in the drawn xs and ys.
        if (filtered && filtered->size() == entry.ys.size()) return std::move(*filtered);
    } catch (...) {
        // A failing filter leaves this series to be searched as drawn.
    }
    return entry.ys;
}

PeakIndexes search_series(const SeriesEntry& entry, const DetectOptions& o, std::optional<XLimits> xlim,
                          const Hooks& hooks) {
    std::vector<double> filtered;
    if (o.use_lpf) filtered = search_values(entry, true, hooks);
    // The span views either the filtered copy or the drawn ys directly, so the drawn values are
    // not copied.
    const std::span<const double> ys = o.use_lpf ? std::span<const double>(filtered) : std::span(entry.ys);
    return _detect_peaks_core(entry.xs, ys, o.find_max, o.find_min, o.min_prom, o.min_pts, o.min_dx, xlim);
}

void append_results(const SeriesEntry& entry, const PeakIndexes& found, std::vector<DetectResult>& results) {
    const auto add = [&](const std::vector<std::size_t>& indexes, const char* peak) {
        for (const std::size_t k : indexes)
            results.push_back(
                {entry.side, entry.label, entry.kind, peak, entry.xs[k], entry.ys[k], static_cast<int>(k)});
    };
    add(found.maxima, "max");
    add(found.minima, "min");
}

PeakIndexes detect_in_series(const SeriesEntry& entry, const DetectOptions& o, std::optional<XLimits> xlim,
                             const Hooks& hooks, std::vector<DetectResult>& results) {
    PeakIndexes found = search_series(entry, o, xlim, hooks);
    append_results(entry, found, results);
    return found;
}

}  // namespace quorvex::detect
