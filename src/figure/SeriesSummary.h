#pragma once
// A level-of-detail summary of a long series, built once per data change: the points in
// buckets of 16, 256, 4096, ... consecutive indices, each bucket with the range of its X
// and Y values and where its lowest and highest Y lie. Drawing walks it from the top and
// stops at the first level whose bucket falls inside one pixel column (or wholly outside the
// frame, or inside one marker cell), so a redraw costs about as much as the frame has
// pixels, however many points there are, and draws what every point would.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quorvex::figure {

class SeriesSummary {
public:
    struct Node {
        // Over the points whose X and Y are both finite.
        double xmin = std::numeric_limits<double>::infinity(), xmax = -std::numeric_limits<double>::infinity();
        double ymin = std::numeric_limits<double>::infinity(), ymax = -std::numeric_limits<double>::infinity();
        double x_min_positive = std::numeric_limits<double>::infinity();
        double y_min_positive = std::numeric_limits<double>::infinity();
        std::uint32_t i_ymin = 0, i_ymax = 0;  // first index holding ymin, ymax
        bool complete = true;                  // every point has finite X and Y
    };

    static constexpr std::size_t kFanOut = 16;
    // Shorter series are drawn point by point; a summary would not pay.
    static constexpr std::size_t kMinPoints = 4096;

    SeriesSummary(const double* xs, const double* ys, std::size_t n);
    // The summary of a series long enough to gain from one (and short enough for its 32-bit
    // indices); null otherwise.
    static std::shared_ptr<const SeriesSummary> of(const double* xs, const double* ys, std::size_t n);

    std::size_t points() const { return n_; }
    // Levels from 1 (buckets of kFanOut points) up; levels()[k - 1] is level k.
    const std::vector<std::vector<Node>>& levels() const { return levels_; }
    // The indices [first, last) of bucket b of level k (level 0: single points).
    std::size_t first_index(std::size_t level, std::size_t bucket) const { return bucket * span(level); }
    std::size_t end_index(std::size_t level, std::size_t bucket) const;
    static std::size_t span(std::size_t level);

private:
    std::size_t n_;
    std::vector<std::vector<Node>> levels_;
};

}  // namespace quorvex::figure
