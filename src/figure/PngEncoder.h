#pragma once
// PNG files of drawn images, written on all cores. The rows are split into bands; each band's
// rows are filtered (per row the filter leaving the smallest bytes, the usual heuristic) and
// compressed side by side, each band's compressor primed with the end of the band before it
// as parallel gzip does, into one zlib stream. Opaque images are written as RGB, others as
// RGBA; the image's dots per metre go into the file.

#include <QByteArray>
#include <QImage>

namespace quorvex::figure {

// The PNG file of `image` (not null); `level` is zlib's compression level, `bands` how many
// parts are made side by side (0: one per core).
QByteArray encode_png(const QImage& image, int level = 6, int bands = 0);

}  // namespace quorvex::figure
