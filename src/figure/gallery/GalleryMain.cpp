// quorvex-figure-gallery OUTDIR: writes a set of representative figures as PNG, SVG and PDF
// so the look of the plotting engine can be checked by eye.

#include "core/appendix/LabelCheatSheet.h"
#include "figure/Export.h"
#include "figure/Figure.h"

#include <QDir>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using namespace quorvex::figure;

namespace {

// Evenly spaced n values from a to b, with both ends included: linspace(0, 1, 5) gives 0, 0.25,
// 0.5, 0.75, 1.
std::vector<double> linspace(double a, double b, size_t n) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
    return v;
}

// Applies f to each x in order and returns a vector of the same length, so the result can be
// paired index by index with xs in a plot call.
std::vector<double> map_values(const std::vector<double>& xs, const std::function<double(double)>& f) {
    std::vector<double> v;
    v.reserve(xs.size());
    for (double x : xs) v.push_back(f(x));
    return v;
}

// Packs the arguments into LineProps. Callers below pass {}, an invalid QColor, whenever they name
// no color of their own.
LineProps line(QColor color = {}, double width = 1.5, LineStyle style = LineStyle::Solid, Marker marker = Marker::None,
               double marker_size = 6) {
    LineProps p;
    p.color = color;
    p.width_pt = width;
    p.style = style;
    p.marker = marker;
    p.marker_size_pt = marker_size;
    return p;
}

// Like line, but for strokes without markers, and black by default.
StrokeProps stroke(QColor color = Qt::black, double width = 1.5, LineStyle style = LineStyle::Solid) {
    StrokeProps p;
    p.color = color;
    p.width_pt = width;
    p.style = style;
    return p;
}

TextProps text_style(QColor color, HAlign ha, VAlign va) {
    TextProps p;
    p.color = color;
    p.halign = ha;
    p.valign = va;
    return p;
}

void labels(Axes& ax, const QString& title, const QString& x, const QString& y) {
    ax.title.text = title;
    ax.xaxis().label.text = x;
    ax.yaxis().label.text = y;
}

// Takes the axes' legend entries as they stand at call time and appends the extra ones after them.
// Every gallery builder therefore calls this after all its plot calls, so that every series gets
// an entry.
void legend(Axes& ax, LegendLoc loc = LegendLoc::Best, std::vector<LegendEntry> extra = {}) {
    std::vector<LegendEntry> entries = ax.legend_entries();
    for (auto& e : extra) entries.push_back(std::move(e));
    LegendParams p;
    p.loc = loc;
    ax.set_legend(Legend(std::move(entries), p));
}

void lines(Figure& fig) {
    Axes& ax = fig.add_axes();
    // The range 0 to 4π holds two full periods of sin and cos, with 400 samples.
    const auto x = linspace(0, 4 * std::numbers::pi, 400);
    ax.plot(x, map_values(x, [](double t) { return std::sin(t); }), {}, "sin x");
    ax.plot(x, map_values(x, [](double t) { return std::cos(t); }), line({}, 1.5, LineStyle::Dashed), "cos x");
    ax.plot(x, map_values(x, [](double t) { return 0.5 * std::sin(2 * t); }), line({}, 1.5, LineStyle::DashDot),
            "½ sin 2x");
    ax.plot(x, map_values(x, [](double t) { return std::exp(-t / 4) - 1; }), line({}, 2, LineStyle::Dotted),
            "e^(−x/4) − 1");
    ax.xaxis().major_grid.visible = ax.yaxis().major_grid.visible = true;
    labels(ax, "Line styles", "Angle / rad", "Amplitude");
    legend(ax);
}

void log_axes(Figure& fig) {
    Axes& ax = fig.add_axes();
    // Exponents from −3 to 4 are passed through 10^e, which gives 200 x values from 0.001 to
    // 10000, spaced evenly on a log axis.
    const auto x = map_values(linspace(-3, 4, 200), [](double e) { return std::pow(10.0, e); });
    ax.plot(x, map_values(x, [](double v) { return v; }), {}, "y = x");
    ax.plot(x, map_values(x, [](double v) { return v * v; }), {}, "$y = x^2$");
    ax.plot(x, map_values(x, [](double v) { return 1 / std::sqrt(v); }), {}, "$y = 1/\\sqrt{x}$");
    ax.xaxis().set_scale(Scale::Log10);
    ax.yaxis().set_scale(Scale::Log10);
    ax.xaxis().major_grid.visible = ax.yaxis().major_grid.visible = true;
    ax.xaxis().minor_grid.visible = ax.yaxis().minor_grid.visible = true;
    ax.xaxis().minor_grid.color = ax.yaxis().minor_grid.color = QColor(0xe0, 0xe0, 0xe0);
    labels(ax, "Log–log axes", "Frequency $f$ / Hz", "$|H(f)|$");
    legend(ax);
}

// The curve 1e-3·exp(9v) − 0.01 drops to zero or below wherever exp(9v) ≤ 10, that is for v up to
// ln 10 / 9 ≈ 0.256. Only the part to the right of that point can appear on the log y axis.
void semilog_negative(Figure& fig) {
    Axes& ax = fig.add_axes();
    const auto x = linspace(-1, 1, 401);
    // Values at or below zero cannot sit on a log axis: they are left out, the rest is drawn.
    ax.plot(x, map_values(x, [](double v) { return 1e-3 * std::exp(9 * v) - 0.01; }), line(), "current");
    ax.yaxis().set_scale(Scale::Log10);
    ax.yaxis().major_grid.visible = true;
    labels(ax, "Semi-log with non-positive values", "E / V", "|i| / A");
    legend(ax, LegendLoc::UpperLeft);
}

void twin(Figure& fig) {
    Axes& ax = fig.add_axes();
    // The twin axes shares x with ax but has a y axis of its own, so the two curves can differ by
    // seven orders of magnitude.
    Axes& right = fig.twinx(ax);
    const auto t = linspace(0, 10, 300);
    ax.plot(t, map_values(t, [](double v) { return 20 + 5 * std::sin(v); }), {}, "Temperature");
    right.plot(t, map_values(t, [](double v) { return 2e-6 * std::cos(v / 2); }),
               line(cycle_color(1), 1.5, LineStyle::Dashed), "Current");
    labels(ax, "Twin Y axis sharing X", "Time / s", "T / °C");
    right.yaxis().label.text = "i / A";
    // Each axes only lists its own series, so the entries of both are merged by hand into a single
    // legend placed on the left axes.
    std::vector<LegendEntry> entries = ax.legend_entries();
    for (auto& e : right.legend_entries()) entries.push_back(e);
    ax.set_legend(Legend(entries));
}

void inverted(Figure& fig) {
    Axes& ax = fig.add_axes();
    // The x values run from 0.8 down to −0.2, so the data array itself is descending.
    const auto e = linspace(0.8, -0.2, 500);
    std::vector<double> i;
    // A Gaussian peak at 0.3, minus a smaller one at 0.25, on a slope of 2e-7·v. With amplitudes
    // around 1e-6, the Y tick labels call for the multiplier named in the title.
    for (double v : e)
        i.push_back(1e-6 *
                        (std::exp(-(v - 0.3) * (v - 0.3) / 0.004) - 0.3 * std::exp(-(v - 0.25) * (v - 0.25) / 0.004)) +
                    2e-7 * v);
    ax.plot(e, i, {}, "scan 1");
    ax.xaxis().set_inverted(true);
    ax.yaxis().set_inverted(true);
    ax.yaxis().major_grid.visible = true;
    labels(ax, "Inverted X and Y (multiplier on Y)", "E / V vs. Ag/AgCl", "i / A");
    legend(ax);
}

void legend_best(Figure& fig) {
    Axes& ax = fig.add_axes();
    // Data fills every corner but the lower left: the legend must go there.
    const auto x = linspace(0, 10, 200);
    ax.plot(x, map_values(x, [](double v) { return 8 + 0.2 * std::sin(3 * v); }), {}, "upper band");
    ax.plot(linspace(6, 10, 50), map_values(linspace(6, 10, 50), [](double v) { return 1 + 0.3 * std::cos(v); }), {},
            "lower right");
    ScatterProps props;
    props.color = cycle_color(2);
    // Three points fill the upper left and one sits at (9, 0.5) in the lower right. The upper band
    // covers the top edge and the cosine covers x from 6 to 10 near y = 1.
    ax.scatter({0.5, 1, 1.5, 9}, {9, 9.5, 8.5, 0.5}, props, "points");
    labels(ax, "Legend: best placement", "x", "y");
    legend(ax);
}

void legend_columns(Figure& fig) {
    Axes& ax = fig.add_axes();
    const auto x = linspace(0, 1, 50);
    // Exponents 1, 1.5, …, 3.5 for k = 0…5. Each series takes the Marker whose underlying value is
    // 1 + k, that is values 1 to 6 in turn.
    for (int k = 0; k < 6; ++k)
        ax.plot(x, map_values(x, [k](double v) { return std::pow(v, 1 + k * 0.5); }),
                line({}, 1.5, LineStyle::Solid, static_cast<Marker>(1 + k), 4), QString("n = %1").arg(1 + k * 0.5));
    labels(ax, "Legend: upper left, two columns", "x", "xⁿ");
    legend(ax, LegendLoc::UpperLeft);
    // Columns and frame are changed on the legend that the call above has just installed.
    ax.legend()->params.columns = 2;
    ax.legend()->params.frame_on = true;
}

void scatter_markers(Figure& fig) {
    Axes& ax = fig.add_axes();
    const std::array<Marker, 7> markers{Marker::Circle, Marker::Square, Marker::TriangleUp, Marker::Diamond,
                                        Marker::Cross,  Marker::Plus,   Marker::Star};
    // A fixed seed, so every run draws the same jittered points.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 0.15);
    // Seven series, one per marker: series k has 12 points near x = 0…11 and y = k, with Gaussian
    // noise of standard deviation 0.15 on both coordinates.
    for (size_t k = 0; k < markers.size(); ++k) {
        std::vector<double> xs, ys;
        for (int i = 0; i < 12; ++i) {
            xs.push_back(i + noise(rng));
            ys.push_back(static_cast<double>(k) + noise(rng));
        }
        ScatterProps props;
        props.marker = markers[k];
        props.area_pt2 = 40;
        ax.scatter(xs, ys, props, QString("marker %1").arg(QString::fromUtf8(marker_code(markers[k]).data())));
    }
    labels(ax, "Scatter markers", "index", "series");
    legend(ax, LegendLoc::CenterRight);
    // The x limits −1 to 16 leave empty space to the right of the last points (about x = 11),
    // where the center-right legend goes.
    ax.xaxis().set_limits(-1, 16);
}

void sticks(Figure& fig) {
    Axes& ax = fig.add_axes();
    std::vector<double> xs{450, 520, 610, 790, 880, 1010, 1250, 1600, 1750, 2950, 3050};
    std::vector<double> ys{0.2, 0.8, 0.35, 1.0, 0.15, 0.55, 0.4, 0.9, 0.25, 0.6, 0.3};
    ax.sticks(xs, ys, 0, stroke(cycle_color(0), 1.5), "IR intensities");
    const auto x = linspace(400, 3200, 2000);
    std::vector<double> env(x.size(), 0.0);
    // Each stick adds height·200 / (200 + (x − position)²). This equals the stick height at its
    // center and half of it 14.1 cm⁻¹ away, where the squared distance reaches 200.
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t k = 0; k < xs.size(); ++k) env[i] += ys[k] * 200 / (200 + (x[i] - xs[k]) * (x[i] - xs[k]));
    ax.plot(x, env, line(cycle_color(3), 1), "broadened");
    ax.axhline(0, stroke(QColor("#666666"), 0.8));
    // Inverting x makes wavenumbers fall from left to right.
    ax.xaxis().set_inverted(true);
    labels(ax, "Sticks with a baseline", "Wavenumber / cm⁻¹", "Intensity");
    legend(ax);
}

void arrows(Figure& fig) {
    Axes& ax = fig.add_axes();
    const auto x = linspace(-0.2, 0.6, 400);
    ax.plot(x, map_values(x, [](double v) { return 5 * std::exp(-(v - 0.25) * (v - 0.25) / 0.005); }), {}, "peak");
    // A vertical double-headed arrow from y = 0 to y = 5 at x = 0.25, spanning the peak, whose
    // height is 5 at that point.
    ax.arrow(0.25, 0, 0.25, 5, ArrowHeads::Both, stroke(Qt::black, 1), 10);
    // Right-aligned 0.016 to the left of the arrow, so the label ends just before the arrow and is
    // centered on its midpoint.
    ax.text(0.25 - 0.016, 2.5, "$\\Delta y$ = 5.0 µA", text_style(Qt::black, HAlign::Right, VAlign::Center));
    // A horizontal arrow at y = 4 from 0.15 to 0.35, centered on the peak. Its label above it is
    // bottom-aligned at y = 4.25, so it sits clear of the shaft.
    ax.arrow(0.15, 4, 0.35, 4, ArrowHeads::End, stroke(cycle_color(3), 1.5), 12);
    ax.text(0.25, 4.25, "$\\Delta E_\\mathrm{p}$", text_style(cycle_color(3), HAlign::Center, VAlign::Bottom));
    ax.arrow(0.55, -1, 0.55, 1, ArrowHeads::Start, stroke(cycle_color(2), 1.5), 8);
    ax.axhline(0, stroke(QColor("#666666"), 1));
    ax.axvline(0, stroke(QColor("#666666"), 1, LineStyle::Dashed));
    labels(ax, "Arrows with labels, math text", "$E$ / V vs. Ag/AgCl", "$i_\\mathrm{p}$ / µA");
    legend(ax);
}

void minor_grid(Figure& fig) {
    Axes& ax = fig.add_axes();
    const auto x = linspace(0, 2.5, 300);
    ax.plot(x, map_values(x, [](double v) { return v * v * v - 2 * v; }), line(Qt::black, 1));
    for (Axis* axis : {&ax.xaxis(), &ax.yaxis()}) {
        axis->set_minor_locator(std::make_shared<AutoMinorLocator>());
        axis->major_grid.visible = true;
        axis->minor_grid.visible = true;
        axis->minor_grid.color = QColor(0xdd, 0xdd, 0xdd);
        axis->minor_grid.width_pt = 0.5;
        // The same inward tick marks are applied to every side of the axis. The two lines after
        // the loop then hide the numbers on the top and right sides, so that only bottom and left
        // are labelled.
        axis->for_each_side([](TickSideParams& s) {
            s.direction = TickDirection::In;
            s.marks = true;
            s.major = {6, 1};
            s.minor = {4, 0.8};
        });
    }
    ax.xaxis().tick_side(Side::Top).labels = false;
    ax.yaxis().tick_side(Side::Right).labels = false;
    for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) ax.spine(s).width_pt = 1.0;
    labels(ax, "Minor ticks and grid, ticks inside on all sides", "x", "x³ − 2x");
}

void dense(Figure& fig) {
    Axes& ax = fig.add_axes();
    // A million samples at 1 ms spacing, so t runs from 0 to 999.999 s.
    const size_t n = 1'000'000;
    std::vector<double> xs(n), ys(n);
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 0.05);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = static_cast<double>(i) * 1e-3;
        // A slow sine with a period of 2π·50 ≈ 314 s, plus a faster one with a period of 2π·3 ≈
        // 18.8 s at 0.3 of its amplitude, plus noise of standard deviation 0.05 from a fixed seed.
        ys[i] = std::sin(xs[i] / 50) + 0.3 * std::sin(xs[i] / 3) + noise(rng);
    }
    ax.plot(std::move(xs), std::move(ys), line({}, 0.8), "1,000,000 points");
    labels(ax, "Dense line (simplified for the device)", "t / s", "signal");
    legend(ax);
}

void offsets(Figure& fig) {
    Axes& ax = fig.add_axes();
    // x spans only 0.5 around 100000 and y stays within ±3e-7. That is what the title's offset on
    // X and ×10ⁿ multiplier on Y refer to.
    const auto x = linspace(100000.0, 100000.5, 100);
    ax.plot(x, map_values(x, [](double v) { return 3e-7 * std::sin((v - 100000) * 12); }), {}, "tiny signal");
    labels(ax, "Offset on X, ×10ⁿ multiplier on Y", "Frequency / Hz", "Amplitude / V");
    legend(ax, LegendLoc::LowerLeft);
}

void japanese(Figure& fig) {
    Axes& ax = fig.add_axes();
    const auto x = linspace(-0.5, 0.5, 200);
    // These Japanese labels need the Japanese faces that the default font families add after the
    // main family.
    ax.plot(x, map_values(x, [](double v) { return std::tanh(8 * v); }), {}, "データ : 電流");
    labels(ax, "XY折れ線グラフ", "電位 / V", "電流 / mA");
    legend(ax);
}

// The Notes tab's ready-made labels, each drawn through the math-text layout.
void cheat_sheet(Figure& fig) {
    fig.set_size_inches(8.8, 9.0);
    Axes& ax = fig.add_axes();
    ax.xaxis().set_limits(0, 2);
    // The labels are laid out in two columns with rows = half the count, rounded up: 7 labels give
    // 4 rows.
    const double rows = std::ceil(quorvex::appendix::kLabelCheatSheet.size() / 2.0);
    // The y limits run from rows down to 0, which puts row 0 at the top.
    ax.yaxis().set_limits(rows, 0);
    for (std::size_t k = 0; k < quorvex::appendix::kLabelCheatSheet.size(); ++k) {
        const auto label = quorvex::appendix::kLabelCheatSheet[k];
        TextProps props;
        props.font.size_pt = 12;
        props.valign = VAlign::Center;
        // Label k goes into column k / rows and row k % rows, 0.03 in from the column's left and
        // vertically centered in its row. With 4 rows, label 5 lands at x = 1.03, y = 1.5.
        ax.text(static_cast<double>(k / static_cast<std::size_t>(rows)) + 0.03,
                static_cast<double>(k % static_cast<std::size_t>(rows)) + 0.5,
                QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())), props);
    }
    // With the spines, tick marks and tick labels all hidden, only the title and the labels remain
    // on the page.
    for (Side s : {Side::Bottom, Side::Top, Side::Left, Side::Right}) ax.spine(s).visible = false;
    for (Axis* axis : {&ax.xaxis(), &ax.yaxis()})
        axis->for_each_side([](TickSideParams& side) {
            side.marks = false;
            side.labels = false;
        });
    ax.title.text = "ラベル例（メモタブ）";
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage. Exit code 1 means the output directory could not be made or
    // at least one export failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvex-figure-gallery OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the directory already exists, so reruns can write into the same
    // directory.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Every gallery figure writes negative numbers with the ASCII hyphen-minus.
    set_unicode_minus(false);
    const std::vector<std::pair<const char*, void (*)(Figure&)>> gallery{
        {"01-lines", lines},
        {"02-log-axes", log_axes},
        {"03-semilog-nonpositive", semilog_negative},
        {"04-twin-axis", twin},
        {"05-inverted", inverted},
        {"06-legend-best", legend_best},
        {"07-legend-columns", legend_columns},
        {"08-scatter-markers", scatter_markers},
        {"09-sticks", sticks},
        {"10-arrows", arrows},
        {"11-minor-grid", minor_grid},
        {"12-dense-1m", dense},
        {"13-offsets", offsets},
        {"14-japanese", japanese},
        {"15-label-cheat-sheet", cheat_sheet},
    };
    int failures = 0;
    for (const auto& [name, build] : gallery) {
        // Each entry gets a fresh 8.8 × 5.6 figure, so no builder sees another's axes. cheat_sheet
        // resizes its own figure to 8.8 × 9.0.
        Figure fig(8.8, 5.6, 100);
        build(fig);
        // Each figure is saved in three formats. A failed save is reported and counted, and the
        // remaining formats and figures are still written.
        for (const char* ext : {"png", "svg", "pdf"}) {
            const QString path = QDir(out).filePath(QString("%1.%2").arg(name, ext));
            try {
                ExportOptions options;
                options.dpi = 150.0;
                // A 2 mm crop margin, converted to inches: 2 / 25.4 ≈ 0.0787.
                options.crop_margin_in = 2.0 / 25.4;
                save_figure(fig, path, options);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), e.what());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
