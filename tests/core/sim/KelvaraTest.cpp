/*
 * Checks _simcv_calc_10_kelvara, an alternative code-10 kernel. Where its program agrees with the
 * built-in one, its currents equal _simcv_run's and peak at the Randles–Ševčík value. Its recorded
 * surface fluxes put the two species in Nernst equilibrium, and its settings are parsed strictly
 * with exact messages. get_voltammogram uses it only when process_10_Kelvara_var is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SimTestSupport.h"
#include "core/sim/Kelvara.h"
#include "core/sim/Kernels.h"

namespace quorvex::sim {
namespace {

using namespace quorvex::sim::testing;

TEST(Kelvara, MatchesTheBuiltInKernelWhereTheProgramsAgree) {
    SimSettings s;
    const auto k = _simcv_calc_10_kelvara(s);
    const auto builtin = _simcv_run(s);
    // 200 rest steps are 2 s of rest at dt = 0.01 s, and 188 elements match kmax_cv for the
    // built-in 2200-step program.
    EXPECT_EQ(k.meta.m_rest, 200);
    EXPECT_EQ(k.meta.no_volume_element, 188);
    EXPECT_EQ(k.E_all, builtin.E);
    EXPECT_EQ(k.I_all, builtin.I);
    EXPECT_EQ(k.IuA_all, builtin.IuA);
    // And both with Randles–Ševčík: 0.4463 F A C √(F v D/RT) = 18.99 µA.
    ASSERT_FALSE(k.IuA_all.empty());
    EXPECT_NEAR(*std::max_element(k.IuA_all.begin(), k.IuA_all.end()), 18.99, 0.005 * 18.99);
}

TEST(Kelvara, SurfaceConcentrationsFromTheRecordedFluxesAreInNernstEquilibrium) {
    SimSettings s;
    // Records row 900 and the surface flux of every step, with no element histories.
    const auto k = _simcv_calc_10_kelvara(s, {{900}, {}, true});
    ASSERT_EQ(k.species.size(), 2u);
    const auto& R = k.species[0];
    const auto& O = k.species[1];
    ASSERT_EQ(R.surface_flux.size(), k.E_all.size());
    const double dx = k.meta.dx, D = 1e-5;
    // The surface value is recovered from the first element and the recorded flux as C₀ = C[0] +
    // J·dx/(2D), with D = 1e-5 as in the default settings.
    const double C_R = R.rows[0][0] + R.surface_flux[900] * dx / (2 * D);
    const double C_O = O.rows[0][0] + O.surface_flux[900] * dx / (2 * D);
    EXPECT_NEAR(C_O / C_R, _simcv_ecexp_rev(1, k.E_all[900], 298.15), 1e-9 * C_O / C_R);
    // The equal default diffusion coefficients make the two fluxes exact opposites.
    EXPECT_NEAR(R.surface_flux[900] + O.surface_flux[900], 0.0, 1e-20);
}

TEST(Kelvara, ReadsItsSettingsWithoutFallbacks) {
    const struct {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {
        {"simcv_v", "", "could not convert string to float: ''"},
        {"simcv_cycle", "2.0", "invalid literal for int() with base 10: '2.0'"},
        {"simcv10_n1", "", "invalid literal for int() with base 10: ''"},
        {"simcv_TC", "warm", "could not convert string to float: 'warm'"},
        {"simcv_TC", "-273.15", "float division by zero"},  // 0 K is not refused up front here
        {"simcv_trest", "nan", "cannot convert float NaN to integer"},
    };
    // Each case changes one text in fresh settings and must raise Error with the exact message,
    // because no default replaces bad text on this path.
    for (const auto& c : cases) {
        SimSettings s;
        s.text_setting(c.name)->set(c.value);
        try {
            _simcv_calc_10_kelvara(s);
            ADD_FAILURE() << c.name;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // No rest and a single sweep point leave fewer than two elements.
    SimSettings tiny;
    apply(tiny, {{"simcv_trest", "0"}, {"simcv_cycle", "1"}, {"simcv_Ef", "-0.5"}});
    EXPECT_THROW(_simcv_calc_10_kelvara(tiny), Error);
}

TEST(Kelvara, VoltammogramUsesItOnlyForCode10WithTheOption) {
    SimSettings s;
    s.process_10_Kelvara_var.set(true);
    s.simcv_trest_var.set("0.019");  // truncated to one rest step here, rounded to two by the built-in kernel
    const auto with = get_voltammogram(s);
    // dt = dE/v = 0.001/0.1.
    EXPECT_DOUBLE_EQ(with.dt, 0.01);
    EXPECT_EQ(with.I, _simcv_calc_10_kelvara(s).I_all);
    s.process_10_Kelvara_var.set(false);
    // With the switch off, the built-in kernel runs and rounds the rest to two steps, so the
    // currents differ.
    EXPECT_NE(get_voltammogram(s).I, with.I);
}

}  // namespace
}  // namespace quorvex::sim
