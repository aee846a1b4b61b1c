#include "plot/FigureDescription.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "figure/Layout.h"

namespace quorvex::plot {
namespace {

using nlohmann::ordered_json;
using namespace figure;

std::string text_of(const QString& s) {
    return s.toStdString();
}

const char* kind_name(ArtistKind kind) {
    switch (kind) {
        case ArtistKind::Line:
            return "line";
        case ArtistKind::Scatter:
            return "scatter";
        case ArtistKind::Sticks:
            return "sticks";
        case ArtistKind::AxLine:
            return "axline";
        case ArtistKind::Arrow:
            return "arrow";
        case ArtistKind::Text:
            return "text";
    }
    return "unknown";
}

// [smallest, largest] of the finite values; nothing when there is none.
void put_range(ordered_json& j, const char* key, std::span<const double> values) {
    Extent e;
    for (double v : values) e.add(v);
    if (!e.empty()) j[key] = {e.lo, e.hi};
}

void put_stroke(ordered_json& j, QColor color, LineStyle style, double width_pt) {
    j["color"] = text_of(color.name(QColor::HexRgb));
    j["linestyle"] = std::string(line_style_code(style));
    j["linewidth"] = width_pt;
}

void put_points(ordered_json& j, const PointSeries& series) {
    j["n"] = series.xs().size();
    put_range(j, "xrange", series.xs());
    put_range(j, "yrange", series.ys());
}

// The fields that only some kinds have, in the order of the description.
void put_kind_fields(ordered_json& j, const Artist& a) {
    if (const auto* line = dynamic_cast<const Line*>(&a)) {
        put_stroke(j, line->props.color, line->props.style, line->props.width_pt);
        j["marker"] = std::string(marker_code(line->props.marker));
        j["markersize"] = line->props.marker_size_pt;
        put_points(j, *line);
    } else if (const auto* scatter = dynamic_cast<const Scatter*>(&a)) {
        j["color"] = text_of(scatter->props.color.name(QColor::HexRgb));
        j["marker"] = std::string(marker_code(scatter->props.marker));
        // Marker size as the side of the marker area, the measure lines use.
        j["markersize"] = std::sqrt(std::max(0.0, scatter->props.area_pt2));
        put_points(j, *scatter);
    } else if (const auto* sticks = dynamic_cast<const Sticks*>(&a)) {
        put_stroke(j, sticks->props.color, sticks->props.style, sticks->props.width_pt);
        put_points(j, *sticks);
    } else if (const auto* axline = dynamic_cast<const AxLine*>(&a)) {
        put_stroke(j, axline->props.color, axline->props.style, axline->props.width_pt);
        const double v[] = {axline->value()};
        put_range(j, axline->orientation() == Orientation::Vertical ? "xrange" : "yrange", v);
    } else if (const auto* arrow = dynamic_cast<const Arrow*>(&a)) {
        put_stroke(j, arrow->props.color, arrow->props.style, arrow->props.width_pt);
        const double xs[] = {arrow->x1(), arrow->x2()}, ys[] = {arrow->y1(), arrow->y2()};
        put_range(j, "xrange", xs);
        put_range(j, "yrange", ys);
    } else if (const auto* text = dynamic_cast<const Text*>(&a)) {
        j["color"] = text_of(text->props.color.name(QColor::HexRgb));
        const double x[] = {text->x()}, y[] = {text->y()};
        put_range(j, "xrange", x);
        put_range(j, "yrange", y);
        j["text"] = text_of(text->text());
    }
}

// The range the axis shows, left/bottom end first (so an inverted axis has a > b). On a log
// axis a limit that is not positive is shown as the scale's own lower end, not as set.
ordered_json shown_limits(const Axis& axis) {
    const auto [lo, hi] = axis.view_interval();
    return axis.inverted() ? ordered_json{hi, lo} : ordered_json{lo, hi};
}

const char* scale_name(Scale scale) {
    return scale == Scale::Log10 ? "log" : "linear";
}

// Tick values as the axis draws them in the figure's current frame; labels only where some
// side shows them.
ordered_json describe_ticks(const Figure& figure, const Axis& axis) {
    const AxisTicks ticks = drawn_ticks(figure, axis);
    ordered_json j;
    j["major"] = ticks.major;
    j["minor"] = ticks.minor;
    if (axis.tick_side(axis.low_side()).labels || axis.tick_side(axis.high_side()).labels) {
        ordered_json labels = ordered_json::array();
        for (const QString& l : ticks.major_labels.labels) labels.push_back(text_of(l));
        j["labels"] = std::move(labels);
    }
    return j;
}

void put_label(ordered_json& j, const char* key, const LabelText& label) {
    if (label.visible && !label.text.isEmpty()) j[key] = text_of(label.text);
}

ordered_json describe_legend(const Axes& axes) {
    ordered_json j;
    const Legend* legend = axes.legend();
    ordered_json entries = ordered_json::array();
    if (legend)
        for (const LegendEntry& e : legend->entries()) entries.push_back(text_of(e.label));
    j["visible"] = legend && legend->visible && !legend->entries().empty();
    j["entries"] = std::move(entries);
    return j;
}

// One axes. A twin draws only its own Y axis: the shared X axis is reported with it (its
// artists are placed by it) but its label and the title belong to the host.
ordered_json describe_axes(const Figure& figure, const Axes& axes) {
    const bool twin = axes.is_twin();
    const Axis& x = axes.xaxis();
    const Axis& y = axes.yaxis();
    ordered_json j;
    j["role"] = twin ? "right" : "main";
    if (!twin) {
        if (axes.title.visible && !axes.title.text.isEmpty()) j["title"] = text_of(axes.title.text);
        put_label(j, "xlabel", x.label);
    }
    put_label(j, "ylabel", y.label);
    j["xscale"] = scale_name(x.scale());
    j["yscale"] = scale_name(y.scale());
    j["xlim"] = shown_limits(x);
    j["ylim"] = shown_limits(y);
    j["xticks"] = describe_ticks(figure, x);
    j["yticks"] = describe_ticks(figure, y);
    const bool own_x_grid = !twin;
    j["grid"] = {{"major", y.major_grid.visible || (own_x_grid && x.major_grid.visible)},
                 {"minor", y.minor_grid.visible || (own_x_grid && x.minor_grid.visible)}};
    ordered_json artists = ordered_json::array();
    for (const auto& a : axes.artists())
        if (a->visible) artists.push_back(describe_artist(*a));
    j["artists"] = std::move(artists);
    j["legend"] = describe_legend(axes);
    return j;
}

}  // namespace

ordered_json describe_artist(const Artist& artist) {
    ordered_json j;
    j["kind"] = kind_name(artist.kind());
    if (has_legend_label(artist.label)) j["label"] = text_of(artist.label);
    put_kind_fields(j, artist);
    return j;
}

ordered_json describe_figure(Figure& figure, const std::string& status) {
    figure.prepare();
    ordered_json j;
    j["figure"] = {{"width_in", figure.width_in()}, {"height_in", figure.height_in()}, {"dpi", figure.dpi()}};
    ordered_json axes = ordered_json::array();
    // Hosts first, then their twins: the order they are drawn in.
    for (const bool twins : {false, true})
        for (const auto& a : figure.axes())
            if (a->is_twin() == twins) axes.push_back(describe_axes(figure, *a));
    j["axes"] = std::move(axes);
    j["status"] = status;
    return j;
}

}  // namespace quorvex::plot
