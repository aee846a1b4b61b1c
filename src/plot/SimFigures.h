#pragma once
// Where the simulator draws: the main axes (cleared, labels forced visible) or a new separate
// window per plot.

#include <string>

#include "core/app/AppContext.h"
#include "core/sim/ui/SimOutputs.h"
#include "plot/FigureWindows.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

class SimFigures : public sim::SimPlotSink {
public:
    // Separate plot windows: 5.4 x 5.4 inches at 100 dpi.
    static constexpr double kPopupSize = 5.4, kPopupDpi = 100.0;
    static constexpr const char* kPopupTitle = "Quorvex: Plot";

    SimFigures(AppContext& ctx, PlotView& view, PlotComposer& composer, FigureWindows& windows)
        : ctx_(ctx), view_(view), composer_(composer), windows_(windows) {}

    void draw(const sim::SimPlot& plot, bool popup) override;

    // The axes of a new separate window with the given title and labels (each only when given),
    // grid on; `id` receives the window.
    figure::Axes& _new_popup_ax(const std::string& title, const std::string& xlabel, const std::string& ylabel,
                                FigureWindows::Id& id);
    // Sets the given texts, then shows title, both labels, and tick labels at the bottom and
    // left only, whatever the main graph's visibility settings say.
    static void _apply_labels_force_visible(figure::Axes& ax, const std::string& title, const std::string& xlabel,
                                            const std::string& ylabel);

private:
    // The main axes, cleared of everything the simulation replaces.
    figure::Axes& cleared_main_axes();
    void add_series(figure::Axes& ax, const sim::SimPlot& plot) const;

    AppContext& ctx_;
    PlotView& view_;
    PlotComposer& composer_;
    FigureWindows& windows_;
};

}  // namespace quorvex::plot
