#include "figure/Simplify.h"

#include "figure/MarkerStamp.h"
#include "figure/SeriesSummary.h"

#include <algorithm>
#include <limits>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>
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

    double column_of(double x) const { return std::floor(x * inv_width_); }

    void add(QPointF p) {
        const double column = column_of(p.x());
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
        x0_ = cell_of(area->left());
        y0_ = cell_of(area->top());
        w_ = cell_of(area->right()) - x0_ + 1;
        h_ = cell_of(area->bottom()) - y0_ + 1;
        // Beyond a few tens of megabits the hash set is the better deal.
        if (w_ > 0 && h_ > 0 && w_ * h_ <= 64LL * 1024 * 1024) bits_.assign(static_cast<size_t>(w_ * h_), false);
    }

    long long cell_of(double v) const { return nearest(v * inv_); }

    // True the first time a cell is seen.
    bool claim(QPointF p) {
        const long long gx = cell_of(p.x()), gy = cell_of(p.y());
        if (!bits_.empty()) {
            const long long dx = gx - x0_, dy = gy - y0_;
            if (dx >= 0 && dy >= 0 && dx < w_ && dy < h_) {
                auto bit = bits_[static_cast<size_t>(dx * h_ + dy)];
                if (bit) return false;
                bit = true;
                return true;
            }
        }
        return seen_.insert(gx * 4000037LL + gy).second;
    }

    // True when every cell of grid column gx from row gy0 to gy1 is taken (cells are kept
    // column by column, so this is a run of neighbouring bits).
    bool all_taken(long long gx, long long gy0, long long gy1) const {
        const long long dx = gx - x0_;
        if (bits_.empty() || dx < 0 || dx >= w_ || gy0 - y0_ < 0 || gy1 - y0_ >= h_) return false;
        const auto column = bits_.begin() + static_cast<std::ptrdiff_t>(dx * h_);
        return std::all_of(column + (gy0 - y0_), column + (gy1 - y0_ + 1), [](bool b) { return b; });
    }

private:
    double inv_;
    long long x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    std::vector<bool> bits_;
    std::unordered_set<long long> seen_;
};

bool merges_markers(const SimplifyOptions& options, size_t n) {
    return options.enabled && n > 1000;
}

double marker_cell(const SimplifyOptions& options) {
    return options.marker_cell > 0 ? options.marker_cell : 0.25;
}

}  // namespace

namespace {

// A bucket's points in device pixels: the corners of their box, when all can be shown.
struct DeviceBox {
    double x0, x1, y0, y1;
    bool outside(const QRectF& r) const { return x1 < r.left() || x0 > r.right() || y1 < r.top() || y0 > r.bottom(); }
    bool inside(const QRectF& r) const {
        return x0 >= r.left() && x1 <= r.right() && y0 >= r.top() && y1 <= r.bottom();
    }
};

bool device_box(const SeriesSummary::Node& node, const PointMap& map, DeviceBox& box) {
    // Scales are monotonic, so the corners of the value ranges bound every point; on a log
    // axis the lowest value being positive makes them all positive.
    QPointF a, b;
    if (!node.complete || !map(node.xmin, node.ymin, a) || !map(node.xmax, node.ymax, b)) return false;
    box = {std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.y(), b.y())};
    return true;
}

// Visits the summary from the top: `bucket(level, b, node)` returns true when it has dealt
// with the whole bucket, otherwise its children are visited, and below level 1 `point(i)`
// is called for each point.
template <typename Bucket, typename Point>
void walk_summary(const SeriesSummary& s, Bucket&& bucket, Point&& point) {
    const auto visit = [&](const auto& self, size_t level, size_t b) -> void {
        if (bucket(level, b, s.levels()[level - 1][b])) return;
        if (level == 1) {
            for (size_t i = s.first_index(1, b); i < s.end_index(1, b); ++i) point(i);
            return;
        }
        const size_t children = s.levels()[level - 2].size();
        for (size_t c = b * SeriesSummary::kFanOut; c < std::min(children, (b + 1) * SeriesSummary::kFanOut); ++c)
            self(self, level - 1, c);
    };
    const size_t top = s.levels().size();
    for (size_t b = 0; b < s.levels()[top - 1].size(); ++b) visit(visit, top, b);
}

}  // namespace

std::vector<QPolygonF> device_polylines(const SeriesSummary& summary, const double* xs, const double* ys,
                                        const PointMap& map, const SimplifyOptions& options, const QRectF* clip) {
    if (!options.enabled) return device_polylines(xs, ys, summary.points(), map, options);
    std::vector<QPolygonF> runs;
    QPolygonF current;
    ColumnReducer reducer(current, options.merge_distance, options.column_width);
    const auto close_run = [&] {
        reducer.finish();
        if (!current.isEmpty()) runs.push_back(std::move(current));
        current = QPolygonF();
    };
    QPointF p;
    const auto add = [&](size_t i) {
        if (map(xs[i], ys[i], p))
            reducer.add(p);
        else
            close_run();
    };
    walk_summary(
        summary,
        [&](size_t level, size_t b, const SeriesSummary::Node& node) {
            DeviceBox box;
            if (!device_box(node, map, box)) return false;
            const size_t first = summary.first_index(level, b), last = summary.end_index(level, b) - 1;
            // Wholly beyond the frame: the line there is not seen, only where it comes from
            // and goes to.
            if (clip && box.outside(*clip)) {
                add(first);
                add(last);
                return true;
            }
            if (reducer.column_of(box.x0) != reducer.column_of(box.x1)) return false;
            // One column: its ends and extremes are all the column keeps of it.
            size_t keep[] = {first, node.i_ymin, node.i_ymax, last};
            std::sort(std::begin(keep), std::end(keep));
            for (size_t k = 0; k < 4; ++k)
                if (k == 0 || keep[k] != keep[k - 1]) add(keep[k]);
            return true;
        },
        add);
    close_run();
    return runs;
}

namespace {

// The markers of a series on the `marker_cell` grid, the first point of each cell standing for
// the others. With a summary, buckets are passed over whole when wholly outside `within` or
// on cells all taken; one inside a single cell is its first point.
QPolygonF collect_markers(const SeriesSummary* summary, const double* xs, const double* ys, size_t n,
                          const PointMap& map, const SimplifyOptions& options, const QRectF* within) {
    QPolygonF out;
    const bool merge = merges_markers(options, n);
    Occupancy occupied(merge ? within : nullptr, marker_cell(options));
    const QRectF area = within ? *within : QRectF();
    QPointF p;
    const auto add = [&](size_t i) {
        if (!map(xs[i], ys[i], p)) return;
        if (within && !(p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() && p.y() <= area.bottom()))
            return;
        if (merge && !occupied.claim(p)) return;
        out.push_back(p);
    };
    if (!summary || !merge) {
        for (size_t i = 0; i < n; ++i) add(i);
        return out;
    }
    walk_summary(
        *summary,
        [&](size_t level, size_t b, const SeriesSummary::Node& node) {
            DeviceBox box;
            if (!device_box(node, map, box)) return false;
            if (within && box.outside(*within)) return true;  // every marker clipped away
            if (within && !box.inside(*within)) return false;
            const long long gx = occupied.cell_of(box.x0);
            if (gx != occupied.cell_of(box.x1)) return false;
            const long long gy0 = occupied.cell_of(box.y0), gy1 = occupied.cell_of(box.y1);
            // Every cell the bucket could reach is taken: none of its markers is drawn.
            if (occupied.all_taken(gx, gy0, gy1)) return true;
            // All in one cell: the first point claims it, the others would find it taken.
            if (gy0 != gy1) return false;
            add(summary->first_index(level, b));
            return true;
        },
        add);
    return out;
}

// The cells of a device area holding a marker centre, a bit each, grid column by grid column.
class CellGrid {
public:
    CellGrid(const QRectF& device_area, double cell) : cell_(cell), inv_(1.0 / cell) {
        // A very large area at a very fine grid gets coarser cells, still far below a pixel
        // of a device that large.
        constexpr double kMaxCells = 256.0 * 1024 * 1024;
        const double cells = (device_area.width() * inv_ + 1) * (device_area.height() * inv_ + 1);
        if (cells > kMaxCells) {
            cell_ *= std::sqrt(cells / kMaxCells);
            inv_ = 1.0 / cell_;
        }
        x0_ = nearest(device_area.left() * inv_);
        y0_ = nearest(device_area.top() * inv_);
        w_ = std::max(0LL, nearest(device_area.right() * inv_) - x0_ + 1);
        h_ = std::max(0LL, nearest(device_area.bottom() * inv_) - y0_ + 1);
        words_ = static_cast<size_t>((h_ + 63) / 64);
        bits_.assign(static_cast<size_t>(w_) * words_, 0);
    }

    double cell() const { return cell_; }
    long long columns() const { return w_; }
    size_t words() const { return words_; }
    std::uint64_t* column(long long gx) { return bits_.data() + static_cast<size_t>(gx) * words_; }

    // Writes cells, with its own copy of the grid's shape.
    struct Writer {
        double inv;
        long long x0, y0, w, h;
        size_t words;
        std::uint64_t* bits;
        // (x, y) must be finite.
        void set(double x, double y) const {
            const long long gx = nearest(x * inv) - x0, gy = nearest(y * inv) - y0;
            if (gx < 0 || gy < 0 || gx >= w || gy >= h) return;
            bits[static_cast<size_t>(gx) * words + static_cast<size_t>(gy) / 64] |= std::uint64_t{1} << (gy % 64);
        }
    };
    Writer writer() { return {inv_, x0_, y0_, w_, h_, words_, bits_.data()}; }

    bool same_cell(double x0, double y0, double x1, double y1) const {
        return nearest(x0 * inv_) == nearest(x1 * inv_) && nearest(y0 * inv_) == nearest(y1 * inv_);
    }
    // The device position of a cell's centre.
    QPointF centre(long long gx, long long gy) const {
        return {static_cast<double>(x0_ + gx) * cell_, static_cast<double>(y0_ + gy) * cell_};
    }

private:
    double cell_, inv_;
    long long x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    size_t words_ = 0;
    std::vector<std::uint64_t> bits_;
};

// Puts every showable point of the series inside `area` (device pixels) on the grid.
template <Scale XScale, Scale YScale>
void mark_cells(const SeriesSummary* summary, const double* xs, const double* ys, size_t n, ScaleMap x, ScaleMap y,
                QPointF origin, const QRectF& area, CellGrid& grid) {
    // Everything the loop reads is its own copy: writing a cell then makes the compiler read
    // nothing again.
    const double gain_x = x.gain, offset_x = x.offset + origin.x(), gain_y = y.gain, offset_y = y.offset + origin.y();
    const auto dx = [=](double v) { return gain_x * scale_forward(XScale, v) + offset_x; };
    const auto dy = [=](double v) { return gain_y * scale_forward(YScale, v) + offset_y; };
    const double left = area.left(), right = area.right(), top = area.top(), bottom = area.bottom();
    const CellGrid::Writer cells = grid.writer();
    const auto point = [=](size_t i) {
        const double px = dx(xs[i]), py = dy(ys[i]);
        if (px >= left && px <= right && py >= top && py <= bottom) cells.set(px, py);
    };
    if (!summary) {
        for (size_t i = 0; i < n; ++i) point(i);
        return;
    }
    walk_summary(
        *summary,
        [&](size_t level, size_t b, const SeriesSummary::Node& node) {
            if (!node.complete || (XScale == Scale::Log10 && node.xmin <= 0) ||
                (YScale == Scale::Log10 && node.ymin <= 0))
                return false;
            const double ax = dx(node.xmin), bx = dx(node.xmax), ay = dy(node.ymin), by = dy(node.ymax);
            const double x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
            if (x1 < left || x0 > right || y1 < top || y0 > bottom) return true;
            if (!grid.same_cell(x0, y0, x1, y1)) return false;
            point(summary->first_index(level, b));
            return true;
        },
        point);
}

// The first set bit of rows [r0, r1] of a grid column, or -1.
long long first_set(const std::uint64_t* column, long long r0, long long r1) {
    for (long long r = r0; r <= r1;) {
        const std::uint64_t word = column[r / 64] >> (r % 64);
        const long long room = std::min<long long>(64 - r % 64, r1 - r + 1);
        const std::uint64_t inside = room == 64 ? word : word & ((std::uint64_t{1} << room) - 1);
        if (inside) return r + std::countr_zero(inside);
        r += room;
    }
    return -1;
}

}  // namespace

QPolygonF sift_markers(const SeriesSummary* summary, const double* xs, const double* ys, size_t n, ScaleMap x,
                       ScaleMap y, const SimplifyOptions& options, const QRectF& within, QPointF origin,
                       MarkerSieve& sieve) {
    QPolygonF kept;
    const QRectF area = within.translated(origin);
    if (!(area.width() >= 0 && area.height() >= 0)) return kept;
    CellGrid grid(area, marker_cell(options));
    const bool log_x = x.scale == Scale::Log10, log_y = y.scale == Scale::Log10;
    if (!log_x && !log_y)
        mark_cells<Scale::Linear, Scale::Linear>(summary, xs, ys, n, x, y, origin, area, grid);
    else if (log_x && !log_y)
        mark_cells<Scale::Log10, Scale::Linear>(summary, xs, ys, n, x, y, origin, area, grid);
    else if (!log_x)
        mark_cells<Scale::Linear, Scale::Log10>(summary, xs, ys, n, x, y, origin, area, grid);
    else
        mark_cells<Scale::Log10, Scale::Log10>(summary, xs, ys, n, x, y, origin, area, grid);

    const auto put = [&](long long gx, long long gy) {
        const QPointF p = grid.centre(gx, gy) - origin;
        if (sieve.add(p)) kept.push_back(p);
    };
    const long long rows = static_cast<long long>(grid.words()) * 64;
    // One cell of every occupied square first, which covers a dense cloud's inside.
    const double spacing = std::max(1.0, sieve.covering_spacing());
    const long long per_square = std::max(1LL, static_cast<long long>(std::floor(spacing / grid.cell())));
    std::vector<std::uint64_t> any(grid.words());
    for (long long g0 = 0; g0 < grid.columns(); g0 += per_square) {
        const long long g1 = std::min(grid.columns(), g0 + per_square);
        std::fill(any.begin(), any.end(), 0);
        for (long long g = g0; g < g1; ++g)
            for (size_t w = 0; w < any.size(); ++w) any[w] |= grid.column(g)[w];
        for (size_t w = 0; w < any.size(); ++w)
            for (std::uint64_t bits = any[w]; bits;) {
                const long long r = static_cast<long long>(w) * 64 + std::countr_zero(bits);
                const long long r0 = r - r % per_square, r1 = std::min(rows - 1, r0 + per_square - 1);
                for (long long g = g0; g < g1; ++g)
                    if (const long long hit = first_set(grid.column(g), r0, r1); hit >= 0) {
                        put(g, hit);
                        grid.column(g)[static_cast<size_t>(hit) / 64] &= ~(std::uint64_t{1} << (hit % 64));
                        break;
                    }
                // Past this block of rows within the word.
                const long long next = r1 + 1 - static_cast<long long>(w) * 64;
                bits = next >= 64 ? 0 : bits & ~((std::uint64_t{1} << next) - 1);
            }
    }
    // Then the rest, a run of neighbouring cells at a time.
    for (long long g = 0; g < grid.columns(); ++g) {
        const std::uint64_t* column = grid.column(g);
        for (size_t w = 0; w < grid.words(); ++w)
            for (std::uint64_t bits = column[w]; bits;) {
                const int r0 = std::countr_zero(bits);
                const int length = std::countr_one(bits >> r0);
                const long long first = static_cast<long long>(w) * 64 + r0;
                const QPointF a = grid.centre(g, first) - origin, b = grid.centre(g, first + length - 1) - origin;
                if (!sieve.hides(QRectF(a, b)))
                    for (long long r = first; r < first + length; ++r) put(g, r);
                bits = r0 + length >= 64 ? 0 : bits & ~((std::uint64_t{1} << (r0 + length)) - 1);
            }
    }
    return kept;
}

QPolygonF device_points(const double* xs, const double* ys, size_t n, const PointMap& map,
                        const SimplifyOptions& options, const QRectF* within) {
    return collect_markers(nullptr, xs, ys, n, map, options, within);
}

QPolygonF device_points(const SeriesSummary& summary, const double* xs, const double* ys, const PointMap& map,
                        const SimplifyOptions& options, const QRectF* within) {
    return collect_markers(&summary, xs, ys, summary.points(), map, options, within);
}

QRectF device_points_bounds(const SeriesSummary& summary, const double* xs, const double* ys, const PointMap& map,
                            const QRectF& within) {
    DeviceBox bounds{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto take = [&](const DeviceBox& b) {
        bounds = {std::min(bounds.x0, b.x0), std::max(bounds.x1, b.x1), std::min(bounds.y0, b.y0),
                  std::max(bounds.y1, b.y1)};
    };
    QPointF p;
    walk_summary(
        summary,
        [&](size_t, size_t, const SeriesSummary::Node& node) {
            DeviceBox box;
            if (!device_box(node, map, box)) return false;
            if (box.outside(within)) return true;
            if (!box.inside(within)) return false;
            take(box);
            return true;
        },
        [&](size_t i) {
            if (map(xs[i], ys[i], p) && p.x() >= within.left() && p.x() <= within.right() && p.y() >= within.top() &&
                p.y() <= within.bottom())
                take({p.x(), p.x(), p.y(), p.y()});
        });
    if (bounds.x0 > bounds.x1) return {};
    return QRectF(QPointF(bounds.x0, bounds.y0), QPointF(bounds.x1, bounds.y1));
}

RoundStrokeCover::RoundStrokeCover(double column_width) : width_(std::max(column_width, 1e-3)) {}

void RoundStrokeCover::add_span(double column, double a, double b) {
    spans_.push_back({column, std::min(a, b), std::max(a, b)});
}

void RoundStrokeCover::add(const QPolygonF& polyline) {
    for (qsizetype i = 1; i < polyline.size(); ++i) {
        const QPointF p = polyline[i - 1], q = polyline[i];
        const double cp = std::floor(p.x() / width_), cq = std::floor(q.x() / width_);
        if (cp == cq) {
            add_span(cp, p.y(), q.y());
        } else if (std::abs(cp - cq) == 1) {
            // Split where the segment crosses into the next column.
            const double edge = std::max(cp, cq) * width_;
            const double y = p.y() + (q.y() - p.y()) * (edge - p.x()) / (q.x() - p.x());
            add_span(cp, p.y(), y);
            add_span(cq, y, q.y());
        } else {
            long_segments_.emplace_back(p, q);
        }
    }
}

std::vector<QLineF> RoundStrokeCover::pieces() const {
    std::vector<Span> sorted = spans_;
    std::sort(sorted.begin(), sorted.end(),
              [](const Span& a, const Span& b) { return std::tie(a.column, a.lo) < std::tie(b.column, b.lo); });
    std::vector<QLineF> out = long_segments_;
    const auto push = [&](const Span& s) {
        // A painter draws nothing for a line of no length, whatever its caps; a flat stretch
        // of the series still needs its dot.
        constexpr double kMinLength = 1e-3;
        const double x = (s.column + 0.5) * width_;
        out.emplace_back(x, s.lo, x, std::max(s.hi, s.lo + kMinLength));
    };
    for (size_t i = 0; i < sorted.size();) {
        Span merged = sorted[i];
        for (++i; i < sorted.size() && sorted[i].column == merged.column && sorted[i].lo <= merged.hi; ++i)
            merged.hi = std::max(merged.hi, sorted[i].hi);
        push(merged);
    }
    return out;
}

}  // namespace quorvex::figure
