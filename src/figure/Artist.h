#pragma once
// Artists: the things drawn inside an axes, in data coordinates. Each keeps its data as
// given (drawing never alters it, so callers can read back what is drawn) and a small
// struct of style properties that can be changed in place.

#include "figure/Identity.h"
#include "figure/Scale.h"
#include "figure/SeriesSummary.h"
#include "figure/Style.h"
#include "figure/TextLayout.h"

#include <QColor>
#include <QString>

#include <limits>
#include <memory>
#include <vector>

namespace quorvex::figure {

enum class ArtistKind { Line, Scatter, Sticks, AxLine, Arrow, Text };

// Smallest and largest value seen; empty until a value is added.
struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    double min_positive = std::numeric_limits<double>::infinity();

    bool empty() const { return lo > hi; }
    void add(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        if (v > 0) min_positive = std::min(min_positive, v);
    }
    void merge(const Extent& o) {
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
        min_positive = std::min(min_positive, o.min_positive);
    }
};

class Artist {
public:
    explicit Artist(ArtistKind kind) : kind_(kind) {}
    virtual ~Artist() = default;
    Artist(const Artist&) = default;
    Artist& operator=(const Artist&) = default;

    ArtistKind kind() const { return kind_; }
    // Who this artist is, for keeping it across redraws (see Identity.h).
    ArtistId id() const { return id_.get(); }

    // Adds the data this artist shows to the extents used for automatic limits; values a
    // scale cannot show (non-positive on log axes) are left out.
    virtual void add_extent(Extent&, Extent&, Scale, Scale) const {}

    bool visible = true;
    double zorder = 2;
    double alpha = 1.0;
    QString label;     // legend text; empty or starting with "_" means no legend entry
    bool clip = true;  // clipped to the axes frame

private:
    ArtistKind kind_;
    Identity<ArtistTag> id_;
};

// An artist drawn from paired X and Y values (lines, scatter, sticks): the data as given,
// equal lengths, and its extent for automatic limits.
class PointSeries : public Artist {
public:
    const std::vector<double>& xs() const { return xs_; }
    const std::vector<double>& ys() const { return ys_; }
    void set_data(std::vector<double> xs, std::vector<double> ys);
    void add_extent(Extent& x, Extent& y, Scale xs, Scale ys) const override;
    // The level-of-detail summary of a long series, built on first use after the data was
    // set (by whichever thread first draws or measures it); null for a short series.
    const SeriesSummary* summary() const;
    // Hands over the summary of exactly the values this series holds, made elsewhere (away
    // from the window's thread, say); one of another length is ignored.
    void set_summary(std::shared_ptr<const SeriesSummary> summary);
    // Changes whenever the data is set, never repeating: what was drawn of the data can be
    // kept under it.
    std::uint64_t data_version() const { return data_version_; }

protected:
    PointSeries(ArtistKind kind, std::vector<double> xs, std::vector<double> ys);

private:
    std::vector<double> xs_, ys_;
    mutable std::shared_ptr<const SeriesSummary> summary_;
    std::uint64_t data_version_ = next_identity();
};

struct StrokeProps {
    QColor color;  // invalid: the next colour of the axes' cycle
    double width_pt = 1.5;
    LineStyle style = LineStyle::Solid;
};

struct LineProps {
    QColor color;  // invalid: the next colour of the axes' cycle
    double width_pt = 1.5;
    LineStyle style = LineStyle::Solid;
    Marker marker = Marker::None;
    double marker_size_pt = 6.0;
    double marker_edge_width_pt = 1.0;
};

// Series of points joined in order; NaN or unshowable points break the line.
class Line : public PointSeries {
public:
    Line(std::vector<double> xs, std::vector<double> ys, LineProps props);

    LineProps props;
};

struct ScatterProps {
    QColor color;
    Marker marker = Marker::Circle;
    double area_pt2 = 36.0;  // marker area in square points
    double edge_width_pt = 1.0;
};

class Scatter : public PointSeries {
public:
    Scatter(std::vector<double> xs, std::vector<double> ys, ScatterProps props);

    ScatterProps props;
};

// Vertical segments from a baseline up (or down) to each point.
class Sticks : public PointSeries {
public:
    Sticks(std::vector<double> xs, std::vector<double> ys, double baseline, StrokeProps props);
    double baseline() const { return baseline_; }
    void add_extent(Extent& x, Extent& y, Scale xs, Scale ys) const override;

    StrokeProps props;

private:
    double baseline_;
};

enum class Orientation { Horizontal, Vertical };

// A line across the whole axes at one value (y for horizontal, x for vertical). It does
// not widen automatic limits: it marks a value, it is not data.
class AxLine : public Artist {
public:
    AxLine(Orientation orientation, double value, StrokeProps props);
    Orientation orientation() const { return orientation_; }
    double value() const { return value_; }
    void set_value(double v) { value_ = v; }

    StrokeProps props;

private:
    Orientation orientation_;
    double value_;
};

enum class ArrowHeads { None, Start, End, Both };

// Straight arrow between two data points, touching both; open V heads of `head_size_pt`.
// Drawn even when it lies outside the view, and not clipped.
class Arrow : public Artist {
public:
    Arrow(double x1, double y1, double x2, double y2, ArrowHeads heads, StrokeProps props, double head_size_pt = 10.0);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }

    ArrowHeads heads;
    StrokeProps props;
    double head_size_pt;

private:
    double x1_, y1_, x2_, y2_;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Baseline, Bottom };

struct TextProps {
    FontSpec font;
    QColor color = Qt::black;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Baseline;
    double rotation_deg = 0;
};

// Free text anchored at a data point; not clipped.
class Text : public Artist {
public:
    Text(double x, double y, QString text, TextProps props);
    double x() const { return x_; }
    double y() const { return y_; }
    const QString& text() const { return text_; }
    void set_text(QString text) { text_ = std::move(text); }
    void set_position(double x, double y) {
        x_ = x;
        y_ = y;
    }

    TextProps props;

private:
    double x_, y_;
    QString text_;
};

}  // namespace quorvex::figure
