#include <gtest/gtest.h>

#include "G16Support.h"
#include "core/base/Error.h"
#include "support/ErrorText.h"

namespace quorvex::appendix {
namespace {

using namespace testing;

TEST(G16Population, MullikenChargesWithSpinDensities) {
    const G16Table t = _g16_parse_population(fixture("radical_td.log"), "r.log");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "type", "atom_index", "element", "charge", "spin_density"}));
    EXPECT_EQ(lines(t), (Lines{"r.log,Mulliken,1,C,-0.531219,1.141385", "r.log,Mulliken,2,H,0.177073,-0.047128",
                               "r.log,Mulliken,3,H,0.177073,-0.047128", "r.log,Mulliken,4,H,0.177073,-0.047128"}));
}

TEST(G16Population, LastNonEmptyTableAndLaterValuesWin) {
    // The final charges of the optimised geometry replace the first table; the table with
    // hydrogens summed is not a per-atom table. The natural charges come from the NBO summary.
    EXPECT_EQ(lines(_g16_parse_population(fixture("h2o_opt_freq.log"), "w")),
              (Lines{"w,Mulliken,1,O,-0.801257,", "w,Mulliken,2,H,0.400629,", "w,Mulliken,3,H,0.400628,",
                     "w,NPA,1,O,-0.93051,", "w,NPA,2,H,0.46526,", "w,NPA,3,H,0.46525,"}));
}

TEST(G16Population, SpinDensityTablesMergePerAtom) {
    // The second table lists atom 2 only: atom 1 keeps its value from the first one.
    const std::string text =
        " Mulliken charges:\n"
        "     1  C   -0.50\n"
        "     2  H    0.50\n"
        " Sum of Mulliken charges =   0.00000\n"
        " Mulliken spin densities:\n"
        "     1  C    0.90\n"
        "     2  H    0.10\n"
        " Sum of Mulliken spin densities =   1.00000\n"
        " Mulliken spin densities:\n"
        "     2  H    0.20\n"
        " Sum of Mulliken spin densities =   0.20000\n";
    EXPECT_EQ(lines(_g16_parse_population(text, "f")), (Lines{"f,Mulliken,1,C,-0.5,0.9", "f,Mulliken,2,H,0.5,0.2"}));
}

TEST(G16Population, NaturalChargesAtomCountAndNoTables) {
    const std::string text =
        " Number of Atoms = 2\n"
        " Mulliken atomic charges:\n"
        "     1  C   -0.10\n"
        "     3  H    0.10\n"  // beyond the atom count
        "     2  H    0.10\n"
        "\n"
        " Mulliken spin densities:\n"
        "     2  H    0.25\n"
        " Natural Population Analysis\n"
        "   Atom  No   Natural charge\n"
        " Atom 1  N  -3.5E-01\n"
        "     2  Cl  0.35\n"
        "     2  Cl  0.36\n"
        " Total      0.0\n";
    EXPECT_EQ(lines(_g16_parse_population(text, "f")),
              (Lines{"f,Mulliken,1,C,-0.1,", "f,Mulliken,2,H,0.1,0.25", "f,NPA,1,N,-0.35,", "f,NPA,2,Cl,0.36,"}));
    std::string without_count = text.substr(text.find('\n') + 1);
    EXPECT_EQ(lines(_g16_parse_population(without_count, "f")).size(), 5u);
    EXPECT_TRUE(_g16_parse_population("nothing here\n", "f").rows.empty());
}

TEST(G16OptEnergy, CompletedOptimisationBetweenStartAndEndMarks) {
    const G16Table t = _g16_parse_opt_energy(fixture("h2o_opt_freq.log"), "w");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"file", "step", "E_Ha", "E_eV"}));
    // From the energy of the starting geometry (printed just before "Step number   1") to the
    // completion mark; the energies after the completion mark and of the frequency job are left out.
    EXPECT_EQ(lines(t), (Lines{"w,1,-76.4089533963,-2079.19459445", "w,2,-76.4096701133,-2079.21409732",
                               "w,3,-76.4097237506,-2079.21555687"}));
}

TEST(G16OptEnergy, FallsBackToTheLastClusterOfEnergyLines) {
    std::string text = " SCF Done:  E(RHF) =  -1.0     A.U.\n";
    text += std::string(60, '\n');
    text += " SCF Done:  E(RHF) =  -2.0     A.U.\n" + std::string(49, '\n') + "  SCF Done:  E(RHF) = -3.5D+00\n";
    // No energy between the marks: rule 2 decides.
    EXPECT_EQ(lines(_g16_parse_opt_energy(text + " Optimization cycle\n Optimization completed.\n", "f")),
              (Lines{"f,1,-2,-54.4228", "f,2,-3.5,-95.2399"}));
    // An optimisation that converges at its first step: the energy of the starting geometry
    // comes right before "Step number 1" and is the whole series.
    EXPECT_EQ(lines(_g16_parse_opt_energy(text + " Step number 1\n Optimization completed.\n", "f")),
              (Lines{"f,1,-3.5,-95.2399"}));

    const std::string e_lines = " E= -5.0 Delta-E= 1\n cycle\n XE= 9\n E =-6.25e0\n";
    EXPECT_EQ(lines(_g16_parse_opt_energy(e_lines, "f")), (Lines{"f,1,-5,-136.057", "f,2,-6.25,-170.07125"}));
    EXPECT_EQ(quorvex::testing::error_text([] { _g16_parse_opt_energy("SCF Done: E(RHF) = \n", "f"); }),
              "最適化のエネルギー行が見つかりませんでした。");
}

TEST(G16OptEnergy, WithoutStartMarkerTheWindowReachesBackToALineBreak) {
    const std::string energy = " SCF Done:  E(RB3LYP) =  -7.0\n";
    const std::string text =
        " SCF Done:  E(RB3LYP) =  -6.0\n" + std::string(300'000, 'x') + "\n" + energy + " Stationary point found.\n";
    EXPECT_EQ(lines(_g16_parse_opt_energy(text, "f")), (Lines{"f,1,-7,-190.4798"}));
    // Only energy lines before the end mark of the last completed run count; markers
    // after the last normal termination are ignored.
    const std::string two_jobs = " Step number 1\n" + energy + " Optimization completed\n Normal termination\n" +
                                 " Step number 1\n SCF Done:  E(RB3LYP) =  -8.0\n Optimization completed\n";
    EXPECT_EQ(lines(_g16_parse_opt_energy(two_jobs, "f")), (Lines{"f,1,-7,-190.4798"}));
    // The markers are found in any letter case; "Step number 12" is not the mark of step 1, so
    // without another start mark the window reaches back to the start of the text.
    const std::string shouting =
        " SCF Done:  E(RB3LYP) =  -6.0\n STEP  NUMBER 12\n" + energy + " OPTIMIZATION COMPLETED\n" + energy;
    EXPECT_EQ(lines(_g16_parse_opt_energy(shouting, "f")), (Lines{"f,1,-6,-163.2684", "f,2,-7,-190.4798"}));
}

TEST(G16OptEnergy, LinesThatOnlyBeginLikeAStartMarkerAreIgnored) {
    // Every line begins with the first word of the "Optimization cycle" marker and fails on
    // the second; the search for the start marker passes them all on its way back to the
    // real one (searching afresh after each such line made this quadratic in the text).
    std::string text = " Step number 1\n SCF Done:  E(RHF) =  -1.5\n";
    for (int k = 0; k < 128 * 1024; ++k) text += " Optimization completed.\n";
    EXPECT_EQ(lines(_g16_parse_opt_energy(text, "f")), (Lines{"f,1,-1.5,-40.8171"}));
    const std::string cycles =
        " Optimization cycle\n SCF Done:  E(RHF) =  -2.5\n Optimization   CYCLE 2\n"
        " SCF Done:  E(RHF) =  -3.5\n Optimization done\n Optimization completed.\n";
    EXPECT_EQ(lines(_g16_parse_opt_energy(cycles, "f")), (Lines{"f,1,-3.5,-95.2399"}));
}

}  // namespace
}  // namespace quorvex::appendix
