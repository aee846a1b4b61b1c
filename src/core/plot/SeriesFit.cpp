/*
 * Turns the fit settings into a FitRequest and fits one series, giving coefficients in ascending
 * powers, their standard errors, a legend label, report lines and a curve to draw. Straight fits
 * use _linear_fit and a two-point segment across the X range; polynomial fits of degree 2 to 8 use
 * _polyfit_normal_eq and 200 samples evaluated through PolyFit's own operator, in the basis the
 * fit was solved in. The equation joins the label, and report lines are produced, only when
 * show_eq is set.
 */
#include "core/plot/SeriesFit.h"

#include <algorithm>
#include <limits>

#include "core/base/NumberFormat.h"

namespace quorvex::plot {
namespace {

constexpr int kCurveSamples = 200;
constexpr int kEquationTerms = 5;
// The full-width bar between the series label and the fit's own text.
constexpr std::string_view kBar = "｜";

std::string g(double v, int digits) {
    return format_general(v, digits);
}

void linear(SeriesFit& out, std::string_view label, std::span<const double> xs, std::span<const double> ys,
            bool show_eq) {
    // Reached only after fit_series has seen _linear_fit succeed, so the fit is computed a second
    // time here; b goes first to match the ascending order of polynomial coefficients.
    const LinearFit f = *_linear_fit(xs, ys);
    out.coefficients = {f.b, f.a};
    out.se = {f.sb, f.sa};
    out.r2 = f.r2;
    out.sigma = f.sigma;
    out.equation = "y=" + g(f.a, 3) + "x+" + g(f.b, 3);
    if (!show_eq) {
        out.label = std::string(label) + std::string(kBar) + "回帰(直線)";
        return;
    }
    out.label = std::string(label) + std::string(kBar) + "回帰 " + out.equation + " (R²=" + format_fixed(f.r2, 3) + ")";
    out.report.push_back(std::string(label) + ": y=" + g(f.a, 6) + "x+" + g(f.b, 6) + "  R²=" + format_fixed(f.r2, 4) +
                         "  σ=" + g(f.sigma, 6) + "  a±=" + g(f.sa, 6) + "  b±=" + g(f.sb, 6));
}

void polynomial(SeriesFit& out, const PolyFit& f, std::string_view label, bool show_eq) {
    out.coefficients = f.coefs;
    out.se = f.se;
    out.r2 = f.r2;
    out.sigma = f.sigma;
    out.equation = _format_poly_equation(f.coefs, kEquationTerms);
    const std::string head = std::string(label) + std::string(kBar) + "回帰(" + std::to_string(out.degree) + "次)";
    if (!show_eq) {
        out.label = head;
        return;
    }
    out.label = head + " " + out.equation + " (R²=" + format_fixed(f.r2, 3) + ")";
    out.report.push_back(std::string(label) + ": " + out.equation + "  R²=" + format_fixed(f.r2, 4) +
                         "  σ=" + g(f.sigma, 6));
    std::string items;
    // Counts down so the highest power comes first: three coefficients give a2, a1, a0. A missing
    // standard error prints as NaN.
    for (std::size_t k = f.coefs.size(); k-- > 0;) {
        const double se = k < f.se.size() ? f.se[k] : std::numeric_limits<double>::quiet_NaN();
        items += "  a" + std::to_string(k) + "=" + g(f.coefs[k], 6) + "±" + g(se, 6);
    }
    out.report.push_back(std::move(items));
}

}  // namespace

FitRequest fit_request(const FitSettings& settings) {
    FitRequest r;
    // Any fit type whose text begins with 直線 is a straight line.
    r.straight = settings.fit_type_var.get().starts_with("直線");
    // Degree 1 becomes 2 and 12 becomes 8; straight lines are the only degree-1 fits.
    r.degree = std::clamp(settings.fit_degree_var.get(), 2, 8);
    r.show_eq = settings.fit_show_eq_var.get();
    return r;
}

std::optional<SeriesFit> fit_series(std::string_view series_label, std::span<const double> xs,
                                    std::span<const double> ys, const FitRequest& request) {
    if (xs.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    const double x0 = *lo, x1 = *hi;
    SeriesFit out;
    out.straight = request.straight;
    if (request.straight) {
        if (!_linear_fit(xs, ys) || x0 == x1) return std::nullopt;
        out.degree = 1;
        linear(out, series_label, xs, ys, request.show_eq);
        out.curve_x = {x0, x1};
        // The segment's ends are a·x + b at the smallest and largest X, with a in coefficients[1]
        // and b in coefficients[0].
        out.curve_y = {out.coefficients[1] * x0 + out.coefficients[0], out.coefficients[1] * x1 + out.coefficients[0]};
        return out;
    }
    out.degree = std::clamp(request.degree, 2, 8);
    const auto f = _polyfit_normal_eq(xs, ys, out.degree);
    if (!f || x0 == x1) return std::nullopt;
    polynomial(out, *f, series_label, request.show_eq);
    out.curve_x.resize(kCurveSamples);
    out.curve_y.resize(kCurveSamples);
    for (int k = 0; k < kCurveSamples; ++k) {
        // The last sample is set to x1 exactly, so rounding in x0 + (x1 - x0)·199/199 cannot end
        // the curve short; for X from 0 to 1 the step is 1/199.
        const double x = k == kCurveSamples - 1 ? x1 : x0 + (x1 - x0) * k / (kCurveSamples - 1);
        out.curve_x[k] = x;
        out.curve_y[k] = (*f)(x);
    }
    return out;
}

}  // namespace quorvex::plot
