#include "core/plot/Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/NumberFormat.h"

namespace quorvex::plot {
namespace {

using Matrix = std::vector<std::vector<double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSingularPivot = 1e-15;
// Above this estimated condition number a solution of the system may be wrong beyond the
// ninth significant digit (relative error up to about cond x 2.2e-16), so it is not trusted.
constexpr double kMaxCondition = 1e7;
// A scaled-basis triangle whose diagonal falls this far below its largest entry has no
// unique solution left in double precision.
constexpr double kRankTolerance = 1e-12;
// Points per block of the passes over the data: the per-point work (powers, basis values,
// curve values) runs across a block at once, which the compiler vectorises, while each sum
// still adds its terms point after point, in order.
constexpr std::size_t kBlock = 256;

// Runs fill(start, len) over the blocks of n points, with `table` sized for `rows` values per
// point of a block (value k of point i at table[k * kBlock + i]).
template <class Fill>
void for_each_block(std::size_t n, std::size_t rows, std::vector<double>& table, const Fill& fill) {
    table.resize(rows * kBlock);
    for (std::size_t start = 0; start < n; start += kBlock) fill(start, std::min(kBlock, n - start));
}

// sums[k] += rows[k][i] (times weights[i] when given) for i in order, k < W; the W sums in
// registers, so that the additions of one point do not wait on each other.
template <bool Weighted, std::size_t W>
void accumulate_group(double* sums, const double* rows, std::size_t len, const double* weights) {
    double acc[W];
    for (std::size_t j = 0; j < W; ++j) acc[j] = sums[j];
    for (std::size_t i = 0; i < len; ++i)
        for (std::size_t j = 0; j < W; ++j)
            if constexpr (Weighted)
                acc[j] += rows[j * kBlock + i] * weights[i];
            else
                acc[j] += rows[j * kBlock + i];
    for (std::size_t j = 0; j < W; ++j) sums[j] = acc[j];
}

// All `count` sums of a block table: eight at a time, the rest in groups of 4, 2 and 1, so
// that no work goes to rows that are not there.
template <bool Weighted>
void accumulate_rows(double* sums, const double* table, std::size_t count, std::size_t len, const double* weights) {
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) accumulate_group<Weighted, 8>(sums + k, table + k * kBlock, len, weights);
    if (k + 4 <= count) {
        accumulate_group<Weighted, 4>(sums + k, table + k * kBlock, len, weights);
        k += 4;
    }
    if (k + 2 <= count) {
        accumulate_group<Weighted, 2>(sums + k, table + k * kBlock, len, weights);
        k += 2;
    }
    if (k < count) accumulate_group<Weighted, 1>(sums + k, table + k * kBlock, len, weights);
}

void accumulate(double* sums, const double* table, std::size_t count, std::size_t len, const double* weights) {
    if (weights)
        accumulate_rows<true>(sums, table, count, len, weights);
    else
        accumulate_rows<false>(sums, table, count, len, nullptr);
}

// Values of the fitted polynomial at the points of a block, point by point exactly as
// PolyFit::operator() computes them, the loop over points innermost.
void evaluate_block(const PolyFit& fit, const double* xs, double* out, std::size_t len) {
    if (!fit.stable_basis) {
        double p[kBlock];
        for (std::size_t i = 0; i < len; ++i) {
            out[i] = 0.0;
            p[i] = 1.0;
        }
        for (double c : fit.coefs)
            for (std::size_t i = 0; i < len; ++i) {
                out[i] += c * p[i];
                p[i] *= xs[i];
            }
        return;
    }
    double t[kBlock], b1[kBlock], b2[kBlock];
    for (std::size_t i = 0; i < len; ++i) {
        t[i] = (xs[i] - fit.centre) * fit.inv_half_width;
        b1[i] = b2[i] = 0.0;
    }
    for (std::size_t k = fit.cheb.size(); k-- > 1;)
        for (std::size_t i = 0; i < len; ++i) {
            const double b0 = fit.cheb[k] + 2.0 * t[i] * b1[i] - b2[i];
            b2[i] = b1[i];
            b1[i] = b0;
        }
    const double c0 = fit.cheb.empty() ? 0.0 : fit.cheb[0];
    for (std::size_t i = 0; i < len; ++i) out[i] = fit.cheb.empty() ? 0.0 : c0 + t[i] * b1[i] - b2[i];
}

// Elimination with partial pivoting; pivots receives the magnitude of each pivot.
std::optional<std::vector<double>> eliminate(Matrix a, std::vector<double> b, std::vector<double>* pivots) {
    const std::size_t n = a.size();
    if (b.size() != n) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].size() != n) return std::nullopt;
        a[i].push_back(b[i]);
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t r = k + 1; r < n; ++r)
            if (std::fabs(a[r][k]) > std::fabs(a[p][k])) p = r;
        const double pivot = a[p][k];
        if (!(std::fabs(pivot) >= kSingularPivot)) return std::nullopt;
        if (pivots) pivots->push_back(std::fabs(pivot));
        std::swap(a[p], a[k]);
        for (std::size_t c = k; c <= n; ++c) a[k][c] /= pivot;
        for (std::size_t r = k + 1; r < n; ++r) {
            const double f = a[r][k];
            if (f == 0.0) continue;
            for (std::size_t c = k; c <= n; ++c) a[r][c] -= f * a[k][c];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double v = a[i][n];
        for (std::size_t j = i + 1; j < n; ++j) v -= a[i][j] * x[j];
        x[i] = v;
    }
    return x;
}

std::optional<Matrix> invert(const Matrix& a) {
    const std::size_t n = a.size();
    Matrix inv(n, std::vector<double>(n));
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<double> e(n, 0.0);
        e[j] = 1.0;
        auto col = eliminate(a, std::move(e), nullptr);
        if (!col) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) inv[i][j] = (*col)[i];
    }
    return inv;
}

double norm1(const Matrix& a) {
    double best = 0;
    for (std::size_t j = 0; j < a.size(); ++j) {
        double s = 0;
        for (const auto& row : a) s += std::fabs(row[j]);
        best = std::max(best, s);
    }
    return best;
}

// Condition estimate from the 1-norms of the matrix and its computed inverse, and from the
// spread of the pivots; either alone can understate a hopeless system.
double condition(const Matrix& a, const std::optional<Matrix>& inv, const std::vector<double>& pivots) {
    if (!inv) return std::numeric_limits<double>::infinity();
    const auto [lo, hi] = std::minmax_element(pivots.begin(), pivots.end());
    const double spread = pivots.empty() ? 1.0 : *hi / *lo;
    const double c = std::max(norm1(a) * norm1(*inv), spread);
    return std::isfinite(c) ? c : std::numeric_limits<double>::infinity();
}

// se_k = sigma sqrt(cov_kk), NaN throughout when a diagonal entry is negative or missing.
std::vector<double> standard_errors(double sigma, const std::optional<Matrix>& cov, std::size_t m) {
    std::vector<double> se(m, kNaN);
    if (!cov) return se;
    for (std::size_t k = 0; k < m; ++k)
        if (!((*cov)[k][k] >= 0)) return std::vector<double>(m, kNaN);
    for (std::size_t k = 0; k < m; ++k) se[k] = sigma * std::sqrt((*cov)[k][k]);
    return se;
}

// Residual sum, R² and sigma of a fitted curve.
void goodness(PolyFit& fit, std::span<const double> xs, std::span<const double> ys) {
    const std::size_t n = xs.size();
    double mean = 0;
    for (double y : ys) mean += y;
    mean /= static_cast<double>(n);
    double ss_res = 0, ss_tot = 0;
    double values[kBlock];
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t len = std::min(kBlock, n - start);
        evaluate_block(fit, xs.data() + start, values, len);
        for (std::size_t i = 0; i < len; ++i) {
            const double y = ys[start + i], r = y - values[i];
            ss_res += r * r;
            ss_tot += (y - mean) * (y - mean);
        }
    }
    fit.r2 = ss_tot == 0 ? 1.0 : 1.0 - ss_res / ss_tot;
    const double dof = std::max(1.0, static_cast<double>(n) - static_cast<double>(fit.coefs.size()));
    fit.sigma = std::sqrt(ss_res / dof);
}

// Whether X takes at least `needed` distinct values; stops as soon as it does.
bool enough_distinct(std::span<const double> xs, std::size_t needed) {
    std::vector<double> seen;
    for (double x : xs) {
        if (std::find(seen.begin(), seen.end(), x) != seen.end()) continue;
        seen.push_back(x);
        if (seen.size() >= needed) return true;
    }
    return false;
}

// T_0(t) .. T_{count-1}(t).
void chebyshev(double t, std::size_t count, double* out) {
    out[0] = 1.0;
    if (count > 1) out[1] = t;
    for (std::size_t k = 2; k < count; ++k) out[k] = 2.0 * t * out[k - 1] - out[k - 2];
}

// Column j: T_j((x - centre) * inv) as ascending powers of x.
Matrix chebyshev_to_raw(std::size_t m, double centre, double inv) {
    std::vector<std::vector<double>> polys(m);
    polys[0] = {1.0};
    if (m > 1) polys[1] = {-centre * inv, inv};
    for (std::size_t j = 2; j < m; ++j) {
        std::vector<double> p(j + 1, 0.0);
        for (std::size_t k = 0; k < polys[j - 1].size(); ++k) {
            p[k] += 2.0 * polys[1][0] * polys[j - 1][k];
            p[k + 1] += 2.0 * polys[1][1] * polys[j - 1][k];
        }
        for (std::size_t k = 0; k < polys[j - 2].size(); ++k) p[k] -= polys[j - 2][k];
        polys[j] = std::move(p);
    }
    Matrix map(m, std::vector<double>(m, 0.0));
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t k = 0; k < polys[j].size(); ++k) map[k][j] = polys[j][k];
    return map;
}

// Coefficients of the scaled basis and their unscaled covariance (times sigma² gives the
// covariance), from the basis' Gram matrix when that is well conditioned.
struct BasisSolution {
    std::vector<double> coefs;
    std::optional<Matrix> cov;
};

std::optional<BasisSolution> solve_by_gram(std::span<const double> xs, std::span<const double> ys, std::size_t m,
                                           double centre, double inv) {
    const std::size_t rows = 2 * m - 1;
    std::vector<double> moments(rows, 0.0), rhs(m, 0.0), table;
    for_each_block(xs.size(), rows, table, [&](std::size_t start, std::size_t len) {
        double* b = table.data();
        for (std::size_t i = 0; i < len; ++i) {
            b[i] = 1.0;
            b[kBlock + i] = (xs[start + i] - centre) * inv;
        }
        for (std::size_t k = 2; k < rows; ++k)
            for (std::size_t i = 0; i < len; ++i)
                b[k * kBlock + i] = 2.0 * b[kBlock + i] * b[(k - 1) * kBlock + i] - b[(k - 2) * kBlock + i];
        accumulate(moments.data(), b, rows, len, nullptr);
        accumulate(rhs.data(), b, m, len, ys.data() + start);
    });
    // T_i T_j = (T_{i+j} + T_{|i-j|}) / 2.
    Matrix gram(m, std::vector<double>(m));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) gram[i][j] = 0.5 * (moments[i + j] + moments[i > j ? i - j : j - i]);
    std::vector<double> pivots;
    auto coefs = eliminate(gram, rhs, &pivots);
    if (!coefs) return std::nullopt;
    auto cov = invert(gram);
    if (condition(gram, cov, pivots) > kMaxCondition) return std::nullopt;
    return BasisSolution{std::move(*coefs), std::move(cov)};
}

// Householder-free QR by Givens rotations, one data row at a time: needs no n x m copy.
std::optional<BasisSolution> solve_by_qr(std::span<const double> xs, std::span<const double> ys, std::size_t m,
                                         double centre, double inv) {
    Matrix r(m, std::vector<double>(m + 1, 0.0));
    std::vector<double> row(m + 1);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        chebyshev((xs[i] - centre) * inv, m, row.data());
        row[m] = ys[i];
        for (std::size_t j = 0; j < m; ++j) {
            if (row[j] == 0.0) continue;
            const double h = std::hypot(r[j][j], row[j]);
            const double c = r[j][j] / h, s = row[j] / h;
            for (std::size_t k = j; k <= m; ++k) {
                const double a = r[j][k], b = row[k];
                r[j][k] = c * a + s * b;
                row[k] = c * b - s * a;
            }
        }
    }
    double biggest = 0;
    for (std::size_t j = 0; j < m; ++j) biggest = std::max(biggest, std::fabs(r[j][j]));
    for (std::size_t j = 0; j < m; ++j)
        if (!(std::fabs(r[j][j]) > kRankTolerance * biggest)) return std::nullopt;
    BasisSolution out;
    out.coefs.assign(m, 0.0);
    for (std::size_t i = m; i-- > 0;) {
        double v = r[i][m];
        for (std::size_t j = i + 1; j < m; ++j) v -= r[i][j] * out.coefs[j];
        out.coefs[i] = v / r[i][i];
    }
    // (RᵀR)⁻¹ = R⁻¹ R⁻ᵀ, R⁻¹ upper triangular by back substitution.
    Matrix rinv(m, std::vector<double>(m, 0.0));
    for (std::size_t j = 0; j < m; ++j) {
        rinv[j][j] = 1.0 / r[j][j];
        for (std::size_t i = j; i-- > 0;) {
            double v = 0;
            for (std::size_t k = i + 1; k <= j; ++k) v += r[i][k] * rinv[k][j];
            rinv[i][j] = -v / r[i][i];
        }
    }
    Matrix cov(m, std::vector<double>(m, 0.0));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j)
            for (std::size_t k = std::max(i, j); k < m; ++k) cov[i][j] += rinv[i][k] * rinv[j][k];
    out.cov = std::move(cov);
    return out;
}

// Over X in [lo, hi] the diagonal of the raw normal matrix, Σ x^0 .. Σ x^2(m-1), spans at
// least max(a, 1/b)^2(m-1) with a and b the least and greatest |x|, and a symmetric positive
// matrix's condition number is at least the spread of its diagonal (its 1-norm condition at
// least that over m). Whether that bound alone, with a wide margin, rules the raw system out.
bool raw_hopeless(double lo, double hi, std::size_t m) {
    const double a = lo > 0 ? lo : hi < 0 ? -hi : 0.0;
    const double b = std::max(std::fabs(lo), std::fabs(hi));
    const double spread = std::pow(std::max(a, 1.0 / b), 2.0 * static_cast<double>(m - 1));
    return spread > 1e3 * static_cast<double>(m) * kMaxCondition;
}

std::optional<PolyFit> stable_fit(std::span<const double> xs, std::span<const double> ys, std::size_t m, double lo,
                                  double hi) {
    const double centre = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
    if (!(half > 0) || !std::isfinite(half)) return std::nullopt;
    const double inv = 1.0 / half;
    auto basis = solve_by_gram(xs, ys, m, centre, inv);
    if (!basis) basis = solve_by_qr(xs, ys, m, centre, inv);
    if (!basis) return std::nullopt;

    PolyFit fit;
    fit.stable_basis = true;
    fit.centre = centre;
    fit.inv_half_width = inv;
    fit.cheb = basis->coefs;
    const Matrix map = chebyshev_to_raw(m, centre, inv);
    fit.coefs.assign(m, 0.0);
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t j = 0; j < m; ++j) fit.coefs[k] += map[k][j] * fit.cheb[j];
    goodness(fit, xs, ys);
    std::optional<Matrix> cov;
    if (basis->cov) {
        Matrix c(m, std::vector<double>(m, 0.0));
        for (std::size_t k = 0; k < m; ++k)
            for (std::size_t a = 0; a < m; ++a)
                for (std::size_t b = 0; b < m; ++b) c[k][k] += map[k][a] * (*basis->cov)[a][b] * map[k][b];
        cov = std::move(c);
    }
    fit.se = standard_errors(fit.sigma, cov, m);
    return fit;
}

}  // namespace

double PolyFit::operator()(double x) const {
    if (!stable_basis) return _polyval(coefs, x);
    // Clenshaw's recurrence for Σ cheb[k] T_k(t).
    const double t = (x - centre) * inv_half_width;
    double b1 = 0, b2 = 0;
    for (std::size_t k = cheb.size(); k-- > 1;) {
        const double b0 = cheb[k] + 2.0 * t * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return cheb.empty() ? 0.0 : cheb[0] + t * b1 - b2;
}

std::optional<LinearFit> _linear_fit(std::span<const double> xs, std::span<const double> ys) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2) return std::nullopt;
    const double nd = static_cast<double>(n);
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += xs[i];
        my += ys[i];
    }
    mx /= nd;
    my /= nd;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = xs[i] - mx, dy = ys[i] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (sxx == 0) return std::nullopt;
    LinearFit f;
    f.a = sxy / sxx;
    f.b = my - f.a * mx;
    double ss_res = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = ys[i] - (f.a * xs[i] + f.b);
        ss_res += r * r;
    }
    f.r2 = syy == 0 ? 1.0 : 1.0 - ss_res / syy;
    f.sigma = std::sqrt(ss_res / std::max(1.0, nd - 2.0));
    f.sa = f.sigma / std::sqrt(sxx);
    f.sb = f.sigma * std::sqrt(1.0 / nd + mx * mx / sxx);
    return f;
}

std::optional<PolyFit> _polyfit_normal_eq(std::span<const double> xs, std::span<const double> ys, int degree) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || degree < 1 || n < static_cast<std::size_t>(degree) + 1) return std::nullopt;
    xs = xs.first(n);
    ys = ys.first(n);
    const std::size_t m = static_cast<std::size_t>(degree) + 1;
    const auto range = std::minmax_element(xs.begin(), xs.end());
    const double lo = *range.first, hi = *range.second;
    // The raw system is solved unless it is singular or too ill-conditioned to trust. With fewer
    // distinct X than coefficients no polynomial is determined; otherwise the problem is solved in
    // a stable basis.
    const auto fallback = [&]() -> std::optional<PolyFit> {
        if (!enough_distinct(xs, m)) return std::nullopt;
        return stable_fit(xs, ys, m, lo, hi);
    };
    if (raw_hopeless(lo, hi, m)) return fallback();
    // S_k = Σ x^k and T_k = Σ y x^k, each x^k by repeated multiplication, summed in point order.
    const std::size_t rows = 2 * m - 1;
    std::vector<double> s(rows, 0.0), t(m, 0.0), table;
    for_each_block(n, rows, table, [&](std::size_t start, std::size_t len) {
        double* p = table.data();
        for (std::size_t i = 0; i < len; ++i) p[i] = 1.0;
        for (std::size_t k = 1; k < rows; ++k)
            for (std::size_t i = 0; i < len; ++i) p[k * kBlock + i] = p[(k - 1) * kBlock + i] * xs[start + i];
        accumulate(s.data(), p, rows, len, nullptr);
        accumulate(t.data(), p, m, len, ys.data() + start);
    });
    Matrix a(m, std::vector<double>(m));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) a[i][j] = s[i + j];

    std::vector<double> pivots;
    auto coefs = eliminate(a, t, &pivots);
    std::optional<Matrix> inv;
    if (coefs) inv = invert(a);
    if (coefs && condition(a, inv, pivots) <= kMaxCondition) {
        PolyFit fit;
        fit.coefs = std::move(*coefs);
        goodness(fit, xs, ys);
        fit.se = standard_errors(fit.sigma, inv, m);
        return fit;
    }
    return fallback();
}

std::optional<std::vector<double>> _solve_linear_system(std::vector<std::vector<double>> a, std::vector<double> b) {
    return eliminate(std::move(a), std::move(b), nullptr);
}

double _polyval(std::span<const double> coefs, double x) {
    double sum = 0, p = 1;
    for (double c : coefs) {
        sum += c * p;
        p *= x;
    }
    return sum;
}

std::string _format_poly_equation(std::span<const double> coefs, int max_terms) {
    struct Term {
        bool minus;
        std::string text;
    };
    std::vector<Term> terms;
    for (std::size_t k = coefs.size(); k-- > 0;) {
        const double c = coefs[k];
        std::string s = format_general(std::fabs(c), 3);
        if (k >= 2)
            s += "x^" + std::to_string(k);
        else if (k == 1)
            s += "x";
        terms.push_back({c < 0, std::move(s)});
        if (static_cast<int>(terms.size()) >= max_terms) {
            if (k > 0) terms.push_back({false, "…"});
            break;
        }
    }
    if (terms.empty()) return "y = 0";
    std::string out = "y = ";
    if (terms[0].minus) out += "- ";
    out += terms[0].text;
    for (std::size_t i = 1; i < terms.size(); ++i) {
        out += terms[i].minus ? " - " : " + ";
        out += terms[i].text;
    }
    return out;
}

}  // namespace quorvex::plot
