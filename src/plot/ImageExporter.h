#pragma once
// The main graph written to an image file, and the save preview. Both work on copies: the
// graph on screen is never changed by a save, successful or not, nor by a preview.
//
// A save copies the figure, sets the autoscale margins of the main axes, optionally
// autoscales it and lays it out, rebuilds its tick locators from the settings, prepares it
// at the screen size and pins the ticks it shows there; then, for a pixel size with the
// WYSIWYG option, scales texts, frames, ticks, grid lines, legends and series by the ratio
// of the sizes, and writes the copy at the planned size and resolution (cropped to the drawn
// content plus a margin when asked).

#include <memory>
#include <string>

#include "core/app/AppContext.h"
#include "core/export/ImageExportController.h"
#include "figure/Figure.h"
#include "plot/PlotView.h"

namespace quorvex::plot {

class AppComponents;

class ImageExporter {
public:
    ImageExporter(AppContext& ctx, PlotView& view) : ctx_(ctx), view_(view) {}

    // The figure on screen.
    image_export::FigureSize current_size() const;

    // The copy of the main graph a save writes: prepared, ticks pinned, scaled and sized.
    std::unique_ptr<figure::Figure> figure_for(const image_export::ExportPlan& plan);

    // Writes the main graph as planned. Throws quorvex::Error when it cannot be written.
    void write(const image_export::ExportPlan& plan, const std::string& path);

    // The dialog's "保存" with its file dialog and messages (through `ui`, which belongs to
    // the save dialog); true when the dialog is to close.
    bool save_from_dialog(const image_export::SaveImageOptions& options, UiServices& ui);

    // Fills `target` (a fresh figure of the preview's size, see image_export::
    // _get_save_image_params) with the simplified copy of the main axes the preview shows.
    void build_preview(figure::Figure& target, const image_export::SaveImageOptions& options);

private:
    std::unique_ptr<figure::Figure> prepared_copy(const image_export::ExportPlan& plan);
    void _copy_axes_state(const figure::Axes& source, figure::Axes& target) const;

    AppContext& ctx_;
    PlotView& view_;
};

// The image a save with these settings and options writes, without any dialog: for the
// command line. Throws quorvex::Error with the dialog's warning text when the inputs cannot
// be used, and when the file cannot be written.
void export_figure_image(AppComponents& app, const image_export::ImageExportSettings& settings,
                         const image_export::SaveImageOptions& options, const std::string& path);

}  // namespace quorvex::plot
