/*
 * Checks the tick-label text that ScalarFormatter and LogFormatter produce. Each case passes tick
 * values with the view limits, then compares every label and the shared offset or multiplier text.
 * The formatters read a global minus-sign setting, so each test that depends on it pins it with
 * MinusSwitch. MinusSwitch restores the previous value when it leaves scope, which keeps the tests
 * independent of their order.
 */
#include "figure/Formatter.h"
#include "figure/TextLayout.h"

#include <gtest/gtest.h>

using namespace quorvex::figure;

namespace {

struct MinusSwitch {
    // Saves the current setting before changing it so the destructor can put it back, even when a
    // failing ASSERT returns early from the test.
    explicit MinusSwitch(bool on) : saved(unicode_minus()) { set_unicode_minus(on); }
    ~MinusSwitch() { set_unicode_minus(saved); }
    bool saved;
};

// One expected formatting: ticks with view limits lo and hi, the label expected for each tick in
// order, and the offset or multiplier text, empty when none is shown.
struct FormatCase {
    std::vector<double> ticks;
    double lo, hi;
    std::vector<QString> labels;
    QString offset;
};

}  // namespace

TEST(ScalarFormatter, ShortestTextThatTellsTicksApart) {
    const MinusSwitch ascii(false);
    const std::vector<FormatCase> cases{
        {{0, 2, 4, 6}, 0, 6, {"0", "2", "4", "6"}, ""},
        {{0, 0.25, 0.5, 0.75, 1}, 0, 1, {"0.00", "0.25", "0.50", "0.75", "1.00"}, ""},
        {{0.8, 0.6, 0.4}, 0.3, 0.9, {"0.8", "0.6", "0.4"}, ""},
        {{-1, -0.5, 0, 0.5, 1}, -1, 1, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}, ""},
        {{98000, 99000, 100000}, 97000, 101000, {"98000", "99000", "100000"}, ""},
        // Crowded around a large value: a shared offset at the axis end.
        {{100000.0, 100000.1, 100000.2, 100000.3}, 100000, 100000.3, {"0.0", "0.1", "0.2", "0.3"}, "+100000"},
        // Very small values: a ×10ⁿ multiplier.
        {{0, 1e-7, 2e-7, 3e-7}, 0, 3e-7, {"0", "1", "2", "3"}, QString::fromUtf8("×10⁻⁷")},
        {{-2e-6, 0, 2e-6}, -2e-6, 2e-6, {"-2", "0", "2"}, QString::fromUtf8("×10⁻⁶")},
        // Very large values.
        {{0, 2e6, 4e6}, 0, 4e6, {"0", "2", "4"}, QString::fromUtf8("×10⁶")},
        {{2.5e12, 5e12, 7.5e12}, 2e12, 8e12, {"2.5", "5.0", "7.5"}, QString::fromUtf8("×10¹²")},
    };
    const ScalarFormatter formatter;
    for (const FormatCase& c : cases) {
        const TickLabels out = formatter.format(c.ticks, c.lo, c.hi);
        // Stops the test before indexing when the counts differ, since the loop below reads
        // out.labels at every expected index.
        ASSERT_EQ(out.labels.size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(out.labels[i], c.labels[i]) << "tick " << c.ticks[i];
        EXPECT_EQ(out.offset_text, c.offset) << "first tick " << c.ticks[0];
    }
}

TEST(ScalarFormatter, MinusSignFollowsTheSwitch) {
    const ScalarFormatter formatter;
    const std::vector<double> ticks{-1, 0, 1};
    {
        const MinusSwitch ascii(false);
        // Only the first label, for the tick at -1, carries a sign, so it alone shows which minus
        // character is used.
        EXPECT_EQ(formatter.format(ticks, -1, 1).labels[0], "-1");
    }
    {
        const MinusSwitch unicode(true);
        EXPECT_EQ(formatter.format(ticks, -1, 1).labels[0], QString::fromUtf8("−1"));
    }
}

TEST(ScalarFormatter, NoNegativeZero) {
    const MinusSwitch ascii(false);
    // The middle tick is a tiny negative residue next to ticks 0.2 apart; at one decimal it must
    // print as 0.0 with no leading minus.
    const std::vector<double> ticks{-0.2, -1e-17, 0.2};
    EXPECT_EQ(ScalarFormatter().format(ticks, -0.2, 0.2).labels[1], "0.0");
}

TEST(LogFormatter, DecadesAsPowersOfTen) {
    const MinusSwitch ascii(false);
    const std::vector<double> ticks{1e-2, 1, 1000};
    const TickLabels out = LogFormatter().format(ticks, 1e-3, 1e4);
    EXPECT_EQ(out.labels[0], QString::fromUtf8("10⁻²"));
    EXPECT_EQ(out.labels[1], QString::fromUtf8("10⁰"));
    EXPECT_EQ(out.labels[2], QString::fromUtf8("10³"));
    EXPECT_TRUE(out.offset_text.isEmpty());
}

TEST(LogFormatter, MinorLabelsOnlyInANarrowView) {
    const std::vector<double> ticks{2, 5};
    // Constructed with true, a tick in a view under one decade (1.5 to 9) gets
    // mantissa-times-power text; across three decades (1 to 1000), or constructed with false, the
    // same tick stays blank.
    EXPECT_EQ(LogFormatter(true).format(ticks, 1.5, 9).labels[0], QString::fromUtf8("2×10⁰"));
    EXPECT_TRUE(LogFormatter(true).format(ticks, 1, 1000).labels[0].isEmpty());
    EXPECT_TRUE(LogFormatter(false).format(ticks, 1.5, 9).labels[0].isEmpty());
}
