#pragma once
// Draws a CV target's series as its scan segments, each with the style its rule gives, for
// the plot composition. A series drawn this way gets no regression line.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/cvseg/CvSegController.h"
#include "plot/PlotComposer.h"
#include "plot/SeriesStyleResolver.h"

namespace quorvex::plot {

// One segment as it is drawn: its plan (range, rule key, whether drawn, legend text) and the
// resolved style (label empty when the segment has no legend entry).
struct CvSegmentDrawing {
    cvseg::CvSegmentPlan plan;
    ResolvedSeriesStyle style;
};

class CvSegDrawer {
public:
    explicit CvSegDrawer(cvseg::CvSegController& cvseg) : cvseg_(cvseg) {}

    // The segments of series `series` of the dataset at position k, drawn with `props` (the
    // series' own style); nothing when the series is drawn whole.
    std::optional<std::vector<CvSegmentDrawing>> plan(std::size_t k, const DrawnSeries& series,
                                                      const figure::LineProps& props, bool scatter);
    // Draws those segments on the series' axes; false when the series is to be drawn whole.
    // Throws when drawing fails part-way (the composition then draws the whole series too).
    bool draw(std::size_t k, const DrawnSeries& series, const figure::LineProps& props, bool scatter);

private:
    cvseg::CvSegController& cvseg_;
};

}  // namespace quorvex::plot
