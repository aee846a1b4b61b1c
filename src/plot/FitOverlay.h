#pragma once
// The regression line of a plainly drawn series, on the axes `plot` chose for it, and its
// report lines for the fit report.

#include "core/app/AppState.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

// Draws the fit the settings ask for (nothing when it is absent) and appends its report lines
// to the view's fit report.
void add_fit(const AppState& state, PlotView& view, const DrawnSeries& series);

}  // namespace quorvex::plot
