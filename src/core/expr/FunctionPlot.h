#pragma once
// The y = f(x) curve of the Style tab: the samples the graph draws (extended evaluation, gaps
// for failing points, bad inputs replaced by defaults) and the series sent to the Analysis
// tab (basic evaluation, failing points left out, bad inputs refused with a message). The two
// sample differently on purpose: the drawing must never fail, the sent record must be valid.

#include <string>
#include <vector>

#include "core/data/CellTable.h"
#include "core/plot/PlotSettings.h"

namespace quorvex::expr {

inline constexpr int kFuncDrawMinSamples = 10;
inline constexpr int kFuncDrawMaxSamples = 20000;
inline constexpr long long kFuncSendMaxSamples = 2'000'000;

// What the graph draws: samples (NaN where the expression fails) and the style, from the
// settings with their fallbacks.
struct FunctionCurve {
    std::vector<double> xs, ys;
    std::string label;
    std::string color;
    std::string linestyle;  // line code
    double linewidth = 1.4;
    bool right_axis = false;
};

FunctionCurve sample_function_curve(const plot::FunctionPlotSettings& settings);

// The series as a record of the analysis list: "x" and the Y label as headers, each point as
// two texts in general format with 12 digits.
struct GeneratedSeries {
    std::vector<std::string> headers;
    CellTable rows;
    std::string y_label;
    std::size_t points = 0;
};

// Throws quorvex::Error with the message the user sees for an invalid input. The global X and Y
// factors (their texts) multiply the kept points.
GeneratedSeries _func_generate_series(const plot::FunctionPlotSettings& settings, const std::string& x_scale_text,
                                      const std::string& y_scale_text);

}  // namespace quorvex::expr
