/*
 * Wires the components declared in the header: the constructor fills every hook first, then builds
 * the main figure, installs the plot observers, fills the scale-arrow list and finally connects
 * the undo history. The history's session begins last, so its starting point is the state that all
 * of these steps set up.
 */
#include "plot/AppComponents.h"

#include "plot/FitOverlay.h"
#include "plot/FunctionCurveDrawing.h"
#include "plot/MoDiagramFigure.h"
#include "plot/Observers.h"
#include "plot/ScaleArrowDrawing.h"

namespace quorvex::plot {

AppComponents::AppComponents(AppState& app_state, AppServices services)
    : state(app_state),
      ctx{app_state, services.ui, {}},
      windows(services.windows),
      debouncer(services.scheduler),
      history(app_state, services.scheduler) {
    // Hooks are filled before the figure and observers are set up, so anything those steps trigger
    // finds its hooks already connected.
    connect_hooks();
    composer.init_figure();
    // The returned subscriptions are kept in observers_ for as long as the components exist.
    observers_ = install_plot_observers(state, axes, composer, view, debouncer);
    scale_arrows._refresh_scale_arrow_list();
    connect_history();
}

// The lists put back by undo and redo reach the list widgets as after loading a project, and
// the graph is drawn again (or cleared when nothing is left to draw).
void AppComponents::connect_history() {
    history.lists_restored = [this] {
        files.on_select_file();
        cvseg._cvseg_refresh_target_list();
        scale_arrows._refresh_scale_arrow_list();
        // For example, with no datasets and the function plot off, there is nothing to draw, so
        // the graph is cleared; otherwise it is drawn again.
        if (state.datasets.empty() && !state.plot.func.func_enable_var.get())
            ctx.hooks.clear_current_plot();
        else
            ctx.hooks.plot();
    };
    // The session begins only after lists_restored is set, so the first undo already refreshes the
    // lists.
    history.begin_session();
}

// Each hook is filled by the component that owns the operation.
void AppComponents::connect_hooks() {
    Hooks& hooks = ctx.hooks;
    hooks.plot = [this] { composer.plot(); };
    hooks.clear_current_plot = [this] { composer.clear_current_plot(); };
    hooks.reset_axis_limits_to_data = [this] { axes.reset_axis_limits_to_data(); };
    hooks.send_selected_to_analysis = [this] { analysis.send_selected_to_analysis(); };
    hooks.send_visible_to_analysis = [this] { analysis.send_visible_to_analysis(); };
    // The label is passed on as a named copy, while the record is moved.
    hooks._an_add_dataset = [this](AnalysisDataset record, std::string label, bool select) {
        analysis._an_add_dataset(std::move(record), label, select);
    };
    hooks._an_lowpass_series = [this](std::span<const double> xs, std::span<const double> ys) {
        return analysis._an_lowpass_series(xs, ys);
    };
    // The analysis controller reads the main graph's current X limits through this callback.
    analysis.main_x_limits = [this] { return view.main_axes().xaxis().limits(); };
    analysis.overlay.apply = [this] { overlay._an_apply_preview_overlay(); };
    analysis.overlay.remove = [this] { overlay.remove(); };
    // The composer removes the preview overlay through the same operation used by the analysis
    // controller.
    composer.hooks.remove_analysis_overlay = [this] { overlay.remove(); };
    det_markers.connect(detect, composer);
    appendix.show_mo_diagram = [this](const appendix::MoDiagram& d) { open_mo_diagram(windows, d); };
    hooks.save_project_bundle = [this] { bundle.save_project_bundle(); };
    // Their message boxes run the event loop before the load is complete: one step all the same.
    hooks.load_project_bundle = [this] {
        // The transaction object lives until the lambda returns, so every change made during the
        // load falls into one undo step.
        const auto whole = history.transaction();
        bundle.load_project_bundle();
    };
    hooks.open_project = [this](const std::string& path) {
        const auto whole = history.transaction();
        bundle.open_project(path);
    };
    hooks._refresh_scale_arrow_list = [this] { scale_arrows._refresh_scale_arrow_list(); };
    hooks._cvseg_refresh_target_list = [this] { cvseg._cvseg_refresh_target_list(); };
    // The composer hands CV-segment drawing of series k to the drawer and returns whatever the
    // drawer returns.
    composer.hooks.draw_cv_segments = [this](std::size_t k, const DrawnSeries& s, const figure::LineProps& p,
                                             bool scatter) { return cvseg_drawer.draw(k, s, p, scatter); };
    composer.hooks.add_fit = [this](const DrawnSeries& s) { add_fit(state, view, s); };
    composer.hooks.draw_function_curve = [this](figure::Axes& a) { draw_function_curve(state.plot.func, a); };
    composer.hooks._draw_scale_arrow = [this] { _draw_scale_arrow(state, view); };
}

}  // namespace quorvex::plot
