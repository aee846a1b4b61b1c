#pragma once
// The observers that keep the graph in step with the settings between drawings.

#include <vector>

#include "core/app/Debouncer.h"
#include "core/base/Var.h"
#include "plot/PlotComposer.h"

namespace quorvex::plot {

// Installs every appearance observer; the subscriptions stay attached while kept.
std::vector<Subscription> install_plot_observers(AppState& state, AxesUpdater& axes, PlotComposer& composer,
                                                 PlotView& view, Debouncer& debouncer);

}  // namespace quorvex::plot
