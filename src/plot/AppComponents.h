#pragma once
// The composition root: every operation component of the application, built in dependency
// order over one AppState, with every hook between them filled. The main window, each
// command-line tool, the tests and the benchmarks all start from here, so none of them can
// run with a subsystem silently left unconnected. Widget-free: the window only adds the
// canvas (through the plot view's redraw callbacks) and the tabs.

#include <vector>

#include "core/analysis/AnalysisController.h"
#include "core/app/AppContext.h"
#include "core/app/Debouncer.h"
#include "core/app/Scheduler.h"
#include "core/appendix/AppendixController.h"
#include "core/cvseg/CvSegController.h"
#include "core/data/FilesController.h"
#include "core/detect/DetectController.h"
#include "core/expr/FunctionPlotController.h"
#include "core/history/UndoHistory.h"
#include "core/persist/ProjectBundle.h"
#include "core/plot/ScaleArrowController.h"
#include "core/sim/ui/SimController.h"
#include "figure/Figure.h"
#include "plot/AnalysisOverlay.h"
#include "plot/AxesUpdater.h"
#include "plot/CvSegDrawer.h"
#include "plot/DetectMarkers.h"
#include "plot/FigureWindows.h"
#include "plot/ImageExporter.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"
#include "plot/SimFigures.h"

namespace quorvex::plot {

// What the surroundings provide: dialogs and messages, timers, separate figure windows.
struct AppServices {
    UiServices& ui;
    Scheduler& scheduler;
    FigureWindows& windows;
};

class AppComponents {
public:
    // The main graph's figure on screen: 8.8 x 5.6 inches at 100 dpi.
    static constexpr double kFigureWidth = 8.8, kFigureHeight = 5.6, kFigureDpi = 100.0;

    AppComponents(AppState& state, AppServices services);
    AppComponents(const AppComponents&) = delete;
    AppComponents& operator=(const AppComponents&) = delete;

    AppState& state;
    AppContext ctx;
    FigureWindows& windows;
    Debouncer debouncer;

    // Files list (built first: later subsystems are handed it as a reference).
    FilesController files{ctx};
    // Main graph.
    figure::Figure figure{kFigureWidth, kFigureHeight, kFigureDpi};
    PlotView view{figure};
    AxesUpdater axes{ctx, view};
    PlotComposer composer{ctx, view, axes};
    // Analysis workbench and its preview overlay on the main graph.
    analysis::AnalysisController analysis{ctx, files};
    AnalysisOverlay overlay{ctx, view, composer};
    // Appendix tab: molecular weight and the Gaussian 16 frame.
    appendix::AppendixController appendix{ctx};
    // Simulator.
    SimFigures sim_figures{ctx, view, composer, windows};
    sim::SimController sim{ctx, sim_figures};
    // Project archive.
    persist::ProjectBundle bundle{ctx, files};
    // Image files and the save preview, drawn from copies of the main graph.
    ImageExporter exporter{ctx, view};
    // CV segments: the block's operations and the drawing of target series.
    cvseg::CvSegController cvseg{ctx};
    CvSegDrawer cvseg_drawer{cvseg};
    ScaleArrowController scale_arrows{ctx};
    expr::FunctionPlotController function_plot{ctx};
    // Detect tab and its markers on the main graph.
    detect::DetectController detect{ctx};
    DetectMarkers det_markers{view};
    // Undo and redo of every change to the graph; built last, so that it starts from the
    // state the components set up.
    history::UndoHistory history;

private:
    void connect_hooks();
    void connect_history();

    std::vector<Subscription> observers_;
};

}  // namespace quorvex::plot
