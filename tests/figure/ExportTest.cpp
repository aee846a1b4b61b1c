#include "core/base/Error.h"
#include "figure/Export.h"
#include "figure/Renderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvex::figure;

namespace {

void populate(Figure& fig) {
    Axes& ax = fig.add_axes();
    ax.plot({0, 1, 2}, {0, 1, 4}, {}, "data");
    ax.title.text = "Title";
    ax.xaxis().label.text = "x";
    ax.yaxis().label.text = "y";
    ax.set_legend(Legend(ax.legend_entries()));
}

// Rows and columns of the image that hold anything but the background.
QRect content_rect(const QImage& image, QRgb background) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Export, PngPixelSizeIsInchesTimesDpi) {
    Figure fig(120 / 25.4, 100 / 25.4, 100);
    populate(fig);
    ExportOptions options;
    options.dpi = 300;
    const QImage image = render_image(fig, options);
    EXPECT_EQ(image.size(), QSize(1417, 1181));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.5);
    EXPECT_DOUBLE_EQ(fig.dpi(), 100);  // the figure keeps its own dpi

    QTemporaryDir dir;
    const QString path = dir.filePath("out.png");
    save_figure(fig, path, options);
    EXPECT_EQ(QImage(path).size(), QSize(1417, 1181));
}

TEST(Export, CropKeepsEverythingDrawnWithTheMargin) {
    Figure fig(6, 4, 100);
    populate(fig);
    // An arrow and a text reaching beyond the frame, past the right edge of the figure.
    Axes& ax = *fig.main_axes();
    ax.xaxis().set_limits(0, 2);
    ax.arrow(1.5, 2, 2.6, 5.5, ArrowHeads::End);
    ax.text(2.5, -1.5, "outside note");
    const double margin_in = 0.1;
    ExportOptions options;
    options.dpi = 200;
    options.crop_margin_in = margin_in;
    const QImage image = render_image(fig, options);
    const QRect content = content_rect(image, qRgba(255, 255, 255, 255));
    ASSERT_TRUE(content.isValid());
    const double margin_px = margin_in * 200;
    // Every drawn pixel sits inside the file at least the requested margin from each
    // edge. Texts are measured by their font's line box, like the layout does, so the
    // blank part of a line box may add up to half a font size; the arrow tip at the right
    // is exact.
    const double aa = 1.5, line_box = 0.5 * 10 * 200 / 72.0;
    const double gaps[] = {double(content.left()), double(content.top()), double(image.width() - 1 - content.right()),
                           double(image.height() - 1 - content.bottom())};
    for (double gap : gaps) {
        EXPECT_GE(gap, margin_px - aa);
        EXPECT_LE(gap, margin_px + line_box);
    }
    EXPECT_NEAR(gaps[2], margin_px, 2.0);
    // The crop region reaches past the figure's right edge, where the arrow goes.
    EXPECT_GT(export_region_in(fig, options).right(), 6.0);
}

TEST(Export, CropStaysNearTheFigureForFarAnnotations) {
    Figure fig(4, 3, 100);
    populate(fig);
    fig.main_axes()->yaxis().set_limits(0, 4);
    fig.main_axes()->arrow(1, 1, 1, 1e9, ArrowHeads::End);
    ExportOptions options;
    options.crop_margin_in = 0.05;
    const QImage image = render_image(fig, options);
    EXPECT_LE(image.height(), 3 * 300);
    EXPECT_GT(image.height(), 300);  // the arrow still reaches up beyond the figure
}

TEST(Export, SvgAndPdfKeepThePhysicalSize) {
    Figure fig(120 / 25.4, 100 / 25.4, 100);
    populate(fig);
    QTemporaryDir dir;
    ExportOptions options;
    options.dpi = 300;
    save_figure(fig, dir.filePath("f.svg"), options);
    save_figure(fig, dir.filePath("f.pdf"), options);

    const QByteArray svg = read_all(dir.filePath("f.svg"));
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("width=\"120mm\"") || svg.contains("width=\"119.9")) << svg.left(300).toStdString();
    // Text goes out as outlines, so a viewer without our fonts shows the same shapes.
    EXPECT_FALSE(svg.contains("<text"));

    const QByteArray pdf = read_all(dir.filePath("f.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const qsizetype box = pdf.indexOf("/MediaBox [");
    ASSERT_GE(box, 0);
    const QList<QByteArray> numbers = pdf.mid(box + 11, 64).split(']').front().simplified().split(' ');
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_NEAR(numbers[2].toDouble(), 120 / 25.4 * 72, 1.0);
    EXPECT_NEAR(numbers[3].toDouble(), 100 / 25.4 * 72, 1.0);
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "fonts are embedded";
}

TEST(Export, RejectsUnknownExtensions) {
    Figure fig;
    EXPECT_FALSE(format_for_path("a.jpg").has_value());
    EXPECT_EQ(format_for_path("A.PNG"), ImageFormat::Png);
    EXPECT_THROW(save_figure(fig, "/tmp/x.bmp"), std::runtime_error);
}

TEST(Export, EveryFailedWriteIsReported) {
    Figure fig(2, 1.5, 50);
    populate(fig);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.svg"));
    for (const char* name : {"full.png", "full.svg", "full.pdf"})  // a full disk
        ASSERT_TRUE(QFile::link("/dev/full", dir.filePath(name)));
    for (const char* name : {"full.png", "full.svg", "full.pdf", "no/such/folder.pdf", "folder.svg"}) {
        const QString path = dir.filePath(name);
        try {
            save_figure(fig, path);
            ADD_FAILURE() << "no error for " << name;
        } catch (const quorvex::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
        }
    }
}
