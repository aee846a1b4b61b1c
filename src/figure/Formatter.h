#pragma once
// Tick label formatters. A formatter sees all ticks of an axis at once, because the right
// number of decimals and a shared offset or multiplier depend on the neighbours.

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace quorvex::figure {

struct TickLabels {
    std::vector<QString> labels;  // one per tick
    QString offset_text;          // shown at the end of the axis ("×10⁻⁶", "+1000"), may be empty
};

class Formatter {
public:
    virtual ~Formatter() = default;
    // `ticks` are the visible ticks; vmin < vmax is the view interval.
    virtual TickLabels format(std::span<const double> ticks, double vmin, double vmax) const = 0;
};

using FormatterPtr = std::shared_ptr<const Formatter>;

// Plain numbers with the fewest decimals that tell the ticks apart; an offset when the
// ticks crowd around a large value, a ×10ⁿ multiplier when they are very large or small.
class ScalarFormatter : public Formatter {
public:
    struct Options {
        bool use_offset = true;
        int offset_threshold = 4;  // offset once it saves at least this many digits
        int power_low = -5;        // multiplier for magnitudes <= 10^power_low ...
        int power_high = 6;        // ... or >= 10^power_high
    };
    ScalarFormatter() = default;
    explicit ScalarFormatter(Options options) : options_(options) {}
    TickLabels format(std::span<const double> ticks, double vmin, double vmax) const override;

private:
    Options options_;
};

// Log axes: decades as 10ⁿ. As a minor formatter it labels the subdivisions only when the
// view spans at most one decade (otherwise there would be no label at all).
class LogFormatter : public Formatter {
public:
    explicit LogFormatter(bool minor = false) : minor_(minor) {}
    TickLabels format(std::span<const double> ticks, double vmin, double vmax) const override;

private:
    bool minor_;
};

class NullFormatter : public Formatter {
public:
    TickLabels format(std::span<const double> ticks, double, double) const override {
        return TickLabels{std::vector<QString>(ticks.size()), {}};
    }
};

// Helpers shared with other labels: minus sign per the unicode-minus switch, and
// superscript exponents.
QString with_minus(QString text);
QString superscript_int(int n);

}  // namespace quorvex::figure
