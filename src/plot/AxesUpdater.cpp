/*
 * Applies the range and axes groups of the plot settings to the main axes and, when present, the
 * right (twin) axes, changing them in place. Most appearance methods run through on_axes, which
 * does nothing without main axes, runs the change, asks for a deferred redraw only on success, and
 * logs or swallows exceptions. apply_axis_limits, update_axis_inversion and update_tick_locators
 * keep their own try blocks instead. Limits come either from finite data extents padded by a
 * margin ratio or from typed entries parsed without popups. Scale and limit changes end with
 * update_tick_locators(false), and the bottom-left-only switch rewrites settings and then
 * reapplies tick sides, labels, locators and grid.
 */
#include "plot/AxesUpdater.h"

#include <algorithm>
#include <cmath>

#include "core/base/FloatParse.h"
#include "core/base/Log.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"
#include "core/plot/StyleTables.h"
#include "figure/text/Fonts.h"

namespace quorvex::plot {
namespace {

using figure::Axes;
using figure::Axis;
using figure::Side;

// Any mode string containing "log" anywhere counts as logarithmic; every other string is treated
// as linear.
bool is_log(const std::string& mode) {
    return mode.find("log") != std::string::npos;
}

figure::Scale scale_of(const std::string& mode) {
    return is_log(mode) ? figure::Scale::Log10 : figure::Scale::Linear;
}

// Smallest and largest finite X and Y over the lines and scatter series of an axes.
struct Extents {
    // Each stays nullopt until a finite value is seen, so an axes whose series hold no finite data
    // yields no extent on that coordinate.
    std::optional<AxesUpdater::Range> x, y;
};

// NaN and infinities are skipped. The first finite value starts a zero-width range and later ones
// widen it, e.g. 3, then -1, then 5 gives {-1, 5}.
void widen(std::optional<AxesUpdater::Range>& r, double v) {
    if (!std::isfinite(v)) return;
    if (!r)
        r = AxesUpdater::Range{v, v};
    else
        r = AxesUpdater::Range{std::min(r->lo, v), std::max(r->hi, v)};
}

// Only Line and Scatter artists are read, cast by their kind tag. X and Y are widened
// independently, so a point with a NaN Y still contributes its X.
Extents _gather_artists_limits(const Axes& axes) {
    Extents e;
    for (const auto& a : axes.artists()) {
        if (a->kind() != figure::ArtistKind::Line && a->kind() != figure::ArtistKind::Scatter) continue;
        const auto& series = static_cast<const figure::PointSeries&>(*a);
        for (double v : series.xs()) widen(e.x, v);
        for (double v : series.ys()) widen(e.y, v);
    }
    return e;
}

// An inverted axis gets hi first, so limits() afterwards returns a descending pair;
// update_axis_inversion detects inversion from that order.
void set_range(Axis& axis, const AxesUpdater::Range& r, bool inverted) {
    if (inverted)
        axis.set_limits(r.hi, r.lo);
    else
        axis.set_limits(r.lo, r.hi);
}

// Forwards to the axis' own iteration; the callback gets the TickSideParams of each side to
// modify.
template <typename F>
void each_side(Axis& axis, F&& f) {
    axis.for_each_side(std::forward<F>(f));
}

// Only the point size is set; every other font field keeps its default.
figure::FontSpec title_font() {
    figure::FontSpec f;
    f.size_pt = 12.0;
    return f;
}

// Display text is mapped to a style code and then to a LineStyle; text that maps to no known style
// falls back to Solid.
figure::LineStyle line_style_of(const std::string& display_text) {
    return figure::line_style_from_code(_ls_text_to_code(display_text)).value_or(figure::LineStyle::Solid);
}

}  // namespace

// The frame of every appearance update: nothing before the axes exist, a deferred redraw
// after the change, and the update's own failure logged (or ignored) instead of raised.
template <typename F>
void AxesUpdater::on_axes(const char* failure_log, F&& change) {
    // Without main axes the change is skipped entirely, so no redraw is requested either.
    if (!view_.ax) return;
    try {
        change();
        view_.redraw_later();
    } catch (const std::exception& e) {
        // A null failure_log silences logging; exceptions not derived from std::exception are
        // always swallowed.
        if (failure_log) log::exception(std::string(failure_log) + e.what(), e);
    } catch (...) {
    }
}

// Text is trimmed before parsing, and NaN is rejected while infinities pass, e.g. " 2.5 " gives
// 2.5 and "nan" gives nothing.
std::optional<double> AxesUpdater::_parse_float_no_popup(const std::string& text) {
    const auto v = parse_float(unicode::trim(text));
    if (!v || std::isnan(*v)) return std::nullopt;
    return v;
}

std::optional<double> AxesUpdater::_parse_positive_float_or_none(const std::string& text) {
    const auto v = parse_float(unicode::trim(text));
    // !(v > 0) rejects zero, negatives and NaN in one test; +inf still passes.
    if (!v || !(*v > 0)) return std::nullopt;
    return v;
}

std::optional<AxesUpdater::Range> AxesUpdater::_pad(std::optional<Range> extent, double m) {
    if (!extent) return std::nullopt;
    // The ends are reordered, so a descending extent pads the same way as an ascending one.
    const double lo = std::min(extent->lo, extent->hi), hi = std::max(extent->lo, extent->hi);
    // A single value c widens by max(1, |c|/100): 200 gives 198..202, and 0 gives -1..1, so the
    // axis never gets zero width.
    if (lo == hi) {
        const double d = std::max(1.0, std::abs(lo) * 0.01);
        return Range{lo - d, hi + d};
    }
    // The margin is a fraction of the span on each side: 0..10 with m = 0.05 gives -0.5..10.5, and
    // m = 0 keeps the data bounds exactly.
    const double span = hi - lo;
    return Range{lo - span * m, hi + span * m};
}

void AxesUpdater::update_axis_scale() {
    on_axes("update_axis_scale error: ", [&] {
        const auto& r = settings().range;
        // Each axis has its own try so a failed X scale still lets Y be set; the error goes to the
        // status line.
        try {
            view_.ax->xaxis().set_scale(scale_of(r.x_axis_scale_mode_var.get()));
        } catch (const std::exception& e) {
            status(std::string("X軸スケール設定エラー: ") + e.what());
        }
        try {
            view_.ax->yaxis().set_scale(scale_of(r.y_axis_scale_mode_var.get()));
        } catch (const std::exception& e) {
            status(std::string("Y軸スケール設定エラー: ") + e.what());
        }
        // The right axes follow the left Y mode, and their failures are ignored.
        if (view_.ax2) {
            try {
                view_.ax2->yaxis().set_scale(scale_of(r.y_axis_scale_mode_var.get()));
            } catch (...) {
            }
        }
        // Locators depend on log versus linear mode, so they are chosen again after every scale
        // change; false avoids a second redraw here.
        update_tick_locators(false);
    });
}

void AxesUpdater::apply_axis_limits() {
    try {
        // Skips with a status message when holds_series is false for both axes, leaving the
        // current limits alone.
        if (!holds_series(view_.ax) && !holds_series(view_.ax2)) {
            status("軸設定：描画対象が無いためスキップしました。");
            return;
        }
        const auto& r = settings().range;
        // The same ratio, 0 or 5%, is stored on both axes and passed to _pad below.
        const double m = r.no_margin_mode_var.get() ? 0.0 : 0.05;
        Axes& ax = *view_.ax;
        ax.xaxis().set_margin(m);
        ax.yaxis().set_margin(m);
        // Extents come from the main axes only; the right axes are gathered separately further
        // down.
        const Extents data = _gather_artists_limits(ax);

        const auto apply = [&](Axis& axis, bool auto_on, const std::string& lo_text, const std::string& hi_text,
                               bool inverted, const std::optional<Range>& extent, const char* invalid_status) {
            const auto padded = _pad(extent, m);
            // In auto mode, limits stay untouched when there is no finite data to pad.
            if (auto_on) {
                if (padded) set_range(axis, *padded, inverted);
                return;
            }
            const auto lo = _parse_float_no_popup(lo_text), hi = _parse_float_no_popup(hi_text);
            // Both entries must parse and differ; otherwise the status says so and this call alone
            // uses the auto range, leaving the auto flag unset.
            if (!lo || !hi || *lo == *hi) {
                status(invalid_status);
                if (padded) set_range(axis, *padded, inverted);
                return;
            }
            // Manual values are used as typed, without reordering them.
            if (inverted)
                axis.set_limits(*hi, *lo);
            else
                axis.set_limits(*lo, *hi);
        };
        apply(ax.xaxis(), r.x_auto_var.get(), r.xmin_var.get(), r.xmax_var.get(), r.x_invert_var.get(), data.x,
              "X軸の手動設定が不正のため、自動に切替。");
        apply(ax.yaxis(), r.y_auto_var.get(), r.ymin_var.get(), r.ymax_var.get(), r.y_invert_var.get(), data.y,
              "Y軸の手動設定が不正のため、自動に切替。");

        // The right Y axis always takes its padded data range and ignores the manual entries; its
        // errors are swallowed.
        if (view_.ax2) {
            try {
                if (const auto padded = _pad(_gather_artists_limits(*view_.ax2).y, m))
                    set_range(view_.ax2->yaxis(), *padded, r.right_y_invert_var.get());
            } catch (...) {
            }
        }
        update_tick_locators(false);
        view_.redraw_later();
    } catch (const std::exception& e) {
        status(std::string("軸設定で例外: ") + e.what());
    }
}

// Copies the displayed limits into the entries as ordered min and max (six significant digits),
// switches both axes to manual and reapplies. Inversion is kept through the invert flags, not
// through the entry order.
void AxesUpdater::load_current_limits_to_entries() {
    auto& r = settings().range;
    try {
        if (view_.ax) {
            const auto [x0, x1] = view_.ax->xaxis().limits();
            const auto [y0, y1] = view_.ax->yaxis().limits();
            r.xmin_var.set(format_general(std::min(x0, x1), 6));
            r.xmax_var.set(format_general(std::max(x0, x1), 6));
            r.ymin_var.set(format_general(std::min(y0, y1), 6));
            r.ymax_var.set(format_general(std::max(y0, y1), 6));
        }
        // The auto flags are cleared even when there are no axes or the copy failed part-way.
        r.x_auto_var.set(false);
        r.y_auto_var.set(false);
    } catch (...) {
    }
    // Runs outside the try, so limits are reapplied even after a failed copy.
    apply_axis_limits();
}

void AxesUpdater::reset_axis_limits_to_data() {
    settings().range.x_auto_var.set(true);
    settings().range.y_auto_var.set(true);
    apply_axis_limits();
}

// Swaps limits only when their order disagrees with the flag, e.g. (0, 10) with inversion wanted
// becomes (10, 0). Equal limits are left as they are.
void AxesUpdater::update_axis_inversion() {
    try {
        const auto& r = settings().range;
        const auto fix = [](Axis& axis, bool want_inverted) {
            const auto [a, b] = axis.limits();
            if ((want_inverted && a < b) || (!want_inverted && a > b)) axis.set_limits(b, a);
        };
        if (view_.ax) {
            fix(view_.ax->xaxis(), r.x_invert_var.get());
            fix(view_.ax->yaxis(), r.y_invert_var.get());
        }
        if (view_.ax2) fix(view_.ax2->yaxis(), r.right_y_invert_var.get());
        view_.redraw_later();
    } catch (...) {
    }
}

void AxesUpdater::update_tick_locators(bool draw) {
    if (!view_.ax) return;
    try {
        const auto& a = settings().axes;
        const auto& r = settings().range;
        // Minor positions are needed for the minor grid as well as for minor ticks.
        const bool minor_wanted = a.minor_grid_var.get() || a.minor_ticks_var.get();
        const auto locate = [minor_wanted](Axis& axis, const std::string& mode, const std::string& major_text,
                                           const std::string& minor_text) {
            // Log axes get majors at each decade and minors at 2 to 9 times each decade; typed
            // intervals are ignored for them.
            if (is_log(mode)) {
                axis.set_major_locator(std::make_shared<figure::LogLocator>(std::vector<double>{1.0}));
                axis.set_minor_locator(
                    std::make_shared<figure::LogLocator>(std::vector<double>{2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}));
                return;
            }
            const auto major = _parse_positive_float_or_none(major_text);
            const auto minor = _parse_positive_float_or_none(minor_text);
            // A positive typed interval gives fixed multiples; empty, zero, negative or
            // unparseable text falls back to automatic placement.
            if (major)
                axis.set_major_locator(std::make_shared<figure::MultipleLocator>(*major));
            else
                axis.set_major_locator(std::make_shared<figure::AutoLocator>());
            // With both minor grid and minor ticks off, no minor positions are produced at all.
            if (!minor_wanted)
                axis.set_minor_locator(std::make_shared<figure::NullLocator>());
            else if (minor)
                axis.set_minor_locator(std::make_shared<figure::MultipleLocator>(*minor));
            else
                axis.set_minor_locator(std::make_shared<figure::AutoMinorLocator>());
        };
        locate(view_.ax->xaxis(), r.x_axis_scale_mode_var.get(), a.x_major_interval_var.get(),
               a.x_minor_interval_var.get());
        locate(view_.ax->yaxis(), r.y_axis_scale_mode_var.get(), a.y_major_interval_var.get(),
               a.y_minor_interval_var.get());
        // The right Y axis shares the left Y mode and interval entries.
        if (view_.ax2)
            locate(view_.ax2->yaxis(), r.y_axis_scale_mode_var.get(), a.y_major_interval_var.get(),
                   a.y_minor_interval_var.get());

        // When only the minor grid is on, minor ticks get zero length, so the grid lines are
        // placed without visible minor marks.
        const double minor_length = a.minor_ticks_var.get() ? a.tick_minor_length_var.get() : 0.0;
        const auto set_minor_length = [minor_length](figure::TickSideParams& s) { s.minor.length_pt = minor_length; };
        each_side(view_.ax->xaxis(), set_minor_length);
        each_side(view_.ax->yaxis(), set_minor_length);
        if (view_.ax2) each_side(view_.ax2->yaxis(), set_minor_length);

        // With draw true this also reapplies tick appearance and label visibility and redraws.
        // Internal callers pass false because they request their own redraw.
        if (draw) {
            update_tick_appearance();
            update_axis_label_visibility();
            update_ticklabel_visibility();
            view_.redraw_later();
        }
    } catch (const std::exception& e) {
        log::exception(std::string("tick locator update error: ") + e.what(), e);
    }
}

// Only the main axes' X and Y grids are set; the right axes' grid is left as it is.
void AxesUpdater::update_grid() {
    on_axes("エラーが発生しました: ", [&] {
        const auto& a = settings().axes;
        for (Axis* axis : {&view_.ax->xaxis(), &view_.ax->yaxis()}) {
            axis->major_grid.visible = a.grid_var.get();
            axis->minor_grid.visible = a.minor_grid_var.get();
        }
    });
}

void AxesUpdater::update_title_visibility() {
    // Failures are silent here. A shown title is the trimmed setting text, and a hidden title
    // becomes empty text.
    on_axes(nullptr, [&] {
        const auto& a = settings().axes;
        // A title set from the settings takes the ordinary title font, not the start title's.
        view_.ax->title.font = title_font();
        view_.ax->title.color = Qt::black;
        view_.ax->title.text =
            a.title_show_var.get() ? QString::fromStdString(std::string(unicode::trim(a.title_var.get()))) : QString();
    });
}

void AxesUpdater::update_axis_label_visibility() {
    on_axes(nullptr, [&] {
        const auto& a = settings().axes;
        view_.ax->xaxis().label.visible = a.xlabel_show_var.get();
        view_.ax->yaxis().label.visible = a.ylabel_show_var.get();
        if (view_.ax2) view_.ax2->yaxis().label.visible = a.right_ylabel_show_var.get();
    });
}

void AxesUpdater::update_ticklabel_visibility() {
    on_axes(nullptr, [&] {
        const auto& a = settings().axes;
        // Top tick labels are always turned off, whatever the settings say.
        view_.ax->xaxis().tick_side(Side::Bottom).labels = a.xticklabel_show_var.get();
        view_.ax->xaxis().tick_side(Side::Top).labels = false;
        view_.ax->yaxis().tick_side(Side::Left).labels = a.yticklabel_show_var.get();
        if (view_.ax2) view_.ax2->yaxis().tick_side(Side::Right).labels = a.right_yticklabel_show_var.get();
    });
}

void AxesUpdater::update_tick_direction() {
    on_axes(nullptr, [&] {
        // Only that one setting value selects outward ticks; any other value gives inward ticks.
        const auto dir =
            settings().axes.tick_dir_var.get() == "外側" ? figure::TickDirection::Out : figure::TickDirection::In;
        const auto set = [dir](figure::TickSideParams& s) { s.direction = dir; };
        each_side(view_.ax->xaxis(), set);
        each_side(view_.ax->yaxis(), set);
        if (view_.ax2) each_side(view_.ax2->yaxis(), set);
    });
}

void AxesUpdater::update_tick_side_visibility() {
    on_axes(nullptr, [&] {
        const auto& a = settings().axes;
        Axis& x = view_.ax->xaxis();  // shared with the right axis
        x.tick_side(Side::Bottom).marks = a.xbottom_ticks_show_var.get();
        x.tick_side(Side::Top).marks = a.xtop_ticks_show_var.get();
        Axis& y = view_.ax->yaxis();
        y.tick_side(Side::Left).marks = a.left_y_ticks_show_var.get();
        // With right axes present, the main Y axis draws no right marks, and the right axes draws
        // them instead, with its left marks off so they do not double.
        y.tick_side(Side::Right).marks = !view_.ax2 && a.right_y_ticks_show_var.get();
        if (view_.ax2) {
            Axis& y2 = view_.ax2->yaxis();
            y2.tick_side(Side::Right).marks = a.right_y_ticks_show_var.get();
            y2.tick_side(Side::Left).marks = false;
        }
    });
}

void AxesUpdater::update_tick_appearance() {
    on_axes("update_tick_appearance error: ", [&] {
        const auto& a = settings().axes;
        // Minor length stays zero unless minor ticks or the minor grid are on. Lengths are clamped
        // to at least 0 and widths to at least 0.2, so a width of 0 becomes 0.2.
        const bool minor_on = a.minor_ticks_var.get() || a.minor_grid_var.get();
        const double major_len = std::max(0.0, a.tick_major_length_var.get());
        const double major_w = std::max(0.2, a.tick_major_width_var.get());
        const double minor_len = minor_on ? std::max(0.0, a.tick_minor_length_var.get()) : 0.0;
        const double minor_w = std::max(0.2, a.tick_minor_width_var.get());
        const auto set = [&](figure::TickSideParams& s) {
            s.major = {major_len, major_w};
            s.minor = {minor_len, minor_w};
        };
        each_side(view_.ax->xaxis(), set);
        each_side(view_.ax->yaxis(), set);
        if (view_.ax2) each_side(view_.ax2->yaxis(), set);
    });
}

void AxesUpdater::update_spine_linewidth() {
    on_axes("update_spine_linewidth error: ", [&] {
        // Negative widths clamp to 0; all four spines of the main axes get the same width, and the
        // right axes' spines are untouched.
        const double w = std::max(0.0, settings().axes.spine_lw_var.get());
        for (Side s : {Side::Bottom, Side::Top, Side::Left, Side::Right}) view_.ax->spine(s).width_pt = w;
    });
}

void AxesUpdater::update_label_sizes() {
    on_axes("update_label_sizes error: ", [&] {
        const auto& a = settings().axes;
        // Non-finite sizes fall back to 11 pt for axis labels and 10 pt for tick labels.
        const double label = std::isfinite(a.axis_label_size_var.get()) ? a.axis_label_size_var.get() : 11.0;
        const double tick = std::isfinite(a.tick_label_size_var.get()) ? a.tick_label_size_var.get() : 10.0;
        view_.ax->xaxis().label.font.size_pt = label;
        view_.ax->yaxis().label.font.size_pt = label;
        const auto set = [tick](figure::TickSideParams& s) { s.label_size_pt = tick; };
        each_side(view_.ax->xaxis(), set);
        each_side(view_.ax->yaxis(), set);
        if (view_.ax2) {
            view_.ax2->yaxis().label.font.size_pt = label;
            each_side(view_.ax2->yaxis(), set);
        }
    });
}

void AxesUpdater::update_zero_axes_lines() {
    on_axes(nullptr, [&] {
        const auto& a = settings().axes;
        Axes& ax = *view_.ax;
        // The kept id finds nothing once the axes were cleared: the line is then made anew.
        const auto update = [&ax](figure::ArtistId& id, bool show, figure::Orientation o, const std::string& color,
                                  const std::string& ls, double lw) {
            // Hiding removes the line and resets the stored id, so showing it again creates a new
            // line.
            if (!show) {
                ax.remove(id);
                id = {};
                return;
            }
            auto* line = ax.find_as<figure::AxLine>(id);
            if (!line) {
                // A horizontal line at y=0 or a vertical line at x=0, whose id is stored in the
                // view for later updates.
                line = o == figure::Orientation::Horizontal ? &ax.axhline(0.0) : &ax.axvline(0.0);
                id = line->id();
            }
            line->visible = true;
            // An unparseable colour falls back to #666666.
            line->props.color = figure::parse_color(color).value_or(QColor("#666666"));
            line->props.style = line_style_of(ls);
            line->props.width_pt = lw;
        };
        update(view_.y0_line, a.show_y0_var.get(), figure::Orientation::Horizontal, a.y0_color_var.get(),
               a.y0_ls_var.get(), a.y0_lw_var.get());
        update(view_.x0_line, a.show_x0_var.get(), figure::Orientation::Vertical, a.x0_color_var.get(),
               a.x0_ls_var.get(), a.x0_lw_var.get());
    });
}

void AxesUpdater::update_font_family() {
    on_axes("update_font_family error: ", [&] {
        const QString choice =
            QString::fromStdString(std::string(unicode::trim(settings().axes.font_family_var.get())));
        // When select_font_family returns an empty family, every font is left unchanged.
        const QString family = figure::text::select_font_family(choice);
        if (!family.isEmpty()) {
            const QStringList families{family};
            view_.ax->title.font.families = families;
            view_.ax->xaxis().label.font.families = families;
            view_.ax->yaxis().label.font.families = families;
            if (view_.ax2) view_.ax2->yaxis().label.font.families = families;
        }
    });
}

void AxesUpdater::_apply_only_bottom_left_axes() {
    auto& a = settings().axes;
    const bool on = a.only_bottom_left_axes_var.get();
    if (on) {
        // Turning the option on removes the right axes and rewrites the right-side and tick
        // settings before the update calls below read them.
        view_.remove_right_axis();
        a.right_ylabel_show_var.set(false);
        a.right_yticklabel_show_var.set(false);
        a.right_y_ticks_show_var.set(false);
        a.xbottom_ticks_show_var.set(true);
        a.xtop_ticks_show_var.set(false);
        a.left_y_ticks_show_var.set(true);
        a.right_y_ticks_show_var.set(false);
        a.xticklabel_show_var.set(true);
        a.yticklabel_show_var.set(true);
        a.right_yticklabel_show_var.set(false);
    }
    // Bottom and left spines are always shown; top and right spines follow the option. The direct
    // tick-side writes cover the state until the updates below run.
    if (view_.ax) {
        Axes& ax = *view_.ax;
        ax.spine(Side::Bottom).visible = true;
        ax.spine(Side::Left).visible = true;
        ax.spine(Side::Top).visible = !on;
        ax.spine(Side::Right).visible = !on;
        if (on) {
            ax.xaxis().tick_side(Side::Top).marks = false;
            ax.xaxis().tick_side(Side::Top).labels = false;
            ax.yaxis().tick_side(Side::Right).marks = false;
            ax.yaxis().tick_side(Side::Right).labels = false;
        }
    }
    // These reapply visibility, locators and grid from the settings as just rewritten.
    update_tick_side_visibility();
    update_ticklabel_visibility();
    update_axis_label_visibility();
    update_tick_locators(false);
    update_grid();
    view_.redraw_later();
}

void AxesUpdater::choose_zero_line_color(Var<std::string>& color, const std::string& title) {
    // An empty stored colour opens the chooser at #666666. A cancelled choice changes nothing and
    // draws nothing.
    const std::string current = color.get().empty() ? std::string("#666666") : color.get();
    const auto chosen = ctx_.ui.choose_color(title, current);
    if (!chosen) return;
    color.set(*chosen);
    update_zero_axes_lines();
}

void AxesUpdater::choose_x0_color() {
    choose_zero_line_color(settings().axes.x0_color_var, "x=0 線の色");
}

void AxesUpdater::choose_y0_color() {
    choose_zero_line_color(settings().axes.y0_color_var, "y=0 線の色");
}

void AxesUpdater::reset_axis_scale_modes() {
    // No redraw is requested here directly.
    settings().range.x_axis_scale_mode_var.set("linear");
    settings().range.y_axis_scale_mode_var.set("linear");
}

void AxesUpdater::reset_scale_factors() {
    settings().range.x_scale_var.set("1.0");
    settings().range.y_scale_var.set("1.0");
}

}  // namespace quorvex::plot
