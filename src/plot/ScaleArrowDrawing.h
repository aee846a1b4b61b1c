#pragma once
// Scale arrows on the main axes: each enabled arrow of the list as one straight arrow with
// open heads, and its label beside it, offset by a fraction of the shown range.

#include <string>
#include <string_view>

#include "core/app/AppState.h"
#include "figure/Axes.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

// Where an arrow's label goes: its anchor in data coordinates and how the text sits on it.
struct ArrowLabelPlacement {
    double x = 0, y = 0;
    figure::HAlign halign = figure::HAlign::Center;
    figure::VAlign valign = figure::VAlign::Center;
};

// For a vertical arrow at X `pos` from Y `a` to `b` (horizontal: at Y `pos` from X `a` to
// `b`), with the axes' limits as set (first > second when inverted).
ArrowLabelPlacement scale_arrow_label_placement(bool vertical, double pos, double a, double b,
                                                std::string_view label_position, std::pair<double, double> xlim,
                                                std::pair<double, double> ylim, double offset_ratio);

struct ScaleArrowLook {
    std::string style = "両端";  // heads: "両端", "始点のみ", "終点のみ", "なし"
    std::string label;
    double offset_ratio = 0.02;
    std::string label_position = "auto";
    QColor color = Qt::black;
    double lw = 1.0;
    double head_size = 10.0;
    double label_size = 10.0;
};

// One arrow from the start (`a`) to the end (`b`), and its label when there is one.
void draw_scale_arrow(figure::Axes& ax, bool vertical, double pos, double a, double b, const ScaleArrowLook& look);

// Every enabled arrow of the list with readable positions, when the switch is on.
void _draw_scale_arrow(const AppState& state, PlotView& view);

}  // namespace quorvex::plot
