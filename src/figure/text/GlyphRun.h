#pragma once

#include "figure/text/TextBox.h"

#include <QFont>
#include <QString>

namespace quorvex::figure::text::detail {

// One face of a family: what a run of characters is asked to be set in.
struct FaceSpec {
    QString family;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
};

enum class BoxMetrics {
    Font,  // ascent/descent of the font: lines of plain text sit on a common strut
    Ink,   // ascent/descent of the drawn outlines: what math places scripts against
};

// Sets `text` in `face` at `pixel_size`, falling back glyph by glyph to the default family,
// then Japanese and DejaVu faces, for characters the face does not have.
TextBox shape_run(const QString& text, const FaceSpec& face, double pixel_size, BoxMetrics metrics);

// Ascent and descent of a face at a size, for struts.
struct LineMetrics {
    double ascent = 0.0;
    double descent = 0.0;
};
LineMetrics face_metrics(const FaceSpec& face, double pixel_size);

}  // namespace quorvex::figure::text::detail
