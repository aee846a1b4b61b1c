#include "plot/AppComponents.h"

#include "plot/FitOverlay.h"
#include "plot/FunctionCurveDrawing.h"
#include "plot/Observers.h"
#include "plot/ScaleArrowDrawing.h"

namespace quorvex::plot {

AppComponents::AppComponents(AppState& app_state, AppServices services)
    : state(app_state), ctx{app_state, services.ui, {}}, windows(services.windows), debouncer(services.scheduler) {
    connect_hooks();
    composer.init_figure();
    observers_ = install_plot_observers(state, axes, composer, view, debouncer);
    scale_arrows._refresh_scale_arrow_list();
}

// Each hook is filled by the component that owns the operation.
void AppComponents::connect_hooks() {
    Hooks& hooks = ctx.hooks;
    hooks.plot = [this] { composer.plot(); };
    hooks.clear_current_plot = [this] { composer.clear_current_plot(); };
    hooks.reset_axis_limits_to_data = [this] { axes.reset_axis_limits_to_data(); };
    composer.hooks.add_fit = [this](const DrawnSeries& s) { add_fit(state, view, s); };
    composer.hooks.draw_function_curve = [this](figure::Axes& a) { draw_function_curve(state.plot.func, a); };
    composer.hooks._draw_scale_arrow = [this] { _draw_scale_arrow(state, view); };
}

}  // namespace quorvex::plot
