/*
 * Makes a figure that shares no artists or axes with its source, and rescales everything a figure
 * draws in points. copy_figure walks the source axes in order, building each twin from the host
 * copy made before it, copies axis, spine, title and colour state, and adds a matching artist for
 * each source artist while recording which copy belongs to which original. Legends are copied in a
 * second pass so their entries can be pointed at the copies through that record. freeze_ticks pins
 * each drawn axis to its current ticks, and scale_visuals multiplies text, frame and, optionally,
 * legend and series sizes by one factor.
 */
#include "plot/FigureCopy.h"

#include <map>

#include "figure/Layout.h"

namespace quorvex::plot {

using namespace quorvex::figure;

namespace {

// Adds an artist of the same kind to `target` and gives it every value of `source` (data,
// style, label, visibility); the new artist keeps its own identity.
template <class A>
Artist& assign(A& added, const Artist& source) {
    // The static_cast is only valid because copy_artist chooses the added artist from
    // source.kind(), so A always matches the source's real type.
    added = static_cast<const A&>(source);
    return added;
}

// Each case first adds an artist of the source's kind, with empty data or the source's own
// geometry, then overwrites it with every source value; the factory call is what attaches it to
// target.
Artist& copy_artist(Axes& target, const Artist& source) {
    switch (source.kind()) {
        case ArtistKind::Line: {
            const auto& s = static_cast<const Line&>(source);
            return assign(target.plot({}, {}, s.props), source);
        }
        case ArtistKind::Scatter: {
            const auto& s = static_cast<const Scatter&>(source);
            return assign(target.scatter({}, {}, s.props), source);
        }
        case ArtistKind::Sticks: {
            const auto& s = static_cast<const Sticks&>(source);
            return assign(target.sticks({}, {}, s.baseline(), s.props), source);
        }
        case ArtistKind::AxLine: {
            const auto& s = static_cast<const AxLine&>(source);
            return assign(s.orientation() == Orientation::Horizontal ? target.axhline(s.value(), s.props)
                                                                     : target.axvline(s.value(), s.props),
                          source);
        }
        case ArtistKind::Arrow: {
            const auto& s = static_cast<const Arrow&>(source);
            return assign(target.arrow(s.x1(), s.y1(), s.x2(), s.y2(), s.heads, s.props, s.head_size_pt), source);
        }
        case ArtistKind::Text: {
            const auto& s = static_cast<const Text&>(source);
            return assign(target.text(s.x(), s.y(), s.text(), s.props), source);
        }
    }
    // Reached only when kind() returns a value outside the enumerators handled above.
    throw std::logic_error("unknown artist kind");
}

// For a twin only the Y axis is copied, because the twin was made from the host copy, whose X axis
// is already set.
void copy_axes_content(const Axes& source, Axes& target, std::map<const Artist*, const Artist*>& copies) {
    if (!source.is_twin()) target.xaxis() = source.xaxis();
    target.yaxis() = source.yaxis();
    for (Side side : {Side::Bottom, Side::Top, Side::Left, Side::Right}) target.spine(side) = source.spine(side);
    target.title = source.title;
    target.face_color = source.face_color;
    // The record covers every axes of the figure, so copy_legend can resolve an entry naming an
    // artist of any axes.
    for (const auto& artist : source.artists()) copies[artist.get()] = &copy_artist(target, *artist);
}

// Legend entries name artists of the source; the copy's legends name their copies.
void copy_legend(const Axes& source, Axes& target, const std::map<const Artist*, const Artist*>& copies) {
    const Legend* legend = source.legend();
    if (!legend) return;
    std::vector<LegendEntry> entries;
    for (const LegendEntry& e : legend->entries()) {
        LegendEntry copy = e;
        if (e.artist) {
            const auto it = copies.find(e.artist);
            // An entry whose artist has no copy is dropped rather than left pointing into the
            // source; entries with no artist are kept as they are.
            if (it == copies.end()) continue;
            copy.artist = it->second;
        }
        entries.push_back(std::move(copy));
    }
    Legend& made = target.set_legend(Legend(std::move(entries), legend->params));
    // Visibility is set on the installed legend because the Legend constructor receives only
    // entries and params.
    made.visible = legend->visible;
}

// Axes whose X axis this axes draws: its own, or none for a twin.
template <class F>
void for_each_axis(Axes& axes, F&& f) {
    if (!axes.is_twin()) f(axes.xaxis());
    f(axes.yaxis());
}

}  // namespace

std::unique_ptr<Figure> copy_figure(const Figure& source) {
    auto copy = std::make_unique<Figure>(source.width_in(), source.height_in(), source.dpi());
    copy->face_color = source.face_color;
    copy->subplot = source.subplot;
    copy->auto_layout = source.auto_layout;
    copy->layout_pad = source.layout_pad;
    std::map<const Axes*, Axes*> axes_copies;
    std::map<const Artist*, const Artist*> artist_copies;
    // A twin always comes after its host, which it is made from.
    for (const auto& a : source.axes()) {
        // at() throws std::out_of_range if a twin's host has not been copied yet, so the
        // host-before-twin order is required.
        Axes& made = a->is_twin() ? copy->twinx(*axes_copies.at(a->host())) : copy->add_axes();
        axes_copies[a.get()] = &made;
        copy_axes_content(*a, made, artist_copies);
    }
    // Runs only after every axes has its artists, so an entry that names an artist of any axes
    // finds its copy.
    for (const auto& a : source.axes()) copy_legend(*a, *axes_copies.at(a.get()), artist_copies);
    return copy;
}

void freeze_ticks(Figure& figure) {
    for (const auto& a : figure.axes()) {
        for_each_axis(*a, [&figure](Axis& axis) {
            // The ticks come from the figure's current frame and limits, so they are only the
            // final ones when the figure was prepared first.
            const AxisTicks ticks = drawn_ticks(figure, axis);
            axis.set_major_locator(std::make_shared<FixedLocator>(ticks.major));
            // With no minor ticks the minor locator is left as it was instead of being fixed to an
            // empty list.
            if (!ticks.minor.empty()) axis.set_minor_locator(std::make_shared<FixedLocator>(ticks.minor));
        });
    }
}

namespace {

// All legend lengths scale linearly with f, marker_scale included; a factor of 2 doubles the
// border pad and the frame width.
void scale_legend(Legend& legend, double f) {
    LegendParams& p = legend.params;
    for (double* v : {&p.border_pad, &p.label_spacing, &p.handle_length, &p.handle_text_pad, &p.border_axes_pad,
                      &p.column_spacing, &p.marker_scale, &p.handle_height, &p.frame_width_pt})
        *v *= f;
}

void scale_series(Artist& artist, double f) {
    switch (artist.kind()) {
        case ArtistKind::Line: {
            auto& line = static_cast<Line&>(artist);
            line.props.width_pt *= f;
            line.props.marker_size_pt *= f;
            break;
        }
        case ArtistKind::Scatter:
            // Areas grow with the square of the length.
            static_cast<Scatter&>(artist).props.area_pt2 *= f * f;
            break;
        case ArtistKind::Sticks:
            static_cast<Sticks&>(artist).props.width_pt *= f;
            break;
        case ArtistKind::AxLine:
            static_cast<AxLine&>(artist).props.width_pt *= f;
            break;
        // Arrows and texts keep their line widths; text sizes are scaled through the figure's
        // text_sizes().
        default:
            break;
    }
}

void scale_frame(Axes& axes, double f) {
    for (Side side : {Side::Bottom, Side::Top, Side::Left, Side::Right}) axes.spine(side).width_pt *= f;
    // A twin's X axis is skipped here, so only the host's X ticks and grids are scaled.
    for_each_axis(axes, [f](Axis& axis) {
        axis.for_each_side([f](TickSideParams& s) {
            s.major.length_pt *= f;
            s.major.width_pt *= f;
            s.minor.length_pt *= f;
            s.minor.width_pt *= f;
        });
        axis.major_grid.width_pt *= f;
        axis.minor_grid.width_pt *= f;
    });
}

}  // namespace

// Text sizes, spines, ticks and grids are always scaled; parts gates only legends and series.
void scale_visuals(Figure& figure, double factor, VisualScaleParts parts) {
    for (double* size : figure.text_sizes()) *size *= factor;
    for (const auto& a : figure.axes()) {
        scale_frame(*a, factor);
        if (parts.legends)
            if (Legend* legend = a->legend()) scale_legend(*legend, factor);
        if (parts.series)
            for (const auto& artist : a->artists()) scale_series(*artist, factor);
    }
}

}  // namespace quorvex::plot
