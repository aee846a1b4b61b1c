/*
 * Builds the artists drawn inside an axes and works out what each adds to the extents used for
 * automatic limits. A point series checks that X and Y have equal lengths on construction and on
 * set_data; set_data also drops the cached summary and takes a new data version, so summary()
 * rebuilds lazily from the new values. add_extent walks the summary from its coarsest level down,
 * or scans every point when there is no summary. Arrow and Text turn clipping off in their
 * constructors.
 */
#include "figure/Artist.h"

#include "core/base/Error.h"

#include <algorithm>
#include <cstdint>

namespace quorvex::figure {

namespace {

void check_same_length(const std::vector<double>& xs, const std::vector<double>& ys) {
    if (xs.size() != ys.size()) throw Error("x and y must have the same length");
}

// Widens ex and ey by each pair whose two values the scales accept; a pair with one unshowable
// value adds neither coordinate, so (3, -1) on a log Y axis leaves the X extent alone too.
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
    // Checked before anything is moved in, so a mismatch throws and leaves the old data, summary
    // and version as they were.
    check_same_length(xs, ys);
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    // Without the reset, summary() would keep describing the old values; the fresh version lets
    // cached drawings of the old data be told apart.
    summary_.reset();
    data_version_ = next_identity();
}

const SeriesSummary* PointSeries::summary() const {
    // Cached in the mutable member on first use; when SeriesSummary::of gives null, nothing is
    // cached and the next call tries again.
    if (!summary_) summary_ = SeriesSummary::of(xs_.data(), ys_.data(), xs_.size());
    return summary_.get();
}

void PointSeries::set_summary(std::shared_ptr<const SeriesSummary> summary) {
    // Only a summary whose point count matches the current length replaces the cache; a null or
    // mismatched one is dropped and the old cache stays.
    if (summary && summary->points() == xs_.size()) summary_ = std::move(summary);
}

void PointSeries::add_extent(Extent& x, Extent& y, Scale sx, Scale sy) const {
    const SeriesSummary* s = summary();
    if (!s) {
        add_points(xs_, ys_, x, y, sx, sy);
        return;
    }
    // Whole buckets where every point counts; the rest point by point.
    const auto accepted = [](Scale scale, double lowest) { return scale == Scale::Linear || lowest > 0; };
    const auto visit = [&](const auto& self, size_t level, size_t b) -> void {
        // Levels are numbered from 1 for the finest buckets, which index points; levels()[level -
        // 1] holds that level's nodes.
        const SeriesSummary::Node& node = s->levels()[level - 1][b];
        if (node.complete && accepted(sx, node.xmin) && accepted(sy, node.ymin)) {
            // A bucket whose xmin exceeds xmax holds no counted values and adds nothing.
            if (node.xmin > node.xmax) return;
            x.merge(Extent{node.xmin, node.xmax, node.x_min_positive});
            y.merge(Extent{node.ymin, node.ymax, node.y_min_positive});
            return;
        }
        // At the finest level a bucket that cannot be taken whole is scanned over its own range of
        // point indices.
        if (level == 1) {
            for (size_t i = s->first_index(1, b); i < s->end_index(1, b); ++i)
                if (scale_accepts(sx, xs_[i]) && scale_accepts(sy, ys_[i])) {
                    x.add(xs_[i]);
                    y.add(ys_[i]);
                }
            return;
        }
        // Each bucket covers up to kFanOut buckets of the level below; the last may have fewer,
        // hence the min. If kFanOut were 4 with 10 children, bucket 2 visits children 8 and 9.
        const size_t children = s->levels()[level - 2].size();
        for (size_t c = b * SeriesSummary::kFanOut; c < std::min(children, (b + 1) * SeriesSummary::kFanOut); ++c)
            self(self, level - 1, c);
    };
    for (size_t b = 0; b < s->levels().back().size(); ++b) visit(visit, s->levels().size(), b);
}

Line::Line(std::vector<double> xs, std::vector<double> ys, LineProps p)
    : PointSeries(ArtistKind::Line, std::move(xs), std::move(ys)), props(p) {}

Scatter::Scatter(std::vector<double> xs, std::vector<double> ys, ScatterProps p)
    : PointSeries(ArtistKind::Scatter, std::move(xs), std::move(ys)), props(p) {}

Sticks::Sticks(std::vector<double> xs, std::vector<double> ys, double baseline, StrokeProps p)
    : PointSeries(ArtistKind::Sticks, std::move(xs), std::move(ys)), props(p), baseline_(baseline) {}

void Sticks::add_extent(Extent& x, Extent& y, Scale sx, Scale sy) const {
    PointSeries::add_extent(x, y, sx, sy);
    // The sticks reach the baseline, so it joins the Y extent, but only when there is at least one
    // point and the Y scale can show it.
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
