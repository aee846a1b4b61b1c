#pragma once
// The analysis preview drawn over the main graph: ordinary artists of the main axes (a line,
// markers or sticks) whose identities are kept so that they can be taken off again without
// touching the rest of the graph.

#include <optional>
#include <vector>

#include "core/app/AppContext.h"
#include "figure/Identity.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

class AnalysisOverlay {
public:
    AnalysisOverlay(AppContext& ctx, PlotView& view, PlotComposer& composer)
        : ctx_(ctx), view_(view), composer_(composer) {}

    // Draws the current PreviewResult with the preview style settings, replacing the previous
    // overlay; removes it when the overlay is off or there is no result.
    void _an_apply_preview_overlay();
    // Takes the overlay off the axes, rebuilds the legend and asks for a redraw.
    void remove();

    // The overlay's artists, as long as they are on the main axes.
    const std::vector<figure::ArtistId>& an_preview_artists() const { return an_preview_artists_; }

private:
    // The main axes' legend from the labelled items of both Y axes, then `extra`.
    void rebuild_legend(std::optional<figure::LegendEntry> extra);

    AppContext& ctx_;
    PlotView& view_;
    PlotComposer& composer_;
    std::vector<figure::ArtistId> an_preview_artists_;
};

}  // namespace quorvex::plot
