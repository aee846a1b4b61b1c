/*
 * Turns the segment plans the CV controller gives for one series into resolved drawing styles,
 * then draws each drawn segment as its own slice of the series on the series' axes. Returning
 * nothing or false tells the caller to draw the series whole.
 */
#include "plot/CvSegDrawer.h"

#include "figure/Axes.h"

namespace quorvex::plot {
namespace {

// The range is inclusive at both ends, e.g. {2, 4} gives elements 2, 3 and 4; second must be below
// the vector size.
std::vector<double> slice(const std::vector<double>& v, const cvseg::Segment& range) {
    return {v.begin() + static_cast<std::ptrdiff_t>(range.first),
            v.begin() + static_cast<std::ptrdiff_t>(range.second) + 1};
}

}  // namespace

std::optional<std::vector<CvSegmentDrawing>> CvSegDrawer::plan(std::size_t k, const DrawnSeries& series,
                                                               const figure::LineProps& props, bool scatter) {
    // The series' own colour, line style code and label are passed as the defaults that
    // plan_series works from.
    const std::string base_color = series.color.name().toStdString();
    const std::string base_ls(figure::line_style_code(props.style));
    const std::string series_marker(figure::marker_code(props.marker));
    auto plans = cvseg_.plan_series(k, series.values->xs, base_color, base_ls, series.label);
    // No plans means the series is not segmented.
    if (!plans) return std::nullopt;

    std::vector<CvSegmentDrawing> out;
    out.reserve(plans->size());
    for (auto& p : *plans) {
        ResolvedSeriesStyle s;
        s.scatter = scatter;
        // Each style field the rule leaves unset, or a colour that does not parse, takes the
        // series' own value.
        s.color = figure::parse_color(p.style.color).value_or(series.color);
        s.file_color = series.color;
        s.linestyle = p.style.ls;
        s.linewidth = p.style.lw.value_or(props.width_pt);
        // A rule's marker wins even where markers are switched off for lines.
        s.marker = p.style.marker.value_or(series_marker);
        s.markersize = p.style.ms.value_or(props.marker_size_pt);
        s.label = p.label.value_or("");
        s.right_axis = series.on_right;
        out.push_back({std::move(p), std::move(s)});
    }
    return out;
}

bool CvSegDrawer::draw(std::size_t k, const DrawnSeries& series, const figure::LineProps& props, bool scatter) {
    const auto segments = plan(k, series, props, scatter);
    if (!segments) return false;
    figure::Axes& target = *series.axes;
    const SeriesValues& v = *series.values;
    for (const auto& seg : *segments) {
        // Undrawn segments stay in the plan but get no artist.
        if (!seg.plan.drawn) continue;
        const QString label = QString::fromStdString(seg.style.label);
        // X and Y are cut with the same range, so ys must be at least as long as that range
        // reaches.
        if (scatter)
            target.scatter(slice(v.xs, seg.plan.range), slice(v.ys, seg.plan.range), seg.style.scatter_props(), label);
        else
            target.plot(slice(v.xs, seg.plan.range), slice(v.ys, seg.plan.range), seg.style.line_props(), label);
    }
    return true;
}

}  // namespace quorvex::plot
