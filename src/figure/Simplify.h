#pragma once
// Reducing a long series to what a device can show. Within one pixel column only the
// first, lowest, highest and last points change the picture; points closer than a small
// fraction of a pixel to the previous kept one change nothing. The data is not touched:
// this works on device coordinates produced on the fly.

#include <QLineF>
#include <QPolygonF>

#include "figure/Scale.h"

#include <functional>
#include <vector>

namespace quorvex::figure {

class SeriesSummary;

// Maps a data point to device coordinates; returns false when the point cannot be shown
// (NaN, non-positive on a log axis), which breaks the line.
using PointMap = std::function<bool(double x, double y, QPointF& out)>;

struct SimplifyOptions {
    bool enabled = true;
    double merge_distance = 0.1;  // device pixels
    double column_width = 0.5;    // device pixels per envelope column
    double marker_cell = 0.25;    // device pixels; markers are placed on this grid
    bool level_of_detail = true;  // long series through their summary (same picture, less work)
    bool operator==(const SimplifyOptions&) const = default;
};

// Connected runs of the polyline in device coordinates, simplified.
std::vector<QPolygonF> device_polylines(const double* xs, const double* ys, size_t n, const PointMap& map,
                                        const SimplifyOptions& options = {});

// Device positions of the showable points for markers. Points outside `within` (when
// given) are dropped, their markers being clipped away. With `enabled`, a point on the
// same `marker_cell` grid position as an earlier one is dropped too: its marker would land
// on an identical one.
QPolygonF device_points(const double* xs, const double* ys, size_t n, const PointMap& map,
                        const SimplifyOptions& options = {}, const QRectF* within = nullptr);

// The same two, walking the series' summary instead of every point: buckets inside one
// envelope column (or one marker cell) stand for all their points, buckets wholly outside
// `clip` / `within` for none but their ends. The result is what the functions above give
// over every point, but for lines leaving the frame: those may end at another point beyond
// the frame edge.
std::vector<QPolygonF> device_polylines(const SeriesSummary& summary, const double* xs, const double* ys,
                                        const PointMap& map, const SimplifyOptions& options, const QRectF* clip);
QPolygonF device_points(const SeriesSummary& summary, const double* xs, const double* ys, const PointMap& map,
                        const SimplifyOptions& options, const QRectF* within);
// The bounding box of the device positions of the showable points within `within` (null when
// there are none): buckets wholly inside or outside it are not visited point by point.
QRectF device_points_bounds(const SeriesSummary& summary, const double* xs, const double* ys, const PointMap& map,
                            const QRectF& within);

// The cover of polylines stroked with round joins, as fewer pieces to stroke with round
// caps: the segments within one column of `column_width` device pixels, or crossing into
// the next, become vertical spans at the column's middle, the overlapping spans of a column
// one span; longer segments stay as they are. The cover shifts sideways by at most half a
// column. A rasterizer fills a few spans per column far faster than thousands of crossing
// segments, and an opaque stroke looks the same. Points of the same polyline are joined;
// different polylines are not.
class RoundStrokeCover {
public:
    explicit RoundStrokeCover(double column_width);
    void add(const QPolygonF& polyline);
    std::vector<QLineF> pieces() const;

private:
    struct Span {
        double column, lo, hi;
    };
    void add_span(double column, double a, double b);

    double width_;
    std::vector<Span> spans_;
    std::vector<QLineF> long_segments_;
};

// Decides which markers of a series change the picture: `hides(box)` is true when no
// marker centred within the device box would, `add(p)` puts one down and says whether it
// did.
class MarkerSieve {
public:
    virtual ~MarkerSieve() = default;
    virtual bool hides(const QRectF& centres) = 0;
    virtual bool add(QPointF centre) = 0;
    // How far apart (device pixels) markers may stand and still cover all between them.
    virtual double covering_spacing() const { return 1.0; }
};

// The markers of a series that change the picture, in the caller's coordinates. Every
// showable point inside `within` is put on the grid of `marker_cell`-pixel cells of the
// device (the caller's coordinates shifted by `origin`), where markers are placed; each
// occupied cell then goes through `sieve` once, at its centre. A first round puts down one
// cell per square of the sieve's covering spacing (at least a device pixel) so that the
// inside of a dense cloud is covered early; the second
// passes over every run of cells in a grid column that the sieve hides and puts down the
// rest. With a summary, buckets wholly outside `within` are passed over unvisited.
QPolygonF sift_markers(const SeriesSummary* summary, const double* xs, const double* ys, size_t n, ScaleMap x,
                       ScaleMap y, const SimplifyOptions& options, const QRectF& within, QPointF origin,
                       MarkerSieve& sieve);

}  // namespace quorvex::figure
