/*
 * Builds the summary bottom-up in one pass: level-1 buckets of kFanOut consecutive points are
 * scanned directly, then each higher level merges groups of kFanOut nodes from the level below,
 * stopping once a level has at most kFanOut nodes. Non-finite points are skipped but mark their
 * bucket, and every bucket above it, incomplete.
 */
#include "figure/SeriesSummary.h"

#include <algorithm>
#include <cmath>

namespace quorvex::figure {

namespace {

using Node = SeriesSummary::Node;

// Adds `other`, which covers later indices: ties of the extremes keep the earlier index,
// as a pass over the points in order does.
void merge_into(Node& into, const Node& other) {
    into.xmin = std::min(into.xmin, other.xmin);
    into.xmax = std::max(into.xmax, other.xmax);
    into.x_min_positive = std::min(into.x_min_positive, other.x_min_positive);
    into.y_min_positive = std::min(into.y_min_positive, other.y_min_positive);
    if (other.ymin < into.ymin) {
        into.ymin = other.ymin;
        into.i_ymin = other.i_ymin;
    }
    if (other.ymax > into.ymax) {
        into.ymax = other.ymax;
        into.i_ymax = other.i_ymax;
    }
    // A bucket with one non-finite point makes every ancestor incomplete.
    into.complete = into.complete && other.complete;
}

}  // namespace

std::shared_ptr<const SeriesSummary> SeriesSummary::of(const double* xs, const double* ys, std::size_t n) {
    // The 32-bit i_ymin and i_ymax fields cannot hold indices past UINT32_MAX.
    if (n < kMinPoints || n > UINT32_MAX) return nullptr;
    return std::make_shared<const SeriesSummary>(xs, ys, n);
}

std::size_t SeriesSummary::span(std::size_t level) {
    std::size_t s = 1;
    // Returns kFanOut to the power level: span(0) = 1, span(2) = 256.
    for (std::size_t k = 0; k < level; ++k) s *= kFanOut;
    return s;
}

std::size_t SeriesSummary::end_index(std::size_t level, std::size_t bucket) const {
    // Clips the last bucket to the series: with n = 5000, level 2, bucket 19 gives min(5000, 5120)
    // = 5000.
    return std::min(n_, (bucket + 1) * span(level));
}

SeriesSummary::SeriesSummary(const double* xs, const double* ys, std::size_t n) : n_(n) {
    // Rounds up: 5000 points give 313 buckets, the last holding 8.
    std::vector<Node> level((n + kFanOut - 1) / kFanOut);
    for (std::size_t b = 0; b < level.size(); ++b) {
        Node& node = level[b];
        const std::size_t end = std::min(n, (b + 1) * kFanOut);
        for (std::size_t i = b * kFanOut; i < end; ++i) {
            const double x = xs[i], y = ys[i];
            // A bucket whose points are all non-finite keeps its infinite defaults.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                node.complete = false;
                continue;
            }
            node.xmin = std::min(node.xmin, x);
            node.xmax = std::max(node.xmax, x);
            if (x > 0) node.x_min_positive = std::min(node.x_min_positive, x);
            if (y > 0) node.y_min_positive = std::min(node.y_min_positive, y);
            // Ties keep the earlier index.
            if (y < node.ymin) {
                node.ymin = y;
                node.i_ymin = static_cast<std::uint32_t>(i);
            }
            if (y > node.ymax) {
                node.ymax = y;
                node.i_ymax = static_cast<std::uint32_t>(i);
            }
        }
    }
    levels_.push_back(std::move(level));
    // For 4096 points this gives levels of 256 and then 16 nodes.
    while (levels_.back().size() > kFanOut) {
        const std::vector<Node>& below = levels_.back();
        std::vector<Node> above((below.size() + kFanOut - 1) / kFanOut);
        // Children are merged in index order, so merge_into's strict comparisons keep the earlier
        // index on ties.
        for (std::size_t b = 0; b < below.size(); ++b) merge_into(above[b / kFanOut], below[b]);
        levels_.push_back(std::move(above));
    }
}

}  // namespace quorvex::figure
