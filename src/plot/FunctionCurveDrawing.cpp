/*
 * Samples the function settings into one curve and adds it to the given axes as a marker-less line
 * with the curve's colour, width, style and label.
 */
#include "plot/FunctionCurveDrawing.h"

#include "core/base/Error.h"
#include "core/expr/FunctionPlot.h"

namespace quorvex::plot {

void draw_function_curve(const FunctionPlotSettings& settings, figure::Axes& axes) {
    expr::FunctionCurve c = expr::sample_function_curve(settings);
    const QColor color(QString::fromStdString(c.color));
    // The colour is checked before anything is added, so a bad colour leaves the axes unchanged.
    if (!color.isValid()) throw Error("invalid colour: " + c.color);
    figure::LineProps props;
    props.color = color;
    props.width_pt = c.linewidth;
    props.style = figure::line_style_from_code(c.linestyle).value_or(figure::LineStyle::Solid);
    props.marker = figure::Marker::None;
    axes.plot(std::move(c.xs), std::move(c.ys), props, QString::fromStdString(c.label));
}

}  // namespace quorvex::plot
