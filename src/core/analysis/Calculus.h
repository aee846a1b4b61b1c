#pragma once
// Running integral and derivative of a sampled Y(X). Inputs are equal-length columns in which
// NaN marks a cell that did not parse; a value is usable when it is finite. Nothing is
// dropped: an unusable point degrades its own output (NaN, or a flat integral), never the rest.

#include <optional>
#include <span>
#include <vector>

namespace quorvex::analysis {

enum class IntegralMode { dx, dt };  // over X, or over time with dt = |dx| / scan rate (LSV)
enum class DiffMode { point, segment };
enum class DiffEdge { forward_backward, copy };

// Running integral, as long as xs; z[0] = 0. In dt mode a scan rate that is absent or not
// above 0 keeps the integral at 0.
std::vector<double> _integrate_xy(std::span<const double> xs, std::span<const double> ys, IntegralMode mode,
                                  std::optional<double> scanrate, bool use_trapezoid, bool signed_dx);

struct Derivative {
    std::vector<double> xs;
    std::vector<double> slope;
};

// Point mode: one value per input point (the input X); segment mode: one per interval, at its
// midpoint. Both end options give the same values: the slope of the adjacent interval.
Derivative _differentiate_xy(std::span<const double> xs, std::span<const double> ys, DiffMode mode, DiffEdge edge);

}  // namespace quorvex::analysis
