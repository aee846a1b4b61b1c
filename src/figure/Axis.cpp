/*
 * Keeps one axis's limits, scale, inversion and tick settings, and turns them into a view
 * interval, positions along the axis and ticks. Inversion is held both as a flag and as the order
 * of v0_ and v1_. view_interval sorts the limits and widens degenerate or non-positive log ranges,
 * and to_fraction and compute_ticks both work from that interval. Choosing a scale installs its
 * matching locators and formatters, which compute_ticks then uses to place and label the ticks.
 */
#include "figure/Axis.h"

#include <algorithm>
#include <cmath>

namespace quorvex::figure {

Axis::Axis(AxisDir dir) : label_side(dir == AxisDir::X ? Side::Bottom : Side::Left), dir_(dir) {
    // At first only slot 0 (bottom or left) draws tick marks and labels.
    sides_[1].marks = false;
    sides_[1].labels = false;
    offset_text.font.size_pt = 10.0;
    set_scale(Scale::Linear);
}

void Axis::set_scale(Scale scale) {
    scale_ = scale;
    if (scale == Scale::Log10) {
        major_locator_ = std::make_shared<LogLocator>(std::vector<double>{1.0});
        minor_locator_ = std::make_shared<LogLocator>(std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9});
        major_formatter_ = std::make_shared<LogFormatter>(false);
        minor_formatter_ = std::make_shared<LogFormatter>(true);
    } else {
        major_locator_ = std::make_shared<AutoLocator>();
        minor_locator_ = std::make_shared<NullLocator>();
        major_formatter_ = std::make_shared<ScalarFormatter>();
        minor_formatter_ = std::make_shared<NullFormatter>();
    }
}

void Axis::set_limits(double v0, double v1) {
    // Non-finite limits are ignored entirely, leaving the old limits and the autoscale state.
    if (!std::isfinite(v0) || !std::isfinite(v1)) return;
    v0_ = v0;
    v1_ = v1;
    // Equal limits keep the previous inversion, since their order says nothing; limits set here
    // turn automatic limits off.
    if (v0 != v1) inverted_ = v0 > v1;
    autoscale_ = false;
}

void Axis::set_inverted(bool inverted) {
    inverted_ = inverted;
    // Swaps only when the stored order disagrees with the flag, so repeating the same call changes
    // nothing.
    if ((v0_ > v1_) != inverted) std::swap(v0_, v1_);
}

void Axis::autoscale_to(const Extent& extent) {
    if (!autoscale_) return;
    // The smallest positive value is recorded even for an otherwise empty extent; view_interval
    // uses it as the lower end of a log axis whose limits reach zero or below.
    if (extent.min_positive < std::numeric_limits<double>::infinity()) min_positive_ = extent.min_positive;
    if (extent.empty()) return;
    // Widening and margins are computed in transformed coordinates and mapped back, the same
    // coordinates to_fraction lays out linearly, so the margins come out even on screen.
    double lo = scale_forward(scale_, extent.lo);
    double hi = scale_forward(scale_, extent.hi);
    // A value the scale cannot map leaves the limits as they were.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    // Counts as a single value when the span is within 1e-12 of the larger magnitude.
    if (hi - lo <= 1e-12 * std::max(std::abs(lo), std::abs(hi))) {
        // One value: open a small window around it instead of a zero-width view.
        const double d = scale_ == Scale::Log10 ? 1.0 : (lo == 0 ? 0.05 : 0.05 * std::abs(lo));
        lo -= d;
        hi += d;
    }
    // margin_ is a fraction of the span added at each end; a span of 10 with a margin of 0.05 adds
    // 0.5 on both sides.
    const double pad = (hi - lo) * margin_;
    lo = scale_inverse(scale_, lo - pad);
    hi = scale_inverse(scale_, hi + pad);
    // Stored in drawing order, reversed when the axis is inverted.
    v0_ = inverted_ ? hi : lo;
    v1_ = inverted_ ? lo : hi;
}

std::pair<double, double> Axis::view_interval() const {
    double lo = std::min(v0_, v1_), hi = std::max(v0_, v1_);
    if (scale_ == Scale::Log10) {
        // A log axis with nothing positive shows 1 to 10; a non-positive lower end becomes the
        // smallest positive value seen, capped at a tenth of hi, so limits (-5, 100) with 0.3
        // recorded show 0.3 to 100.
        if (hi <= 0) return {1.0, 10.0};
        if (lo <= 0) lo = std::min(min_positive_, hi / 10.0);
    }
    if (lo == hi) {
        // Equal ends widen by 5% of the value, at least 0.05, on a linear axis (20 gives 19..21)
        // and by a factor of ten each way on a log axis (100 gives 10..1000).
        const double d = scale_ == Scale::Log10 ? 0 : std::max(std::abs(lo) * 0.05, 0.05);
        return scale_ == Scale::Log10 ? std::pair{lo / 10.0, hi * 10.0} : std::pair{lo - d, hi + d};
    }
    return {lo, hi};
}

double Axis::to_fraction(double v) const {
    const auto [lo, hi] = view_interval();
    const double tlo = scale_forward(scale_, lo), thi = scale_forward(scale_, hi);
    const double t = scale_forward(scale_, v);
    // 0 at the low end and 1 at the high end in transformed units; inversion flips it.
    const double f = (t - tlo) / (thi - tlo);
    return inverted_ ? 1.0 - f : f;
}

TickSideParams& Axis::tick_side(Side side) {
    // Bottom and Left share slot 0, Top and Right slot 1.
    return sides_[(side == Side::Bottom || side == Side::Left) ? 0 : 1];
}

const TickSideParams& Axis::tick_side(Side side) const {
    return sides_[(side == Side::Bottom || side == Side::Left) ? 0 : 1];
}

namespace {

std::vector<double> visible_ticks(std::vector<double> ticks, double lo, double hi, Scale scale) {
    const double tlo = scale_forward(scale, lo), thi = scale_forward(scale, hi);
    // A tolerance of 1e-10 of the transformed span keeps ticks that sit on a limit despite
    // rounding.
    const double tol = (thi - tlo) * 1e-10;
    std::erase_if(ticks, [&](double v) {
        const double t = scale_forward(scale, v);
        return !std::isfinite(t) || t < tlo - tol || t > thi + tol;
    });
    // A fixed list can be as long as the caller likes; more ticks than this cannot be read
    // and would only slow every redraw, so every n-th is kept.
    if (ticks.size() > kMaxTicks) {
        // Rounded-up stride; if kMaxTicks were 10, 25 ticks give stride 3 and keep indices 0, 3,
        // ..., 24, nine ticks.
        const size_t stride = (ticks.size() + kMaxTicks - 1) / kMaxTicks;
        std::vector<double> kept;
        for (size_t i = 0; i < ticks.size(); i += stride) kept.push_back(ticks[i]);
        ticks = std::move(kept);
    }
    return ticks;
}

}  // namespace

AxisTicks Axis::compute_ticks(double length_pt) const {
    AxisTicks out;
    const auto [lo, hi] = view_interval();
    // The larger label font of the two sides sets the spacing, at least 1 pt so per_tick is never
    // zero.
    double label_size = std::max(sides_[0].label_size_pt, sides_[1].label_size_pt);
    label_size = std::max(label_size, 1.0);
    // Room for labels: wide X labels need about three font sizes each, Y labels two.
    const double per_tick = label_size * (dir_ == AxisDir::X ? 3.0 : 2.0);
    // The locator gets the view interval and how many ticks fit: a 300 pt X axis with 10 pt labels
    // fits floor(300 / 30) = 10.
    TickContext context{lo, hi, scale_, static_cast<int>(std::floor(length_pt / per_tick)), {}};
    const std::vector<double> all_major = major_locator_->ticks(context);
    // The minor locator sees every major, before they are trimmed to the view.
    context.majors = all_major;
    out.major = visible_ticks(all_major, lo, hi, scale_);
    out.minor = visible_ticks(minor_locator_->ticks(context), lo, hi, scale_);
    // A minor tick on a major one would be drawn twice.
    const double tol = (scale_forward(scale_, hi) - scale_forward(scale_, lo)) * 1e-5;
    std::erase_if(out.minor, [&](double m) {
        const double tm = scale_forward(scale_, m);
        return std::any_of(out.major.begin(), out.major.end(),
                           [&](double v) { return std::abs(scale_forward(scale_, v) - tm) <= tol; });
    });
    out.major_labels = major_formatter_->format(out.major, lo, hi);
    out.minor_labels = minor_formatter_->format(out.minor, lo, hi);
    // Each tick gets exactly one label slot, whatever count the formatter returned.
    out.major_labels.labels.resize(out.major.size());
    out.minor_labels.labels.resize(out.minor.size());
    return out;
}

}  // namespace quorvex::figure
