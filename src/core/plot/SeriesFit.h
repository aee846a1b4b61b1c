#pragma once
// The regression of one drawn series as the graph shows it: which fit the settings ask for,
// the fitted curve's samples, the legend label and the lines of the fit report. The graph and
// the command line both compose fits here, so they cannot disagree.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plot/PlotSettings.h"
#include "core/plot/Regression.h"

namespace quorvex::plot {

struct FitRequest {
    bool straight = true;  // else a polynomial of `degree`
    int degree = 2;        // 2..8
    bool show_eq = true;   // equation and R² in the legend, and the report lines
};

// The request of the current settings: a type beginning with "直線" is the straight line; the
// degree is clamped to 2..8.
FitRequest fit_request(const FitSettings& settings);

struct SeriesFit {
    bool straight = true;
    int degree = 1;
    std::vector<double> coefficients;  // ascending; the line as (b, a)
    double r2 = 0, sigma = 0;
    std::vector<double> se;                // as coefficients; the line as (sb, sa)
    std::string equation;                  // "y={a}x+{b}" for the line, else the polynomial equation text
    std::string label;                     // legend label
    std::vector<std::string> report;       // report lines (none when the equation is not shown)
    std::vector<double> curve_x, curve_y;  // the drawn curve
};

// The fit of a series labelled `series_label`, or absent when the fit is.
std::optional<SeriesFit> fit_series(std::string_view series_label, std::span<const double> xs,
                                    std::span<const double> ys, const FitRequest& request);

}  // namespace quorvex::plot
