#pragma once
// Tick locators: where the major and minor ticks of an axis go. Locators are immutable
// values shared by pointer, so an axis's locators can be swapped and put back cheaply.

#include "figure/Scale.h"

#include <memory>
#include <span>
#include <vector>

namespace quorvex::figure {

struct TickContext {
    double vmin = 0;  // view interval, ascending
    double vmax = 1;
    Scale scale = Scale::Linear;
    int tick_space = 9;              // how many labelled ticks the axis has room for
    std::span<const double> majors;  // major ticks, when locating minor ones
};

class Locator {
public:
    virtual ~Locator() = default;
    // Tick values; may run slightly past the view (the axis keeps the visible ones).
    virtual std::vector<double> ticks(const TickContext& context) const = 0;
};

using LocatorPtr = std::shared_ptr<const Locator>;

// Round numbers: steps of 1, 2, 2.5, 5 or 10 times a power of ten, as many ticks as fit
// (nbins 0 means "from the room on the axis", at most 9 intervals).
class AutoLocator : public Locator {
public:
    explicit AutoLocator(int nbins = 0, std::vector<double> steps = {1, 2, 2.5, 5, 10});
    std::vector<double> ticks(const TickContext& context) const override;

private:
    int nbins_;
    std::vector<double> steps_;
};

// Every multiple of `base` inside the view.
class MultipleLocator : public Locator {
public:
    explicit MultipleLocator(double base);
    std::vector<double> ticks(const TickContext& context) const override;
    double base() const { return base_; }

private:
    double base_;
};

class FixedLocator : public Locator {
public:
    explicit FixedLocator(std::vector<double> values);
    std::vector<double> ticks(const TickContext& context) const override;

private:
    std::vector<double> values_;
};

class NullLocator : public Locator {
public:
    std::vector<double> ticks(const TickContext&) const override { return {}; }
};

// Subdivides the major interval into `ndivs` parts (0: 5 for steps 1, 2.5, 5, else 4).
class AutoMinorLocator : public Locator {
public:
    explicit AutoMinorLocator(int ndivs = 0);
    std::vector<double> ticks(const TickContext& context) const override;

private:
    int ndivs_;
};

// Decades times each of `subs` ({1} for major decades, {2..9} for minor subdivisions).
class LogLocator : public Locator {
public:
    explicit LogLocator(std::vector<double> subs = {1.0});
    std::vector<double> ticks(const TickContext& context) const override;

private:
    std::vector<double> subs_;
};

// Upper bound on ticks a locator produces; more would take forever to draw and cannot be
// read anyway (a tiny fixed interval over a wide range).
inline constexpr size_t kMaxTicks = 1000;

}  // namespace quorvex::figure
