#include "figure/Simplify.h"

#include <cmath>
#include <unordered_set>

namespace quorvex::figure {

namespace {

// Collects one column of a run and keeps its lowest and highest points in their original
// order: every other point of the column lies on the vertical span between them, which the
// line covers anyway. The first and last point of the run are kept so the line starts
// and ends where the data does.
class ColumnReducer {
public:
    ColumnReducer(QPolygonF& out, double merge, double column_width)
        : out_(out), merge2_(merge * merge), inv_width_(1.0 / std::max(column_width, 1e-3)) {}

    void add(QPointF p) {
        const double column = std::floor(p.x() * inv_width_);
        if (count_ > 0 && column == column_) {
            if (p.y() < min_.y()) {
                min_ = p;
                min_i_ = count_;
            }
            if (p.y() > max_.y()) {
                max_ = p;
                max_i_ = count_;
            }
            last_ = p;
            ++count_;
            return;
        }
        flush();
        if (out_.isEmpty()) out_.push_back(p);
        column_ = column;
        min_ = max_ = last_ = p;
        min_i_ = max_i_ = 0;
        count_ = 1;
    }

    // Ends the run: its last column and its last point.
    void finish() {
        const bool any = count_ > 0;
        flush();
        if (any && out_.back() != last_) out_.push_back(last_);
    }

private:
    void flush() {
        if (count_ == 0) return;
        if (min_i_ < max_i_) {
            keep(min_);
            keep(max_);
        } else {
            keep(max_);
            keep(min_);
        }
        count_ = 0;
    }

    void keep(QPointF p) {
        if (!out_.isEmpty()) {
            const QPointF d = p - out_.back();
            if (d.x() * d.x() + d.y() * d.y() < merge2_) return;
        }
        out_.push_back(p);
    }

    QPolygonF& out_;
    double merge2_;
    double inv_width_;
    double column_ = 0;
    QPointF min_, max_, last_;
    size_t min_i_ = 0, max_i_ = 0, count_ = 0;
};

}  // namespace

std::vector<QPolygonF> device_polylines(const double* xs, const double* ys, size_t n, const PointMap& map,
                                        const SimplifyOptions& options) {
    std::vector<QPolygonF> runs;
    QPolygonF current;
    ColumnReducer reducer(current, options.merge_distance, options.column_width);
    auto close_run = [&] {
        reducer.finish();
        if (!current.isEmpty()) runs.push_back(std::move(current));
        current = QPolygonF();
    };
    QPointF p;
    for (size_t i = 0; i < n; ++i) {
        if (!map(xs[i], ys[i], p)) {
            close_run();
            continue;
        }
        if (options.enabled)
            reducer.add(p);
        else
            current.push_back(p);
    }
    close_run();
    return runs;
}

namespace {

// Grid positions already holding a marker: a bit per cell over a known area, a hash set
// when the area is open.
class Occupancy {
public:
    Occupancy(const QRectF* area, double cell) : inv_(1.0 / cell) {
        if (!area || area->isEmpty()) return;
        x0_ = std::llround(area->left() * inv_);
        y0_ = std::llround(area->top() * inv_);
        w_ = std::llround(area->right() * inv_) - x0_ + 1;
        h_ = std::llround(area->bottom() * inv_) - y0_ + 1;
        // Beyond a few tens of megabits the hash set is the better deal.
        if (w_ > 0 && h_ > 0 && w_ * h_ <= 64LL * 1024 * 1024) bits_.assign(static_cast<size_t>(w_ * h_), false);
    }

    // True the first time a cell is seen.
    bool claim(QPointF p) {
        const long long gx = std::llround(p.x() * inv_), gy = std::llround(p.y() * inv_);
        if (!bits_.empty()) {
            const long long dx = gx - x0_, dy = gy - y0_;
            if (dx >= 0 && dy >= 0 && dx < w_ && dy < h_) {
                auto bit = bits_[static_cast<size_t>(dy * w_ + dx)];
                if (bit) return false;
                bit = true;
                return true;
            }
        }
        return seen_.insert(gx * 4000037LL + gy).second;
    }

private:
    double inv_;
    long long x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    std::vector<bool> bits_;
    std::unordered_set<long long> seen_;
};

}  // namespace

QPolygonF device_points(const double* xs, const double* ys, size_t n, const PointMap& map,
                        const SimplifyOptions& options, const QRectF* within) {
    QPolygonF out;
    const bool merge = options.enabled && n > 1000;
    Occupancy occupied(merge ? within : nullptr, options.marker_cell > 0 ? options.marker_cell : 0.25);
    QPointF p;
    for (size_t i = 0; i < n; ++i) {
        if (!map(xs[i], ys[i], p)) continue;
        if (within && !within->contains(p)) continue;
        if (merge && !occupied.claim(p)) continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace quorvex::figure
