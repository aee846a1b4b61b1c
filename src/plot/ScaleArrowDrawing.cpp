/*
 * Draws scale arrows on an axes and places their labels. `_draw_scale_arrow` walks the state's
 * arrow list, parses the three position texts of each enabled arrow and fills a `ScaleArrowLook`.
 * `draw_scale_arrow` then draws the arrow. When the arrow has a label, it asks
 * `scale_arrow_label_placement` for an anchor. That anchor is computed from the axes' limits at
 * the moment of the call, so the label offset follows the range the axes show when the arrows are
 * drawn.
 */
#include "plot/ScaleArrowDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/base/FloatParse.h"

namespace quorvex::plot {
namespace {

using figure::HAlign;
using figure::VAlign;

// Any style text other than these three gives heads at both ends, including the default "両端" and
// unknown text.
figure::ArrowHeads heads_of(std::string_view style) {
    if (style == "始点のみ") return figure::ArrowHeads::Start;
    if (style == "終点のみ") return figure::ArrowHeads::End;
    if (style == "なし") return figure::ArrowHeads::None;
    return figure::ArrowHeads::Both;
}

}  // namespace

ArrowLabelPlacement scale_arrow_label_placement(bool vertical, double pos, double a, double b, std::string_view where,
                                                std::pair<double, double> xlim, std::pair<double, double> ylim,
                                                double ratio) {
    const bool x_inv = xlim.first > xlim.second, y_inv = ylim.first > ylim.second;
    // Each offset is a fraction of its axis span, given the sign that moves it toward the visual
    // right or top even on an inverted axis. For example, xlim (10, 0) with ratio 0.02 gives dx =
    // -0.2, so cx + dx is a smaller value, which lies to the visual right of cx.
    const double dx = ratio * std::fabs(xlim.second - xlim.first) * (x_inv ? -1 : 1);
    const double dy = ratio * std::fabs(ylim.second - ylim.first) * (y_inv ? -1 : 1);
    // A vertical arrow's anchor sits at X pos and its Y midpoint; a horizontal arrow's anchor
    // swaps the two.
    const double cx = vertical ? pos : 0.5 * (a + b), cy = vertical ? 0.5 * (a + b) : pos;
    // The tips that appear on top and on the right, whichever way the axes run.
    const double top = y_inv ? std::min(a, b) : std::max(a, b), bottom = y_inv ? std::max(a, b) : std::min(a, b);
    const double right = x_inv ? std::min(a, b) : std::max(a, b), left = x_inv ? std::max(a, b) : std::min(a, b);
    // "auto" puts a vertical arrow's label left of its midpoint and a horizontal arrow's label
    // above it.
    if (where == "auto")
        return vertical ? ArrowLabelPlacement{cx - dx, cy, HAlign::Right, VAlign::Center}
                        : ArrowLabelPlacement{cx, cy + dy, HAlign::Center, VAlign::Bottom};
    // On a horizontal arrow, left and right step out from the tip drawn on that side. On a
    // vertical arrow they step out from its X position.
    if (where == "left") return {vertical ? cx - dx : left - dx, cy, HAlign::Right, VAlign::Center};
    if (where == "right") return {vertical ? cx + dx : right + dx, cy, HAlign::Left, VAlign::Center};
    if (where == "top") return {cx, vertical ? top + dy : cy + dy, HAlign::Center, VAlign::Bottom};
    if (where == "bottom") return {cx, vertical ? bottom - dy : cy - dy, HAlign::Center, VAlign::Top};
    // Any other position text centres the label on the arrow's midpoint.
    return {cx, cy, HAlign::Center, VAlign::Center};
}

void draw_scale_arrow(figure::Axes& ax, bool vertical, double pos, double a, double b, const ScaleArrowLook& look) {
    figure::StrokeProps stroke;
    stroke.color = look.color;
    stroke.width_pt = look.lw;
    // a is always the start and b the end, so the Start and End heads follow the order of the
    // given values, not the screen direction.
    if (vertical)
        ax.arrow(pos, a, pos, b, heads_of(look.style), stroke, look.head_size);
    else
        ax.arrow(a, pos, b, pos, heads_of(look.style), stroke, look.head_size);
    // Without a label, only the arrow is drawn.
    if (look.label.empty()) return;
    const auto p = scale_arrow_label_placement(vertical, pos, a, b, look.label_position, ax.xaxis().limits(),
                                               ax.yaxis().limits(), look.offset_ratio);
    figure::TextProps props;
    props.font.size_pt = look.label_size;
    props.color = look.color;
    props.halign = p.halign;
    props.valign = p.valign;
    figure::Text& t = ax.text(p.x, p.y, QString::fromStdString(look.label), props);
    // The label is unclipped so it stays visible when the offset carries it past the axes area.
    t.clip = false;
}

void _draw_scale_arrow(const AppState& state, PlotView& view) {
    // Nothing is drawn while the switch is off, the list is empty or the view has no main axes
    // yet. The axes are not created here.
    if (!state.plot.arrows.scale_arrow_enable_var.get() || state.scale_arrows.empty() || !view.ax) return;
    figure::Axes& ax = *view.ax;
    for (const ScaleArrow& arrow : state.scale_arrows) {
        if (!arrow.enable) continue;
        // An arrow whose three texts do not all parse is skipped rather than drawn at a partial
        // position.
        const auto pos = parse_float(arrow.x_y), a = parse_float(arrow.y1_x1), b = parse_float(arrow.y2_x2);
        if (!pos || !a || !b) continue;
        ScaleArrowLook look;
        look.style = arrow.style;
        look.label = arrow.label;
        look.label_position = arrow.label_position;
        look.color = QColor(QString::fromStdString(arrow.color));
        look.lw = arrow.lw;
        look.head_size = arrow.head_size;
        look.label_size = arrow.label_size;
        // Only the orientation text "縦" makes the arrow vertical; every other value draws it
        // horizontal.
        draw_scale_arrow(ax, arrow.orientation == "縦", *pos, *a, *b, look);
    }
}

}  // namespace quorvex::plot
