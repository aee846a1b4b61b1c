#pragma once
// Markers in an SVG file defined once and placed by reference: a <use> element of about
// forty bytes per marker instead of a whole outline each. Opaque discs of one colour are less
// still: dots of one path, each a stroke a hundredth of a pixel long with round caps (about a
// dozen bytes), drawn as a disc the stroke's width across. The renderer draws a placeholder
// text where a series' markers go (so they keep their place among the other elements, and the
// group's transform and clip); the file written, the placeholders are replaced.

#include "figure/Renderer.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quorvex::figure {

class SvgMarkers : public MarkerSink {
public:
    SvgMarkers();

    QString place(const QPainterPath& shape, const QPen& edge, const QBrush& fill, const QPolygonF& centres,
                  bool disc) override;

    // The file with the placeholders replaced and the marker definitions added; nothing when
    // a placeholder is not found as the whole content of a text element.
    std::optional<QByteArray> finish(const QByteArray& svg) const;

private:
    struct Placement {
        QByteArray token;
        QByteArray uses;
    };
    QByteArray nonce_;
    std::map<QByteArray, int> symbols_;  // definition (without its id) -> number
    std::vector<Placement> placements_;
};

}  // namespace quorvex::figure
