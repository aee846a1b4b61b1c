#pragma once
// Least-squares fits of one series: the straight line from centred sums, and polynomials of
// degree 1 to 8. Polynomials are solved from the normal equations on the raw powers of X
// wherever that system is well conditioned; where it is not (high degrees, X far from zero)
// the same problem is solved in a centred and scaled Chebyshev basis, by its small Gram
// system when that is well conditioned and by Householder QR of the basis otherwise, and the
// coefficients are mapped back to raw powers. The curve and R² are then computed in that basis,
// since summing raw powers with large, cancelling coefficients would lose them again.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex::plot {

struct LinearFit {
    double a = 0, b = 0;  // y = a x + b
    double r2 = 0, sigma = 0;
    double sa = 0, sb = 0;  // standard errors of a and b
};

struct PolyFit {
    std::vector<double> coefs;  // ascending powers of the raw X: c0 + c1 x + ...
    double r2 = 0, sigma = 0;
    std::vector<double> se;  // standard error of each coefficient; NaN when it cannot be formed

    // How the fit was solved: the raw normal equations, or the scaled basis.
    bool stable_basis = false;
    // The scaled basis: t = (x - centre) * inv_half_width, p = Σ cheb[k] T_k(t).
    double centre = 0, inv_half_width = 1;
    std::vector<double> cheb;

    // The fitted polynomial at x, from the representation it was solved in.
    double operator()(double x) const;
};

// Straight line through (xs, ys) (equal lengths, finite values); absent for fewer than two
// points, all X equal or any arithmetic failure.
std::optional<LinearFit> _linear_fit(std::span<const double> xs, std::span<const double> ys);

// Polynomial of `degree`; absent for no points, degree < 1, fewer points than coefficients or
// fewer distinct X values than coefficients (no unique polynomial).
std::optional<PolyFit> _polyfit_normal_eq(std::span<const double> xs, std::span<const double> ys, int degree);

// Gaussian elimination with partial pivoting; absent when a pivot is below 1e-15.
std::optional<std::vector<double>> _solve_linear_system(std::vector<std::vector<double>> a, std::vector<double> b);

// c0 + c1 x + c2 x² + ..., the powers formed by repeated multiplication.
double _polyval(std::span<const double> coefs, double x);

// "y = 3x^2 - 2x + 1": from the highest power down, magnitudes with 3 significant digits; after
// `max_terms` terms a final "+ …" when lower powers remain.
std::string _format_poly_equation(std::span<const double> coefs, int max_terms = 5);

}  // namespace quorvex::plot
