#pragma once
// The figure: physical size, resolution, background, where the axes frame sits (subplot
// margins, optionally set by the automatic layout) and the axes it owns.

#include "figure/Axes.h"

#include <QColor>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <vector>

namespace quorvex::figure {

// Frame edges as fractions of the figure, measured from the left and from the bottom.
struct SubplotParams {
    double left = 0.125;
    double right = 0.9;
    double bottom = 0.11;
    double top = 0.88;
};

class Figure;

// An axes of a figure, named by identity, for callers that keep it across redraws. It reads
// like a pointer to the axes and turns null once the axes is removed, never into another
// axes that was made at the same address.
class AxesHandle {
public:
    AxesHandle() = default;
    AxesHandle(std::nullptr_t) {}
    AxesHandle(Figure& figure, const Axes& axes) : figure_(&figure), id_(axes.id()) {}

    Axes* get() const;
    operator Axes*() const { return get(); }
    Axes* operator->() const { return get(); }
    AxesId id() const { return id_; }

private:
    Figure* figure_ = nullptr;
    AxesId id_;
};

class Figure {
public:
    Figure(double width_in = 6.4, double height_in = 4.8, double dpi = 100.0);
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    double width_in() const { return width_in_; }
    double height_in() const { return height_in_; }
    double dpi() const { return dpi_; }
    void set_size_inches(double width, double height);
    void set_dpi(double dpi);
    // Size in device pixels at the figure's dpi (not rounded).
    QSizeF size_px() const { return QSizeF(width_in_ * dpi_, height_in_ * dpi_); }

    // The main axes (created on first use) and its twin with a right-hand Y axis.
    Axes& add_axes();
    Axes& twinx(Axes& host);
    // Removes an axes; removing a host removes its twins too. False when no axes of this
    // figure has that id (any more).
    bool remove_axes(AxesId id);
    const std::vector<std::unique_ptr<Axes>>& axes() const { return axes_; }
    // The axes with this identity, or null when it is not (or no longer) in this figure.
    Axes* find_axes(AxesId id);
    Axes* main_axes();
    Axes* twin_of(const Axes& host);

    // Legend entries of a host followed by those of its twins, each in drawing order.
    std::vector<LegendEntry> legend_entries(const Axes& host) const;

    // Frame box of the axes in device pixels, from the subplot parameters.
    QRectF axes_box() const;

    // Makes room around the frame for tick labels, axis labels and title, leaving `pad`
    // font sizes (of 10 pt) of free space at the figure edges.
    void tight_layout(double pad = 1.08);

    // Automatic limits and (when `auto_layout`) the layout pass: run before every drawing.
    void prepare();

    // Every font size of the figure (titles, labels, tick labels, offset texts, legends,
    // free texts), so a caller can scale all texts together and put them back.
    std::vector<double*> text_sizes();

    QColor face_color = Qt::white;
    SubplotParams subplot;
    bool auto_layout = true;
    double layout_pad = 1.08;

private:
    double width_in_, height_in_, dpi_;
    std::vector<std::unique_ptr<Axes>> axes_;
};

}  // namespace quorvex::figure
