#pragma once
// Draws a figure with QPainter. Coordinates are device pixels at the figure's dpi with the
// origin at the figure's top-left corner; the painter's device decides where they land
// (screen, image, SVG, PDF). Fonts are sized for the device so text keeps its point size.

#include "figure/Figure.h"
#include "figure/LayerCache.h"
#include "figure/Simplify.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace quorvex::figure {

// Takes the markers of a series from the renderer, for a file format that can define a marker
// once and place copies of it. `place` returns a text that the renderer draws where the markers
// go, at the painter's state there, for the writer to find and replace. `disc` says the shape
// is a circle.
class MarkerSink {
public:
    virtual ~MarkerSink() = default;
    virtual QString place(const QPainterPath& shape, const QPen& edge, const QBrush& fill, const QPolygonF& centres,
                          bool disc) = 0;
};

// Whether markers of this look go into a vector file as the dots of one path, each a stroke a
// hundredth of a pixel long with round caps (a disc the stroke's width across): opaque discs
// of one colour, whose overlaps do not show.
bool markers_as_dots(const QPen& edge, const QBrush& fill, bool disc);
// The width of such a dot's stroke: across the marker, its edge included.
double marker_dot_width(const QPainterPath& shape, const QPen& edge);

struct RenderOptions {
    // Text as outlines rather than font references (SVG viewers lack our fonts).
    bool text_as_paths = false;
    SimplifyOptions simplify;
    bool background = true;
    // Where markers go instead of being drawn one shape at a time (for a vector file).
    MarkerSink* marker_sink = nullptr;
    // Layers of long series kept between drawings (an interactive canvas's).
    LayerCache* layers = nullptr;
};

// What a drawing produced, in figure pixels.
struct RenderInfo {
    QRectF drawn;                                           // everything but the background
    QRectF axes_box;                                        // the frame
    std::vector<std::pair<const Legend*, QRectF>> legends;  // where each legend went
    bool draft = false;     // some series were shown as their kept layers moved to a new view
    int layers_drawn = 0;   // long series drawn afresh on layers of their own
};

// Draws a figure already prepared (Figure::prepare). With a null painter nothing is drawn
// and only the geometry is measured.
RenderInfo render_figure(const Figure& figure, QPainter* painter, const RenderOptions& options = {});

// Prepares the figure (automatic limits, layout) and draws it.
RenderInfo draw_figure(Figure& figure, QPainter& painter, const RenderOptions& options = {});

}  // namespace quorvex::figure
