#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/data/CellTable.h"

namespace quorvex {
namespace {

// Numbers made inside the program are kept as text and must read back to the very same
// double, whatever their magnitude, sign or kind.
TEST(CellTable, NumbersReadBackBitForBit) {
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -0.0,
                             1e-5,
                             123456789012345678.0,
                             1e300,
                             5e-324,
                             -2.5,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    CellTable table;
    table.begin_row();
    for (double v : values) table.append_number(v);
    table.append_number(std::nan(""));
    table.append_cell("abc");
    for (std::size_t c = 0; c < std::size(values); ++c)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(table.number(0, c)), std::bit_cast<std::uint64_t>(values[c]))
            << table.cell(0, c);
    EXPECT_TRUE(std::isnan(table.number(0, std::size(values))));
    EXPECT_TRUE(std::isnan(table.number(0, std::size(values) + 1)));  // text is not a number
    EXPECT_TRUE(std::isnan(table.number(0, std::size(values) + 5)));  // beyond the width: empty cell
}

}  // namespace
}  // namespace quorvex
