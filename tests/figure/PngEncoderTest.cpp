// PNG files written in bands side by side read back as the image they were made from, in
// colour and alpha and with the image's resolution, however the rows are split.

#include "figure/PngEncoder.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

using namespace quorvex::figure;

namespace {

// Smooth areas, hard edges and noise: every row filter has rows to win.
QImage sample(int width, int height, QImage::Format format, unsigned seed) {
    QImage image(width, height, format);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QColor c = x < width / 3   ? QColor(x * 255 / width, y * 255 / std::max(1, height), 128)
                       : x % 17 < 8    ? QColor(Qt::white)
                                       : QColor(byte(rng), byte(rng), byte(rng));
            if (image.hasAlphaChannel()) c.setAlpha((x + y) % 5 == 0 ? 0 : byte(rng));
            image.setPixelColor(x, y, c);
        }
    image.setDotsPerMeterX(11811);  // 300 dpi
    image.setDotsPerMeterY(3937);
    return image;
}

// Two noisy rows taking turns: their differences repeat two rows apart, across the bands, so
// the compressor reaches back into the band before.
QImage alternating(int width, int height) {
    const QImage rows = sample(width, 2, QImage::Format_RGB32, 5);
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.setPixel(x, y, rows.pixel(x, y % 2));
    out.setDotsPerMeterX(11811);
    out.setDotsPerMeterY(3937);
    return out;
}

}  // namespace

TEST(PngEncoder, ReadsBackAsTheImage) {
    struct Case {
        const char* what;
        QImage image;
        int bands;
    };
    const Case cases[] = {
        {"opaque, one band", sample(97, 40, QImage::Format_RGB32, 1), 1},
        {"opaque, bands of uneven height", sample(301, 203, QImage::Format_RGB32, 2), 3},
        {"opaque, as many bands as rows", sample(64, 7, QImage::Format_RGB32, 3), 7},
        {"rows wider than the compressor's window", sample(12'000, 9, QImage::Format_RGB32, 4), 4},
        {"translucent", sample(150, 130, QImage::Format_ARGB32_Premultiplied, 5), 2},
        {"a single pixel", sample(1, 1, QImage::Format_ARGB32, 6), 0},
        {"one per core", sample(200, 700, QImage::Format_RGB32, 7), 0},
        {"rows repeating across bands", alternating(200, 90), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage& image = c.image;
        const QByteArray png = encode_png(image, 6, c.bands);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png, "PNG"));
        EXPECT_EQ(back.hasAlphaChannel(), image.hasAlphaChannel());
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        EXPECT_EQ(back.dotsPerMeterY(), 3937);
        const QImage::Format plain = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(back.convertToFormat(plain), image.convertToFormat(plain));
    }
}
