#pragma once
// The image-export options shared by the commands that write the main graph: the size,
// unit and resolution of the save dialog's manual group, its current-size switch, and the
// range options that otherwise keep the dialog's defaults (tight, 2.0 mm margin, layout on,
// no autoscale, WYSIWYG on).

#include <string>
#include <vector>

#include "cli/Command.h"
#include "core/export/ImageExportSettings.h"

namespace quorvex::cli {

// Declared to Args beside a command's own options.
extern const std::vector<std::string> kImageExportValueOptions;  // width, height, units, dpi, margin-mm
extern const std::vector<std::string> kImageExportSwitches;      // current-size, no-tight

// Usage text of these options.
extern const char* const kImageExportUsage;

// Applies the options given on the command line. A size, unit or DPI switches the current
// size off; --current-size switches it on and cannot be combined with them. Throws
// UsageError for an unknown unit. The numbers are kept as text and checked when the image
// is written, as the dialog checks its entries.
void apply_image_export_args(const Args& args, image_export::ImageExportSettings& settings,
                             image_export::SaveImageOptions& options);

// `base` followed by the export options.
std::vector<std::string> with_image_export_options(std::vector<std::string> base);
std::vector<std::string> with_image_export_switches(std::vector<std::string> base);

}  // namespace quorvex::cli
