/*
 * Resolves the style of one dataset column by layering the column's SeriesStyle over the global
 * series settings and the dataset colour, then converts the result into line or scatter
 * properties. `resolve_series_style` reads the settings and the dataset's per-column map once and
 * fills every field. `line_props` and `scatter_props` only translate the stored codes into figure
 * enums. An override is used only when it is present and valid, so a missing or malformed one
 * falls back to the global value.
 */
#include "plot/SeriesStyleResolver.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/base/Unicode.h"
#include "core/plot/Palette.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {
namespace {

std::string trimmed(std::string_view s) {
    return std::string(unicode::trim(s));
}

// Missing text, empty text and text that `parse_color` rejects all give the fallback.
QColor color_or(const std::optional<std::string>& text, const QColor& fallback) {
    if (!text || text->empty()) return fallback;
    return figure::parse_color(*text).value_or(fallback);
}

// Zero, negative and NaN overrides all fall back, since NaN > 0 is false.
double positive_or(const std::optional<double>& v, double fallback) {
    return v && *v > 0 ? *v : fallback;
}

bool asks_for_right_axis(const std::optional<std::string>& axis) {
    if (!axis) return false;
    std::string a = trimmed(*axis);
    // The match ignores case after trimming, so " Right " counts. The cast to unsigned char keeps
    // std::tolower defined for bytes above 127.
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == "right";
}

}  // namespace

figure::LineProps ResolvedSeriesStyle::line_props() const {
    figure::LineProps p;
    p.color = color;
    p.width_pt = linewidth;
    // Codes the figure tables do not know draw a solid line with no marker instead of failing.
    p.style = figure::line_style_from_code(linestyle).value_or(figure::LineStyle::Solid);
    p.marker = figure::marker_from_code(marker).value_or(figure::Marker::None);
    p.marker_size_pt = markersize;
    return p;
}

figure::ScatterProps ResolvedSeriesStyle::scatter_props() const {
    figure::ScatterProps p;
    p.color = color;
    const figure::Marker m = figure::marker_from_code(marker).value_or(figure::Marker::None);
    p.marker = m == figure::Marker::None ? figure::Marker::Circle : m;
    // The scatter takes an area, so the size is squared: markersize 3 gives area_pt2 9. The line
    // width becomes the marker edge width.
    p.area_pt2 = markersize * markersize;
    p.edge_width_pt = linewidth;
    return p;
}

ResolvedSeriesStyle resolve_series_style(const PlotSettings& settings, const Dataset& ds, std::size_t dataset_index,
                                         const std::string& y_name) {
    const SeriesSettings& g = settings.series;
    ResolvedSeriesStyle r;
    // Any plot type text beginning with "散布" selects scatter.
    r.scatter = g.plot_type_var.get().starts_with("散布");
    // The markers switch only acts on the line type; there it wins over every override.
    const bool markers_off = !g.markers_enabled_var.get() && !r.scatter;
    // Only non-finite global values are replaced, by 1.0 and 2.0; finite ones pass through as set.
    const double global_width = std::isfinite(g.linewidth_var.get()) ? g.linewidth_var.get() : 1.0;
    const double global_size = std::isfinite(g.markersize_var.get()) ? g.markersize_var.get() : 2.0;

    const auto found = ds.series_styles.find(y_name);
    // The default SeriesStyle is static so that `style` can bind to it when the column has no
    // entry.
    static const SeriesStyle kInherit{};
    const SeriesStyle& style = found == ds.series_styles.end() ? kInherit : found->second;

    r.file_color =
        color_or(ds.color, figure::parse_color(get_auto_color_for_index(static_cast<long>(dataset_index))).value());
    r.color = color_or(style.color, r.file_color);
    r.linestyle =
        style.linestyle && is_line_code(*style.linestyle) ? *style.linestyle : _ls_text_to_code(g.linestyle_var.get());
    r.linewidth = positive_or(style.linewidth, global_width);
    r.markersize = positive_or(style.markersize, global_size);
    r.marker = style.marker && is_marker_code(*style.marker) ? *style.marker : _marker_text_to_code(g.marker_var.get());
    if (markers_off) r.marker = "None";
    // A label that is blank after trimming becomes "<display name> : <column>", for example "run1
    // : I".
    r.label =
        style.label && !trimmed(*style.label).empty() ? trimmed(*style.label) : ds.display_name() + " : " + y_name;
    r.right_axis = asks_for_right_axis(style.axis) && !settings.axes.only_bottom_left_axes_var.get();
    return r;
}

}  // namespace quorvex::plot
