#include "figure/Export.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "figure/PngEncoder.h"
#include "figure/Renderer.h"
#include "figure/SvgMarkers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace quorvex::figure {

namespace {

// Sets the figure's dpi for the duration of an export and puts it back afterwards.
class DpiScope {
public:
    DpiScope(Figure& figure, std::optional<double> dpi) : figure_(figure), saved_(figure.dpi()) {
        if (dpi) figure.set_dpi(*dpi);
    }
    ~DpiScope() { figure_.set_dpi(saved_); }
    DpiScope(const DpiScope&) = delete;
    DpiScope& operator=(const DpiScope&) = delete;

private:
    Figure& figure_;
    double saved_;
};

// Region in figure pixels at the current dpi; the figure must be prepared.
QRectF region_px(const Figure& figure, const ExportOptions& options) {
    const QRectF whole(QPointF(0, 0), figure.size_px());
    if (!options.crop_margin_in) return whole;
    const QRectF drawn = render_figure(figure, nullptr).drawn;
    if (drawn.isEmpty()) return whole;
    const double m = std::max(0.0, *options.crop_margin_in) * figure.dpi();
    // An annotation placed absurdly far off (an arrow to y = 1e9 on a 0..10 axis) would ask
    // for an image of millions of pixels; the file never reaches beyond one figure size
    // around the figure.
    const QRectF limit = whole.adjusted(-whole.width(), -whole.height(), whole.width(), whole.height());
    return drawn.adjusted(-m, -m, m, m) & limit;
}

void paint(Figure& figure, QPainter& painter, const QRectF& region, bool text_as_paths, MarkerSink* markers = nullptr) {
    painter.fillRect(QRectF(QPointF(0, 0), region.size()), figure.face_color);
    painter.translate(-region.topLeft());
    RenderOptions options;
    options.text_as_paths = text_as_paths;
    options.marker_sink = markers;
    options.background = false;
    render_figure(figure, &painter, options);
}

QSize pixel_size(const QRectF& region) {
    return QSize(std::max(1, static_cast<int>(std::lround(region.width()))),
                 std::max(1, static_cast<int>(std::lround(region.height()))));
}

}  // namespace

std::optional<ImageFormat> format_for_path(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "png") return ImageFormat::Png;
    if (ext == "svg") return ImageFormat::Svg;
    if (ext == "pdf") return ImageFormat::Pdf;
    return std::nullopt;
}

QRectF export_region_in(Figure& figure, const ExportOptions& options) {
    DpiScope scope(figure, options.dpi);
    figure.prepare();
    const QRectF r = region_px(figure, options);
    const double d = figure.dpi();
    return QRectF(r.left() / d, r.top() / d, r.width() / d, r.height() / d);
}

QImage render_image(Figure& figure, const ExportOptions& options) {
    DpiScope scope(figure, options.dpi);
    figure.prepare();
    const QRectF region = region_px(figure, options);
    // Over an opaque background the image needs no alpha channel, which spares the PNG
    // encoder a quarter of its bytes and the unpremultiplying; the background is painted
    // over every pixel anyway.
    const bool opaque = figure.face_color.alpha() == 255;
    QImage image(pixel_size(region), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw Error("the image is too large to create");
    const int dpm = static_cast<int>(std::lround(figure.dpi() / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    if (!opaque) image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(figure, painter, region, false);
    painter.end();
    return image;
}

namespace {

// The whole file in memory: the painters do not report a failed write on a file, so the
// bytes are written in one checked step afterwards.
QByteArray encode_figure(Figure& figure, ImageFormat format, const ExportOptions& options, const QString& path) {
    const auto failed = [&] { return Error("cannot write " + path.toStdString()); };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::Png) return encode_png(render_image(figure, options));
    DpiScope scope(figure, options.dpi);
    figure.prepare();
    const QRectF region = region_px(figure, options);
    const double dpi = figure.dpi();
    QPainter painter;
    if (format == ImageFormat::Svg) {
        const auto write = [&](MarkerSink* markers) {
            bytes.clear();
            buffer.seek(0);
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setResolution(static_cast<int>(std::lround(dpi)));
            svg.setSize(pixel_size(region));
            svg.setViewBox(QRectF(QPointF(0, 0), region.size()));
            if (!painter.begin(&svg)) throw failed();
            // Viewers without our fonts would substitute others: text goes out as outlines.
            paint(figure, painter, region, true, markers);
            if (!painter.end()) throw failed();
        };
        SvgMarkers markers;
        write(&markers);
        if (std::optional<QByteArray> done = markers.finish(bytes)) return *done;
        write(nullptr);  // markers as outlines, should the generator ever write placeholders otherwise
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(static_cast<int>(std::lround(dpi)));
        pdf.setCreator("Quorvex");
        const QPageSize page(QSizeF(region.width() / dpi * 72.0, region.height() / dpi * 72.0), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (!painter.begin(&pdf)) throw failed();
        paint(figure, painter, region, false);
        if (!painter.end()) throw failed();
    }
    if (bytes.isEmpty()) throw failed();
    return bytes;
}

}  // namespace

void save_figure(Figure& figure, const QString& path, const ExportOptions& options) {
    const std::optional<ImageFormat> format = format_for_path(path);
    if (!format) throw Error("unsupported image format: " + path.toStdString());
    const QByteArray bytes = encode_figure(figure, *format, options, path);
    write_file_checked(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace quorvex::figure
