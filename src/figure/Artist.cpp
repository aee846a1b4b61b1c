#include "figure/Artist.h"

#include "core/base/Error.h"

namespace quorvex::figure {

namespace {

void check_same_length(const std::vector<double>& xs, const std::vector<double>& ys) {
    if (xs.size() != ys.size()) throw Error("x and y must have the same length");
}

void add_points(const std::vector<double>& xs, const std::vector<double>& ys, Extent& ex, Extent& ey, Scale sx,
                Scale sy) {
    for (size_t i = 0; i < xs.size(); ++i) {
        // A point counts only when both of its values can be shown.
        if (!scale_accepts(sx, xs[i]) || !scale_accepts(sy, ys[i])) continue;
        ex.add(xs[i]);
        ey.add(ys[i]);
    }
}

}  // namespace

PointSeries::PointSeries(ArtistKind kind, std::vector<double> xs, std::vector<double> ys)
    : Artist(kind), xs_(std::move(xs)), ys_(std::move(ys)) {
    check_same_length(xs_, ys_);
}

void PointSeries::set_data(std::vector<double> xs, std::vector<double> ys) {
    check_same_length(xs, ys);
    xs_ = std::move(xs);
    ys_ = std::move(ys);
}

void PointSeries::add_extent(Extent& x, Extent& y, Scale sx, Scale sy) const {
    add_points(xs_, ys_, x, y, sx, sy);
}

Line::Line(std::vector<double> xs, std::vector<double> ys, LineProps p)
    : PointSeries(ArtistKind::Line, std::move(xs), std::move(ys)), props(p) {}

Scatter::Scatter(std::vector<double> xs, std::vector<double> ys, ScatterProps p)
    : PointSeries(ArtistKind::Scatter, std::move(xs), std::move(ys)), props(p) {}

Sticks::Sticks(std::vector<double> xs, std::vector<double> ys, double baseline, StrokeProps p)
    : PointSeries(ArtistKind::Sticks, std::move(xs), std::move(ys)), props(p), baseline_(baseline) {}

void Sticks::add_extent(Extent& x, Extent& y, Scale sx, Scale sy) const {
    PointSeries::add_extent(x, y, sx, sy);
    if (!xs().empty() && scale_accepts(sy, baseline_)) y.add(baseline_);
}

AxLine::AxLine(Orientation orientation, double value, StrokeProps p)
    : Artist(ArtistKind::AxLine), props(p), orientation_(orientation), value_(value) {}

Arrow::Arrow(double x1, double y1, double x2, double y2, ArrowHeads h, StrokeProps p, double head_size)
    : Artist(ArtistKind::Arrow), heads(h), props(p), head_size_pt(head_size), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    clip = false;
}

Text::Text(double x, double y, QString text, TextProps p)
    : Artist(ArtistKind::Text), props(std::move(p)), x_(x), y_(y), text_(std::move(text)) {
    clip = false;
}

}  // namespace quorvex::figure
