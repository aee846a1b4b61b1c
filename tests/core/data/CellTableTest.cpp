#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// A separated table reads its cells out of the text as it lies, one separator byte apart;
// it takes no packed rows, and a packed table no separated ones.
TEST(CellTable, SeparatedRowsReadInPlace) {
    const std::string text = "x,yy\n1,,22\nlong";
    const std::uint32_t row0[] = {1, 4}, row1[] = {6, 7, 10}, row2[] = {15};
    CellTable table;
    table.append_separated_row(0, row0, 2);
    table.append_separated_row(5, row1, 3);
    table.append_separated_row(11, row2, 1);
    table.append_separated_row(15, row2, 0);
    table.take_separated_text(std::string(text));
    EXPECT_EQ(table.to_vectors(), (std::vector<std::vector<std::string>>{
                                      {"x", "yy", ""}, {"1", "", "22"}, {"long", "", ""}, {"", "", ""}}));
    table.pop_row();
    table.drop_front(1);
    EXPECT_EQ(table, (CellTable{{"1", "", "22"}, {"long"}}));
    EXPECT_THROW(table.begin_row(), std::logic_error);
    CellTable packed{{"a"}};
    EXPECT_THROW(packed.append_separated_row(0, row0, 1), std::logic_error);
}

TEST(CellTable, CopiesShareTheCellsUntilOneChanges) {
    CellTable original{{"x", "y"}, {"1", "2"}};
    const std::size_t bytes = original.memory_bytes();
    CellTable copy = original;
    EXPECT_TRUE(copy.shares_cells(original));
    EXPECT_EQ(copy.cells_id(), original.cells_id());

    // Each kind of change leaves the other table as it was.
    copy.append_row(std::vector<std::string>{"3", "4"});
    EXPECT_FALSE(copy.shares_cells(original));
    EXPECT_EQ(original.to_vectors(), (std::vector<std::vector<std::string>>{{"x", "y"}, {"1", "2"}}));
    EXPECT_EQ(original.memory_bytes(), bytes);
    EXPECT_EQ(copy.rows(), 3u);
    CellTable dropped = original;
    dropped.drop_front(1);
    CellTable popped = original;
    popped.pop_row();
    EXPECT_EQ(dropped.to_vectors(), (std::vector<std::vector<std::string>>{{"1", "2"}}));
    EXPECT_EQ(popped.to_vectors(), (std::vector<std::vector<std::string>>{{"x", "y"}}));
    EXPECT_EQ(original.rows(), 2u);
    EXPECT_EQ(original.cell(1, 1), "2");

    // A table moved from reads as empty and can be filled again; equal cells compare equal
    // whether shared or not.
    CellTable moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    copy.append_row(std::vector<std::string>{"x", "y"});
    copy.append_row(std::vector<std::string>{"1", "2"});
    EXPECT_EQ(copy, original);
    EXPECT_FALSE(copy.shares_cells(original));
    EXPECT_EQ(moved.rows(), 3u);
}

// A column read as numbers is read once, shared by the copies that share the cells, and read
// again after the cells change, whichever of the tables changes them.
TEST(CellTable, NumbersOfAColumnFollowTheCells) {
    CellTable table{{"x", "y"}, {"1", " 2 "}, {"3", "n/a"}};
    const auto first = table.numbers(1);
    ASSERT_EQ(first->size(), 3u);
    EXPECT_TRUE(std::isnan((*first)[0]));
    EXPECT_EQ((*first)[1], 2.0);
    EXPECT_TRUE(std::isnan((*first)[2]));
    EXPECT_EQ(table.numbers(1), first);
    EXPECT_TRUE(std::isnan((*table.numbers(7))[0]));  // beyond the width: empty cells

    CellTable copy = table;
    EXPECT_EQ(copy.numbers(1), first);
    copy.append_row(std::vector<std::string>{"5", "6"});
    EXPECT_EQ(copy.numbers(1)->size(), 4u);
    EXPECT_EQ(copy.numbers(1)->back(), 6.0);
    EXPECT_EQ(table.numbers(1), first);

    // The table alone changes its own cells in place: what was read before stays as it was.
    table.drop_front(1);
    EXPECT_EQ(table.numbers(1)->size(), 2u);
    EXPECT_EQ(first->size(), 3u);

    // Threads asking at once all get the one reading.
    CellTable big;
    for (int r = 0; r < 20'000; ++r) big.append_row(std::vector<std::string>{std::to_string(r)});
    std::vector<std::shared_ptr<const std::vector<double>>> got(4);
    std::vector<std::thread> threads;
    for (auto& g : got) threads.emplace_back([&big, &g] { g = big.numbers(0); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, got[0]);
    EXPECT_EQ((*got[0])[19'999], 19'999.0);
}

}  // namespace
}  // namespace quorvex
