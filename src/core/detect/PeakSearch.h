#pragma once
// The extremum search of the Detect tab: one left-to-right pass over a series that finds
// local maxima and minima over their immediate neighbours, with flat tops counted once.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quorvex::detect {

// Positions of the kept maxima and minima, each in ascending order.
struct PeakIndexes {
    std::vector<std::size_t> maxima;
    std::vector<std::size_t> minima;
};

// X limits of the view, in either order (an inverted axis gives them high first).
using XLimits = std::pair<double, double>;

// The first and last point are never extrema. A run of exactly equal values is one candidate
// represented by its floor midpoint, compared with the values just outside it (the run's own
// value on the right when it reaches the end). Comparisons are strict, so a NaN neighbour
// gives no extremum. With min_prom above 0 a candidate must stand that far above (below) the
// nearer of its two neighbours. A candidate closer than min_pts positions, or than min_dx in
// X (when above 0), to the last kept extremum of either kind is dropped, so the earlier of two
// close candidates wins. With xlim, only points whose X lies within the limits start a candidate.
PeakIndexes _detect_peaks_core(std::span<const double> xs, std::span<const double> ys, bool find_max, bool find_min,
                               double min_prom, int min_pts, double min_dx, std::optional<XLimits> xlim);

}  // namespace quorvex::detect
