#pragma once
// Draws a figure with QPainter. Coordinates are device pixels at the figure's dpi with the
// origin at the figure's top-left corner; the painter's device decides where they land
// (screen, image, SVG, PDF). Fonts are sized for the device so text keeps its point size.

#include "figure/Figure.h"
#include "figure/Simplify.h"

#include <QPainter>
#include <QRectF>

namespace quorvex::figure {

struct RenderOptions {
    // Text as outlines rather than font references (SVG viewers lack our fonts).
    bool text_as_paths = false;
    SimplifyOptions simplify;
    bool background = true;
};

// What a drawing produced, in figure pixels.
struct RenderInfo {
    QRectF drawn;                                           // everything but the background
    QRectF axes_box;                                        // the frame
    std::vector<std::pair<const Legend*, QRectF>> legends;  // where each legend went
};

// Draws a figure already prepared (Figure::prepare). With a null painter nothing is drawn
// and only the geometry is measured.
RenderInfo render_figure(const Figure& figure, QPainter* painter, const RenderOptions& options = {});

// Prepares the figure (automatic limits, layout) and draws it.
RenderInfo draw_figure(Figure& figure, QPainter& painter, const RenderOptions& options = {});

}  // namespace quorvex::figure
