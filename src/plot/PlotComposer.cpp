#include "plot/PlotComposer.h"

#include <cmath>

#include "core/base/FloatParse.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/expr/FileExpr.h"
#include "core/plot/Palette.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {
namespace {

using figure::Axes;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string trimmed(std::string_view s) { return std::string(unicode::trim(s)); }

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

QColor color_or(const std::optional<std::string>& text, const QColor& fallback) {
    if (!text || text->empty()) return fallback;
    return figure::parse_color(*text).value_or(fallback);
}

figure::LineStyle line_style(const std::string& code) {
    return figure::line_style_from_code(code).value_or(figure::LineStyle::Solid);
}

figure::Marker marker(const std::string& code) { return figure::marker_from_code(code).value_or(figure::Marker::None); }

// The global style of step 3, resolved once per drawing.
struct GlobalStyle {
    bool scatter;
    std::string line_code;
    std::string marker_code;  // "None" for no marker
    double width;
    double size;
};

GlobalStyle global_style(const SeriesSettings& s) {
    GlobalStyle g;
    g.scatter = s.plot_type_var.get().starts_with("散布");
    g.line_code = _ls_text_to_code(s.linestyle_var.get());
    g.marker_code = _marker_text_to_code(s.marker_var.get());
    const bool markers_on = s.markers_enabled_var.get();
    if (!markers_on && !g.scatter) g.marker_code = "None";
    g.width = std::isfinite(s.linewidth_var.get()) ? s.linewidth_var.get() : 1.0;
    g.size = std::isfinite(s.markersize_var.get()) ? s.markersize_var.get() : 2.0;
    return g;
}

}  // namespace

SeriesValues PlotComposer::series_values(const Dataset& ds, const std::string& y_name) const {
    const auto& r = ctx_.state.plot.range;
    auto v = expr::_build_xy_for_plot_with_file_expr(ds, y_name, r.x_scale_var.get(), r.y_scale_var.get());
    return SeriesValues{std::move(v.x), std::move(v.y)};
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
    const PlotSettings& ps = st.plot;
    try {
        hooks.remove_detection_markers();
    } catch (...) {
    }
    if (st.datasets.empty() && !ps.func.func_enable_var.get()) {
        ctx_.ui.show_info("情報", "先にファイルを追加してください。");
        return;
    }
    const GlobalStyle g = global_style(ps.series);

    Axes& ax = view_.main_axes();
    ax.clear();
    view_.x0_line = nullptr;
    view_.y0_line = nullptr;
    view_._fit_report_lines.clear();
    axes_.update_axis_scale();
    view_.remove_right_axis();
    bool right_used = false;
    std::vector<std::string> skips;
    const bool only_left = ps.axes.only_bottom_left_axes_var.get();
    const auto right_axes = [&]() -> Axes& {
        right_used = true;
        Axes& r = view_.ensure_right_axis();
        axes_.update_axis_scale();
        return r;
    };

    for (std::size_t k = 0; k < st.datasets.size(); ++k) {
        const Dataset& ds = st.datasets[k];
        if (!ds.visible) continue;
        const std::string name = ds.display_name();
        if (ds.headers.empty() || ds.rows.empty()) {
            skips.push_back(name + ": データがありません。スキップ");
            continue;
        }
        if (ds.x_name.empty() || !contains(ds.headers, ds.x_name)) {
            skips.push_back(name + ": X列が未設定/不在。スキップ");
            continue;
        }
        std::vector<std::string> ys;
        for (const auto& y : ds.y_names)
            if (contains(ds.headers, y) && y != ds.x_name) ys.push_back(y);
        if (ys.empty()) {
            skips.push_back(name + ": Y列が未設定/不在。スキップ");
            continue;
        }
        const QColor file_color =
            color_or(ds.color, figure::parse_color(get_auto_color_for_index(static_cast<long>(k))).value());

        for (const auto& y : ys) {
            const SeriesValues values = series_values(ds, y);
            SeriesValues finite;
            for (std::size_t i = 0; i < std::min(values.xs.size(), values.ys.size()); ++i) {
                if (std::isfinite(values.xs[i]) && std::isfinite(values.ys[i])) {
                    finite.xs.push_back(values.xs[i]);
                    finite.ys.push_back(values.ys[i]);
                }
            }
            if (finite.xs.empty()) continue;

            const auto found = ds.series_styles.find(y);
            const SeriesStyle style = found == ds.series_styles.end() ? SeriesStyle{} : found->second;
            const std::string ls = style.linestyle && is_line_code(*style.linestyle) ? *style.linestyle : g.line_code;
            const QColor color = color_or(style.color, file_color);
            const double width = style.linewidth && *style.linewidth > 0 ? *style.linewidth : g.width;
            const double size = style.markersize && *style.markersize > 0 ? *style.markersize : g.size;
            std::string mk = g.marker_code;
            if (style.marker && is_marker_code(*style.marker)) mk = *style.marker;
            if (!ps.series.markers_enabled_var.get() && !g.scatter) mk = "None";
            const std::string label =
                style.label && !trimmed(*style.label).empty() ? trimmed(*style.label) : name + " : " + y;
            const bool wants_right = style.axis && [&] {
                std::string a = trimmed(*style.axis);
                std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
                return a == "right";
            }();
            Axes& target = wants_right && !only_left ? right_axes() : ax;

            figure::LineProps props;
            props.color = color;
            props.width_pt = width;
            props.style = line_style(ls);
            props.marker = marker(mk);
            props.marker_size_pt = size;
            const DrawnSeries drawn{label, color, &target, &target != &ax, &finite};

            bool segmented = false;
            if (hooks.draw_cv_segments) {
                try {
                    segmented = hooks.draw_cv_segments(k, drawn, props, g.scatter).value_or(false);
                } catch (const std::exception& e) {
                    log::exception("cv segment drawing error", e);
                    segmented = false;
                }
            }
            if (segmented) continue;

            if (g.scatter) {
                figure::ScatterProps sp;
                sp.color = color;
                sp.marker = props.marker == figure::Marker::None ? figure::Marker::Circle : props.marker;
                sp.area_pt2 = size * size;
                sp.edge_width_pt = width;
                target.scatter(finite.xs, finite.ys, sp, q(label));
            } else {
                target.plot(finite.xs, finite.ys, props, q(label));
            }
            if (ps.fit.fit_enable_var.get() && hooks.add_fit) {
                DrawnSeries fit_series = drawn;
                if (only_left) {
                    fit_series.axes = &ax;
                    fit_series.on_right = false;
                }
                hooks.add_fit(fit_series);
            }
        }
    }

    if (ps.func.func_enable_var.get() && hooks.draw_function_curve) {
        try {
            Axes& target = trimmed(ps.func.func_axis_var.get()) == "右Y軸" ? right_axes() : ax;
            hooks.draw_function_curve(target);
        } catch (const std::exception& e) {
            log::exception(std::string("function plot error: ") + e.what(), e);
        }
    }

    const auto& a = ps.axes;
    const std::string xl = trimmed(a.xlabel_var.get()), yl = trimmed(a.ylabel_var.get());
    ax.xaxis().label.text = q(xl.empty() ? "X軸" : xl);
    ax.yaxis().label.text = q(yl.empty() ? "Y軸" : yl);
    if (right_used && view_.ax2) {
        const std::string rl = trimmed(a.right_ylabel_var.get());
        view_.ax2->yaxis().label.text = q(rl.empty() ? "右Y軸" : rl);
    }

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
        std::vector<figure::LegendEntry> entries = ax.legend_entries();
        if (view_.ax2)
            for (auto& e : view_.ax2->legend_entries()) entries.push_back(std::move(e));
        ax.remove_legend();
        if (!entries.empty()) ax.set_legend(figure::Legend(std::move(entries)));
        hooks.refill_fit_report(view_._fit_report_lines);
    } else if (ax.legend()) {
        ax.legend()->visible = false;
    }
    if (right_used && !a.right_y_ticks_show_var.get()) st.plot.axes.right_y_ticks_show_var.set(true);

    axes_.update_spine_linewidth();
    axes_.update_label_sizes();
    axes_.update_font_family();
    axes_.update_tick_appearance();
    axes_.update_axis_label_visibility();
    axes_.update_ticklabel_visibility();
    axes_.update_tick_side_visibility();
    view_.redraw_now();

    if (!skips.empty()) {
        st.status_var.set("描画完了（いくつかスキップあり）");
        std::string text;
        for (const auto& s : skips) text += (text.empty() ? "" : "\n") + s;
        ctx_.ui.show_info("スキップ情報", text);
    } else {
        st.status_var.set("描画完了");
    }
}

void PlotComposer::update_legend() {
    try {
        if (!view_.ax) return;
        Axes& ax = *view_.ax;
        if (ctx_.state.plot.axes.legend_var.get()) {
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
            if (e.label.isEmpty() || e.label.startsWith('_')) continue;
            if (std::find(seen.begin(), seen.end(), e.label) != seen.end()) continue;
            seen.push_back(e.label);
            kept.push_back(std::move(e));
        }
        ax.remove_legend();
        if (!kept.empty() && ctx_.state.plot.axes.legend_var.get()) ax.set_legend(figure::Legend(std::move(kept)));
        view_.redraw_later();
    } catch (...) {
    }
}

void PlotComposer::clear_current_plot() {
    try {
        if (view_.ax) {
            Axes& ax = *view_.ax;
            ax.clear();
            view_.x0_line = nullptr;
            view_.y0_line = nullptr;
            ax.title.text = "ここにグラフが表示されます";
            ax.title.font = figure::FontSpec{};
            ax.title.font.size_pt = 12.0;
            ax.title.color = Qt::black;
            const auto& a = ctx_.state.plot.axes;
            ax.xaxis().label.text = q(a.xlabel_var.get());
            ax.yaxis().label.text = q(a.ylabel_var.get());
            ax.xaxis().major_grid.visible = a.grid_var.get();
            ax.yaxis().major_grid.visible = a.grid_var.get();
        }
        view_.remove_right_axis();
        for (const auto* hook : {&hooks.remove_analysis_overlay, &hooks.remove_detection_markers}) {
            try {
                (*hook)();
            } catch (...) {
            }
        }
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
        ctx_.state.status_var.set(std::string("グラフのクリアでエラー: ") + e.what());
    }
}

}  // namespace quorvex::plot
