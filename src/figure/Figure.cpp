/*
 * Owns the axes as unique pointers, checks size and dpi, and turns the subplot fractions into a
 * frame box in pixels. A twin is made against a host and registered with it. Removing a host also
 * removes its twins, and every surviving legend is told to forget the departing artists before
 * they are erased. prepare autoscales twins before hosts and then, when auto_layout is set, runs
 * tight_layout, which decorates the figure again and again to measure how far labels reach past
 * the frame.
 */
#include "figure/Figure.h"

#include "core/base/Error.h"
#include "figure/Layout.h"

#include <algorithm>
#include <cmath>

namespace quorvex::figure {

// The members start at 1×1 in and 100 dpi so the object holds valid values before the setters run;
// the setters then reject bad arguments by throwing.
Figure::Figure(double width_in, double height_in, double dpi) : width_in_(1), height_in_(1), dpi_(100) {
    set_size_inches(width_in, height_in);
    set_dpi(dpi);
}

void Figure::set_size_inches(double width, double height) {
    // The negated comparisons also reject NaN, because NaN > 0 is false; infinity is caught by the
    // isfinite checks.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        throw Error("figure size must be positive");
    width_in_ = width;
    height_in_ = height;
}

void Figure::set_dpi(double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) throw Error("dpi must be positive");
    dpi_ = dpi;
}

Axes& Figure::add_axes() {
    axes_.push_back(std::make_unique<Axes>());
    return *axes_.back();
}

// The reference stays valid as the vector grows, because only the unique_ptrs move and the Axes
// objects do not.
Axes& Figure::twinx(Axes& host) {
    axes_.push_back(std::make_unique<Axes>(&host));
    host.attach_twin(axes_.back().get());
    return *axes_.back();
}

Axes* AxesHandle::get() const {
    return figure_ ? figure_->find_axes(id_) : nullptr;
}

Axes* Figure::find_axes(AxesId id) {
    // An id that tests false never matches any axes.
    if (!id) return nullptr;
    auto it = std::find_if(axes_.begin(), axes_.end(), [&](const auto& a) { return a->id() == id; });
    return it == axes_.end() ? nullptr : it->get();
}

bool Figure::remove_axes(AxesId id) {
    Axes* axes = find_axes(id);
    if (!axes) return false;
    // The twin is unregistered from its host first; `going` covers the axes itself and every twin
    // hosted by it.
    if (Axes* host = axes->host()) host->detach_twin(axes);
    auto going = [&](const Axes& a) { return &a == axes || a.host() == axes; };
    // Legends elsewhere (a host's legend lists its twin's series) must not keep pointers
    // to artists that are about to go.
    for (const auto& gone : axes_) {
        if (!going(*gone)) continue;
        for (const auto& keep : axes_)
            if (!going(*keep) && keep->legend())
                for (const auto& artist : gone->artists()) keep->legend()->forget(artist.get());
    }
    // Erasing after the legend pass keeps the artists alive while the legends forget them.
    std::erase_if(axes_, [&](const auto& a) { return going(*a); });
    return true;
}

// Returns the first non-twin in insertion order, or null when every axes is a twin.
Axes* Figure::main_axes() {
    for (auto& a : axes_)
        if (!a->is_twin()) return a.get();
    return nullptr;
}

Axes* Figure::twin_of(const Axes& host) {
    for (auto& a : axes_)
        if (a->host() == &host) return a.get();
    return nullptr;
}

std::vector<LegendEntry> Figure::legend_entries(const Axes& host) const {
    std::vector<LegendEntry> out = host.legend_entries();
    for (const auto& a : axes_)
        if (a->host() == &host)
            for (LegendEntry& e : a->legend_entries()) out.push_back(std::move(e));
    return out;
}

QRectF Figure::axes_box() const {
    const QSizeF s = size_px();
    // Subplot fractions count from the bottom while Qt's y grows downward, hence the 1 − top: top
    // 0.88 on a 480 px figure puts the frame top at y = 57.6.
    return QRectF(QPointF(subplot.left * s.width(), (1 - subplot.top) * s.height()),
                  QPointF(subplot.right * s.width(), (1 - subplot.bottom) * s.height()));
}

void Figure::tight_layout(double pad) {
    if (axes_.empty()) return;
    const QSizeF s = size_px();
    const double pad_px = points_to_px(pad * 10.0, dpi_);
    QRectF box = axes_box();
    // Tick labels depend on the frame length, so settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        QRectF reach = box;
        // The frame united with every axes' decoration bounds; its differences from the frame give
        // the overhang on each side.
        for (const DecoratedAxes& d : decorate_figure(*this, box)) reach |= d.decor.bounds();
        const double left = box.left() - reach.left(), right = reach.right() - box.right();
        const double top = box.top() - reach.top(), bottom = reach.bottom() - box.bottom();
        // Each edge keeps the pad plus that side's overhang from the figure edge.
        QRectF next(QPointF(pad_px + left, pad_px + top),
                    QPointF(s.width() - pad_px - right, s.height() - pad_px - bottom));
        // Never squeeze the frame to nothing on a tiny figure.
        if (next.width() < s.width() * 0.1) next.setWidth(s.width() * 0.1);
        if (next.height() < s.height() * 0.1) next.setHeight(s.height() * 0.1);
        // Settled means every edge moved less than half a pixel; after three rounds the last box
        // is kept whether settled or not.
        const bool settled = std::abs(next.left() - box.left()) < 0.5 && std::abs(next.right() - box.right()) < 0.5 &&
                             std::abs(next.top() - box.top()) < 0.5 && std::abs(next.bottom() - box.bottom()) < 0.5;
        box = next;
        if (settled) break;
    }
    subplot.left = box.left() / s.width();
    subplot.right = box.right() / s.width();
    subplot.top = 1 - box.top() / s.height();
    subplot.bottom = 1 - box.bottom() / s.height();
}

void Figure::prepare() {
    // Twins first: the host's shared X axis looks at their data too.
    for (auto& a : axes_)
        if (a->is_twin()) a->autoscale_view();
    for (auto& a : axes_)
        if (!a->is_twin()) a->autoscale_view();
    // Layout comes after autoscaling because the tick labels it measures depend on the limits.
    if (auto_layout) tight_layout(layout_pad);
}

std::vector<double*> Figure::text_sizes() {
    std::vector<double*> out;
    for (auto& a : axes_) {
        out.push_back(&a->title.font.size_pt);
        std::vector<Axis*> axes_of{&a->yaxis()};
        // A twin contributes only its Y axis, so the X axis it shares with its host is not listed
        // twice.
        if (!a->is_twin()) axes_of.push_back(&a->xaxis());
        for (Axis* axis : axes_of) {
            out.push_back(&axis->label.font.size_pt);
            out.push_back(&axis->tick_side(axis->low_side()).label_size_pt);
            out.push_back(&axis->tick_side(axis->high_side()).label_size_pt);
        }
        if (Legend* legend = a->legend()) out.push_back(&legend->params.font.size_pt);
        for (const auto& artist : a->artists())
            if (artist->kind() == ArtistKind::Text) out.push_back(&static_cast<Text&>(*artist).props.font.size_pt);
    }
    return out;
}

}  // namespace quorvex::figure
