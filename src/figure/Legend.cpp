/*
 * Stores legend entries and picks where a legend box goes. legend_box_at turns a named location
 * into a box inside the axes box, inset by `pad`. best_legend_location tries the named locations
 * in a fixed order. It scores each by how many points, line vertices and line segments fall under
 * the box, and returns the lowest score, with early exits because the data can be large.
 */
#include "figure/Legend.h"

#include <algorithm>
#include <array>

namespace quorvex::figure {

Legend::Legend(std::vector<LegendEntry> entries, LegendParams p) : params(std::move(p)), entries_(std::move(entries)) {}

// Removes every entry for `artist` except those that own their handle.
void Legend::forget(const Artist* artist) {
    std::erase_if(entries_, [&](const LegendEntry& e) { return e.artist == artist && !e.own_handle; });
}

// Labels that begin with an underscore are left out of the legend.
bool has_legend_label(const QString& label) {
    return !label.isEmpty() && !label.startsWith('_');
}

QRectF legend_box_at(LegendLoc loc, QSizeF size, const QRectF& a, double pad) {
    const double left = a.left() + pad;
    const double right = a.right() - pad - size.width();
    const double hcenter = a.center().x() - size.width() / 2;
    const double top = a.top() + pad;
    const double bottom = a.bottom() - pad - size.height();
    const double vcenter = a.center().y() - size.height() / 2;
    QPointF p;
    switch (loc) {
        // Best is treated as UpperRight here. best_legend_location chooses an actual location for
        // it.
        case LegendLoc::Best:
        case LegendLoc::UpperRight:
            p = {right, top};
            break;
        case LegendLoc::UpperLeft:
            p = {left, top};
            break;
        case LegendLoc::LowerLeft:
            p = {left, bottom};
            break;
        case LegendLoc::LowerRight:
            p = {right, bottom};
            break;
        case LegendLoc::Right:
        case LegendLoc::CenterRight:
            p = {right, vcenter};
            break;
        case LegendLoc::CenterLeft:
            p = {left, vcenter};
            break;
        case LegendLoc::LowerCenter:
            p = {hcenter, bottom};
            break;
        case LegendLoc::UpperCenter:
            p = {hcenter, top};
            break;
        case LegendLoc::Center:
            p = {hcenter, vcenter};
            break;
    }
    return QRectF(p, size);
}

namespace {

// Returns early if the bounding boxes do not overlap, or if either endpoint lies inside the box.
// Otherwise, the boxes overlap, so the segment meets the rectangle exactly when some corners lie
// strictly on each side of its line. A corner lying exactly on the line counts on neither side.
bool segment_hits_rect(QPointF a, QPointF b, const QRectF& r) {
    // Most segments lie off the box altogether: that test first, inline.
    if (std::max(a.x(), b.x()) < r.left() || std::min(a.x(), b.x()) > r.right() || std::max(a.y(), b.y()) < r.top() ||
        std::min(a.y(), b.y()) > r.bottom())
        return false;
    if (r.contains(a) || r.contains(b)) return true;
    // The segment crosses the box iff the box corners are not all on one side of it.
    const std::array<QPointF, 4> corners{r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    int positive = 0, negative = 0;
    for (const QPointF& c : corners) {
        const double cross = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        if (cross > 0)
            ++positive;
        else if (cross < 0)
            ++negative;
    }
    return positive > 0 && negative > 0;
}

}  // namespace

// Ties keep the earlier candidate because only a strictly lower score replaces the best. A vertex
// inside the box also makes its segments count, so a line crossing the box adds more than a
// scatter point.
LegendLoc best_legend_location(QSizeF size, const QRectF& axes_box, double pad, std::span<const QPolygonF> lines,
                               const QPolygonF& points) {
    static constexpr std::array candidates{LegendLoc::UpperRight,  LegendLoc::UpperLeft,   LegendLoc::LowerLeft,
                                           LegendLoc::LowerRight,  LegendLoc::Right,       LegendLoc::CenterLeft,
                                           LegendLoc::CenterRight, LegendLoc::LowerCenter, LegendLoc::UpperCenter,
                                           LegendLoc::Center};
    LegendLoc best = candidates.front();
    // −1 means no candidate has been scored yet.
    long best_badness = -1;
    for (LegendLoc loc : candidates) {
        const QRectF box = legend_box_at(loc, size, axes_box, pad);
        // Inline: there may be hundreds of thousands of points.
        const double left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
        const auto inside = [&](const QPointF& p) {
            return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
        };
        long badness = 0;
        for (const QPointF& p : points) badness += inside(p);
        for (const QPolygonF& poly : lines) {
            for (qsizetype i = 0; i < poly.size(); ++i) {
                if (inside(poly[i])) ++badness;
                if (i > 0 && segment_hits_rect(poly[i - 1], poly[i], box)) ++badness;
            }
            // This candidate can no longer win, so the remaining polylines are skipped. The check
            // runs only between polylines.
            if (best_badness >= 0 && badness >= best_badness) break;
        }
        if (best_badness < 0 || badness < best_badness) {
            best = loc;
            best_badness = badness;
            // Nothing is covered, so no later candidate can do better.
            if (badness == 0) break;
        }
    }
    return best;
}

}  // namespace quorvex::figure
