/*
 * Implements an axes: adding artists with colours from a cycle, finding and removing them by
 * identity, clearing, computing data extents and listing legend entries. Artists are owned through
 * unique pointers in the order added, and each adder returns a reference that lasts until the
 * artist is removed or the axes cleared. A twin uses the host's X axis: xaxis() forwards to it,
 * clear() leaves it alone and autoscale_view() sets only the twin's Y. The host merges the X
 * extents of every registered twin before setting the shared X limits.
 */
#include "figure/Axes.h"

#include <algorithm>
#include <utility>

namespace quorvex::figure {

Axes::Axes(Axes* host) : host_(host) {
    title.font.size_pt = 12.0;
    title.pad_pt = 6.0;
    if (host_) {
        // The twin's Y axis lives on the right; its frame is the host's.
        y_.tick_side(Side::Left).marks = false;
        y_.tick_side(Side::Left).labels = false;
        y_.tick_side(Side::Right).marks = true;
        y_.tick_side(Side::Right).labels = true;
        y_.label_side = Side::Right;
        face_color = Qt::transparent;
        for (Spine& s : spines_) s.visible = false;
    }
}

template <class A>
A& Axes::add(std::unique_ptr<A> artist) {
    // The reference is taken before the pointer moves into the vector; the artist itself never
    // moves, so the reference survives later growth of the vector.
    A& ref = *artist;
    artists_.push_back(std::move(artist));
    return ref;
}

// Only an invalid colour uses up a cycle slot; an explicit colour leaves the index alone, so later
// automatic colours are unchanged.
QColor Axes::next_color(QColor requested) {
    if (requested.isValid()) return requested;
    return cycle_color(color_index_++);
}

Line& Axes::plot(std::vector<double> xs, std::vector<double> ys, LineProps props, QString label) {
    props.color = next_color(props.color);
    auto line = std::make_unique<Line>(std::move(xs), std::move(ys), props);
    line->label = std::move(label);
    return add(std::move(line));
}

Scatter& Axes::scatter(std::vector<double> xs, std::vector<double> ys, ScatterProps props, QString label) {
    props.color = next_color(props.color);
    auto s = std::make_unique<Scatter>(std::move(xs), std::move(ys), props);
    s->label = std::move(label);
    return add(std::move(s));
}

Sticks& Axes::sticks(std::vector<double> xs, std::vector<double> ys, double baseline, StrokeProps props,
                     QString label) {
    props.color = next_color(props.color);
    auto s = std::make_unique<Sticks>(std::move(xs), std::move(ys), baseline, props);
    s->label = std::move(label);
    return add(std::move(s));
}

AxLine& Axes::axhline(double y, StrokeProps props) {
    // Reference lines and arrows default to black instead of taking a cycle colour, so they never
    // shift the colours of later series.
    if (!props.color.isValid()) props.color = Qt::black;
    return add(std::make_unique<AxLine>(Orientation::Horizontal, y, props));
}

AxLine& Axes::axvline(double x, StrokeProps props) {
    if (!props.color.isValid()) props.color = Qt::black;
    return add(std::make_unique<AxLine>(Orientation::Vertical, x, props));
}

Arrow& Axes::arrow(double x1, double y1, double x2, double y2, ArrowHeads heads, StrokeProps props,
                   double head_size_pt) {
    if (!props.color.isValid()) props.color = Qt::black;
    return add(std::make_unique<Arrow>(x1, y1, x2, y2, heads, props, head_size_pt));
}

Text& Axes::text(double x, double y, QString text, TextProps props) {
    return add(std::make_unique<Text>(x, y, std::move(text), std::move(props)));
}

Artist* Axes::find(ArtistId id) {
    // Shares the search with the const overload and only removes the const from its result.
    return const_cast<Artist*>(std::as_const(*this).find(id));
}

const Artist* Axes::find(ArtistId id) const {
    // A null id matches nothing, so no search is made.
    if (!id) return nullptr;
    auto it = std::find_if(artists_.begin(), artists_.end(), [&](const auto& a) { return a->id() == id; });
    return it == artists_.end() ? nullptr : it->get();
}

bool Axes::remove(ArtistId id) {
    if (!id) return false;
    auto it = std::find_if(artists_.begin(), artists_.end(), [&](const auto& a) { return a->id() == id; });
    if (it == artists_.end()) return false;
    // Legends are told while the pointer still names a live artist; after the erase it would
    // dangle.
    forget_in_legends(it->get());
    artists_.erase(it);
    return true;
}

void Axes::forget_in_legends(const Artist* artist) {
    // The legend listing it may be this axes', the host's or a twin's; none may keep a
    // dangling handle.
    if (legend_) legend_->forget(artist);
    if (host_ && host_->legend_) host_->legend_->forget(artist);
    for (Axes* twin : twins_)
        if (twin->legend_) twin->legend_->forget(artist);
}

void Axes::clear() {
    // Every artist is forgotten by all related legends before the vector destroys them.
    for (const auto& a : artists_) forget_in_legends(a.get());
    artists_.clear();
    legend_.reset();
    title.text.clear();
    y_.label.text.clear();
    y_.set_autoscale(true);
    y_.set_inverted(false);
    // A twin's X axis belongs to the host and is left untouched.
    if (!host_) {
        x_.label.text.clear();
        x_.set_autoscale(true);
        x_.set_inverted(false);
        x_.set_limits(0, 1);
        x_.set_autoscale(true);
    }
    // set_limits turns automatic limits off, so they are switched back on right after.
    y_.set_limits(0, 1);
    y_.set_autoscale(true);
    // The next series added takes the first colour of the cycle again.
    color_index_ = 0;
}

DataLimits Axes::data_limits(std::span<const ArtistKind> kinds) const {
    DataLimits out;
    for (const auto& a : artists_) {
        // An empty kinds list counts every artist; axis lines, arrows and text keep the base
        // add_extent and add nothing.
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), a->kind()) == kinds.end()) continue;
        // The X scale comes from xaxis(), which is the host's for a twin.
        a->add_extent(out.x, out.y, xaxis().scale(), y_.scale());
    }
    return out;
}

void Axes::autoscale_view() {
    const DataLimits own = data_limits();
    // Each axes sets its own Y from its own data; only the host sets X, from its extent merged
    // with each twin's, and autoscale_to ignores axes whose limits were set by hand.
    y_.autoscale_to(own.y);
    if (host_) return;
    Extent x = own.x;
    for (const Axes* twin : twins_) x.merge(twin->data_limits().x);
    x_.autoscale_to(x);
}

std::vector<LegendEntry> Axes::legend_entries() const {
    std::vector<LegendEntry> out;
    for (const auto& a : artists_) {
        if (!a->visible || !has_legend_label(a->label)) continue;
        // Arrows and text never get a legend entry, even with a label.
        if (a->kind() == ArtistKind::Arrow || a->kind() == ArtistKind::Text) continue;
        out.push_back(LegendEntry{a->label, a.get(), nullptr});
    }
    return out;
}

Legend& Axes::set_legend(Legend legend) {
    // Replaces any legend already present; the reference lasts until the next set_legend,
    // remove_legend or clear.
    legend_.emplace(std::move(legend));
    return *legend_;
}

}  // namespace quorvex::figure
