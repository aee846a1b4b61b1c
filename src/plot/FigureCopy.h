#pragma once
// A figure copied with everything it draws, for work that must not touch the graph on
// screen: an image written at another size, resolution or scale is drawn from a copy.
// Also the one scaling of everything drawn in points that keeps the screen's look when the
// copy is written at another size.

#include <memory>

#include "figure/Figure.h"

namespace quorvex::plot {

// A copy of every axes (axis, ticks, labels, spines, legend) and artist (data and style),
// with the figure's size, dpi, colour and layout. Artists and axes get new identities.
std::unique_ptr<figure::Figure> copy_figure(const figure::Figure& source);

// Replaces the locators of every axis by fixed ones at the ticks the figure shows now
// (minor locators only where there are minor ticks), so a drawing at another size keeps
// them. The figure must be prepared (limits and layout) as it is drawn.
void freeze_ticks(figure::Figure& figure);

// What the visual scaling reaches.
struct VisualScaleParts {
    bool legends = true;
    bool series = true;
};

// Multiplies every text size, spine, tick mark, grid line and (as `parts` says) legend
// spacing and frame, series line width and marker size, and scatter marker area (by the
// square) of the figure by `factor`.
void scale_visuals(figure::Figure& figure, double factor, VisualScaleParts parts = {});

}  // namespace quorvex::plot
