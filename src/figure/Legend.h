#pragma once
// Legend: entries taken from artists (or legend-only handles), their spacing parameters,
// and the automatic "best" placement that avoids covering data.

#include "figure/Artist.h"
#include "figure/TextLayout.h"

#include <QPolygonF>
#include <QRectF>

#include <memory>
#include <span>
#include <vector>

namespace quorvex::figure {

enum class LegendLoc {
    Best,
    UpperRight,
    UpperLeft,
    LowerLeft,
    LowerRight,
    Right,
    CenterLeft,
    CenterRight,
    LowerCenter,
    UpperCenter,
    Center
};

// Spacing values are in units of the legend font size, as users of common plotting tools
// expect; frame width in points.
struct LegendParams {
    LegendLoc loc = LegendLoc::Best;
    FontSpec font;
    QColor text_color = Qt::black;
    double border_pad = 0.4;
    double label_spacing = 0.5;
    double handle_length = 2.0;
    double handle_text_pad = 0.8;
    double border_axes_pad = 0.5;
    double column_spacing = 2.0;
    double marker_scale = 1.0;
    double handle_height = 0.7;
    double frame_width_pt = 1.0;
    int columns = 1;
    bool frame_on = true;
    double frame_alpha = 0.8;
    QColor face_color = Qt::white;
    QColor edge_color = QColor(0xcc, 0xcc, 0xcc);
};

// One row: a label and the artist whose look the handle copies. The artist is either one
// drawn in an axes (not owned) or a legend-only handle owned by the entry.
struct LegendEntry {
    QString label;
    const Artist* artist = nullptr;
    std::shared_ptr<const Artist> own_handle;

    const Artist* handle() const { return own_handle ? own_handle.get() : artist; }
};

class Legend {
public:
    explicit Legend(std::vector<LegendEntry> entries, LegendParams params = {});

    const std::vector<LegendEntry>& entries() const { return entries_; }
    void add_entry(LegendEntry entry) { entries_.push_back(std::move(entry)); }
    // Drops entries whose handle is `artist` (the artist is being removed).
    void forget(const Artist* artist);

    LegendParams params;
    bool visible = true;

private:
    std::vector<LegendEntry> entries_;
};

// Whether a label makes a legend entry.
bool has_legend_label(const QString& label);

// Box of `size` at a fixed location inside `axes_box`, `pad` away from its edges.
QRectF legend_box_at(LegendLoc loc, QSizeF size, const QRectF& axes_box, double pad);

// Location whose box covers the fewest data vertices, crossing segments and markers,
// earlier candidates winning ties. `lines` are drawn polylines, `points` marker positions.
LegendLoc best_legend_location(QSizeF size, const QRectF& axes_box, double pad, std::span<const QPolygonF> lines,
                               const QPolygonF& points = {});

}  // namespace quorvex::figure
