// The terminal-style listings, the SI text and CSV, byte for byte on small tables.

#include <gtest/gtest.h>

#include "G16Support.h"
#include "core/appendix/G16Format.h"
#include "core/base/NumberFormat.h"

namespace quorvex::appendix {
namespace {

using namespace testing;

// Joins lines with '\n' and adds none at the end, so a final "" element produces a trailing
// newline.
std::string joined(const Lines& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Formats the number with 12 significant digits, like the numeric cells produced by extraction.
G16Cell v(double x) {
    return format_general(x, 12);
}

// Rows of an MO table: (spin, occupied, Hartree).
G16Table mo_table(const std::string& file, std::initializer_list<std::tuple<const char*, bool, double>> entries) {
    // The index keeps counting across both spins; the listings below number each spin from 1
    // again.
    G16Table t{{"file", "index", "spin", "occ", "energy_Ha", "energy_eV"}, {}};
    long long i = 1;
    for (const auto& [spin, occ, ha] : entries)
        t.rows.push_back({file, i++, std::string(spin), std::string(occ ? "1" : "0"), v(ha), v(ha * _HARTREE_TO_EV)});
    return t;
}

// The header used when no counts are given: the lines that would hold electron and basis counts
// stay blank.
const Lines kMoHeaderWithoutCounts = {
    "===== Gaussian 16 Population analysis using the SCF density =====",
    "",
    "",
    "",
    "           Population analysis using the SCF density.",
    "----------------------------------------------------------------------",
    "number     orbital                 eigenvalue",
    "                            (Hartree)        (eV)",
    "",
};

// Alpha and beta have identical levels, so one listing without α/β prefixes is printed. The counts
// fill basis 3, primitives 6, 2 alpha and 2 beta electrons and 1 atom. Levels run from highest to
// lowest, with "*****" between LUMO and HOMO; 0.1 Ha × 27.2114 gives 2.7211 eV.
TEST(G16Format, MoListingOfEqualSpinsIsOneUnprefixedListing) {
    const G16Table t = mo_table("a.log", {{"alpha", true, -0.5},
                                          {"alpha", true, -0.3},
                                          {"alpha", false, 0.1},
                                          {"beta", true, -0.5},
                                          {"beta", true, -0.3},
                                          {"beta", false, 0.1}});
    const G16Counts counts{3, 6, 2, 2, 1};
    EXPECT_EQ(_ap_g16_format_cli_preview("MO Levels", t, [&](std::string_view) { return counts; }),
              joined({
                  "===== Gaussian 16 Population analysis using the SCF density =====",
                  "Number of Basis Functions = 3",
                  "Number of Primitive Gaussians = 6",
                  "",
                  "Number of Alpha Electrons = 2",
                  "Number of Beta  Electrons = 2",
                  "",
                  "Number of Atoms = 1",
                  "",
                  "           Population analysis using the SCF density.",
                  "----------------------------------------------------------------------",
                  "number     orbital                 eigenvalue",
                  "                            (Hartree)        (eV)",
                  "",
                  "    3     LUMO + 0         0.10000000         2.7211",
                  " *****",
                  "    2     HOMO - 0        -0.30000000        -8.1634",
                  "    1     HOMO - 1        -0.50000000       -13.6057",
                  "",
                  "----------------------------------------------------------------------",
                  "",
              }));
}

TEST(G16Format, MoListingOfDifferentSpinsWithADegeneratePairAndNoCounts) {
    // Two alpha orbitals within 1e-6 Hartree are one line with the energies of the lower
    // one; without electron counts the occupied flags decide.
    const G16Table t = mo_table("a.log", {{"alpha", true, -0.5},
                                          {"alpha", true, -0.3},
                                          {"alpha", true, -0.3000004},
                                          {"alpha", false, 0.1},
                                          {"beta", true, -0.45},
                                          {"beta", false, 0.05},
                                          {"beta", false, 0.2}});
    Lines want = kMoHeaderWithoutCounts;
    want.insert(want.end(), {
                                "    3   α-LUMO + 0         0.10000000         2.7211",
                                " *****",
                                "    2   α-HOMO - 0        -0.30000040        -8.1634",
                                "    1   α-HOMO - 1        -0.50000000       -13.6057",
                                "",
                                "----------------------------------------------------------------------",
                                "",
                                "    3   β-LUMO + 1         0.20000000         5.4423",
                                "    2   β-LUMO + 0         0.05000000         1.3606",
                                " *****",
                                "    1   β-HOMO - 0        -0.45000000       -12.2451",
                                "",
                                "----------------------------------------------------------------------",
                                "",
                            });
    // An empty count function means no counts exist, so the listing falls back to the occupied
    // flags.
    EXPECT_EQ(_ap_g16_format_cli_preview("MO Levels", t, {}), joined(want));
}

// Frequency blocks are ordered by file name, so a.log comes before b.log, and empty cells print as
// "-". The Mulliken spin_density column appears only for a file that has such a value, and NPA
// gets its own section. Opt Energy has no listing and prints as CSV.
TEST(G16Format, ListingsOfFrequenciesNmrPopulationGeometryAndOtherTypes) {
    const struct {
        const char* type;
        G16Table table;
        Lines want;
    } cases[] = {
        {"Frequencies",
         {{"file", "mode", "freq_cm-1", "IR_intensity", "Raman_activity"},
          {{"b.log", 1LL, v(1713.1004), v(75.3207), std::string()}, {"a.log", 1LL, v(-12.5), std::string(), v(7.6)}}},
         {"[a.log] Frequencies (cm^-1), IR, Raman", "  #   1    -12.500   IR=       -   Raman=     7.6", "",
          "[b.log] Frequencies (cm^-1), IR, Raman", "  #   1   1713.100   IR= 75.3207   Raman=       -", ""}},
        {"NMR",
         {{"file", "atom_index", "element", "Isotropic", "Anisotropy"}, {{"n.log", 12LL, "C", v(57.9), v(-197.25)}}},
         {"[n.log]  SCF GIAO Magnetic shielding tensor (ppm)", " index  atom   Isotropic    Anisotropy",
          "    12    C      57.9000     -197.2500", ""}},
        {"Population",
         {{"file", "type", "atom_index", "element", "charge", "spin_density"},
          {{"p.log", "Mulliken", 1LL, "Cl", v(-0.5), v(1.25)},
           {"p.log", "Mulliken", 2LL, "H", v(0.5), std::string()},
           {"p.log", "NPA", 1LL, "Cl", v(-0.75), std::string()},
           {"q.log", "Mulliken", 1LL, "O", v(-0.8), std::string()}}},
         {"[p.log]  Population analysis", "===== Mulliken charges =====", " index  atom     charge       spin_density",
          "     1  Cl     -0.50000        1.25000", "     2   H      0.50000", "",
          "===== Natural Population Analysis (NPA) =====", " index  atom     natural_charge",
          "     1  Cl         -0.75000", "", "[q.log]  Population analysis",
          "===== Mulliken charges =====", " index  atom     charge", "     1   O     -0.80000", ""}},
        {"Geometry",
         {{"file", "atom_index", "element", "x", "y", "z"}, {{"g.log", 1LL, "O", v(0), v(-0.761503), v(12.5)}}},
         {"[g.log]  Standard orientation (Angstrom)", "  idx  el        X(Å)         Y(Å)         Z(Å)",
          "     1   O      0.000000     -0.761503     12.500000", ""}},
        {"Opt Energy",
         {{"file", "step", "E_Ha", "E_eV"}, {{"o.log", 1LL, v(-76.5), v(-2081.6721)}}},
         {"file,step,E_Ha,E_eV", "o.log,1,-76.5,-2081.6721"}},
    };
    for (const auto& c : cases) EXPECT_EQ(_ap_g16_format_cli_preview(c.type, c.table, {}), joined(c.want)) << c.type;
}

// Frequencies are capped at 800 rows per file, with a title and a blank line per block. Geometry
// is capped at 1200 rows, with a title, a header and a blank line. Other types keep 800 rows in
// total after the header and then one omission line.
TEST(G16Format, PerFileCapsOfFrequenciesAndGeometryAndTheOmissionOfOtherTypes) {
    G16Table freq{{"file", "mode", "freq_cm-1", "IR_intensity", "Raman_activity"}, {}};
    G16Table geom{{"file", "atom_index", "element", "x", "y", "z"}, {}};
    G16Table opt{{"file", "step", "E_Ha", "E_eV"}, {}};
    for (long long i = 1; i <= 1300; ++i) {
        for (const char* f : {"a.log", "b.log"}) {
            freq.rows.push_back({std::string(f), i, v(100), v(1), v(2)});
            geom.rows.push_back({std::string(f), i, "H", v(0), v(0), v(0)});
        }
        opt.rows.push_back({"o.log", i, v(-1), v(-27.2114)});
    }
    // Counts the newlines plus one, so a listing without a trailing newline is counted by its
    // lines.
    const auto count_lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n') + 1; };
    EXPECT_EQ(count_lines(_ap_g16_format_cli_preview("Frequencies", freq, {})), 2 * (1 + 800 + 1));
    EXPECT_EQ(count_lines(_ap_g16_format_cli_preview("Geometry", geom, {})), 2 * (2 + 1200 + 1));
    const std::string plain = _ap_g16_format_cli_preview("Opt Energy", opt, {});
    EXPECT_EQ(count_lines(plain), 1 + 800 + 1);
    // 1300 rows minus the 800 shown leaves 500 omitted.
    EXPECT_TRUE(plain.ends_with("\no.log,800,-1,-27.2114\n...（500 行を省略）"));
}

// State 2 comes before state 1, wavelength and f are empty for state 2, and the transitions
// include an empty entry and stray spaces.
const G16Table kTd{{"file", "state", "energy_eV", "wavelength_nm", "f", "transition"},
                   {{"t.log", 2LL, v(6.0893), std::string(), std::string(), "4 ->   7 0.61"},
                    {"t.log", 1LL, v(5.7031), v(217.4), v(0), "246 -> 269 0.14; ;252 -> 250 -0.20 "}}};

// States print in number order, empty entries are dropped and the spacing inside a transition is
// kept. Missing nm and f are filled with spaces to the same width, and the TD-DFT preview is
// identical to the SI text.
TEST(G16Format, SiTextListsTheStatesOfEachFileInOrder) {
    const std::string want = joined({
        "[t.log]  TD-DFT Excited States",
        "------------------------------------------------------------------------",
        "Excited State   1:   5.7031 eV   217.40 nm    f=0.0000  ",
        "    246 -> 269 0.14",
        "    252 -> 250 -0.20",
        "",
        "Excited State   2:   6.0893 eV                          ",
        "    4 ->   7 0.61",
        "",
        "",
    });
    EXPECT_EQ(_ap_g16_format_td_si_text(kTd), want);
    EXPECT_EQ(_ap_g16_format_cli_preview("TD-DFT", kTd, {}), want);
}

// With 250 alpha electrons, orbital n is written HOMO-(250-n) on the left and LUMO(n-251) on the
// right. So 4 -> 7 becomes HOMO-246 → LUMO-244, and 246 -> 269 becomes HOMO-4 → LUMO+18. A state
// gets a label in parentheses only if it has one, and coefficients have 5 decimals.
TEST(G16Format, SiCsvNamesOrbitalsAgainstTheHomoAndLabelsStates) {
    G16Counts counts;
    counts.na = 250;
    EXPECT_EQ(g16_si_csv(kTd, {{1, "Singlet-A"}}, counts),
              "Excited state,Component,Coefficient,E/eV, /nm,f(Oscillator strength)\r\n"
              "2,,,6.0893,,\r\n"
              ",HOMO-246 → LUMO-244,0.61000,,,\r\n"
              "1 (Singlet-A),,,5.7031,217.4,0\r\n"
              ",HOMO-4 → LUMO+18,0.14000,,,\r\n"
              ",HOMO+2 → LUMO-1,-0.20000,,,\r\n");
    // Without an electron count the HOMO is 0.
    const G16Table one{kTd.columns, {{"t.log", 1LL, v(1), std::string(), std::string(), "5 -> 6 1; no pair"}}};
    // With the HOMO taken as 0, orbital 5 is HOMO+5 and orbital 6 is LUMO+5. A part with no arrow
    // becomes a component line with an empty coefficient.
    EXPECT_EQ(g16_si_csv(one, {}, {}),
              "Excited state,Component,Coefficient,E/eV, /nm,f(Oscillator strength)\r\n"
              "1,,,1,,\r\n"
              ",HOMO+5 → LUMO+5,1.00000,,,\r\n"
              ",no pair,,,,\r\n");
}

// The suggested name is the stem plus a suffix for the type, and a type without its own suffix
// gets "_output". The SI text of TD-DFT gets .txt instead of .csv.
TEST(G16Format, SuggestedFileNames) {
    const struct {
        const char* type;
        bool si_text;
        const char* want;
    } cases[] = {
        {"TD-DFT", false, "run_td_output.csv"},
        {"TD-DFT", true, "run_td_output.txt"},
        {"MO Levels", false, "run_mo_levels.csv"},
        {"Frequencies", false, "run_frequencies.csv"},
        {"Geometry", false, "run_geometry.csv"},
        {"NMR", false, "run_nmr.csv"},
        {"Population", false, "run_population.csv"},
        {"Opt Energy", false, "run_opt_energy.csv"},
        {"IR", false, "run_output.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(_ap_g16_suggest_initialfile(c.type, "run", c.si_text), c.want) << c.type;
}

}  // namespace
}  // namespace quorvex::appendix
