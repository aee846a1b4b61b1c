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
        : out_(out), merge2_(merge * merge), inv_width_(1.0 / std::max(column_width, 1e-3))
    {
    }

    void add(QPointF p)
    {
        const double column = std::floor(p.x() * inv_width_);
        if (count_ > 0 && column == column_) {
            if (p.y() < min_.y()) { min_ = p; min_i_ = count_; }
            if (p.y() > max_.y()) { max_ = p; max_i_ = count_; }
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
    void finish()
    {
        const bool any = count_ > 0;
        flush();
        if (any && out_.back() != last_) out_.push_back(last_);
    }

private:
    void flush()
    {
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

    void keep(QPointF p)
    {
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
                                        const SimplifyOptions& options)
{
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
        if (options.enabled) reducer.add(p);
        else current.push_back(p);
    }
    close_run();
    return runs;
}

QPolygonF device_points(const double* xs, const double* ys, size_t n, const PointMap& map,
                        const SimplifyOptions& options)
{
    QPolygonF out;
    std::unordered_set<long long> seen;
    QPointF p;
    const double cell = options.merge_distance > 0 ? options.merge_distance : 0.1;
    for (size_t i = 0; i < n; ++i) {
        if (!map(xs[i], ys[i], p)) continue;
        if (options.enabled && n > 1000) {
            const long long gx = static_cast<long long>(std::floor(p.x() / cell));
            const long long gy = static_cast<long long>(std::floor(p.y() / cell));
            if (!seen.insert(gx * 2000003LL + gy).second) continue;
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace quorvex::figure
