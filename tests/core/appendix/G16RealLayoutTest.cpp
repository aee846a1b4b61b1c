// Excerpts in the layout real Gaussian 16 runs print, each for a rule that the line shapes
// alone used to get wrong.

#include <gtest/gtest.h>

#include "G16Support.h"
#include "core/appendix/G16Format.h"

namespace quorvex::appendix {
namespace {

using namespace testing;

std::string real(const std::string& name) {
    return fixture("real/" + name);
}

TEST(G16RealLayout, OptimisationOfTwelveStepsKeepsEveryStepFromTheStartingGeometry) {
    // "Step number  12" is not the mark of step 1, and the energy printed before
    // "Step number   1" (the starting geometry) is the first row.
    const G16Table t = _g16_parse_opt_energy(real("opt_12_steps.log"), "o");
    const Lines got = lines(t);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got.front(), "o,1,-155.033174216,-4218.66971686");
    EXPECT_EQ(got.back(), "o,12,-155.034365883,-4218.70214378");
}

TEST(G16RealLayout, PerAtomMullikenChargesWinOverHydrogensSummedAndNboSummaryIsRead) {
    EXPECT_EQ(lines(_g16_parse_population(real("mulliken_summed.log"), "m")),
              (Lines{"m,Mulliken,1,C,-0.525224,", "m,Mulliken,2,H,0.131306,", "m,Mulliken,3,H,0.131306,",
                     "m,Mulliken,4,H,0.131306,", "m,Mulliken,5,H,0.131306,", "m,NPA,1,C,-0.88148,",
                     "m,NPA,2,H,0.22037,", "m,NPA,3,H,0.22037,", "m,NPA,4,H,0.22037,", "m,NPA,5,H,0.22037,"}));
}

TEST(G16RealLayout, SpinDensitiesFromTheSecondColumnOfTheChargeTable) {
    EXPECT_EQ(lines(_g16_parse_population(real("uhf_spin_td.log"), "u")),
              (Lines{"u,Mulliken,1,C,-0.531219,1.141385", "u,Mulliken,2,H,0.177073,-0.047128",
                     "u,Mulliken,3,H,0.177073,-0.047128", "u,Mulliken,4,H,0.177073,-0.047128"}));
}

TEST(G16RealLayout, UnrestrictedContributionsKeepTheirSpin) {
    const std::string text = real("uhf_spin_td.log");
    const G16Table t = _g16_parse_td(text, "u");
    EXPECT_EQ(lines(t), (Lines{"u,1,1.2345,1004.33,0.0012,5A -> 6A 0.99; 4B -> 5B -0.12",
                               "u,2,2.5,495.94,0.0456,4B -> 5B 0.90; 5A -> 7A 0.20"}));
    // Each side is named against the HOMO of its own spin (5 alpha, 4 beta electrons).
    EXPECT_EQ(g16_si_csv(t, {}, _g16_parse_counts(text)),
              "Excited state,Component,Coefficient,E/eV, /nm,f(Oscillator strength)\r\n"
              "1,,,1.2345,1004.33,0.0012\r\n"
              ",HOMO-0(α) → LUMO+0(α),0.99000,,,\r\n"
              ",HOMO-0(β) → LUMO+0(β),-0.12000,,,\r\n"
              "2,,,2.5,495.94,0.0456\r\n"
              ",HOMO-0(β) → LUMO+0(β),0.90000,,,\r\n"
              ",HOMO-0(α) → LUMO+1(α),0.20000,,,\r\n");
    // A pair with a spin letter on one side only is not an orbital pair.
    EXPECT_FALSE(g16_orbital_pair("5A -> 6 0.5"));
    EXPECT_EQ(g16_orbital_pair("246 -> 269 0.14")->spin, '\0');
}

TEST(G16RealLayout, InputOrientationWhenThereIsNoStandardOrientation) {
    const G16Table t = _g16_parse_geom(real("nosymm_geom.log"), "n.log");
    EXPECT_EQ(lines(t),
              (Lines{"n.log,1,O,0,0,0.119763", "n.log,2,H,0,0.761503,-0.479053", "n.log,3,H,0,-0.761503,-0.479053"}));
    EXPECT_EQ(t.input_orientation_files, (std::vector<std::string>{"n.log"}));
    EXPECT_EQ(_ap_g16_format_cli_preview("Geometry", t, {}).substr(0, 37), "[n.log]  Input orientation (Angstrom)");
    // With a Standard orientation the Input orientation tables are not used.
    const G16Table standard = _g16_parse_geom(fixture("h2o_opt_freq.log"), "w");
    EXPECT_TRUE(standard.input_orientation_files.empty());
}

}  // namespace
}  // namespace quorvex::appendix
