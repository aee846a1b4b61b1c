/*
 * Turns the image-export options of a command line into changes to an ImageExportSettings and a
 * SaveImageOptions. It also supplies the option names and usage text that a command declares to
 * Args. The two name lists here are what the with_ functions append, so Args accepts the same
 * options that apply_image_export_args reads. Only options that were given change anything; the
 * rest keep the values already held.
 */
#include "cli/qt/ImageExportArgs.h"

#include <optional>

namespace quorvex::cli {

const std::vector<std::string> kImageExportValueOptions = {"width", "height", "units", "dpi", "margin-mm"};
const std::vector<std::string> kImageExportSwitches = {"current-size", "no-tight"};
const char* const kImageExportUsage =
    "[--width W --height H --units inch|mm|px --dpi D | --current-size] [--no-tight] [--margin-mm M]";

void apply_image_export_args(const Args& args, image_export::ImageExportSettings& settings,
                             image_export::SaveImageOptions& options) {
    // Set when any of width, height, dpi or units is given; it decides below whether current size
    // is switched off or the combination is refused.
    bool manual = false;
    const auto take = [&](const char* name, Var<std::string>& var) {
        if (const std::optional<std::string> v = args.option(name)) {
            var.set(*v);
            manual = true;
        }
    };
    take("width", settings.save_width_var);
    take("height", settings.save_height_var);
    take("dpi", settings.save_dpi_var);
    if (const std::optional<std::string> unit = args.option("units")) {
        if (*unit != "inch" && *unit != "mm" && *unit != "px") throw UsageError{"--units takes inch, mm or px"};
        settings.save_units_var.set(*unit);
        manual = true;
    }
    // Example: "--width 6 --current-size" throws; "--width 6" alone sets current size to false;
    // with none of these options the current-size setting keeps its value.
    if (args.flag("current-size")) {
        if (manual) throw UsageError{"--current-size cannot be combined with --width, --height, --units or --dpi"};
        settings.save_use_current_size_var.set(true);
    } else if (manual) {
        settings.save_use_current_size_var.set(false);
    }
    // The margin is stored as text without a check, like the sizes above.
    if (args.flag("no-tight")) options.boundary = image_export::kBoundaryStandard;
    if (const std::optional<std::string> margin = args.option("margin-mm")) options.extra_margin_mm = *margin;
}

std::vector<std::string> with_image_export_options(std::vector<std::string> base) {
    base.insert(base.end(), kImageExportValueOptions.begin(), kImageExportValueOptions.end());
    return base;
}

std::vector<std::string> with_image_export_switches(std::vector<std::string> base) {
    base.insert(base.end(), kImageExportSwitches.begin(), kImageExportSwitches.end());
    return base;
}

}  // namespace quorvex::cli
