#pragma once
// One direction of an axes: scale, limits (with inversion and automatic limits), tick
// locators and formatters, tick appearance per side, grid and label.

#include "figure/Artist.h"
#include "figure/Formatter.h"
#include "figure/Locator.h"
#include "figure/TextLayout.h"

#include <QColor>
#include <QString>

#include <array>
#include <utility>

namespace quorvex::figure {

enum class AxisDir { X, Y };
enum class Side { Bottom, Top, Left, Right };
enum class TickDirection { Out, In, InOut };

struct TickMarkStyle {
    double length_pt;
    double width_pt;
};

// Ticks on one side of the axes (bottom or top for X, left or right for Y).
struct TickSideParams {
    bool marks = true;
    bool labels = true;
    TickDirection direction = TickDirection::Out;
    TickMarkStyle major{3.5, 0.8};
    TickMarkStyle minor{2.0, 0.6};
    double label_size_pt = 10.0;
    double pad_pt = 3.5;  // between tick and label
    QColor color = Qt::black;
};

struct GridStyle {
    bool visible = false;
    QColor color = QColor(0xb0, 0xb0, 0xb0);
    double width_pt = 0.8;
    LineStyle style = LineStyle::Solid;
    double alpha = 1.0;
};

// A text placed by the axes itself: axis label or title.
struct LabelText {
    QString text;
    FontSpec font;
    QColor color = Qt::black;
    bool visible = true;
    double pad_pt = 4.0;
};

// Tick values in the view with their labels, as computed for one drawing.
struct AxisTicks {
    std::vector<double> major, minor;
    TickLabels major_labels, minor_labels;
};

class Axis {
public:
    explicit Axis(AxisDir dir);

    AxisDir direction() const { return dir_; }

    Scale scale() const { return scale_; }
    // Also puts back the locators and formatters that suit the new scale.
    void set_scale(Scale scale);

    // Limits as set: first at the left/bottom. first > second means inverted.
    std::pair<double, double> limits() const { return {v0_, v1_}; }
    // Manual limits; switches automatic limits off. Either order is allowed.
    void set_limits(double v0, double v1);
    bool inverted() const { return inverted_; }
    void set_inverted(bool inverted);

    bool autoscale() const { return autoscale_; }
    void set_autoscale(bool on) { autoscale_ = on; }
    double margin() const { return margin_; }
    void set_margin(double m) { margin_ = std::max(0.0, m); }
    // Sets the limits from a data extent (with the margin) while automatic limits are on.
    void autoscale_to(const Extent& extent);

    // View interval in ascending order that the scale can show (log axes never get a
    // non-positive end, whatever the limits say).
    std::pair<double, double> view_interval() const;
    // Position along the axis, 0 at limits().first and 1 at limits().second; NaN when the
    // value cannot be shown.
    double to_fraction(double v) const;

    const LocatorPtr& major_locator() const { return major_locator_; }
    const LocatorPtr& minor_locator() const { return minor_locator_; }
    const FormatterPtr& major_formatter() const { return major_formatter_; }
    const FormatterPtr& minor_formatter() const { return minor_formatter_; }
    void set_major_locator(LocatorPtr l) {
        if (l) major_locator_ = std::move(l);
    }
    void set_minor_locator(LocatorPtr l) {
        if (l) minor_locator_ = std::move(l);
    }
    void set_major_formatter(FormatterPtr f) {
        if (f) major_formatter_ = std::move(f);
    }
    void set_minor_formatter(FormatterPtr f) {
        if (f) minor_formatter_ = std::move(f);
    }

    // Ticks for an axis `length_pt` points long (the length decides how many fit).
    AxisTicks compute_ticks(double length_pt) const;

    // Sides: Bottom/Top for X, Left/Right for Y. `low` is Bottom or Left.
    TickSideParams& tick_side(Side side);
    const TickSideParams& tick_side(Side side) const;
    Side low_side() const { return dir_ == AxisDir::X ? Side::Bottom : Side::Left; }
    Side high_side() const { return dir_ == AxisDir::X ? Side::Top : Side::Right; }
    // Applies `f` to the tick parameters of both sides.
    template <class F>
    void for_each_side(F&& f) {
        f(sides_[0]);
        f(sides_[1]);
    }

    GridStyle major_grid;
    GridStyle minor_grid;
    LabelText label;
    Side label_side;        // side of the frame the axis label sits on
    LabelText offset_text;  // family and colour of the offset/multiplier text (sized as the tick labels)

private:
    AxisDir dir_;
    Scale scale_ = Scale::Linear;
    double v0_ = 0, v1_ = 1;
    double min_positive_ = 1e-3;  // smallest positive data value, for log views
    bool inverted_ = false;
    bool autoscale_ = true;
    double margin_ = 0.05;
    LocatorPtr major_locator_, minor_locator_;
    FormatterPtr major_formatter_, minor_formatter_;
    std::array<TickSideParams, 2> sides_;
};

}  // namespace quorvex::figure
