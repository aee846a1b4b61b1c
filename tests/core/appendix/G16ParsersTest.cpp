/*
 * Checks the Gaussian 16 text parsers against short inline excerpts and fixture logs. Each result
 * table is compared through lines(), which joins every row's cells with commas. Each parser takes
 * the log text and a file name, and the file name becomes the first cell of every row. Failures
 * are checked by the exact message through expect_failure. The number tests come first, and later
 * cases show that a malformed or too-large field drops only its own line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "G16Support.h"
#include "core/base/Error.h"
#include "support/ErrorText.h"

namespace quorvex::appendix {
namespace {

using namespace testing;

// Passes only when the error text collected from calling parse equals message exactly.
void expect_failure(const auto& parse, const std::string& message) {
    EXPECT_EQ(quorvex::testing::error_text(parse), message);
}

// A number starts wherever one can start, and a sign begins a new value even with no space before
// it, so '-299.93789-299.93789' gives two values.
TEST(G16Numbers, ExtractFloatsSplitsRunTogetherValues) {
    EXPECT_EQ(_g16_extract_floats("-299.93789-299.93789 -35.89819"),
              (std::vector<double>{-299.93789, -299.93789, -35.89819}));
    // 'x7' yields 7, and '1.2.3' yields 1.2 then 3 because a number cannot begin at a point. '4e'
    // and '5e+' keep only the mantissa because no exponent digits follow.
    EXPECT_EQ(_g16_extract_floats("1.5E-03 +2 x7 1.2.3 4e 5e+"), (std::vector<double>{1.5e-3, 2, 7, 1.2, 3, 4, 5}));
    // Runs of asterisks and lone dashes give no values at all, not zeros.
    EXPECT_EQ(_g16_extract_floats("********  --  "), std::vector<double>{});
    // An exponent beyond the double range is kept as HUGE_VAL rather than dropped.
    EXPECT_EQ(_g16_extract_floats("1e999"), std::vector<double>{HUGE_VAL});
}

// A whole-number field beyond 64 bits cannot be kept: it is malformed, and its line is
// passed over like any other malformed line (a count stays unknown).
TEST(G16Numbers, WholeNumbersBeyondSixtyFourBitsAreMalformedFields) {
    // This is 2^64 + 1, which fits in no 64-bit integer, signed or unsigned.
    const std::string big = "18446744073709551617";
    const std::string geom =
        " Standard orientation:\n ----\n cap\n cap\n ----\n"
        "      1      8      0    0.0   0.0   0.1\n"
        "      " +
        big +
        "      1      0    0.0   0.7  -0.4\n"
        "      3      " +
        big +
        "      0    0.0  -0.7  -0.4\n"
        " ----\n";
    // The row whose center number is too big and the row whose atomic number is too big are both
    // dropped, so only atom 1 remains.
    EXPECT_EQ(lines(_g16_parse_geom(geom, "f")), (Lines{"f,1,O,0,0,0.1"}));
    const std::string nmr =
        "  1  C    Isotropic =   57.6  Anisotropy =  159.5\n"
        "  " +
        big + "  H    Isotropic =   24.3  Anisotropy =    3.5\n";
    EXPECT_EQ(lines(_g16_parse_nmr(nmr, "f")), (Lines{"f,1,C,57.6,159.5"}));
    const std::string td =
        " Excited State   1:   Singlet-A   3.0 eV  413.28 nm  f=0.1\n      5 -> 6   0.7\n"
        " Excited State   " +
        big + ":   Singlet-B   4.0 eV  300.00 nm  f=0.2\n      5 -> 7   0.7\n";
    // The second state's number cannot be read, so that state and its contribution line are left
    // out, and its label is also missing from the label map.
    EXPECT_EQ(lines(_g16_parse_td(td, "f")), (Lines{"f,1,3,413.28,0.1,5 -> 6 0.70"}));
    EXPECT_EQ(_g16_td_state_labels(td), (std::map<long long, std::string>{{1, "Singlet-A"}}));
    const std::string population =
        " Mulliken charges:\n     1  C   -0.10\n  " + big + "  H    0.10\n     2  H    0.10\n\n";
    // The bad row is skipped without ending the Mulliken table, so atom 2 after it is still read.
    EXPECT_EQ(lines(_g16_parse_population(population, "f")), (Lines{"f,Mulliken,1,C,-0.1,", "f,Mulliken,2,H,0.1,"}));
    // Unlike 'x' in FirstMatchOfEachPattern, an all-digit value does match the pattern. The search
    // stops there, and the failed conversion leaves natoms empty instead of falling through to 3.
    const G16Counts c =
        _g16_parse_counts("Number of Atoms = " + big + "\nNumber of Atoms = 3\nNumber of Basis Functions = 7\n");
    EXPECT_EQ(c.natoms, std::nullopt);  // the first line decides
    EXPECT_EQ(c.nbasis, 7);
}

TEST(G16MoLevels, LastPrintingPerSpinAndKindSortedAndNumbered) {
    // Empty spin and kind filters select every level. The fixture prints its orbitals twice, and
    // only the later printing is used.
    const G16Table t = _g16_parse_mo_levels(fixture("radical_td.log"), "radical_td.log", "", "");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "index", "spin", "occ", "energy_Ha", "energy_eV"}));
    const Lines rows = lines(t);
    // The 22 rows are 11 alpha levels followed by 11 beta levels, each spin numbered from 1.
    ASSERT_EQ(rows.size(), 22u);
    // occ is 1 for occupied and 0 for virtual levels. energy_eV is energy_Ha times about 27.2114,
    // so -0.5 Ha gives -13.6057 eV further down.
    EXPECT_EQ(rows[0], "radical_td.log,1,alpha,1,-10.17544,-276.887968016");  // second printing
    EXPECT_EQ(rows[4], "radical_td.log,5,alpha,1,-0.19311,-5.254793454");
    EXPECT_EQ(rows[5], "radical_td.log,6,alpha,0,0.02271,0.617970894");
    EXPECT_EQ(rows[10], "radical_td.log,11,alpha,0,0.16113,4.384572882");
    EXPECT_EQ(rows[11], "radical_td.log,1,beta,1,-10.16402,-276.577213828");
    EXPECT_EQ(rows[15], "radical_td.log,5,beta,0,-0.01218,-0.331434852");
}

TEST(G16MoLevels, FiltersAndRunRules) {
    const std::string closed = fixture("h2o_opt_freq.log");
    // 'alpha+beta' with 'both' keeps every level of the closed-shell fixture, which gives 13 rows.
    EXPECT_EQ(lines(_g16_parse_mo_levels(closed, "w", "alpha+beta", "both")).size(), 13u);
    // The spin filter ignores letter case, and 'occ' keeps only the five occupied alpha levels.
    EXPECT_EQ(lines(_g16_parse_mo_levels(closed, "w", "ALPHA", "occ")),
              (Lines{"w,1,alpha,1,-19.13824,-520.778303936", "w,2,alpha,1,-0.99848,-27.170038672",
                     "w,3,alpha,1,-0.52008,-14.152104912", "w,4,alpha,1,-0.37294,-10.148219516",
                     "w,5,alpha,1,-0.29208,-7.947905712"}));
    // A closed-shell log prints no beta levels. Asking for beta alone therefore fails with the
    // same message as a text that has no levels at all.
    expect_failure([&] { _g16_parse_mo_levels(closed, "w", "beta", "both"); }, "MO レベルが見つかりませんでした。");
    expect_failure([&] { _g16_parse_mo_levels("no orbitals here", "w", "", ""); }, "MO レベルが見つかりませんでした。");

    // A virtual level below an occupied one sorts first; equal energies keep occupied first.
    const std::string text =
        " Alpha  occ. eigenvalues --   -0.50000  -0.10000\n"
        " Alpha virt. eigenvalues --   -0.20000  -0.10000\n";
    // Occupied and virtual levels are sorted together by energy and numbered after sorting, so
    // index follows energy order, not print order.
    EXPECT_EQ(lines(_g16_parse_mo_levels(text, "f", "", "")),
              (Lines{"f,1,alpha,1,-0.5,-13.6057", "f,2,alpha,0,-0.2,-5.44228", "f,3,alpha,1,-0.1,-2.72114",
                     "f,4,alpha,0,-0.1,-2.72114"}));
    // A line in between splits a kind into two runs; only the later one counts.
    const std::string split =
        " Alpha  occ. eigenvalues --   -1.00000\n"
        "\n"
        " Alpha  occ. eigenvalues --   -2.00000\n"
        " Alpha  occ. eigenvalues --   -3.00000\n";
    // The blank line ends the first run. The later run of -2 and -3 is kept and sorted with -3
    // first.
    EXPECT_EQ(lines(_g16_parse_mo_levels(split, "f", "", "")),
              (Lines{"f,1,alpha,1,-3,-81.6342", "f,2,alpha,1,-2,-54.4228"}));
}

// State 3 prints neither wavelength nor f, so both of those cells are empty rather than the row
// being dropped.
TEST(G16TdDft, StatesWithOptionalFieldsAndFirstThreeContributions) {
    const G16Table t = _g16_parse_td(fixture("radical_td.log"), "radical_td.log");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "state", "energy_eV", "wavelength_nm", "f", "transition"}));
    EXPECT_EQ(lines(t), (Lines{
                            "radical_td.log,1,5.7031,217.4,0,5A ->  6A 0.99",  // the unrestricted pair with its spin
                            "radical_td.log,2,6.0893,203.61,0.0061,4 ->   6 0.61; 5 ->   7 -0.24; 5 ->   8 0.19",
                            "radical_td.log,3,6.0893,,,4 ->   7 0.61",
                        }));
    // A log with no excited states fails instead of returning an empty table.
    expect_failure([&] { _g16_parse_td(fixture("h2o_opt_freq.log"), "w"); }, "TD-DFT 励起状態が見つかりませんでした。");
}

TEST(G16TdDft, ContributionEdgeCases) {
    const std::string text =
        "  1 -> 2   0.5\n"  // before any state: dropped
        " Excited State   1:   Singlet-A   3.0000eV  413.28nm  f=-0.0010\n"
        "      7 -> x\n"  // no number after the arrow: the line itself
        "      9->10   -0.123456\n"
        " Excited State   2:   Singlet-A   4.0 eV\n"
        " Trailing text -> 0.3333\n";  // after the last state: belongs to it
    // Coefficients are written with two decimals, so -0.123456 becomes -0.12. 'eV' and 'nm' may
    // follow their number with no space, and f=-0.0010 prints as -0.001.
    EXPECT_EQ(lines(_g16_parse_td(text, "f")),
              (Lines{"f,1,3,413.28,-0.001,7 -> x; 9->10 -0.12", "f,2,4,,,Trailing text -> 0.3333 0.33"}));
}

TEST(G16TdDft, StateLabels) {
    const auto labels = _g16_td_state_labels(fixture("radical_td.log"));
    EXPECT_EQ(labels,
              (std::map<long long, std::string>{{1, "2"}, {2, "Doublet-E"}, {3, "Doublet-E"}, {4, "Doublet-A2"}}));
    // When a state number repeats, the later label replaces the earlier one.
    EXPECT_EQ(_g16_td_state_labels(" Excited State 1: Singlet-A 1 eV\n Excited State 1: Triplet-B+ 2 eV\n"),
              (std::map<long long, std::string>{{1, "Triplet-B+"}}));
}

TEST(G16TdDft, TransitionLabels) {
    // Each side is the orbital minus its reference: 246 - 250 = -4 for HOMO and 269 - 251 = +18
    // for LUMO. The arrow defaults to '→'.
    EXPECT_EQ(_g16_hl_label(246, 269, 250, 251), "HOMO-4 → LUMO+18");
    EXPECT_EQ(_g16_hl_label(252, 250, 250, 251), "HOMO+2 → LUMO-1");
    // A zero offset still carries a sign and prints as HOMO-0 and LUMO+0.
    EXPECT_EQ(_g16_hl_label(250, 251, 250, 251, "->"), "HOMO-0 -> LUMO+0");
    // With references 0 and 1, orbitals 5 and 6 both come out as +5.
    EXPECT_EQ(_g16_hl_label(5, 6, 0, 1), "HOMO+5 → LUMO+5");
}

TEST(G16Frequencies, BlocksWithIrAndRaman) {
    const G16Table t = _g16_parse_freq(fixture("h2o_opt_freq.log"), "h2o.log");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "mode", "freq_cm-1", "IR_intensity", "Raman_activity"}));
    EXPECT_EQ(lines(t), (Lines{"h2o.log,1,1713.1004,75.3207,7.6129", "h2o.log,2,3727.3666,1.2015,117.542",
                               "h2o.log,3,3849.0436,18.6627,46.0867"}));
    expect_failure([&] { _g16_parse_freq("nothing", "f"); }, "振動数情報が見つかりませんでした。");
}

TEST(G16Frequencies, MissingRamanShortIrAndNumberingAcrossBlocks) {
    const std::string text =
        " Frequencies --    100.0    200.0    300.0\n"
        " IR Inten    --      1.0      2.0\n"
        "  Atom  AN      X      Y      Z\n"
        "     1   6     0.00   0.00   0.07\n"
        " Frequencies --    400.0\n"
        " Raman Activ --      9.0\n"
        "\n"
        " Frequencies --    500.0\n";
    // The IR line has two values for three modes, so mode 3's IR cell is empty. The block without
    // a Raman line leaves that column empty, and numbering runs on across blocks up to 4.
    EXPECT_EQ(lines(_g16_parse_freq(text, "f")), (Lines{"f,1,100,1,", "f,2,200,2,", "f,3,400,,9", "f,4,500,,"}));

    // Intensities too large for their field print as asterisks: no values, so the block
    // keeps all its modes and that column stays empty.
    const std::string overflow =
        " Frequencies --    100.0    200.0\n"
        " IR Inten    --  ********** **********\n"
        " Raman Activ --      1.5      2.5\n"
        "  Atom  AN      X      Y      Z\n";
    EXPECT_EQ(lines(_g16_parse_freq(overflow, "f")), (Lines{"f,1,100,,1.5", "f,2,200,,2.5"}));
}

TEST(G16Geometry, OnlyTheLastStandardOrientation) {
    const G16Table t = _g16_parse_geom(fixture("h2o_opt_freq.log"), "h2o.log");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "atom_index", "element", "x", "y", "z"}));
    EXPECT_EQ(lines(t), (Lines{"h2o.log,1,O,0,0,0.119763", "h2o.log,2,H,0,0.761503,-0.479053",
                               "h2o.log,3,H,0,-0.761503,-0.479053"}));
    // A header with no table after it fails.
    expect_failure([&] { _g16_parse_geom("Standard orientation:\n", "f"); },
                   "Standard orientation の最終ブロックが見つかりませんでした。");
}

TEST(G16Geometry, UnknownAtomicNumbersAndBadRowsAndEmptyLaterTable) {
    const std::string table =
        " Standard orientation:\n"
        " ----\n"
        " Center  Atomic  Atomic  Coordinates (Angstroms)\n"
        " Number  Number  Type    X   Y   Z\n"
        " ----\n"
        "      1      0      0    1.0   2.0   3.0\n"
        "      2    120      0    1.5  -2.5   1e-3\n"
        "      x      6      0    1.0   2.0   3.0\n"
        "      4      6      0    1.0   2.0\n"
        " ----\n";
    const std::string empty_later = " Standard orientation:\n ----\n a\n b\n ----\n ----\n";
    // Atomic numbers 0 and 120 have no symbol and are written as the number. The row indexed 'x'
    // and the row with only two coordinates are dropped. The later table with no rows does not
    // replace the earlier one.
    EXPECT_EQ(lines(_g16_parse_geom(table + empty_later, "f")), (Lines{"f,1,0,1,2,3", "f,2,120,1.5,-2.5,0.001"}));
}

TEST(G16Nmr, EveryShieldingLine) {
    const G16Table t = _g16_parse_nmr(fixture("benzene_nmr.log"), "bz.log");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "atom_index", "element", "Isotropic", "Anisotropy"}));
    EXPECT_EQ(lines(t), (Lines{"bz.log,1,C,57.6646,159.5735", "bz.log,2,C,57.6646,159.5735",
                               "bz.log,7,H,24.3567,3.5521", "bz.log,13,Cl,-1234.5678,1500"}));
    // A line containing 'Isotropic' without the shielding layout does not count as an NMR line.
    expect_failure([&] { _g16_parse_nmr(" Isotropic Fermi Contact Couplings\n", "f"); },
                   "NMR (Isotropic/Anisotropy) 行が見つかりませんでした。");
}

TEST(G16Counts, FirstMatchOfEachPattern) {
    // Spaces and tabs around '=' are accepted, and only the first match of each pattern counts,
    // giving 5 alpha electrons, not 9.
    const G16Counts c = _g16_parse_counts(
        "Number of Basis Functions = 25\nNumber of Alpha Electrons=5\nNumber of Beta Electrons   =   4\n"
        "Number of Alpha Electrons = 9\nNumber of Atoms = x\nNumber of Atoms\t=\t3\n");
    EXPECT_EQ(c.nbasis, 25);
    // The text has no primitive-count line, so nprim stays empty.
    EXPECT_EQ(c.nprim, std::nullopt);
    EXPECT_EQ(c.na, 5);
    EXPECT_EQ(c.nb, 4);
    // 'x' does not match the digit pattern, so the search moves on to the tab-separated line and
    // finds 3.
    EXPECT_EQ(c.natoms, 3);
}

}  // namespace
}  // namespace quorvex::appendix
