/*
 * Encodes a QImage as PNG bytes, first converting it to 8-bit RGB, or RGBA when it has alpha. Rows
 * are split into bands, and one job per band filters and deflates it into raw deflate data ending
 * on a byte boundary. The bands are concatenated into one zlib stream after a hand-written header,
 * and their Adler checksums are merged into the trailer. Each band after the first uses the rows
 * before it as a dictionary, so matches can reach across band edges. The IHDR, optional pHYs, IDAT
 * and IEND chunks are written with their lengths and CRCs.
 */
#include "figure/PngEncoder.h"

#include "core/base/JobBatch.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorvex::figure {

namespace {

// Big-endian, as PNG stores all integers.
void put32(QByteArray& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void put_chunk(QByteArray& out, const char (&type)[5], const QByteArray& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The length counts the data only, but the CRC covers the type and data, hence the start taken
    // before the type.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    put32(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// One row filtered: the filter byte, then the row's bytes less what the filter predicts from
// the byte `bpp` to the left (a), the byte above (b) and the one above-left (c). Of the five
// filters the one whose bytes, read as signed, add up to the least is kept.
class RowFilter {
public:
    RowFilter(int bytes, int bpp) : bytes_(bytes), bpp_(bpp), zeros_(static_cast<size_t>(bytes), 0) {
        for (auto& c : candidates_) c.resize(static_cast<size_t>(bytes));
    }

    // Writes the row into `out` (bytes + 1 long); `above` is the row before (null for the first).
    void filter(const uchar* row, const uchar* above, uchar* out) {
        // The first row predicts from zeros, so up equals none there.
        if (!above) above = zeros_.data();
        uchar *none = candidates_[0].data(), *sub = candidates_[1].data(), *up = candidates_[2].data(),
              *average = candidates_[3].data(), *paeth = candidates_[4].data();
        for (int i = 0; i < bytes_; ++i) {
            const int a = i >= bpp_ ? row[i - bpp_] : 0, b = above[i], c = i >= bpp_ ? above[i - bpp_] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Paeth: whichever of a, b, c is nearest a + b - c, ties going to a, then b. Example:
            // a 10, b 20, c 15 gives p 15, so pc is 0 and the pick is c.
            const int nearest = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            none[i] = row[i];
            sub[i] = static_cast<uchar>(row[i] - a);
            up[i] = static_cast<uchar>(row[i] - b);
            // Integer division floors the average, and the uchar casts wrap modulo 256, matching
            // PNG filter arithmetic.
            average[i] = static_cast<uchar>(row[i] - (a + b) / 2);
            paeth[i] = static_cast<uchar>(row[i] - nearest);
        }
        long best_sum = 0;
        size_t best = 0;
        for (size_t f = 0; f < candidates_.size(); ++f) {
            long sum = 0;
            for (const uchar v : candidates_[f]) sum += std::abs(static_cast<int>(static_cast<signed char>(v)));
            // The strict < keeps the earlier filter on ties.
            if (f == 0 || sum < best_sum) {
                best_sum = sum;
                best = f;
            }
        }
        // The filter type byte is the candidate's index: none 0, sub 1, up 2, average 3, Paeth 4.
        out[0] = static_cast<uchar>(best);
        std::memcpy(out + 1, candidates_[best].data(), static_cast<size_t>(bytes_));
    }

private:
    int bytes_, bpp_;
    std::vector<uchar> zeros_;
    std::array<std::vector<uchar>, 5> candidates_;
};

struct Band {
    int first = 0, end = 0;  // rows
    QByteArray deflated;     // raw deflate data, ending on a byte boundary (or the stream's end)
    uLong adler = 1;
    uLong length = 0;        // filtered bytes
};

constexpr int kWindow = 32 * 1024;

}  // namespace

QByteArray encode_png(const QImage& source, int level, int parts) {
    if (source.isNull()) throw std::invalid_argument("encode_png: null image");
    const bool opaque = !source.hasAlphaChannel();
    const QImage image = source.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    const int width = image.width(), height = image.height(), bpp = opaque ? 3 : 4, bytes = width * bpp;
    const auto row = [&](int y) { return y < 0 ? nullptr : image.constScanLine(y); };

    // Bands of at least 64 rows, one per core.
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // Example: 1000 rows on 8 cores gives 1000/64 = 15, clamped to 8 bands of 125 rows. A 100-row
    // image gets one band.
    const int count = parts > 0 ? std::min(parts, height) : std::clamp(height / 64, 1, cores);
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        bands[static_cast<size_t>(k)].first = static_cast<int>(static_cast<long long>(height) * k / count);
        bands[static_cast<size_t>(k)].end = static_cast<int>(static_cast<long long>(height) * (k + 1) / count);
    }
    const auto compress = [&](Band& band) {
        RowFilter filter(bytes, bpp);
        const size_t stride = static_cast<size_t>(bytes) + 1;
        // The band's own rows, after the last rows of the band before as the dictionary.
        const int primed = band.first == 0 ? 0 : std::min(band.first, (kWindow + bytes) / static_cast<int>(stride) + 1);
        std::vector<uchar> filtered(stride * static_cast<size_t>(band.end - band.first + primed));
        for (int y = band.first - primed; y < band.end; ++y)
            filter.filter(row(y), row(y - 1), filtered.data() + stride * static_cast<size_t>(y - band.first + primed));
        const uchar* own = filtered.data() + stride * static_cast<size_t>(primed);
        band.length = static_cast<uLong>(stride * static_cast<size_t>(band.end - band.first));
        // Only the band's own bytes enter its checksum, so the checksums can be merged in band
        // order.
        band.adler = adler32(1, own, static_cast<uInt>(band.length));

        z_stream z{};
        // Window bits -15 give raw deflate, without zlib's header and trailer, which are written
        // once below.
        if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("encode_png: deflate unavailable");
        if (primed > 0) {
            const size_t have = stride * static_cast<size_t>(primed), take = std::min<size_t>(have, kWindow);
            // At most the last 32 KiB of the preceding filtered bytes, the same window a single
            // stream would have.
            deflateSetDictionary(&z, own - take, static_cast<uInt>(take));
        }
        // Sized so one deflate call takes all the input; the extra bytes leave room for what the
        // flush appends.
        band.deflated.resize(static_cast<qsizetype>(deflateBound(&z, band.length) + 16));
        z.next_in = const_cast<Bytef*>(own);
        z.avail_in = static_cast<uInt>(band.length);
        z.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
        z.avail_out = static_cast<uInt>(band.deflated.size());
        const bool last = band.end == height;
        // A sync flush ends a middle band on a byte boundary without marking a final block; only
        // the last band finishes the stream.
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool done = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
        band.deflated.resize(static_cast<qsizetype>(z.total_out));
        deflateEnd(&z);
        if (!done) throw std::runtime_error("encode_png: deflate failed");
    };
    std::vector<std::function<void()>> jobs;
    for (Band& band : bands) jobs.emplace_back([&compress, &band] { compress(band); });
    JobBatch batch(std::move(jobs));
    // Every job must end before the bands are read; the lambdas refer to compress and bands by
    // reference.
    for (size_t k = 0; k < batch.size(); ++k) batch.wait(k);

    QByteArray idat;
    idat.append(static_cast<char>(0x78));  // deflate, 32 KiB window
    // The second header byte records the level class and makes the 16-bit header a multiple of 31,
    // as zlib requires.
    idat.append(static_cast<char>(level <= 1 ? 0x01 : level <= 5 ? 0x5e : level == 6 ? 0x9c : 0xda));
    uLong adler = 1;
    for (const Band& band : bands) {
        idat.append(band.deflated);
        // Starting from 1, the checksum of no data, each band's checksum is appended given its
        // byte length.
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    put32(idat, static_cast<std::uint32_t>(adler));

    QByteArray header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.append(static_cast<char>(8));                  // bits per channel
    header.append(static_cast<char>(opaque ? 2 : 6));     // RGB or RGBA
    header.append(QByteArray(3, '\0'));                   // deflate, adaptive filters, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    put_chunk(png, "IHDR", header);
    // The physical resolution is written only when both axes have one.
    if (source.dotsPerMeterX() > 0 && source.dotsPerMeterY() > 0) {
        QByteArray phys;
        put32(phys, static_cast<std::uint32_t>(source.dotsPerMeterX()));
        put32(phys, static_cast<std::uint32_t>(source.dotsPerMeterY()));
        phys.append(static_cast<char>(1));  // metres
        put_chunk(png, "pHYs", phys);
    }
    put_chunk(png, "IDAT", idat);
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace quorvex::figure
