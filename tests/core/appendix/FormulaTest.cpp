/*
 * Exercises the formula parser. Valid inputs give per-element counts in order of first appearance
 * and a normalised display text. Malformed inputs throw Error with a message naming the reason,
 * nesting depth is bounded, molar masses agree with published values within 0.01, and mass
 * fractions follow the counts and sum to one.
 */
#include <gtest/gtest.h>

#include "core/appendix/Formula.h"
#include "core/base/Error.h"

namespace quorvex::appendix {
namespace {

// Renders each count as "Sym:n " with a trailing space, in the parser's element order, so whole
// case strings can be compared.
std::string counts(const Formula& f) {
    std::string out;
    for (const AtomCount& a : f.atoms()) out += std::string(a.element->symbol) + ":" + std::to_string(a.count) + " ";
    return out;
}

TEST(Formula, Grammar) {
    struct Case {
        const char* input;
        const char* counts;  // in order of first appearance
        const char* text;
    };
    // Space, '.', '*', the middle dots and an ideographic space all act as hydrate separators and
    // are shown as "·". A number after the separator multiplies the next group: in FeSO4 7H2O, O
    // is 4+7=11 and H is 2×7=14.
    const Case cases[] = {
        {"H2O", "H:2 O:1 ", "H2O"},
        {"  NaCl  ", "Na:1 Cl:1 ", "NaCl"},
        {"CH3COOH", "C:2 H:4 O:2 ", "CH3COOH"},
        {"Ca(OH)2", "Ca:1 O:2 H:2 ", "Ca(OH)2"},
        {"Al2(SO4)3", "Al:2 S:3 O:12 ", "Al2(SO4)3"},
        {"K4[Fe(CN)6]", "K:4 Fe:1 C:6 N:6 ", "K4[Fe(CN)6]"},
        {"{[(H)2]3}2", "H:12 ", "{[(H)2]3}2"},
        {"FeSO4 7H2O", "Fe:1 S:1 O:11 H:14 ", "FeSO4·7H2O"},
        {"FeSO4   7H2O", "Fe:1 S:1 O:11 H:14 ", "FeSO4·7H2O"},
        {"FeSO4(H2O)7", "Fe:1 S:1 O:11 H:14 ", "FeSO4(H2O)7"},
        {"CuSO4·5H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"CuSO4 · 5H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"CuSO4.5H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"CuSO4\u30FB5H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},  // katakana middle dot of a Japanese IME
        {"CuSO4\u22C55H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"CuSO4*5H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"CuSO4 5 H2O", "Cu:1 S:1 O:9 H:10 ", "CuSO4·5H2O"},
        {"FeSO4\u30007H2O\u3000", "Fe:1 S:1 O:11 H:14 ", "FeSO4·7H2O"},
        {"Na2CO3 H2O", "Na:2 C:1 O:4 H:2 ", "Na2CO3·H2O"},
        {"2H2O", "H:4 O:2 ", "2H2O"},
        {"C60", "C:60 ", "C60"},
        {"Uuo", "", ""},  // placeholder names of old tables are not elements
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // An empty expected count string marks an input that must throw.
        if (std::string(c.counts).empty()) {
            EXPECT_THROW(Formula::parse(c.input), Error);
            continue;
        }
        const Formula f = Formula::parse(c.input);
        EXPECT_EQ(counts(f), c.counts);
        EXPECT_EQ(f.text(), c.text);
    }
}

TEST(Formula, MalformedTextFailsWithAReason) {
    struct Case {
        const char* input;
        const char* message_part;
    };
    // "H0" needs a count of at least 1, and a trailing bare number or separator is rejected. In
    // the nested case the multipliers reach 1000000^4 = 10^24, beyond a 64-bit count, and must
    // report "too large" rather than wrap around.
    const Case cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"Xx9", "unknown element symbol 'Xx'"},
        {"h2o", "unexpected character 'h'"},
        {"H2O)", "unexpected character ')'"},
        {"(H2O", "missing ')'"},
        {"(H2O]", "unexpected character ']'"},
        {"()", "unexpected character ')'"},
        {"H0", "at least 1"},
        {"H2O 7", "ends"},
        {"H2O·", "ends after a separator"},
        {"H2O-", "unexpected character '-'"},
        {"NaCl+KCl", "unexpected character '+'"},
        {"H99999999999999999999", "too large"},
        {"((((H1000000)1000000)1000000)1000000)", "too large"},
        {"Fe\u00E9", "unexpected character '\u00E9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            Formula::parse(c.input);
            ADD_FAILURE() << "parsed";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
        }
    }

    // Pasted text nested beyond any formula fails cleanly instead of exhausting the stack.
    const auto nested = [](std::size_t depth) { return std::string(depth, '(') + "H" + std::string(depth, ')'); };
    // A depth of 100 parses to the same mass as plain H. A depth of a million must fail with
    // "nested too deeply" instead of recursing until the stack runs out.
    EXPECT_EQ(Formula::parse(nested(100)).molar_mass(), Formula::parse("H").molar_mass());
    try {
        Formula::parse(nested(1'000'000));
        ADD_FAILURE() << "parsed";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

TEST(Formula, MolarMassesAgreeWithPublishedValues) {
    const std::pair<const char*, double> cases[] = {
        {"H2O", 18.015},        {"CO2", 44.009},         {"NaCl", 58.443},
        {"C6H12O6", 180.156},   {"C2H5OH", 46.069},      {"CH4", 16.043},
        {"NH3", 17.031},        {"C6H6", 78.114},        {"CH3COOH", 60.052},
        {"H2SO4", 98.079},      {"CaCO3", 100.087},      {"CuSO4·5H2O", 249.685},
        {"FeSO4 7H2O", 278.01}, {"KMnO4", 158.034},      {"K2Cr2O7", 294.185},
        {"Ca(OH)2", 74.093},    {"K3[Fe(CN)6]", 329.24}, {"K4[Fe(CN)6]·3H2O", 422.388},
        {"NaOH", 39.997},       {"HCl", 36.46},          {"HNO3", 63.012},
        {"H3PO4", 97.994},      {"NaHCO3", 84.007},      {"Na2CO3", 105.988},
        {"Fe(C5H5)2", 186.04},  {"AgNO3", 169.872},      {"CH3CN", 41.053},
        {"C12H22O11", 342.30},  {"C8H10N4O2", 194.194},  {"MgSO4(H2O)7", 246.47},
        {"PbI2", 461.01},       {"TiO2", 79.866},        {"Cu(NO3)2", 187.56},
        {"KI", 166.0028},
    };
    // The tolerance is 0.01 g/mol for every formula.
    for (const auto& [formula, published] : cases)
        EXPECT_NEAR(Formula::parse(formula).molar_mass(), published, 0.01) << formula;
}

// Fractions follow first appearance, so C comes first with 6×12.011/M. counts_text merges repeated
// elements and leaves out counts of 1: FeSO4 7H2O gives "FeSO11H14".
TEST(Formula, MassFractionsFollowTheCountsAndSumToOne) {
    const Formula f = Formula::parse("C6H12O6");
    EXPECT_EQ(f.counts_text(), "C6H12O6");
    const auto fractions = f.mass_fractions();
    ASSERT_EQ(fractions.size(), 3u);
    EXPECT_EQ(fractions[0].first->symbol, "C");
    EXPECT_NEAR(fractions[0].second, 6 * 12.011 / f.molar_mass(), 1e-15);
    double sum = 0;
    for (const auto& [e, x] : fractions) sum += x;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(Formula::parse("NaCl").counts_text(), "NaCl");
    EXPECT_EQ(Formula::parse("FeSO4 7H2O").counts_text(), "FeSO11H14");
}

}  // namespace
}  // namespace quorvex::appendix
