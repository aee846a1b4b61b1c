/*
 * These tests check that the explicit diffusion runs for CV, chronoamperometry and the process 10
 * engine warn when any species' λ leaves 0..0.5. The warning must name the species, and the
 * numbers must still come back. Non-finite currents must be reported, and temperatures at or below
 * 0 K must be refused with the same message by CV and chronoamperometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "SimTestSupport.h"
#include "core/sim/CaRun.h"

namespace quorvex::sim {
namespace {

using namespace quorvex::sim::testing;

// Each helper runs once and keeps only the warning text. An empty string means the run raised no
// stability complaint.
std::string cv_warning(int code, Overrides overrides) {
    return run_cv(code, overrides).warning;
}

std::string ca_warning(Overrides overrides) {
    SimSettings s;
    apply(s, overrides);
    return _simit_run(s).warning;
}

// The process 10 flag routes get_voltammogram to the second engine before the overrides are
// applied.
std::string kelvara_warning(Overrides overrides) {
    SimSettings s;
    s.process_10_Kelvara_var.set(true);
    apply(s, overrides);
    return get_voltammogram(s).warning;
}

// The grid is built for D_calc with D_calc·dt/dx² = 0.45, so a species with D has
// λ = 0.45·D/D_calc; the explicit update is stable for 0 ≤ λ ≤ 0.5 only.
TEST(Stability, WarningNamesEverySpeciesOutsideTheStableRange) {
    // Each case lists the warning fragments in the order they must appear. An empty list demands
    // no warning at all.
    const struct {
        const char* what;
        std::function<std::string()> run;
        std::vector<std::string> expected;  // fragments, in order; empty: no warning
    } cases[] = {
        {"initial CV", [] { return cv_warning(10, {}); }, {}},
        {"D_calc above every D",
         [] {
             return cv_warning(10, {{"simcv_Dcalc", "2e-5"}});
         },
         {}},
        {"just inside",
         [] {
             // λ = 0.45·1e-5/0.91e-5 ≈ 0.4945, just under 0.5, so no warning.
             return cv_warning(10, {{"simcv_Dcalc", "0.91e-5"}});
         },
         {}},
        {"just outside",
         [] {
             // λ = 0.45·1e-5/0.89e-5 ≈ 0.5056, so both default species of mechanism 10 are
             // reported.
             return cv_warning(10, {{"simcv_Dcalc", "0.89e-5"}});
         },
         {"R1: D=1e-05 cm²/s → λ=0.5056", "O1: D=1e-05 cm²/s → λ=0.5056"}},
        {"one fast species",
         [] {
             // With the default D_calc of 1e-5, λ = 0.45·2e-5/1e-5 = 0.9. Only O1 is named.
             return cv_warning(10, {{"simcv10_DO1", "2e-5"}});
         },
         {"（O1: D=2e-05 cm²/s → λ=0.9。"}},
        {"negative D",
         [] {
             // A negative D gives λ = -0.9, which falls below the lower bound 0 rather than above
             // 0.5.
             return cv_warning(11, {{"simcv11_DR1", "-2e-5"}});
         },
         {"R1: D=-2e-05 cm²/s → λ=-0.9"}},
        {"last species of a chain",
         [] {
             // λ = 0.45·3e-5/1e-5 = 1.35.
             return cv_warning(41, {{"simcv41_DO4", "3e-5"}});
         },
         {"（O4: D=3e-05 cm²/s → λ=1.35。"}},
        // The second couple of the linked mechanisms is simulated though not profiled.
        {"linked couple",
         [] {
             return cv_warning(50, {{"simcv50_DO1a", "2e-5"}});
         },
         {"（O1a: D=2e-05"}},
        {"chronoamperometry",
         [] {
             // λ = 0.45·5e-5/1e-5 = 2.25.
             return ca_warning({{"simit_DR1", "5e-5"}});
         },
         {"（R1: D=5e-05 cm²/s → λ=2.25。"}},
        {"initial chronoamperometry", [] { return ca_warning({}); }, {}},
        {"second engine",
         [] {
             return kelvara_warning({{"simcv10_DO1", "2e-5"}});
         },
         {"O1: D=2e-05 cm²/s → λ=0.9"}},
        {"second engine stable", [] { return kelvara_warning({}); }, {}},
    };
    for (const auto& c : cases) {
        const std::string warning = c.run();
        if (c.expected.empty()) {
            EXPECT_EQ(warning, "") << c.what;
            continue;
        }
        EXPECT_TRUE(warning.starts_with("警告: 陽解法が不安定です")) << c.what << ": " << warning;
        std::size_t at = 0;
        for (const auto& fragment : c.expected) {
            // Each search starts where the previous fragment was found, so fragments out of order
            // fail. After one miss, at is npos and every later fragment is reported missing too.
            at = warning.find(fragment, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": " << fragment << " in " << warning;
        }
    }
}

TEST(Stability, UnstableRunStillHandsBackItsNumbersWithTheFullWarning) {
    SimSettings s;
    s.simit_DR1_var.set("5e-5");
    const auto r = _simit_run(s);
    EXPECT_EQ(r.warning,
              "警告: 陽解法が不安定です（R1: D=5e-05 cm²/s → λ=2.25。安定条件は 0 ≤ λ = D·Δt/Δx² ≤ 0.5）。"
              "D_calc=1e-05 cm²/s を各化学種の拡散係数以上にしてください。結果は信頼できません。");
    // The unstable run still returns its full current series rather than stopping early.
    ASSERT_EQ(r.I.size(), 5001u);
    // What the warning is about: the oscillation grows until the currents are no numbers.
    EXPECT_TRUE(std::any_of(r.I.begin(), r.I.end(), [](double i) { return !std::isfinite(i) || std::abs(i) > 1; }));
}

// A fast chemical step diverges on a grid that is stable for diffusion: the run still says so.
TEST(Stability, DivergedCurrentsAreNeverReportedAsASoundRun) {
    // Both rate constants are raised while the diffusion grid keeps its defaults. The last line
    // shows that the defaults alone give no warning, so the message comes from the divergence.
    const auto r = run_cv(50, {{"simcv50_kO1", "1000"}, {"simcv50_kR1a", "1000"}});
    ASSERT_TRUE(std::any_of(r.I.begin(), r.I.end(), [](double i) { return !std::isfinite(i); }));
    EXPECT_NE(r.warning.find("電流に数値でない値"), std::string::npos) << r.warning;
    EXPECT_EQ(run_cv(50, {}).warning, "");
}

TEST(Stability, ChronoamperometryRefusesTemperaturesAtOrBelowAbsoluteZeroAsCvDoes) {
    // -300 ℃ + 273.15 = -26.85 K. -273.15 ℃ gives exactly 0 K and is still refused because the
    // bound is ≤ 0. -1e400 overflows to -inf when parsed.
    const struct {
        const char* TC;
        const char* message;
    } cases[] = {
        {"-300", "温度が不正です（-300.0 ℃ → -26.85 K ≤ 0）"},
        {"-273.15", "温度が不正です（-273.15 ℃ → 0.00 K ≤ 0）"},
        {"-1e400", "温度が不正です（-inf ℃ → -inf K ≤ 0）"},
    };
    for (const auto& c : cases) {
        // Both chronoamperometry procedures must refuse the temperature.
        for (const char* proc : {"10: E(*)", "11: E(**)"}) {
            SimSettings s;
            s.simit_TC_var.set(c.TC);
            s.simit_proc_var.set(proc);
            try {
                _simit_run(s);
                ADD_FAILURE() << c.TC;
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        try {
            run_cv(10, {{"simcv_TC", c.TC}});
            ADD_FAILURE() << c.TC;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // -273.14 ℃ is 0.01 K, the closest case here that is accepted.
    SimSettings just_above;
    just_above.simit_TC_var.set("-273.14");
    EXPECT_NO_THROW(_simit_run(just_above));
}

}  // namespace
}  // namespace quorvex::sim
