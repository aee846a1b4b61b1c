/*
 * Draws the fitted curve of one series on that series' axes, in its colour and the fit settings'
 * width and dash, and adds the fit's report lines to the view.
 */
#include "plot/FitOverlay.h"

#include <cmath>

#include "core/plot/SeriesFit.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {

void add_fit(const AppState& state, PlotView& view, const DrawnSeries& series) {
    // A series with no values or no axes gets no fit and adds no report lines.
    if (!series.values || !series.axes) return;
    const FitSettings& s = state.plot.fit;
    auto fit = fit_series(series.label, series.values->xs, series.values->ys, fit_request(s));
    if (!fit) return;
    figure::LineProps props;
    props.color = series.color;
    const double lw = s.fit_lw_var.get();
    // A NaN width setting counts as unset and falls back to 1.2 pt.
    props.width_pt = std::isnan(lw) ? 1.2 : lw;
    // An unknown style code falls back to solid.
    props.style = figure::line_style_from_code(_ls_text_to_code(s.fit_ls_var.get())).value_or(figure::LineStyle::Solid);
    props.marker = figure::Marker::None;
    series.axes->plot(std::move(fit->curve_x), std::move(fit->curve_y), props, QString::fromStdString(fit->label));
    for (auto& line : fit->report) view._fit_report_lines.push_back(std::move(line));
}

}  // namespace quorvex::plot
