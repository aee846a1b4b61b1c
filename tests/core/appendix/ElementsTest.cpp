/*
 * Checks the built-in element table against reference masses, densities and covalent radii. Lookup
 * by symbol and lookup by number return the same entry, the table holds 118 entries each reachable
 * by its own symbol, and both lookups return null for a wrong case, an unknown or empty symbol, or
 * a number outside 1..118.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/appendix/Elements.h"

namespace quorvex::appendix {
namespace {

// NaN marks a figure with no reference value; it is checked with isnan because NaN never compares
// equal.
struct Published {
    const char* symbol;
    int number;
    double mass;
    double density;  // NaN: not known
    double radius;   // NaN: not known
};

// Standard atomic weights (IUPAC 2021), CRC densities, Cordero covalent radii.
TEST(Elements, AgreeWithPublishedFigures) {
    const Published cases[] = {
        {"H", 1, 1.008, 0.00008988, 0.31},    {"C", 6, 12.011, 2.267, 0.76},     {"O", 8, 15.999, 0.001429, 0.66},
        {"Na", 11, 22.98976928, 0.971, 1.66}, {"Cl", 17, 35.45, 0.003214, 1.02}, {"Fe", 26, 55.845, 7.874, 1.32},
        {"Cu", 29, 63.546, 8.96, 1.32},       {"Br", 35, 79.904, 3.122, 1.20},   {"Tc", 43, 98, 11.5, 1.47},
        {"Au", 79, 196.966570, 19.3, 1.36},   {"Hg", 80, 200.592, 13.534, 1.32}, {"U", 92, 238.02891, 19.1, 1.96},
        {"At", 85, 210, NAN, 1.50},           {"Og", 118, 294, NAN, NAN},
    };
    for (const Published& p : cases) {
        SCOPED_TRACE(p.symbol);
        const Element* e = element_by_symbol(p.symbol);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->number, p.number);
        // Pointer equality shows that both lookups point into the same table.
        EXPECT_EQ(element_by_number(p.number), e);
        EXPECT_DOUBLE_EQ(e->mass, p.mass);
        if (std::isnan(p.density))
            EXPECT_TRUE(std::isnan(e->density));
        else
            EXPECT_DOUBLE_EQ(e->density, p.density);
        if (std::isnan(p.radius))
            EXPECT_TRUE(std::isnan(e->covalent_radius));
        else
            EXPECT_DOUBLE_EQ(e->covalent_radius, p.radius);
    }
}

TEST(Elements, TableIsCompleteWithDistinctSymbols) {
    ASSERT_EQ(elements().size(), 118u);
    for (const Element& e : elements()) {
        // Getting back exactly &e also proves the symbols are distinct, because a duplicate would
        // make one of them resolve to another entry.
        EXPECT_EQ(element_by_symbol(e.symbol), &e) << e.symbol;
        EXPECT_GT(e.mass, 0.0);
    }
}

TEST(Elements, LookupIsCaseSensitiveAndBounded) {
    EXPECT_EQ(element_by_symbol("na"), nullptr);
    EXPECT_EQ(element_by_symbol("NA"), nullptr);
    EXPECT_EQ(element_by_symbol("Xx"), nullptr);
    EXPECT_EQ(element_by_symbol(""), nullptr);
    // 0, 119 and -1 all give null, so only atomic numbers 1 to 118 are valid.
    EXPECT_EQ(element_by_number(0), nullptr);
    EXPECT_EQ(element_by_number(119), nullptr);
    EXPECT_EQ(element_by_number(-1), nullptr);
}

}  // namespace
}  // namespace quorvex::appendix
