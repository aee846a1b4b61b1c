/*
 * Turns an axes' settings into positioned strokes and texts for one frame box. place_text aligns a
 * laid-out text to an anchor. AxisDecorator computes one axis's ticks once, then adds its grid
 * lines, tick marks, labels, offset text and axis label to a shared AxesDecor, keeping track of
 * how far each side reaches beyond the spine. decorate_axes fixes the order: grids, spines, X
 * sides, X offset text and label, Y sides, Y offset text and label, then the title above
 * everything placed so far. decorate_figure does twins first, so each host's title can clear what
 * its twins put above the frame.
 */
#include "figure/Layout.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvex::figure {

// The layout's bounds are shifted by `offset` and then rotated about the anchor, which sits at the
// origin of `t`. The angle is negated because y points down, so a positive counter-clockwise angle
// needs a negative Qt rotation. mapRect returns the axis-aligned box around the rotated rectangle.
QRectF PlacedText::bounds() const {
    QTransform t;
    t.translate(anchor.x(), anchor.y());
    t.rotate(-rotation_deg);
    return t.mapRect(layout.bounds().translated(offset));
}

// The offset is computed in unrotated layout coordinates, with the baseline at y = 0. Horizontal
// alignment uses only the width: Center with a width of 40 gives dx = -20. Top alignment moves the
// ink's top onto the anchor: bounds whose top is at -12 give dy = 12.
PlacedText place_text(const QString& text, const FontSpec& font, QColor color, QPointF anchor, HAlign ha, VAlign va,
                      double rotation_deg, double dpi) {
    PlacedText out;
    out.layout = text_layouter().layout(text, font, dpi);
    out.anchor = anchor;
    out.rotation_deg = rotation_deg;
    out.color = color;
    const QRectF b = out.layout.bounds();
    double dx = 0, dy = 0;
    switch (ha) {
        case HAlign::Left:
            dx = 0;
            break;
        case HAlign::Center:
            dx = -b.width() / 2;
            break;
        case HAlign::Right:
            dx = -b.width();
            break;
    }
    switch (va) {
        case VAlign::Top:
            dy = -b.top();
            break;
        case VAlign::Center:
            dy = -b.center().y();
            break;
        case VAlign::Baseline:
            dy = 0;
            break;
        case VAlign::Bottom:
            dy = -b.bottom();
            break;
    }
    out.offset = QPointF(dx, dy);
    return out;
}

// Each frame stroke is grown by half its pen width, so a horizontal spine still adds height. Empty
// text layouts are skipped so their anchors do not stretch the rectangle.
QRectF AxesDecor::bounds() const {
    QRectF r = box;
    for (const StrokeItem& s : frame) {
        const double h = s.width_px / 2;
        r |= QRectF(s.line.p1(), s.line.p2()).normalized().adjusted(-h, -h, h, h);
    }
    for (const PlacedText& t : texts)
        if (!t.layout.empty()) r |= t.bounds();
    return r;
}

namespace {

// Gives the part of a tick mark that lies outside the frame. With In, this is 0, so labels start
// right at the spine. The return after the switch covers enum values that are not listed.
double outward_length(const TickSideParams& side, double length_px) {
    switch (side.direction) {
        case TickDirection::Out:
            return length_px;
        case TickDirection::InOut:
            return length_px / 2;
        case TickDirection::In:
            return 0;
    }
    return 0;
}

// Ticks are computed once, in the constructor, from the axis length in points (pixels × 72 / dpi;
// for example, 400 px at 144 dpi is 200 pt). Every side, grid and label then uses the same ticks.
// All output is appended to `out_`, which several decorators share.
class AxisDecorator {
public:
    AxisDecorator(const Axis& axis, const QRectF& box, double dpi, AxesDecor& out)
        : axis_(axis), box_(box), dpi_(dpi), out_(out) {
        const bool x = axis.direction() == AxisDir::X;
        ticks_ = axis.compute_ticks((x ? box.width() : box.height()) * 72.0 / dpi);
    }

    // Pixel coordinate along the axis for a value.
    double position(double v) const {
        // Y fractions run upward from the bottom edge because pixel y grows downward, so a
        // fraction of 0 lands on box_.bottom().
        const double f = axis_.to_fraction(v);
        return axis_.direction() == AxisDir::X ? box_.left() + f * box_.width() : box_.bottom() - f * box_.height();
    }

    void grid() {
        // Minor lines are added first so that major lines are drawn over them.
        add_grid(ticks_.minor, axis_.minor_grid);
        add_grid(ticks_.major, axis_.major_grid);
    }

    // Tick marks and labels of one side; returns how far they reach beyond the spine.
    double side(Side side) {
        // The extent is the longest outward part of the marks. Labels start at the major marks'
        // outward length, counted only when marks are drawn, plus the pad. For example, 3.5 pt Out
        // marks and a 3.5 pt pad at 144 dpi give 7 + 7 = 14 px. Labels are indexed by tick
        // position, so there must be one label per tick value.
        const TickSideParams& p = axis_.tick_side(side);
        double extent = 0;
        if (p.marks) {
            extent = std::max(extent, add_marks(side, p, ticks_.minor, p.minor));
            extent = std::max(extent, add_marks(side, p, ticks_.major, p.major));
        }
        if (!p.labels) return extent;
        const double base =
            outward_length(p, points_to_px(p.major.length_pt, dpi_)) * (p.marks ? 1 : 0) + points_to_px(p.pad_pt, dpi_);
        double label_extent = 0;
        auto place_labels = [&](const std::vector<double>& values, const TickLabels& labels) {
            for (size_t i = 0; i < values.size(); ++i) {
                // Empty labels add no text and no extent.
                if (labels.labels[i].isEmpty()) continue;
                PlacedText t = label_at(side, position(values[i]), base, labels.labels[i], p);
                label_extent = std::max(label_extent, distance_from_spine(side, t.bounds()));
                out_.texts.push_back(std::move(t));
            }
        };
        place_labels(ticks_.major, ticks_.major_labels);
        place_labels(ticks_.minor, ticks_.minor_labels);
        return std::max(extent, label_extent);
    }

    // Uses the tick label size, not the style's own size. On horizontal axes it goes past
    // side_extent_ at the right end, so set_side_extent must be called first. On vertical axes it
    // sits 3.5 pt above the frame's top corner on that side.
    void offset_text(Side side) {
        const QString& text = ticks_.major_labels.offset_text;
        if (text.isEmpty() || !axis_.tick_side(side).labels) return;
        const LabelText& style = axis_.offset_text;
        FontSpec font = style.font;
        font.size_pt = axis_.tick_side(side).label_size_pt;
        const double gap = points_to_px(3.5, dpi_);
        switch (side) {
            case Side::Bottom:
            case Side::Top:
                place_beyond(side, text, font, style.color, QPointF(box_.right(), 0), HAlign::Right,
                             side_extent_ + gap);
                break;
            case Side::Left:
                out_.texts.push_back(place_text(text, font, style.color, QPointF(box_.left(), box_.top() - gap),
                                                HAlign::Left, VAlign::Bottom, 0, dpi_));
                break;
            case Side::Right:
                out_.texts.push_back(place_text(text, font, style.color, QPointF(box_.right(), box_.top() - gap),
                                                HAlign::Right, VAlign::Bottom, 0, dpi_));
                break;
        }
    }

    // Uses side_extent_, which the caller sets to the extent of the label's side before this call.
    // Y labels are rotated 90° and both kinds are centred along the axis.
    void label() {
        const LabelText& l = axis_.label;
        if (!l.visible || l.text.isEmpty()) return;
        const Side side = axis_.label_side;
        const double d = side_extent_ + points_to_px(l.pad_pt, dpi_);
        const double rotation = axis_.direction() == AxisDir::Y ? 90 : 0;
        const QPointF along =
            axis_.direction() == AxisDir::X ? QPointF(box_.center().x(), 0) : QPointF(0, box_.center().y());
        place_beyond(side, l.text, l.font, l.color, along, HAlign::Center, d, rotation);
    }

    // Distance from the spine already taken on the label's side.
    void set_side_extent(double e) { side_extent_ = e; }

private:
    // Places text just beyond distance `d` from the spine of `side`, centred or aligned
    // along it at `along`; returns the distance its far edge reaches.
    double place_beyond(Side side, const QString& text, const FontSpec& font, QColor color, QPointF along, HAlign ha,
                        double d, double rotation = 0) {
        // The text is first laid out at the origin to get its rotated bounds. The anchor is then
        // chosen so the near edge lies exactly `d` from the spine. On Bottom, anchor y = bottom +
        // d − b.top(), which puts the bounds' top at bottom + d.
        PlacedText t = place_text(text, font, color, QPointF(0, 0), ha, VAlign::Center, rotation, dpi_);
        const QRectF b = t.bounds();
        QPointF anchor;
        switch (side) {
            case Side::Bottom:
                anchor = QPointF(along.x(), box_.bottom() + d - b.top());
                break;
            case Side::Top:
                anchor = QPointF(along.x(), box_.top() - d - b.bottom());
                break;
            case Side::Left:
                anchor = QPointF(box_.left() - d - b.right(), along.y());
                break;
            case Side::Right:
                anchor = QPointF(box_.right() + d - b.left(), along.y());
                break;
        }
        t.anchor = anchor;
        const double reach = distance_from_spine(side, t.bounds());
        out_.texts.push_back(std::move(t));
        return reach;
    }

    // The result is positive outward from the frame on every side.
    double distance_from_spine(Side side, const QRectF& r) const {
        switch (side) {
            case Side::Bottom:
                return r.bottom() - box_.bottom();
            case Side::Top:
                return box_.top() - r.top();
            case Side::Left:
                return box_.left() - r.left();
            case Side::Right:
                return r.right() - box_.right();
        }
        return 0;
    }

    // The text is aligned so that its edge facing the spine touches the anchor. A default FontSpec
    // is used, with only the size taken from the side's parameters.
    PlacedText label_at(Side side, double pos, double d, const QString& text, const TickSideParams& p) const {
        FontSpec font;
        font.size_pt = p.label_size_pt;
        switch (side) {
            case Side::Bottom:
                return place_text(text, font, p.color, QPointF(pos, box_.bottom() + d), HAlign::Center, VAlign::Top, 0,
                                  dpi_);
            case Side::Top:
                return place_text(text, font, p.color, QPointF(pos, box_.top() - d), HAlign::Center, VAlign::Bottom, 0,
                                  dpi_);
            case Side::Left:
                return place_text(text, font, p.color, QPointF(box_.left() - d, pos), HAlign::Right, VAlign::Center, 0,
                                  dpi_);
            case Side::Right:
                return place_text(text, font, p.color, QPointF(box_.right() + d, pos), HAlign::Left, VAlign::Center, 0,
                                  dpi_);
        }
        return {};
    }

    // `in` is the part drawn inside the frame. A mark with zero length or width adds nothing. The
    // outward length counts only when there is at least one tick value, so an empty list takes no
    // room.
    double add_marks(Side side, const TickSideParams& p, const std::vector<double>& values, TickMarkStyle style) {
        const double len = points_to_px(style.length_pt, dpi_);
        if (len <= 0 || style.width_pt <= 0) return 0;
        const double out = outward_length(p, len);
        // Part of the mark that lies inside the frame.
        const double in = len - out;
        for (double v : values) {
            const double pos = position(v);
            QLineF line;
            switch (side) {
                case Side::Bottom:
                    line = QLineF(pos, box_.bottom() - in, pos, box_.bottom() + out);
                    break;
                case Side::Top:
                    line = QLineF(pos, box_.top() + in, pos, box_.top() - out);
                    break;
                case Side::Left:
                    line = QLineF(box_.left() + in, pos, box_.left() - out, pos);
                    break;
                case Side::Right:
                    line = QLineF(box_.right() - in, pos, box_.right() + out, pos);
                    break;
            }
            out_.frame.push_back(StrokeItem{line, points_to_px(style.width_pt, dpi_), p.color});
        }
        return values.empty() ? 0 : out;
    }

    void add_grid(const std::vector<double>& values, const GridStyle& g) {
        if (!g.visible || g.width_pt <= 0) return;
        QColor color = g.color;
        // The grid alpha scales the colour's own alpha: 0.5 × 0.4 gives 0.2.
        color.setAlphaF(static_cast<float>(color.alphaF() * g.alpha));
        for (double v : values) {
            const double pos = position(v);
            const QLineF line = axis_.direction() == AxisDir::X ? QLineF(pos, box_.top(), pos, box_.bottom())
                                                                : QLineF(box_.left(), pos, box_.right(), pos);
            out_.grid.push_back(StrokeItem{line, points_to_px(g.width_pt, dpi_), color, g.style});
        }
    }

    const Axis& axis_;
    QRectF box_;
    double dpi_;
    AxesDecor& out_;
    AxisTicks ticks_;
    double side_extent_ = 0;
};

// Square caps extend each spine by half its width at both ends, so neighbouring spines overlap at
// the corners.
void add_spines(const Axes& axes, const QRectF& b, double dpi, AxesDecor& out) {
    const std::array<std::pair<Side, QLineF>, 4> lines{{
        {Side::Left, QLineF(b.bottomLeft(), b.topLeft())},
        {Side::Right, QLineF(b.bottomRight(), b.topRight())},
        {Side::Bottom, QLineF(b.bottomLeft(), b.bottomRight())},
        {Side::Top, QLineF(b.topLeft(), b.topRight())},
    }};
    for (const auto& [side, line] : lines) {
        const Spine& s = axes.spine(side);
        if (!s.visible || s.width_pt <= 0) continue;
        out.frame.push_back(StrokeItem{line, points_to_px(s.width_pt, dpi), s.color, LineStyle::Solid, Qt::SquareCap});
    }
}

}  // namespace

// Twins skip X entirely. The Y decorator is built first but adds nothing until its methods run.
// Grids go in first and spines after them.
AxesDecor decorate_axes(const Axes& axes, const QRectF& box, double dpi, double taken_above) {
    AxesDecor out;
    out.box = box;
    const bool twin = axes.is_twin();
    AxisDecorator y(axes.yaxis(), box, dpi, out);
    std::optional<AxisDecorator> x;
    if (!twin) x.emplace(axes.xaxis(), box, dpi, out);

    if (x) x->grid();
    y.grid();
    add_spines(axes, box, dpi, out);

    // Kept so the title can clear top tick labels.
    double top_extent = 0;
    if (x) {
        const double bottom = x->side(Side::Bottom);
        const double top = x->side(Side::Top);
        top_extent = top;
        // The X offset text always sits at the bottom, beyond the bottom ticks. The axis label
        // then uses the extent of its own side.
        x->set_side_extent(bottom);
        x->offset_text(Side::Bottom);
        x->set_side_extent(axes.xaxis().label_side == Side::Top ? top : bottom);
        x->label();
    }
    const double left = y.side(Side::Left);
    const double right = y.side(Side::Right);
    const Side y_label_side = axes.yaxis().label_side;
    y.set_side_extent(y_label_side == Side::Left ? left : right);
    // The Y offset text goes right when the label is on the right, or when only the right side has
    // tick labels.
    y.offset_text(y_label_side == Side::Right ||
                          (!axes.yaxis().tick_side(Side::Left).labels && axes.yaxis().tick_side(Side::Right).labels)
                      ? Side::Right
                      : Side::Left);
    y.label();

    if (!twin && axes.title.visible && !axes.title.text.isEmpty()) {
        // Above whatever already sits on top of the frame (top tick labels, offset text).
        double reach = std::max(top_extent, taken_above);
        // Every text placed so far counts, including the offset text and an X label on top. Texts
        // below the frame give negative values, which max ignores.
        for (const PlacedText& t : out.texts) reach = std::max(reach, box.top() - t.bounds().top());
        const double y_title = box.top() - reach - points_to_px(axes.title.pad_pt, dpi);
        out.texts.push_back(place_text(axes.title.text, axes.title.font, axes.title.color,
                                       QPointF(box.center().x(), y_title), HAlign::Center, VAlign::Bottom, 0, dpi));
    }
    return out;
}

// Twins are decorated first so each host can measure how far its twins reach above the frame and
// keep its title clear of it. The result still lists hosts before twins.
std::vector<DecoratedAxes> decorate_figure(const Figure& figure, const QRectF& box) {
    std::vector<DecoratedAxes> twins, out;
    for (const auto& a : figure.axes())
        if (a->is_twin()) twins.push_back({a.get(), decorate_axes(*a, box, figure.dpi())});
    for (const auto& a : figure.axes()) {
        if (a->is_twin()) continue;
        double taken = 0;
        for (const DecoratedAxes& t : twins)
            if (t.axes->host() == a.get()) taken = std::max(taken, box.top() - t.decor.bounds().top());
        out.push_back({a.get(), decorate_axes(*a, box, figure.dpi(), taken)});
    }
    for (DecoratedAxes& t : twins) out.push_back(std::move(t));
    return out;
}

AxisTicks drawn_ticks(const Figure& figure, const Axis& axis) {
    const QRectF box = figure.axes_box();
    const double length_px = axis.direction() == AxisDir::X ? box.width() : box.height();
    // Uses the same pixel-to-point conversion as AxisDecorator, so the ticks match what is drawn.
    return axis.compute_ticks(length_px * 72.0 / figure.dpi());
}

// Columns are filled top to bottom, with per_column = ceil(n / columns). For example, 5 entries in
// 2 columns split 3 + 2, and 3 entries asked for 5 columns use only 3. With no entries the loop
// does not run, and the size is 2·pad by 2·pad.
LegendLayout layout_legend(const Legend& legend, double dpi) {
    LegendLayout out;
    const LegendParams& p = legend.params;
    const double fs = points_to_px(p.font.size_pt, dpi);
    const double handle_w = p.handle_length * fs;
    const double handle_h = p.handle_height * fs;
    const double pad = p.border_pad * fs;
    const int columns = std::max(1, p.columns);
    const size_t n = legend.entries().size();
    const size_t per_column = (n + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);

    double x = pad, max_bottom = pad;
    for (size_t c = 0; c * per_column < n; ++c) {
        double y = pad, column_width = 0;
        for (size_t i = c * per_column; i < std::min(n, (c + 1) * per_column); ++i) {
            const LegendEntry& e = legend.entries()[i];
            PlacedText text =
                place_text(e.label, p.font, p.text_color, QPointF(0, 0), HAlign::Left, VAlign::Center, 0, dpi);
            // Each row is as tall as the taller of its text and its handle. Both are centred on
            // the row's middle.
            const double row_h = std::max(text.layout.bounds().height(), handle_h);
            const double cy = y + row_h / 2;
            text.anchor = QPointF(x + handle_w + p.handle_text_pad * fs, cy);
            LegendRow row{e.handle(), QRectF(x, cy - handle_h / 2, handle_w, handle_h), std::move(text)};
            // Column width uses the layout's width rather than its ink bounds.
            column_width = std::max(column_width, handle_w + p.handle_text_pad * fs + row.text.layout.width);
            out.rows.push_back(std::move(row));
            y += row_h + p.label_spacing * fs;
        }
        // The trailing label spacing of the column is removed.
        max_bottom = std::max(max_bottom, y - p.label_spacing * fs);
        x += column_width + p.column_spacing * fs;
    }
    // The trailing column spacing is removed and the right pad is added.
    const double width = n == 0 ? 2 * pad : x - p.column_spacing * fs + pad;
    out.size = QSizeF(width, max_bottom + pad);
    return out;
}

}  // namespace quorvex::figure
