#include "plot/AppComponents.h"

#include "plot/MoDiagramFigure.h"
#include "plot/Observers.h"

namespace quorvex::plot {

AppComponents::AppComponents(AppState& app_state, AppServices services)
    : state(app_state), ctx{app_state, services.ui, {}}, windows(services.windows), debouncer(services.scheduler) {
    connect_hooks();
    composer.init_figure();
    observers_ = install_plot_observers(state, axes, composer, view, debouncer);
}

// Each hook is filled by the component that owns the operation.
void AppComponents::connect_hooks() {
    Hooks& hooks = ctx.hooks;
    hooks.plot = [this] { composer.plot(); };
    hooks.clear_current_plot = [this] { composer.clear_current_plot(); };
    hooks.reset_axis_limits_to_data = [this] { axes.reset_axis_limits_to_data(); };
    hooks.send_selected_to_analysis = [this] { analysis.send_selected_to_analysis(); };
    hooks.send_visible_to_analysis = [this] { analysis.send_visible_to_analysis(); };
    hooks._an_add_dataset = [this](AnalysisDataset record, std::string label, bool select) {
        analysis._an_add_dataset(std::move(record), label, select);
    };
    analysis.overlay.apply = [this] { overlay._an_apply_preview_overlay(); };
    analysis.overlay.remove = [this] { overlay.remove(); };
    composer.hooks.remove_analysis_overlay = [this] { overlay.remove(); };
    det_markers.connect(detect, composer);
    appendix.show_mo_diagram = [this](const appendix::MoDiagram& d) { open_mo_diagram(windows, d); };
}

}  // namespace quorvex::plot
