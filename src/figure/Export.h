#pragma once
// Writing a figure to PNG, SVG or PDF. PNG is pixels = inches × dpi; SVG and PDF keep the
// figure's physical size. Optionally the file is cropped to what is drawn plus a margin.

#include "figure/Figure.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quorvex::figure {

enum class ImageFormat { Png, Svg, Pdf };

struct ExportOptions {
    std::optional<double> dpi;             // default: the figure's dpi
    std::optional<double> crop_margin_in;  // crop to the drawn content plus this margin
};

// Format from the file name's extension (case-insensitive); nullopt for others.
std::optional<ImageFormat> format_for_path(const QString& path);

// Region of the figure (in inches from its top-left corner) that an export covers.
QRectF export_region_in(Figure& figure, const ExportOptions& options);

QImage render_image(Figure& figure, const ExportOptions& options = {});

// Writes the figure; the format follows the extension. Throws quorvex::Error on any failure,
// a full disk included.
void save_figure(Figure& figure, const QString& path, const ExportOptions& options = {});

}  // namespace quorvex::figure
