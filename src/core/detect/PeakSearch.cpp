/*
 * Finds local extrema in one pass over a series. The loop in _detect_peaks_core walks the interior
 * points and folds each run of equal Y values into one Candidate. classify then decides max, min
 * or none, and Scan::offer applies the height and spacing filters. Scan holds the only state kept
 * between candidates: the last kept extremum of either kind. So each call builds one fresh Scan,
 * and candidates must be offered in ascending index order.
 */
#include "core/detect/PeakSearch.h"

#include <algorithm>
#include <cmath>

namespace quorvex::detect {
namespace {

enum class Kind { None, Max, Min };

// One candidate: the point (or flat run) at `index` with the values around it.
struct Candidate {
    std::size_t index;
    double value, left, right;
};

// Max is tested first, though under strict comparisons both tests can never pass together; with
// both flags false every candidate is None.
Kind classify(const Candidate& c, bool find_max, bool find_min) {
    if (find_max && c.value > c.left && c.value > c.right) return Kind::Max;
    if (find_min && c.value < c.left && c.value < c.right) return Kind::Min;
    return Kind::None;
}

// Height over the immediate neighbours, not a topographic prominence.
double local_height(const Candidate& c, Kind kind) {
    // Example: a maximum of 5 between 3 and 4 has height 5 - 4 = 1, so min_prom 1.5 drops it and
    // min_prom 1 keeps it.
    return kind == Kind::Max ? c.value - std::max(c.left, c.right) : std::min(c.left, c.right) - c.value;
}

class Scan {
public:
    Scan(std::span<const double> xs, double min_prom, int min_pts, double min_dx)
        : xs_(xs), min_prom_(min_prom), min_pts_(min_pts), min_dx_(min_dx) {}

    void offer(const Candidate& c, Kind kind, PeakIndexes& out) {
        if (kind == Kind::None) return;
        if (min_prom_ > 0 && local_height(c, kind) < min_prom_) return;
        if (has_last_) {
            // Example with min_pts 3: after a kept extremum at 10, a candidate at 12 (distance 2)
            // is dropped and one at 13 is kept; min_pts 0 or below never drops.
            if (static_cast<double>(c.index) - static_cast<double>(last_index_) < min_pts_) return;
            // The absolute difference makes the X spacing test work for descending X as well.
            if (min_dx_ > 0 && std::abs(xs_[c.index] - last_x_) < min_dx_) return;
        }
        (kind == Kind::Max ? out.maxima : out.minima).push_back(c.index);
        // Only a kept extremum moves the reference point, so dropped candidates never push later
        // ones away.
        has_last_ = true;
        last_index_ = c.index;
        last_x_ = xs_[c.index];
    }

private:
    std::span<const double> xs_;
    double min_prom_;
    int min_pts_;
    double min_dx_;
    bool has_last_ = false;
    std::size_t last_index_ = 0;
    double last_x_ = 0.0;
};

}  // namespace

PeakIndexes _detect_peaks_core(std::span<const double> xs, std::span<const double> ys, bool find_max, bool find_min,
                               double min_prom, int min_pts, double min_dx, std::optional<XLimits> xlim) {
    PeakIndexes out;
    // Series of different lengths are cut to the shorter one.
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 3) return out;
    const double lo = xlim ? std::min(xlim->first, xlim->second) : 0.0;
    const double hi = xlim ? std::max(xlim->first, xlim->second) : 0.0;
    Scan scan(xs, min_prom, min_pts, min_dx);
    std::size_t i = 1;
    // i runs from 1 to n - 2, so the endpoints are never candidates.
    while (i + 1 < n) {
        // NaN X fails the test like a value outside the view.
        if (xlim && !(xs[i] >= lo && xs[i] <= hi)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < n && ys[j + 1] == ys[j]) ++j;
        if (j > i) {
            const double v = ys[i];
            // Example: a run from 4 to 7 is represented by index 5; with j at n - 1 the right
            // value equals v, so the strict tests make it None.
            const Candidate c{(i + j) / 2, v, ys[i - 1], j + 1 < n ? ys[j + 1] : v};
            scan.offer(c, classify(c, find_max, find_min), out);
            // The whole run is consumed here, so its later points are never tested on their own.
            i = j + 1;
            continue;
        }
        const Candidate c{i, ys[i], ys[i - 1], ys[i + 1]};
        scan.offer(c, classify(c, find_max, find_min), out);
        ++i;
    }
    return out;
}

}  // namespace quorvex::detect
