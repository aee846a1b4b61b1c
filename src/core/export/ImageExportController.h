#pragma once
// Image export without any widget: reading the save dialog's inputs into an output plan
// (size in inches, resolution, cropping, the WYSIWYG factor), the aspect lock, the preview's
// size and title, and the dialog's save sequence with every message it shows. The figure
// work itself is handed in as a writer, so the plot layer and the tests share this flow.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/app/AppContext.h"
#include "core/export/ImageExportSettings.h"

namespace quorvex::image_export {

// The figure as it is on screen.
struct FigureSize {
    double width_in = 0;
    double height_in = 0;
    double dpi = 0;
};

// What one save writes.
struct ExportPlan {
    bool use_current_size = true;  // the figure's own size and dpi; the fields below then repeat them
    double width_in = 0;
    double height_in = 0;
    double dpi = 0;
    double visual_scale = 1.0;             // texts, lines and legends are multiplied by this
    std::optional<double> crop_margin_in;  // crop to the drawn content plus this margin
    bool run_tight_layout = true;
    bool autoscale_x = false;
    bool autoscale_y = false;
};

// A warning that keeps the dialog open.
struct InputWarning {
    std::string title;
    std::string text;
    friend bool operator==(const InputWarning&, const InputWarning&) = default;
};

inline constexpr const char* kDialogTitle = "画像保存（高DPI・範囲調整）";
inline constexpr double kPreviewDpi = 100.0;

// Width and height in inches: "px" divides by the dpi, "mm" by 25.4, "inch" and anything
// else keep the values.
std::pair<double, double> _convert_to_inches(double width, double height, std::string_view unit, double dpi);

// Mean of the width and height ratios (a ratio over a non-positive current size counts as
// 1), at least 1e-6.
double visual_scale_factor(double width_in, double height_in, double current_width_in, double current_height_in);

// Margin in inches around the cropped content, or nothing when the whole figure is written.
// An unreadable or negative margin counts as 0.
std::optional<double> crop_margin_in(const SaveImageOptions& options);

// The plan for the dialog's inputs, or the warning the dialog shows instead.
std::variant<ExportPlan, InputWarning> make_export_plan(const ImageExportSettings& settings,
                                                        const SaveImageOptions& options, const FigureSize& current);

// Pixel size of the written figure before any cropping.
std::pair<long, long> pixel_size(const ExportPlan& plan);

// Height that keeps the screen's aspect ratio for this width, fixed with 2 decimals; nothing
// when the width is not a number or the figure has no positive size.
std::optional<std::string> locked_height(const std::string& width_text, const FigureSize& current);

// While the lock is on, a change of width, unit or dpi sets the height (see locked_height).
// The subscriptions keep this going; `current` reads the figure's size at each change.
std::vector<Subscription> follow_aspect_lock(ImageExportSettings& settings, std::function<FigureSize()> current);

// "（8.80 × 5.60 inch @ 100.0 DPI）"
std::string current_size_text(const FigureSize& current);

// The file types the save dialog offers.
std::vector<FileFilter> get_available_filetypes();

// The preview's figure: its size in inches (nothing: the on-screen size) at 100 dpi.
struct PreviewParams {
    std::optional<std::pair<double, double>> size_in;
    double dpi = kPreviewDpi;
};
PreviewParams _get_save_image_params(const ImageExportSettings& settings, const FigureSize& current);
// Factor the preview's copy is scaled by (1 when nothing is scaled).
double preview_visual_scale(const ImageExportSettings& settings, const SaveImageOptions& options,
                            const PreviewParams& params, const FigureSize& current);
std::string preview_title(const PreviewParams& params);

// The dialog's "保存": file dialog, input checks, the write, the viewer and the closing
// message. The writer throws on failure (quorvex::Error or any std::exception).
class ImageExportController {
public:
    using Writer = std::function<void(const ExportPlan& plan, const std::string& path)>;

    explicit ImageExportController(AppContext& ctx) : ctx_(ctx) {}

    // True when the dialog is to close (saved or failed); false after a cancelled file
    // dialog or an input warning.
    bool save(const SaveImageOptions& options, const FigureSize& current, const Writer& write);

private:
    AppContext& ctx_;
};

}  // namespace quorvex::image_export
