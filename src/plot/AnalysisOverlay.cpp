/*
 * Draws the analysis preview result on the main axes as a line, markers or sticks, and keeps the
 * ids of what it drew so remove can take off exactly those artists. Each apply first removes the
 * previous overlay, drops non-finite points, falls back to fixed defaults for empty or non-finite
 * style settings, and then rebuilds the legend so the preview's entry joins those of both Y axes.
 */
#include "plot/AnalysisOverlay.h"

#include <cmath>
#include <memory>
#include <optional>

#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {
namespace {

// Nearly opaque, and a z-order of 10 draws the preview above the ordinary series.
constexpr double kOverlayAlpha = 0.95;
constexpr double kOverlayZorder = 10;

std::string stripped(std::string_view s) {
    return std::string(unicode::trim(s));
}

// The line code of a preview line-style text: the style table's, "None" for "なし (None)",
// dashed for anything else.
figure::LineStyle line_style_of(const std::string& text) {
    if (stripped(text) == "なし (None)") return figure::LineStyle::None;
    for (const auto& e : kLineStyles)
        if (e.text == stripped(text)) return figure::line_style_from_code(e.code).value_or(figure::LineStyle::Dashed);
    return figure::LineStyle::Dashed;
}

figure::Marker marker_of(const std::string& text) {
    // Marker texts with no known code give a circle.
    return figure::marker_from_code(_marker_text_to_code(text)).value_or(figure::Marker::Circle);
}

// A case-insensitive prefix test after trimming: " Log10 " and "LOG" both count as logarithmic.
bool log_scale(const std::string& mode) {
    std::string lower = stripped(mode);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.starts_with("log");
}

}  // namespace

void AnalysisOverlay::remove() {
    // Without axes nothing is removed, but the id list is still cleared.
    if (view_.ax)
        for (const auto id : an_preview_artists_) view_.ax->remove(id);  // gone already: ignored
    an_preview_artists_.clear();
    // The legend is rebuilt from the visible series, so the preview's entry disappears with it.
    composer_._rebuild_legend_from_visible();
    view_.redraw_later();
}

void AnalysisOverlay::_an_apply_preview_overlay() {
    const AppState& st = ctx_.state;
    const auto& ps = st.analysis.preview;
    const auto& result = st.an_preview_cache;
    // No overlay when it is switched off, there is no cached result, or the result is empty.
    if (!ps.an_preview_show_on_main_var.get() || !result || result->size() == 0) {
        remove();
        return;
    }
    // Removal comes first, so each apply leaves at most the one artist drawn below.
    remove();
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i < result->size(); ++i) {
        if (!std::isfinite(result->xs[i]) || !std::isfinite(result->ys[i])) continue;
        xs.push_back(result->xs[i]);
        ys.push_back(result->ys[i]);
    }
    // When every point is non-finite, nothing is drawn; the redraw was already requested by
    // remove.
    if (xs.empty()) return;

    // An empty colour setting, and a colour text that cannot be parsed, both give #ff00aa.
    const std::string color_text = ps.an_preview_color_var.get().empty() ? "#ff00aa" : ps.an_preview_color_var.get();
    const QColor color = figure::parse_color(color_text).value_or(QColor("#ff00aa"));
    const QString label = QString::fromStdString("解析プレビュー:" + result->y_name);
    const double width = std::isfinite(ps.an_preview_lw_var.get()) ? ps.an_preview_lw_var.get() : 1.6;
    const double msize = std::isfinite(ps.an_preview_ms_var.get()) ? ps.an_preview_ms_var.get() : 3.0;
    std::string mode = stripped(ps.an_preview_mode_var.get());
    if (mode.empty()) mode = "ライン";
    figure::Axes& ax = view_.main_axes();
    const bool legend_on = st.plot.axes.legend_var.get();

    figure::Artist* drawn = nullptr;
    std::optional<figure::LegendEntry> extra;
    if (mode == "スティック") {
        std::string base = stripped(ps.an_preview_stick_base_var.get());
        // An empty base, or one that cannot be parsed, puts the sticks' base at y0 = 0.
        const double y0 = parse_float(base.empty() ? "0" : base).value_or(0.0);
        const bool any_non_positive = std::any_of(ys.begin(), ys.end(), [](double y) { return y <= 0; });
        // On a log Y axis both the base and every y must be positive: y0 = 0, or any y of 0 or
        // less, is refused with a message, and the overlay stays removed.
        if (log_scale(st.plot.range.y_axis_scale_mode_var.get()) && (y0 <= 0 || any_non_positive)) {
            ctx_.ui.show_info("プレビュー（スティック）",
                              "対数Y軸では y0 と全てのYが正である必要があります。y0>0 にしてください。");
            view_.redraw_later();
            return;
        }
        drawn = &ax.sticks(xs, ys, y0, figure::StrokeProps{color, width, figure::LineStyle::Solid});
        // The sticks carry no label themselves; the legend shows a plain line for them.
        extra = figure::LegendEntry{label, nullptr,
                                    std::make_shared<figure::Line>(std::vector<double>{}, std::vector<double>{},
                                                                   figure::LineProps{color, width})};
    } else {
        figure::LineProps props{color, width, line_style_of(ps.an_preview_ls_var.get()),
                                marker_of(ps.an_preview_marker_var.get()), msize};
        // "マーカー" keeps the chosen marker but draws no line between the points.
        if (mode == "マーカー") props.style = figure::LineStyle::None;
        drawn = &ax.plot(std::move(xs), std::move(ys), props, label);
    }
    drawn->alpha = kOverlayAlpha;
    drawn->zorder = kOverlayZorder;
    // Only the drawn artist's id is kept; the legend proxy is not added to the axes.
    an_preview_artists_.push_back(drawn->id());
    // The stick proxy reaches the legend only through `extra`, and only when the legend is on.
    if (legend_on) rebuild_legend(std::move(extra));
    view_.redraw_later();
}

void AnalysisOverlay::rebuild_legend(std::optional<figure::LegendEntry> extra) {
    figure::Axes& ax = *view_.ax;
    // Entries of the main axes come first, then those of the second Y axis, then `extra`.
    std::vector<figure::LegendEntry> entries = ax.legend_entries();
    if (view_.ax2)
        for (auto& e : view_.ax2->legend_entries()) entries.push_back(std::move(e));
    if (extra) entries.push_back(std::move(*extra));
    // The existing legend's parameters are carried over so its placement and look survive the
    // rebuild; when no entries are left, no legend is set.
    const figure::LegendParams params = ax.legend() ? ax.legend()->params : figure::LegendParams{};
    ax.remove_legend();
    if (!entries.empty()) ax.set_legend(figure::Legend(std::move(entries), params));
}

}  // namespace quorvex::plot
