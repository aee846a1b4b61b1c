#pragma once
// The MO level diagram of the Gaussian 16 frame drawn on a figure: each orbital energy a
// short horizontal dash at its spin's position, the occupied ones drawn again in red.

#include "core/appendix/G16MoDiagram.h"
#include "figure/Figure.h"
#include "plot/FigureWindows.h"

namespace quorvex::plot {

// Default size of a separate figure window (inches at 100 dpi), as the plotting library opens one.
inline constexpr double kMoDiagramWidth = 6.4, kMoDiagramHeight = 4.8;

// Draws the diagram on the figure's main axes (cleared first).
void draw_mo_diagram(figure::Figure& figure, const appendix::MoDiagram& diagram);

// Opens a window of its own with the diagram; the main graph is not touched.
FigureWindows::Id open_mo_diagram(FigureWindows& windows, const appendix::MoDiagram& diagram);

}  // namespace quorvex::plot
