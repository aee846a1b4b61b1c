#pragma once
// The Detect tab on the main graph: the series it can search, read from what is drawn (so
// overlays such as the analysis preview count too), and its markers, kept by identity so
// that they can be taken off again without touching the rest of the graph.

#include <string>
#include <utility>
#include <vector>

#include "core/detect/DetectController.h"
#include "figure/Identity.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

// The searchable series of one axes: its lines in drawing order, then its scatter series.
// Hidden series, labels that are blank, start with "_" or name a regression overlay, and
// series of fewer than 3 points are left out; so are lines whose X or Y holds at most two
// distinct numbers.
std::vector<detect::SeriesEntry> _det_collect_series_from_axis(const figure::Axes& axes, const std::string& side);

class DetectMarkers {
public:
    explicit DetectMarkers(PlotView& view) : view_(view) {}

    // Fills the Detect tab's graph hooks and has every redraw of the graph start by taking
    // the markers off.
    void connect(detect::DetectController& detect, PlotComposer& composer);

    // The main axes' series, then the right axes' when it exists.
    std::vector<detect::SeriesEntry> _det_collect_all_series() const;
    // Takes every marker of the last run off the graph and asks for a redraw.
    void _det_clear_annotations();
    void draw(detect::MarkerRequest request);
    // Current limits of the main (false) or right (true) axes; absent when it does not exist.
    std::optional<std::pair<double, double>> x_limits(bool right) const;
    std::optional<std::pair<double, double>> y_limits(bool right) const;
    // The legend from the labelled series of the main axes, then those of the right axes.
    void rebuild_legend();

    // The markers as long as they are on the graph.
    const std::vector<std::pair<figure::AxesId, figure::ArtistId>>& det_artists() const { return det_artists_; }

private:
    PlotView& view_;
    std::vector<std::pair<figure::AxesId, figure::ArtistId>> det_artists_;
};

}  // namespace quorvex::plot
