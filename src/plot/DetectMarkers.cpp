/*
 * Connects the detection controller to the plot. It offers the eligible line and scatter series of
 * both axes, draws detection markers as scatters, and records each marker by axes id and artist id
 * so it can be removed later. It also exposes axis limits and rebuilds the combined legend.
 * connect installs hooks that capture this, so the object must outlive the controller and composer
 * that hold them.
 */
#include "plot/DetectMarkers.h"

#include <cmath>
#include <stdexcept>

#include "core/base/Unicode.h"
#include "figure/Style.h"

namespace quorvex::plot {
namespace {

using detect::SeriesEntry;

// Marker scatters get this zorder so they draw above artists with a lower zorder.
constexpr double kMarkerZorder = 10;

bool listable(const figure::Artist& a) {
    if (!a.visible) return false;
    const std::string label = a.label.toStdString();
    // Hidden series, blank labels, labels starting with '_' and labels holding the regression
    // suffix text are not offered.
    if (unicode::trim(label).empty() || label.starts_with('_')) return false;
    return label.find("｜回帰") == std::string::npos;
}

// Whether the values hold more than two distinct numbers (NaN not counted).
bool more_than_two_distinct(const std::vector<double>& values) {
    // At most two distinct values are kept, and the function returns true at the third, e.g. {1,
    // 1, 2, NaN, 2, 3} is true and {5, 5, 5} is false.
    double seen[2];
    int count = 0;
    for (const double v : values) {
        if (std::isnan(v)) continue;
        if (count > 0 && v == seen[0]) continue;
        if (count > 1 && v == seen[1]) continue;
        if (count == 2) return true;
        seen[count++] = v;
    }
    return false;
}

}  // namespace

std::vector<SeriesEntry> _det_collect_series_from_axis(const figure::Axes& axes, const std::string& side) {
    std::vector<SeriesEntry> out;
    // The outer loop is over kind, so every line of the axes comes before every scatter.
    for (const auto kind : {figure::ArtistKind::Line, figure::ArtistKind::Scatter}) {
        for (const auto& artist : axes.artists()) {
            if (artist->kind() != kind) continue;
            try {
                const auto& series = dynamic_cast<const figure::PointSeries&>(*artist);
                // Both coordinate arrays need at least three points.
                if (!listable(series) || series.xs().size() < 3 || series.ys().size() < 3) continue;
                const bool line = kind == figure::ArtistKind::Line;
                // Lines also need more than two distinct X and Y values, while scatters do not.
                if (line && (!more_than_two_distinct(series.xs()) || !more_than_two_distinct(series.ys()))) continue;
                out.push_back({series.label.toStdString(), line ? "line" : "scatter", series.xs(), series.ys(), side});
            } catch (...) {
                // A series that cannot be read is not offered.
            }
        }
    }
    return out;
}

std::vector<SeriesEntry> DetectMarkers::_det_collect_all_series() const {
    std::vector<SeriesEntry> all;
    // Left-axes series come first, then right-axes ones, each tagged with its side.
    if (view_.ax) all = _det_collect_series_from_axis(*view_.ax, "left");
    if (view_.ax2)
        for (auto& e : _det_collect_series_from_axis(*view_.ax2, "right")) all.push_back(std::move(e));
    return all;
}

void DetectMarkers::_det_clear_annotations() {
    for (const auto& [axes_id, artist_id] : det_artists_) {
        // Whichever axes still exists and holds the marker; a gone one is simply skipped.
        for (figure::Axes* axes : {view_.ax.get(), view_.ax2.get()})
            if (axes && axes->id() == axes_id) axes->remove(artist_id);
    }
    // The record is cleared even for markers that were not found.
    det_artists_.clear();
    view_.redraw_later();
}

void DetectMarkers::draw(detect::MarkerRequest m) {
    // A right-side request falls back to main_axes() when there are no right axes.
    figure::Axes& axes = m.right && view_.ax2 ? *view_.ax2 : view_.main_axes();
    const auto color = figure::parse_color(m.color);
    // An invalid colour throws before anything is drawn, so no marker is recorded.
    if (!color) throw std::invalid_argument("not a colour: " + m.color);
    figure::ScatterProps props{*color, figure::Marker::Circle, m.area_pt2};
    figure::Scatter& s = axes.scatter(std::move(m.xs), std::move(m.ys), props);
    s.zorder = kMarkerZorder;
    det_artists_.emplace_back(axes.id(), s.id());
}

// Limits are returned as stored, so an inverted axis gives a descending pair; missing axes give
// nothing.
std::optional<std::pair<double, double>> DetectMarkers::x_limits(bool right) const {
    const figure::Axes* axes = right ? view_.ax2.get() : view_.ax.get();
    if (!axes) return std::nullopt;
    return axes->xaxis().limits();
}

std::optional<std::pair<double, double>> DetectMarkers::y_limits(bool right) const {
    const figure::Axes* axes = right ? view_.ax2.get() : view_.ax.get();
    if (!axes) return std::nullopt;
    return axes->yaxis().limits();
}

void DetectMarkers::connect(detect::DetectController& detect, PlotComposer& composer) {
    // Each hook captures this, so it calls back into this object for as long as the hooks are
    // kept.
    composer.hooks.remove_detection_markers = [this] { _det_clear_annotations(); };
    detect::DetectPlotHooks& h = detect.plot;
    h.collect_all_series = [this] { return _det_collect_all_series(); };
    h.x_limits = [this](bool right) { return x_limits(right); };
    h.y_limits = [this](bool right) { return y_limits(right); };
    h.draw_markers = [this](detect::MarkerRequest m) { draw(std::move(m)); };
    h.clear_annotations = [this] { _det_clear_annotations(); };
    h.rebuild_legend = [this] { rebuild_legend(); };
    h.request_redraw = [this] { view_.redraw_later(); };
}

void DetectMarkers::rebuild_legend() {
    if (!view_.ax) return;
    figure::Axes& ax = *view_.ax;
    std::vector<figure::LegendEntry> entries = ax.legend_entries();
    if (view_.ax2)
        for (auto& e : view_.ax2->legend_entries()) entries.push_back(std::move(e));
    // Entries of both axes go into one legend on the main axes, keeping the previous legend's
    // parameters. With no entries left, the legend is only removed.
    const figure::LegendParams params = ax.legend() ? ax.legend()->params : figure::LegendParams{};
    ax.remove_legend();
    if (!entries.empty()) ax.set_legend(figure::Legend(std::move(entries), params));
}

}  // namespace quorvex::plot
