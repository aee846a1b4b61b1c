/*
 * Checks the least-squares helpers: straight-line and polynomial fits, the linear solver they rely
 * on, the equation text, and fit_series, which turns a fit into a legend label, report lines and
 * curve samples. Each helper returns an empty optional when the data cannot determine a fit. The
 * tests pin those refusals and also exact values against independently computed references. The
 * ill-conditioned case shows that raw normal equations give a bad curve, and that the polynomial
 * fit then reports stable_basis.
 */
#include "core/plot/Regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/plot/SeriesFit.h"

namespace quorvex::plot {
namespace {

using V = std::vector<double>;

// The allowed error is tol times |want|, but never less than tol itself, so a want near zero is
// compared absolutely; for example, want 0 with tol 1e-12 allows 1e-12.
void expect_rel(double got, double want, double tol, const char* what) {
    EXPECT_LE(std::fabs(got - want), tol * std::max(1.0, std::fabs(want))) << what << ": " << got << " vs " << want;
}

TEST(LinearFit, EdgeCases) {
    // Two points: the line through both, no residual and no spread left for the errors.
    auto two = _linear_fit(V{1, 3}, V{2, 6});
    ASSERT_TRUE(two);
    // With y = a·x + b, the slope is (6 − 2)/(3 − 1) = 2 and the intercept is 2 − 2·1 = 0.
    EXPECT_DOUBLE_EQ(two->a, 2);
    EXPECT_DOUBLE_EQ(two->b, 0);
    EXPECT_EQ(two->r2, 1.0);
    // With n − 2 = 0 degrees of freedom, sigma and both standard errors are expected to be exactly
    // 0, not NaN.
    EXPECT_EQ(two->sigma, 0.0);
    EXPECT_EQ(two->sa, 0.0);
    EXPECT_EQ(two->sb, 0.0);
    // All Y equal: flat line, R² 1.
    auto flat = _linear_fit(V{0, 1, 2, 5}, V{4, 4, 4, 4});
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->a, 0.0);
    EXPECT_EQ(flat->b, 4.0);
    // Zero spread in Y makes R² a 0/0; the fit reports 1 for it.
    EXPECT_EQ(flat->r2, 1.0);
    // A single point, or zero spread in X, leaves the slope undetermined, so no fit is returned.
    EXPECT_FALSE(_linear_fit(V{1}, V{1}));
    EXPECT_FALSE(_linear_fit(V{2, 2, 2}, V{1, 2, 3}));  // all X equal
}

struct PolyCase {
    const char* name;
    V xs, ys;
    int degree;
    bool present;
};

TEST(PolyFit, PresentOrAbsent) {
    // Only the exact three-point quadratic must succeed; two distinct X values cannot fix a
    // quadratic however often they repeat, and the 0.1/0.3 row shows this does not hinge on X
    // being 0 and 1.
    const PolyCase cases[] = {
        {"degree 3 needs four points", {0, 1, 2}, {1, 2, 5}, 3, false},
        {"degree 2 on three points", {0, 1, 2}, {1, 2, 5}, 2, true},
        {"quadratic on X 0 and 1 only", {0, 1, 0, 1, 1}, {1, 2, 1.5, 2.5, 2}, 2, false},
        {"quadratic on X 0.1 and 0.3 only", {0.1, 0.3, 0.1, 0.3}, {1, 2, 1.5, 2.5}, 2, false},
        {"no points", {}, {}, 2, false},
        {"degree 0", {0, 1, 2}, {1, 2, 3}, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(_polyfit_normal_eq(c.xs, c.ys, c.degree).has_value(), c.present) << c.name;
    // Coefficients are lowest power first, so (0,1), (1,2), (2,5) give c0 = 1, c1 = 0, c2 = 1.
    auto exact = _polyfit_normal_eq(V{0, 1, 2}, V{1, 2, 5}, 2);  // y = x² + 1
    ASSERT_TRUE(exact);
    expect_rel(exact->coefs[0], 1, 1e-12, "c0");
    expect_rel(exact->coefs[1], 0, 1e-12, "c1");
    expect_rel(exact->coefs[2], 1, 1e-12, "c2");
    EXPECT_NEAR(exact->r2, 1.0, 1e-12);
}

TEST(SolveLinearSystem, SolvesAndRefusesSingular) {
    // The first pivot is 0: from 2·x1 = 4, x1 = 2, then 4·x0 + 2 = 9 gives x0 = 1.75.
    auto x = _solve_linear_system({{0, 2}, {4, 1}}, {4, 9});  // needs the row swap
    ASSERT_TRUE(x);
    EXPECT_DOUBLE_EQ((*x)[0], 1.75);
    EXPECT_DOUBLE_EQ((*x)[1], 2.0);
    // The second row is twice the first, so the matrix is singular.
    EXPECT_FALSE(_solve_linear_system({{1, 2}, {2, 4}}, {1, 2}));
    // A diagonal matrix is refused when its pivots are 1e-16, so tiny pivots count as singular
    // even when the matrix is invertible.
    EXPECT_FALSE(_solve_linear_system({{1e-16, 0}, {0, 1e-16}}, {1, 1}));
}

// Reference values: exact rational least squares of the same binary inputs.
TEST(PolyFit, MatchesIndependentValues) {
    const V xs{0.5, 1.25, 2, 3.5, 4, 5.75, 7}, ys{2.1, 2.9, 4.2, 7.4, 8.1, 13.0, 17.9};
    struct Ref {
        int degree;
        V coefs;
        double r2, sigma;
    };
    const Ref refs[] = {
        {2, {1.6807547623244514, 0.7844805841354136, 0.21534710565751486}, 0.9985616133634058, 0.2672490617777017},
        {3,
         {1.2712535294797878, 1.411400029312881, 0.0062284348519475495, 0.0186202828081145},
         0.9990783110776515,
         0.2470244389798541},
    };
    for (const auto& r : refs) {
        auto f = _polyfit_normal_eq(xs, ys, r.degree);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->stable_basis) << "well conditioned: solved as the normal equations";
        for (std::size_t k = 0; k < r.coefs.size(); ++k) expect_rel(f->coefs[k], r.coefs[k], 1e-9, "coefficient");
        expect_rel(f->r2, r.r2, 1e-9, "r2");
        expect_rel(f->sigma, r.sigma, 1e-9, "sigma");
        for (double se : f->se) EXPECT_TRUE(std::isfinite(se) && se > 0);
    }
    auto line = _linear_fit(xs, ys);
    ASSERT_TRUE(line);
    // The same data pins the straight-line path too: a is the slope and b the intercept.
    expect_rel(line->a, 2.3876517150395777, 1e-9, "a");
    expect_rel(line->b, -0.24337730870712362, 1e-9, "b");
}

// Degree 8 over times 1000..2000 s: the raw normal matrix spans ~50 orders of magnitude, and
// solving it as it stands gives a curve nowhere near the data. The fit must still be right.
TEST(PolyFit, IllConditionedHighDegreeIsRight) {
    const auto truth = [](double t) {
        // u maps 1000..2000 onto −1..1, where the polynomial is well scaled.
        const double u = (t - 1500) / 500;
        return 1 + 2 * u - 3 * u * u + 0.5 * u * u * u + 0.25 * std::pow(u, 6) - 0.1 * std::pow(u, 8);
    };
    V xs, ys;
    for (int i = 0; i <= 200; ++i) {
        xs.push_back(1000 + 5.0 * i);
        ys.push_back(truth(xs.back()));
    }
    // What the raw normal equations alone give, to show the case is a real one.
    std::vector<V> a(9, V(9, 0.0));
    V rhs(9, 0.0);
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (int r = 0; r < 9; ++r) {
            rhs[r] += ys[i] * std::pow(xs[i], r);
            for (int c = 0; c < 9; ++c) a[r][c] += std::pow(xs[i], r + c);
        }
    auto raw = _solve_linear_system(a, rhs);
    // A refused solve counts as infinite error, so the check below holds whether the solver fails
    // or returns a bad curve.
    double raw_error = raw ? 0.0 : std::numeric_limits<double>::infinity();
    if (raw)
        for (double x : xs) raw_error = std::max(raw_error, std::fabs(_polyval(*raw, x) - truth(x)));
    EXPECT_GT(raw_error, 1e-3);

    auto fit = _polyfit_normal_eq(xs, ys, 8);
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->stable_basis);
    // Checked on a 12.5 s grid, which falls between the 5 s samples as well as on them.
    for (double t = 1000; t <= 2000; t += 12.5) EXPECT_NEAR((*fit)(t), truth(t), 1e-9) << t;
    EXPECT_NEAR(fit->r2, 1.0, 1e-12);
    // Raw coefficients: the leading one is -0.1 / 500^8.
    expect_rel(fit->coefs[8], -0.1 / std::pow(500.0, 8), 1e-6, "c8");
    // Same for an X range near zero but tiny: the absolute pivot threshold alone would refuse it.
    V small_x, small_y;
    // X runs from 0 to 0.0049 in steps of 1e-4, with y = 2 + 3e4·x − 1e8·x².
    for (int i = 0; i < 50; ++i) {
        small_x.push_back(1e-4 * i);
        small_y.push_back(2 + 3e4 * small_x.back() - 1e8 * small_x.back() * small_x.back());
    }
    auto small = _polyfit_normal_eq(small_x, small_y, 3);
    ASSERT_TRUE(small);
    // A cubic fitted to quadratic data is checked at every sample rather than coefficient by
    // coefficient.
    for (std::size_t i = 0; i < small_x.size(); ++i) EXPECT_NEAR((*small)(small_x[i]), small_y[i], 1e-9);
}

TEST(FormatPolyEquation, Texts) {
    // Terms print highest power first, and zero terms are kept. A negative leading term is written
    // as "- " before its magnitude. 1500 and 0.00001234 switch to exponent form with three
    // significant digits. Beyond the term limit, the rest collapse to "…", and no coefficients
    // print y = 0.
    const struct {
        V coefs;
        int terms;
        const char* text;
    } cases[] = {
        {{1, -2, 3}, 5, "y = 3x^2 - 2x + 1"},
        {{-1, 0, -0.5}, 5, "y = - 0.5x^2 + 0x - 1"},
        {{0.00001234, 1500}, 5, "y = 1.5e+03x + 1.23e-05"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, "y = 9x^8 + 8x^7 + 7x^6 + 6x^5 + 5x^4 + …"},
        {{1, 2, 3}, 3, "y = 3x^2 + 2x + 1"},
        {{}, 5, "y = 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(_format_poly_equation(c.coefs, c.terms), c.text);
}

TEST(SeriesFit, LabelsAndReportLines) {
    FitRequest line{true, 2, true};
    // Points on y = 2x − 1; the label shows the intercept as "+-1", a plus joined to the sign.
    auto f = fit_series("a.csv : y", V{0, 1, 2}, V{-1, 1, 3}, line);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->label, "a.csv : y｜回帰 y=2x+-1 (R²=1.000)");
    ASSERT_EQ(f->report.size(), 1u);
    EXPECT_EQ(f->report[0], "a.csv : y: y=2x+-1  R²=1.0000  σ=0  a±=0  b±=0");
    // The straight-line curve needs only its two ends, the smallest and largest X.
    EXPECT_EQ(f->curve_x, (V{0, 2}));
    line.show_eq = false;
    f = fit_series("s", V{0, 1, 2}, V{-1, 1, 3}, line);
    // Without the equation, the label names only the fit kind and no report lines are made.
    EXPECT_EQ(f->label, "s｜回帰(直線)");
    EXPECT_TRUE(f->report.empty());

    const FitRequest quad{false, 2, true};
    f = fit_series("s", V{0, 1, 2, 3}, V{1, 2, 5, 10}, quad);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->label, "s｜回帰(2次) y = 1x^2 + 0x + 1 (R²=1.000)");
    ASSERT_EQ(f->report.size(), 2u);
    EXPECT_EQ(f->report[0], "s: y = 1x^2 + 0x + 1  R²=1.0000  σ=0");
    EXPECT_TRUE(f->report[1].starts_with("  a2=1±0  a1=")) << f->report[1];
    // Polynomial curves are sampled at 200 X values, ending exactly at the largest X, 3.
    EXPECT_EQ(f->curve_x.size(), 200u);
    EXPECT_EQ(f->curve_x.back(), 3.0);
    // Two distinct X values cannot fix a quadratic, so fit_series refuses just as the polynomial
    // fit does.
    EXPECT_FALSE(fit_series("s", V{0, 1, 0, 1}, V{1, 2, 1, 2}, quad));
}

}  // namespace
}  // namespace quorvex::plot
