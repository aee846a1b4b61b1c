#pragma once
// An axes: the frame holding artists in data coordinates, its two axes, frame lines
// (spines), title and legend. A twin axes shares the X axis of its host and has its own Y
// axis on the right.

#include "figure/Artist.h"
#include "figure/Axis.h"
#include "figure/Legend.h"

#include <QColor>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvex::figure {

struct Spine {
    bool visible = true;
    double width_pt = 0.8;
    QColor color = Qt::black;
};

struct DataLimits {
    Extent x, y;
};

class Axes {
public:
    // `host` non-null makes a twin that shares the host's X axis.
    explicit Axes(Axes* host = nullptr);
    Axes(const Axes&) = delete;
    Axes& operator=(const Axes&) = delete;

    // Who this axes is, for keeping it across redraws (see Identity.h).
    AxesId id() const { return id_.get(); }
    bool is_twin() const { return host_ != nullptr; }
    Axes* host() const { return host_; }

    Axis& xaxis() { return host_ ? host_->xaxis() : x_; }
    const Axis& xaxis() const { return host_ ? host_->xaxis() : x_; }
    Axis& yaxis() { return y_; }
    const Axis& yaxis() const { return y_; }

    // Adding artists. A style colour left invalid takes the next colour of the cycle.
    Line& plot(std::vector<double> xs, std::vector<double> ys, LineProps props = {}, QString label = {});
    Scatter& scatter(std::vector<double> xs, std::vector<double> ys, ScatterProps props = {}, QString label = {});
    Sticks& sticks(std::vector<double> xs, std::vector<double> ys, double baseline, StrokeProps props = {},
                   QString label = {});
    AxLine& axhline(double y, StrokeProps props = {});
    AxLine& axvline(double x, StrokeProps props = {});
    Arrow& arrow(double x1, double y1, double x2, double y2, ArrowHeads heads, StrokeProps props = {},
                 double head_size_pt = 10.0);
    Text& text(double x, double y, QString text, TextProps props = {});

    // Artists in the order they were added (the drawing order among equal z-orders).
    const std::vector<std::unique_ptr<Artist>>& artists() const { return artists_; }
    // The artist with this identity, or null when it is not (or no longer) in this axes.
    // Layers that keep an artist across a redraw keep its id and look it up here.
    Artist* find(ArtistId id);
    const Artist* find(ArtistId id) const;
    // Likewise, null also when the artist is of another type.
    template <class A>
    A* find_as(ArtistId id) {
        return dynamic_cast<A*>(find(id));
    }
    // Removes one artist (and its legend entry); false when it is not in this axes, so a
    // stale id is harmless.
    bool remove(ArtistId id);
    // Removes artists, legend, title and label texts, and returns limits, inversion and
    // the colour cycle to their starting state. Appearance (ticks, spines, grid, fonts,
    // scales) is kept.
    void clear();

    // Data extent of the artists that hold data (lines, scatter, sticks), for the scales
    // in use; `kinds` restricts which artists count.
    DataLimits data_limits(std::span<const ArtistKind> kinds = {}) const;
    // Sets the limits of every axis with automatic limits from the data. The shared X
    // axis takes the data of the host and all its twins.
    void autoscale_view();

    // Legend entries of this axes in drawing order (visible artists with a label).
    std::vector<LegendEntry> legend_entries() const;
    Legend* legend() { return legend_ ? &*legend_ : nullptr; }
    const Legend* legend() const { return legend_ ? &*legend_ : nullptr; }
    Legend& set_legend(Legend legend);
    void remove_legend() { legend_.reset(); }

    Spine& spine(Side side) { return spines_[static_cast<size_t>(side)]; }
    const Spine& spine(Side side) const { return spines_[static_cast<size_t>(side)]; }

    LabelText title;
    QColor face_color = Qt::white;

    // Twins register with their host so the shared X axis sees their data.
    void attach_twin(Axes* twin) { twins_.push_back(twin); }
    void detach_twin(Axes* twin) { std::erase(twins_, twin); }

private:
    template <class A>
    A& add(std::unique_ptr<A> artist);
    QColor next_color(QColor requested);
    void forget_in_legends(const Artist* artist);

    Identity<AxesTag> id_;
    Axes* host_;
    std::vector<Axes*> twins_;
    Axis x_{AxisDir::X};
    Axis y_{AxisDir::Y};
    std::vector<std::unique_ptr<Artist>> artists_;
    std::optional<Legend> legend_;
    std::array<Spine, 4> spines_;
    int color_index_ = 0;
};

}  // namespace quorvex::figure
