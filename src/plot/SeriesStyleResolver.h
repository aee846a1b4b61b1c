#pragma once
// The style one Y column of a dataset is drawn with, from the global series settings, the
// file's colour (or the automatic colour of its position) and the column's own SeriesStyle.
// `plot` draws with it; the series-style dialog, the CV segments and peak detection read
// the same result so that they agree with what is on the graph.

#include <QColor>
#include <cstddef>
#include <string>

#include "core/data/Dataset.h"
#include "core/plot/PlotSettings.h"
#include "figure/Artist.h"

namespace quorvex::plot {

struct ResolvedSeriesStyle {
    bool scatter = false;         // drawing type is scatter
    QColor file_color;            // the dataset's colour, or the palette entry of its position
    QColor color;                 // the column's colour, else file_color
    std::string linestyle = "-";  // line code: "-", "--", ":", "-."
    double linewidth = 1.0;
    std::string marker = "None";  // marker code; "None" draws no marker
    double markersize = 2.0;
    std::string label;        // legend text
    bool right_axis = false;  // right Y axis (never while only_bottom_left_axes_var is on)

    figure::LineProps line_props() const;
    // A scatter always shows markers: a marker that resolves to none becomes the circle.
    figure::ScatterProps scatter_props() const;
};

// Style of column `y_name` of `ds`, the dataset at position `dataset_index` of the Files list
// (hidden ones counted). Unknown or unreadable overrides fall back to the global settings.
ResolvedSeriesStyle resolve_series_style(const PlotSettings& settings, const Dataset& ds, std::size_t dataset_index,
                                         const std::string& y_name);

}  // namespace quorvex::plot
