/*
 * Saves the main graph as an image without touching the figure on screen. write turns a plan into
 * a figure through prepared_copy, which copies the graph, applies margins, autoscaling and tick
 * locators, prepares it, optionally lays it out and pins its ticks, and figure_for, which then
 * scales the visuals and sets the output size and dpi. SaveNotes logs status lines before and
 * after the save. save_from_dialog and export_figure_image both end in write; build_preview
 * separately builds a simpler preview of only the visible lines.
 */
#include "plot/ImageExporter.h"

#include <QString>

#include "core/base/Error.h"
#include "figure/Export.h"
#include "plot/AppComponents.h"
#include "plot/AxesUpdater.h"
#include "plot/FigureCopy.h"

namespace quorvex::plot {

using namespace quorvex::figure;
using image_export::ExportPlan;

namespace {

// The status notes of a save. The copy a save draws from is simply dropped afterwards, which
// leaves the graph's look as it was; the notes still tell what was put back, in the order
// the save always reported it.
class SaveNotes {
public:
    SaveNotes(AppState& state, bool scaled) : state_(state), scaled_(scaled) {
        // The destructor's notes are logged after save_figure returns or throws, since notes lives
        // until write ends.
        _log(state_, "保存: 目盛位置を凍結しました");
    }
    ~SaveNotes() {
        _log(state_, "保存: 目盛位置を復元しました");
        // The three restore notes appear only when a visual scale other than 1 was applied.
        if (!scaled_) return;
        _log(state_, "保存: 凡例設定を復元しました");
        _log(state_, "保存: 枠・目盛・グリッドを復元しました");
        _log(state_, "保存: テキストサイズを復元しました");
    }
    SaveNotes(const SaveNotes&) = delete;
    SaveNotes& operator=(const SaveNotes&) = delete;

private:
    AppState& state_;
    bool scaled_;
};

}  // namespace

image_export::FigureSize ImageExporter::current_size() const {
    return {view_.fig.width_in(), view_.fig.height_in(), view_.fig.dpi()};
}

// The copy as the screen would draw it after the dialog's preparations, with its ticks
// pinned there.
std::unique_ptr<Figure> ImageExporter::prepared_copy(const ExportPlan& plan) {
    std::unique_ptr<Figure> copy = copy_figure(view_.fig);
    // AxesUpdater works through this view, so its changes reach the copy and not the screen's
    // figure.
    PlotView copy_view(*copy);
    if (Axes* main = copy->main_axes()) {
        copy_view.ax = AxesHandle(*copy, *main);
        // The copy gets a right-axes handle only when the screen view has one.
        if (Axes* twin = copy->twin_of(*main); twin && view_.ax2) copy_view.ax2 = AxesHandle(*copy, *twin);
        // The margin is 0 in no-margin mode, else 0.05, on both axes of the main axes only.
        const double margin = ctx_.state.plot.range.no_margin_mode_var.get() ? 0.0 : 0.05;
        main->xaxis().set_margin(margin);
        main->yaxis().set_margin(margin);
        if (plan.autoscale_x) main->xaxis().set_autoscale(true);
        if (plan.autoscale_y) main->yaxis().set_autoscale(true);
    }
    // Locators are set before prepare so the limits and ticks prepare computes use them.
    AxesUpdater(ctx_, copy_view).update_tick_locators(false);
    copy->prepare();
    // Skipped when the copy lays itself out automatically; then the layout happens when it is
    // drawn.
    if (plan.run_tight_layout && !copy->auto_layout) copy->tight_layout(copy->layout_pad);
    // Pinned after prepare and layout so the ticks are those of the final frame at the screen's
    // size, and survive the resize in figure_for.
    freeze_ticks(*copy);
    // Without the layout option the frame keeps the screen's place at the new size.
    copy->auto_layout = plan.run_tight_layout;
    return copy;
}

std::unique_ptr<Figure> ImageExporter::figure_for(const ExportPlan& plan) {
    std::unique_ptr<Figure> copy = prepared_copy(plan);
    // Scaling happens before the resize, on the copy that still has the screen's size.
    if (plan.visual_scale != 1.0) scale_visuals(*copy, plan.visual_scale);
    if (!plan.use_current_size) {
        copy->set_size_inches(plan.width_in, plan.height_in);
        copy->set_dpi(plan.dpi);
    }
    return copy;
}

void ImageExporter::write(const ExportPlan& plan, const std::string& path) {
    std::unique_ptr<Figure> copy = figure_for(plan);
    // Created only after the copy exists, so a failure while building it logs none of the notes.
    SaveNotes notes(ctx_.state, plan.visual_scale != 1.0);
    ExportOptions options;
    // The dpi is plan.dpi unless the plan keeps the current size.
    options.dpi = copy->dpi();
    options.crop_margin_in = plan.crop_margin_in;
    save_figure(*copy, QString::fromStdString(path), options);
}

bool ImageExporter::save_from_dialog(const image_export::SaveImageOptions& options, UiServices& ui) {
    AppContext dialog_ctx{ctx_.state, ui, {}};
    // The controller makes the plan and calls write with it and the chosen path.
    return image_export::ImageExportController(dialog_ctx)
        .save(options, current_size(), [this](const ExportPlan& plan, const std::string& path) { write(plan, path); });
}

// Scales, inversion, limits, label and title texts, locators and formatters; the tick
// direction of the source's bottom ticks for every tick of the copy.
void ImageExporter::_copy_axes_state(const Axes& source, Axes& target) const {
    // The same steps run for the X pair and then the Y pair.
    for (const auto& [from, to] : {std::pair{&source.xaxis(), &target.xaxis()}, {&source.yaxis(), &target.yaxis()}}) {
        to->set_scale(from->scale());
        const auto [v0, v1] = from->limits();
        to->set_limits(v0, v1);
        to->set_inverted(from->inverted());
        to->label.text = from->label.text;
        to->set_major_locator(from->major_locator());
        to->set_minor_locator(from->minor_locator());
        to->set_major_formatter(from->major_formatter());
        to->set_minor_formatter(from->minor_formatter());
    }
    target.title.text = source.title.text;
    // One direction, from the source's bottom X ticks, is applied to every side of both target
    // axes.
    const TickDirection direction = source.xaxis().tick_side(Side::Bottom).direction;
    for (Axis* axis : {&target.xaxis(), &target.yaxis()})
        axis->for_each_side([direction](TickSideParams& s) { s.direction = direction; });
}

void ImageExporter::build_preview(Figure& target, const image_export::SaveImageOptions& options) {
    Axes& copy = target.add_axes();
    // Without main axes on screen the preview keeps one empty axes.
    if (const Axes* source = view_.ax) {
        _copy_axes_state(*source, copy);
        for (const auto& artist : source->artists()) {
            const auto* line = dynamic_cast<const Line*>(artist.get());
            // Only visible lines are copied; scatter, sticks, texts and other kinds are left out.
            if (!line || !line->visible) continue;
            LineProps props;
            props.color = line->props.color;
            props.width_pt = line->props.width_pt;
            props.style = line->props.style;
            props.marker = line->props.marker;
            props.marker_size_pt = line->props.marker_size_pt;
            copy.plot(line->xs(), line->ys(), props, line->label);
        }
        if (const Legend* legend = source->legend(); legend && legend->visible)
            copy.set_legend(Legend(copy.legend_entries()));
    }
    const auto& settings = ctx_.state.save_image;
    const image_export::FigureSize current = current_size();
    const double factor = image_export::preview_visual_scale(
        settings, options, image_export::_get_save_image_params(settings, current), current);
    // The preview scales text and frames only; legends and series keep their sizes.
    if (factor != 1.0) scale_visuals(target, factor, {.legends = false, .series = false});
    if (options.autoscale_x) copy.xaxis().set_autoscale(true);
    if (options.autoscale_y) copy.yaxis().set_autoscale(true);
    target.auto_layout = options.run_tight_layout;
    target.prepare();
}

void export_figure_image(AppComponents& app, const image_export::ImageExportSettings& settings,
                         const image_export::SaveImageOptions& options, const std::string& path) {
    const auto planned = image_export::make_export_plan(settings, options, app.exporter.current_size());
    // A warning is raised as an Error, and nothing is written.
    if (const auto* warning = std::get_if<image_export::InputWarning>(&planned)) throw Error(warning->text);
    app.exporter.write(std::get<ExportPlan>(planned), path);
}

}  // namespace quorvex::plot
