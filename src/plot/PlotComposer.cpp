/*
 * Builds the main graph from the dataset list and the plot settings, and keeps its legend and
 * cleared state. plot either computes every series' finite values at once with drawn_series_table,
 * or, for large lists with a runner, hands a copy of the list to prepare_in_background; both paths
 * end in compose. compose clears the axes, draws each dataset through draw_dataset and
 * draw_series, then the optional function curve, then finish_axes, and reports skipped files.
 * preparing_ marks the one background preparation still current: a newer plot cancels it and
 * replaces it, so older completions do nothing. Hooks from other subsystems are called quietly or
 * with logged failures, so they cannot stop a drawing.
 */
#include "plot/PlotComposer.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <functional>

#include "core/base/FloatParse.h"
#include "core/base/JobBatch.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/expr/FileExpr.h"

namespace quorvex::plot {
namespace {

using figure::Axes;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string trimmed(std::string_view s) {
    return std::string(unicode::trim(s));
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Removal steps run whatever state the other subsystem is in; their failures are not ours.
void call_quietly(const Hook<void()>& hook) {
    // Any exception from the hook is swallowed.
    try {
        hook();
    } catch (...) {
    }
}

// Compacts both vectors in place, keeping a pair only when both values are finite and dropping any
// excess beyond the shorter length. For example, xs {1, NaN, 3, 4} and ys {5, 6, inf} give n = 3
// and keep only {1} and {5}.
SeriesValues finite_pairs(SeriesValues v) {
    const std::size_t n = std::min(v.xs.size(), v.ys.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(v.xs[i]) || !std::isfinite(v.ys[i])) continue;
        v.xs[kept] = v.xs[i];
        v.ys[kept] = v.ys[i];
        ++kept;
    }
    v.xs.resize(kept);
    v.ys.resize(kept);
    return v;
}

}  // namespace

// One run of `plot`: the list drawn and its values, the main axes, whether the right axis
// came into use, the skip lines.
struct PlotComposer::Pass {
    const std::vector<Dataset>& datasets;
    SeriesTable& values;  // drawing takes the values over
    Axes& ax;
    bool right_used = false;
    std::vector<std::string> skips;
};

// A drawing prepared in the background: the list as it was when drawing was asked for (edits
// made meanwhile show at the next drawing) and the values made from it.
struct PlotComposer::Preparation {
    JobControl control;
    std::vector<Dataset> datasets;
    std::string x_scale, y_scale;
    SeriesTable values;
    std::exception_ptr failure;
};

std::vector<std::string> drawn_y_columns(const Dataset& ds) {
    std::vector<std::string> ys;
    for (const auto& y : ds.y_names)
        if (contains(ds.headers, y) && y != ds.x_name) ys.push_back(y);
    return ys;
}

namespace {

// A dataset `plot` draws series of, rather than skipping or passing over it.
bool drawn(const Dataset& ds) {
    // The same conditions draw_dataset checks before it adds a skip line, so drawn_points and
    // drawn_series_table count exactly the datasets compose tries to draw.
    return ds.visible && !ds.headers.empty() && !ds.rows.empty() && !ds.x_name.empty() &&
           contains(ds.headers, ds.x_name);
}

}  // namespace

SeriesValues drawn_series_values(const Dataset& ds, const std::string& y_name, std::string_view x_scale_text,
                                 std::string_view y_scale_text) {
    auto v = expr::_build_xy_for_plot_with_file_expr(ds, y_name, x_scale_text, y_scale_text);
    return finite_pairs(SeriesValues{std::move(v.x), std::move(v.y), {}});
}

SeriesTable drawn_series_table(const std::vector<Dataset>& datasets, std::string_view x_scale_text,
                               std::string_view y_scale_text, JobControl* control) {
    // series and columns are filled in the same order: series keyed by dataset index for the
    // table, columns by pointer for reading.
    std::vector<std::pair<std::size_t, std::string>> series;
    std::vector<std::pair<const Dataset*, std::string>> columns;
    for (std::size_t k = 0; k < datasets.size(); ++k)
        if (drawn(datasets[k]))
            for (auto& y : drawn_y_columns(datasets[k])) {
                columns.emplace_back(&datasets[k], y);
                series.emplace_back(k, std::move(y));
            }
    // The columns first, all cores reading one each; then the series, one per core.
    if (control) control->check();
    expr::read_plot_columns(columns);
    std::vector<SeriesValues> values(series.size());
    // Each job writes only its own slot values[i], so the vector needs no lock; only the shared
    // counter of finished jobs is atomic.
    std::atomic<std::size_t> done{0};
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < series.size(); ++i)
        jobs.emplace_back([&, i] {
            // A cancelled control stops the work here, before the series is computed.
            if (control) control->check();
            const auto& [k, y] = series[i];
            SeriesValues v = drawn_series_values(datasets[k], y, x_scale_text, y_scale_text);
            // Summarised here rather than by the first drawing, on the window's thread.
            v.summary = figure::SeriesSummary::of(v.xs.data(), v.ys.data(), v.xs.size());
            values[i] = std::move(v);
            // For example, 3 of 4 series done stores 0.75, which the progress callback shows as
            // "描画中… 75%".
            if (control)
                control->progress.store(static_cast<double>(++done) / static_cast<double>(series.size()));
        });
    JobBatch batch(std::move(jobs));
    // Every job is waited for before returning, because the jobs hold references to locals of this
    // function.
    for (std::size_t i = 0; i < batch.size(); ++i) batch.wait(i);
    SeriesTable table;
    // Keyed by (dataset index, Y name), the same key draw_series looks up.
    for (std::size_t i = 0; i < series.size(); ++i) table.emplace(std::move(series[i]), std::move(values[i]));
    return table;
}

std::uint64_t drawn_points(const std::vector<Dataset>& datasets) {
    std::uint64_t points = 0;
    for (const auto& ds : datasets)
        if (drawn(ds)) points += ds.rows.rows() * drawn_y_columns(ds).size();
    return points;
}

SeriesValues PlotComposer::series_values(const Dataset& ds, const std::string& y_name) const {
    const auto& r = ctx_.state.plot.range;
    auto v = expr::_build_xy_for_plot_with_file_expr(ds, y_name, r.x_scale_var.get(), r.y_scale_var.get());
    // Unlike drawn_series_values, non-finite pairs are kept and no summary is made.
    return SeriesValues{std::move(v.x), std::move(v.y), {}};
}

void PlotComposer::init_figure() {
    Axes& ax = view_.main_axes();
    ax.title.text = QString("くおるべくす %1 ").arg(kAppVersion);
    ax.title.font.size_pt = 24;
    ax.title.font.bold = true;
    ax.title.font.families = QStringList{"Yu Gothic"};
    ax.title.color = QColor("#00008b");
    const auto& a = ctx_.state.plot.axes;
    ax.xaxis().label.text = q(a.xlabel_var.get());
    ax.yaxis().label.text = q(a.ylabel_var.get());
    ax.xaxis().major_grid.visible = true;
    ax.yaxis().major_grid.visible = true;
}

void PlotComposer::plot() {
    AppState& st = ctx_.state;
    // Markers are removed even when the drawing stops below for lack of files.
    call_quietly(hooks.remove_detection_markers);
    // A function curve alone is drawn with no files loaded.
    if (st.datasets.empty() && !st.plot.func.func_enable_var.get()) {
        ctx_.ui.show_info("情報", "先にファイルを追加してください。");
        return;
    }
    // This drawing supersedes one still being prepared.
    if (preparing_) {
        // Cancelling stops the old job, and clearing preparing_ makes its completion return early,
        // because it no longer matches.
        preparing_->control.cancel.store(true);
        preparing_.reset();
    }
    // Without a runner, every drawing, however large, happens before plot returns.
    if (runner_ && drawn_points(st.datasets) > kBackgroundPoints) {
        prepare_in_background();
        return;
    }
    const auto& r = st.plot.range;
    compose(st.datasets, drawn_series_table(st.datasets, r.x_scale_var.get(), r.y_scale_var.get()));
}

void PlotComposer::prepare_in_background() {
    const auto progress_text = [](double fraction) {
        return "描画中… " + std::to_string(static_cast<int>(fraction * 100.0)) + "%";
    };
    auto prep = std::make_shared<Preparation>();
    // The job works on this copy and the copied factors, so the window can edit the list
    // meanwhile, and the table's indices still match the list compose draws.
    prep->datasets = ctx_.state.datasets;
    prep->x_scale = ctx_.state.plot.range.x_scale_var.get();
    prep->y_scale = ctx_.state.plot.range.y_scale_var.get();
    preparing_ = prep;
    ctx_.state.status_var.set(progress_text(0.0));
    runner_->start(
        prep->control,
        [prep] {
            try {
                prep->values = drawn_series_table(prep->datasets, prep->x_scale, prep->y_scale, &prep->control);
            } catch (const JobCancelled&) {
            } catch (...) {
                prep->failure = std::current_exception();
            }
        },
        [this, prep, progress_text] {
            // Progress is shown only while this preparation is still the current one.
            if (preparing_ == prep) ctx_.state.status_var.set(progress_text(prep->control.progress.load()));
        },
        [this, prep] {
            if (preparing_ != prep) return;  // superseded by a later drawing
            preparing_.reset();
            // A cancellation that left this preparation current reports the stop and leaves the
            // graph untouched.
            if (prep->control.cancel.load()) {
                ctx_.state.status_var.set("描画を中止しました。");
                return;
            }
            try {
                if (prep->failure) std::rethrow_exception(prep->failure);
                compose(prep->datasets, std::move(prep->values));
            } catch (const std::exception& e) {
                log::exception("plot error", e);
                ctx_.ui.show_error("描画", std::string("描画に失敗しました。\n") + e.what());
            }
        });
}

void PlotComposer::compose(const std::vector<Dataset>& datasets, SeriesTable values) {
    AppState& st = ctx_.state;
    const PlotSettings& ps = st.plot;
    Axes& ax = view_.main_axes();
    // The overlay's owner removes its artists while they still exist; clearing would
    // leave it holding ones that are gone.
    call_quietly(hooks.remove_analysis_overlay);
    ax.clear();
    // Clearing removed the zero-line and fit-report artists, so their handles are dropped too.
    view_.x0_line = {};
    view_.y0_line = {};
    view_._fit_report_lines.clear();
    // The scale is set on the cleared axes before any series is drawn; right_axes sets it again
    // for a twin created later.
    axes_.update_axis_scale();
    // The twin is removed at every drawing and comes back only if a series or the curve asks for
    // it.
    view_.remove_right_axis();
    Pass pass{datasets, values, ax, false, {}};

    for (std::size_t k = 0; k < datasets.size(); ++k) draw_dataset(pass, k);

    if (ps.func.func_enable_var.get() && hooks.draw_function_curve) {
        try {
            // Surrounding spaces are ignored; any value other than "右Y軸" draws on the main axes.
            Axes& target = trimmed(ps.func.func_axis_var.get()) == "右Y軸" ? right_axes(pass) : ax;
            hooks.draw_function_curve(target);
        } catch (const std::exception& e) {
            // A curve failure is only logged; labels, ticks and legend are still finished.
            log::exception(std::string("function plot error: ") + e.what(), e);
        }
    }
    finish_axes(pass);
    // The figure is redrawn at once here, whereas the legend and clear operations only ask for a
    // later redraw.
    view_.redraw_now();

    if (!pass.skips.empty()) {
        st.status_var.set("描画完了（いくつかスキップあり）");
        std::string text;
        // Skip lines are joined with newlines into one message.
        for (const auto& s : pass.skips) text += (text.empty() ? "" : "\n") + s;
        ctx_.ui.show_info("スキップ情報", text);
    } else {
        st.status_var.set("描画完了");
    }
}

Axes& PlotComposer::right_axes(Pass& pass) {
    pass.right_used = true;
    Axes& r = view_.ensure_right_axis();
    // Called again so a twin made just now gets the current scale mode.
    axes_.update_axis_scale();
    return r;
}

void PlotComposer::draw_dataset(Pass& pass, std::size_t k) {
    const Dataset& ds = pass.datasets[k];
    // Hidden datasets are passed over without a skip line; the checks below report only the first
    // reason that applies.
    if (!ds.visible) return;
    const std::string name = ds.display_name();
    if (ds.headers.empty() || ds.rows.empty()) {
        pass.skips.push_back(name + ": データがありません。スキップ");
        return;
    }
    if (ds.x_name.empty() || !contains(ds.headers, ds.x_name)) {
        pass.skips.push_back(name + ": X列が未設定/不在。スキップ");
        return;
    }
    const std::vector<std::string> ys = drawn_y_columns(ds);
    if (ys.empty()) {
        pass.skips.push_back(name + ": Y列が未設定/不在。スキップ");
        return;
    }
    for (const auto& y : ys) draw_series(pass, k, y);
}

void PlotComposer::draw_series(Pass& pass, std::size_t k, const std::string& y) {
    const PlotSettings& ps = ctx_.state.plot;
    const Dataset& ds = pass.datasets[k];
    const auto found = pass.values.find({k, y});
    // A series with no entry, or with no finite pairs left, is silently not drawn.
    if (found == pass.values.end() || found->second.xs.empty()) return;
    SeriesValues& finite = found->second;

    const ResolvedSeriesStyle style = resolve_series_style(ps, ds, k, y);
    Axes& target = style.right_axis ? right_axes(pass) : pass.ax;
    const figure::LineProps props = style.line_props();
    const DrawnSeries drawn{style.label, style.color, &target, &target != &pass.ax, &finite};

    bool segmented = false;
    if (hooks.draw_cv_segments) {
        try {
            // An empty result, or an exception (logged), means the series is drawn plainly.
            segmented = hooks.draw_cv_segments(k, drawn, props, style.scatter).value_or(false);
        } catch (const std::exception& e) {
            log::exception("cv segment drawing error", e);
            segmented = false;
        }
    }
    if (segmented) return;

    // The values go into the artist; copied only when the fit still needs them.
    const bool fitted = ps.fit.fit_enable_var.get() && hooks.add_fit;
    // Without a fit, the values are moved into the artist and finite is left empty; with a fit,
    // they are copied, because fit_series.values still points at them.
    const auto take = [fitted](std::vector<double>& v) -> std::vector<double> {
        if (fitted) return v;
        return std::move(v);
    };
    figure::PointSeries* series = nullptr;
    if (style.scatter)
        series = &target.scatter(take(finite.xs), take(finite.ys), style.scatter_props(), q(style.label));
    else
        series = &target.plot(take(finite.xs), take(finite.ys), props, q(style.label));
    // The summary was made by drawn_series_table, on the runner's threads when prepared in the
    // background.
    series->set_summary(finite.summary);
    if (fitted) {
        DrawnSeries fit_series = drawn;
        if (ps.axes.only_bottom_left_axes_var.get()) {
            // With only bottom and left axes shown, the fit goes on the main axes even for a
            // right-axis series.
            fit_series.axes = &pass.ax;
            fit_series.on_right = false;
        }
        hooks.add_fit(fit_series);
    }
}

void PlotComposer::finish_axes(Pass& pass) {
    AppState& st = ctx_.state;
    const auto& a = st.plot.axes;
    Axes& ax = pass.ax;
    const std::string xl = trimmed(a.xlabel_var.get()), yl = trimmed(a.ylabel_var.get());
    // Empty or blank labels fall back to the default names.
    ax.xaxis().label.text = q(xl.empty() ? "X軸" : xl);
    ax.yaxis().label.text = q(yl.empty() ? "Y軸" : yl);
    if (pass.right_used && view_.ax2) {
        const std::string rl = trimmed(a.right_ylabel_var.get());
        view_.ax2->yaxis().label.text = q(rl.empty() ? "右Y軸" : rl);
    }

    // Limits come before the locators, and the locators before the grid and the rest.
    axes_.apply_axis_limits();
    axes_.update_tick_locators(false);
    axes_.update_grid();
    axes_.update_axis_inversion();
    axes_.update_title_visibility();
    axes_.update_tick_direction();
    axes_.update_zero_axes_lines();
    try {
        hooks._draw_scale_arrow();
    } catch (const std::exception& e) {
        log::exception("scale arrow error", e);
    }

    if (a.legend_var.get()) {
        // The right twin's entries are merged into one legend on the main axes; the old legend is
        // removed first so only one remains.
        std::vector<figure::LegendEntry> entries = ax.legend_entries();
        if (view_.ax2)
            for (auto& e : view_.ax2->legend_entries()) entries.push_back(std::move(e));
        ax.remove_legend();
        if (!entries.empty()) ax.set_legend(figure::Legend(std::move(entries)));
        hooks.refill_fit_report(view_._fit_report_lines);
    } else if (ax.legend()) {
        // When switched off, the legend is hidden rather than removed, so update_legend can show
        // it again.
        ax.legend()->visible = false;
    }
    // Using the right axis turns its tick setting on; setting the variable also fires its
    // observer, and the update below applies it as well.
    if (pass.right_used && !a.right_y_ticks_show_var.get()) st.plot.axes.right_y_ticks_show_var.set(true);

    axes_.update_spine_linewidth();
    axes_.update_label_sizes();
    axes_.update_font_family();
    axes_.update_tick_appearance();
    axes_.update_axis_label_visibility();
    axes_.update_ticklabel_visibility();
    axes_.update_tick_side_visibility();
}

void PlotComposer::update_legend() {
    try {
        if (!view_.ax) return;
        Axes& ax = *view_.ax;
        if (ctx_.state.plot.axes.legend_var.get()) {
            // An existing legend is shown again; otherwise one is built from the main axes'
            // entries only, not the twin's. Any failure here is swallowed.
            if (ax.legend())
                ax.legend()->visible = true;
            else if (holds_series(&ax))
                ax.set_legend(figure::Legend(ax.legend_entries()));
        } else if (ax.legend()) {
            ax.legend()->visible = false;
        }
        view_.redraw_later();
    } catch (...) {
    }
}

void PlotComposer::_rebuild_legend_from_visible() {
    try {
        if (!view_.ax) return;
        Axes& ax = *view_.ax;
        std::vector<figure::LegendEntry> all = ax.legend_entries();
        if (view_.ax2)
            for (auto& e : view_.ax2->legend_entries()) all.push_back(std::move(e));
        std::vector<figure::LegendEntry> kept;
        std::vector<QString> seen;
        for (auto& e : all) {
            // Entries with empty labels or labels starting with '_' are dropped, and a repeated
            // label keeps its first entry, main axes before twin; "A" on both axes gives one
            // entry.
            if (e.label.isEmpty() || e.label.startsWith('_')) continue;
            if (std::find(seen.begin(), seen.end(), e.label) != seen.end()) continue;
            seen.push_back(e.label);
            kept.push_back(std::move(e));
        }
        ax.remove_legend();
        // The legend stays removed when nothing is kept or when it is switched off.
        if (!kept.empty() && ctx_.state.plot.axes.legend_var.get()) ax.set_legend(figure::Legend(std::move(kept)));
        view_.redraw_later();
    } catch (...) {
    }
}

void PlotComposer::clear_current_plot() {
    try {
        // The preview overlay and the detection markers go first, while their artists are
        // still on the axes that clearing is about to empty.
        call_quietly(hooks.remove_analysis_overlay);
        call_quietly(hooks.remove_detection_markers);
        if (view_.ax) {
            Axes& ax = *view_.ax;
            ax.clear();
            view_.x0_line = {};
            view_.y0_line = {};
            ax.title.text = "ここにグラフが表示されます";
            // A default font at 12 pt in black replaces init_figure's large bold title.
            ax.title.font = figure::FontSpec{};
            ax.title.font.size_pt = 12.0;
            ax.title.color = Qt::black;
            const auto& a = ctx_.state.plot.axes;
            ax.xaxis().label.text = q(a.xlabel_var.get());
            ax.yaxis().label.text = q(a.ylabel_var.get());
            // Unlike init_figure, which always turns the grid on, the grid here follows the grid
            // setting.
            ax.xaxis().major_grid.visible = a.grid_var.get();
            ax.yaxis().major_grid.visible = a.grid_var.get();
        }
        view_.remove_right_axis();
        // Each update is isolated so that one failure does not skip the others.
        const auto quietly = [](auto&& f) {
            try {
                f();
            } catch (...) {
            }
        };
        quietly([&] { axes_.update_axis_scale(); });
        quietly([&] { axes_.update_tick_locators(false); });
        quietly([&] { axes_.update_grid(); });
        quietly([&] { axes_.update_tick_direction(); });
        quietly([&] { axes_.update_axis_label_visibility(); });
        quietly([&] { axes_.update_ticklabel_visibility(); });
        view_.redraw_later();
        ctx_.state.status_var.set("グラフをクリアしました。");
    } catch (const std::exception& e) {
        // Only failures of the clearing itself reach the status line; the hooks and updates above
        // fail silently.
        ctx_.state.status_var.set(std::string("グラフのクリアでエラー: ") + e.what());
    }
}

}  // namespace quorvex::plot
