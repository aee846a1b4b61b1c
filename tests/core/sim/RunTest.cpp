/*
 * Runs whole simulations through _simcv_run, run_cv and _simit_run and checks what callers see.
 * That covers sweep-only result lists, hint texts written back into the settings, species names
 * per mechanism, and exact error texts and notices for bad input. It also covers the lenient
 * fallbacks of the CV path and the work and memory bounds. Further tests cover the settings lookup
 * tables, the scheme texts and the voltammogram and current–time CSV writers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SimTestSupport.h"
#include "core/sim/CaRun.h"
#include "core/sim/SimCsv.h"
#include "support/ErrorText.h"

namespace quorvex::sim {
namespace {

using namespace quorvex::sim::testing;

TEST(CvRun, InitialSettingsReturnTheSweepOnly) {
    SimSettings s;
    const auto r = _simcv_run(s);
    ASSERT_EQ(r.E.size(), 2001u);
    ASSERT_EQ(r.I.size(), 2001u);
    ASSERT_EQ(r.IuA.size(), 2001u);
    EXPECT_DOUBLE_EQ(r.dt, 0.01);
    EXPECT_EQ(r.E[0], -0.5);
    EXPECT_NEAR(r.E[1000], 0.5, 1e-9);
    EXPECT_EQ(r.IuA[5], r.I[5] * 1000000);
    // The run writes range hints back into the settings. 0.0843814 cm is 179·dx with dx = 4.714e-4
    // cm.
    EXPECT_EQ(s.simcv_prof_t_hint_var.get(), "t範囲: 0 - 20 s");
    EXPECT_EQ(s.simcv_prof_x_hint_var.get(), "x範囲: 0 - 0.0843814 cm (dx≈0.000471 cm)");
}

TEST(CvRun, ProfilesStartAtTheScanStart) {
    SimSettings s;
    // Requesting row 0 and element 0 turns on profile recording, which also changes the hint texts
    // below.
    const auto r = _simcv_run(s, {{0}, {0}, false});
    // Rows are counted from the scan start, so m_scan0 equals the 200 rest steps and row 0 is the
    // first sweep point.
    EXPECT_EQ(r.meta.m_scan0, 200);
    EXPECT_EQ(r.meta.m_total, 2000);
    EXPECT_EQ(r.meta.kmax, 188);
    ASSERT_EQ(r.species[0].elements[0].size(), 2001u);
    EXPECT_EQ(r.species[0].rows[0][0], r.species[0].elements[0][0]);
    // The rest at -0.5 V has already touched element 0.
    EXPECT_LT(r.species[0].rows[0][0], 1e-6);
    EXPECT_EQ(s.simcv_prof_t_hint_var.get(), "t範囲: 0 – 20 s");
    // With profiles, the x hint reaches 0.0881526 cm = 187·dx, one less than kmax.
    EXPECT_EQ(s.simcv_prof_x_hint_var.get(), "x範囲: 0 – 0.0881526 cm（Δx≈0.000471 cm）");
}

TEST(CvRun, NoRestStartsFromFreshSolution) {
    const auto r = run_cv(10, {{"simcv_trest", "0"}});
    ASSERT_EQ(r.E.size(), 2001u);
    // One step from the bulk: I = F A (2D/dx) C e/(1 + e) with e = exp(-0.5 F/RT) and
    // dx = √(D dt/0.45).
    EXPECT_NEAR(r.I[0], 1.0228104e-12, 1e-19);
}

TEST(CvRun, SpeciesOfEachMechanism) {
    const struct {
        int code;
        std::vector<std::string> names;
    } cases[] = {{12, {"R1", "O1"}},
                 {21, {"R1", "O1", "O2"}},
                 {30, {"R1", "O1", "O2", "O3"}},
                 {40, {"R1", "O1", "O2", "O3", "O4"}},
                 {50, {"R1", "O1"}}};
    for (const auto& c : cases) {
        // Code 50 lists only its first couple, while 21 and the chains add one name per further
        // oxidised form.
        const auto r = run_cv(c.code, {}, {{0}, {}, false});
        std::vector<std::string> names;
        for (const auto& sp : r.species) names.push_back(sp.name);
        EXPECT_EQ(names, c.names) << c.code;
    }
}

TEST(CvRun, EmptySweepAfterARestGivesNoPoints) {
    // One upward sweep from 0 V to a final -0.2 V gives no sweep points, so only the rest remains
    // and the returned lists are empty. Without the rest, too few elements remain and the run
    // throws.
    const auto r = run_cv(10, {{"simcv_cycle", "1"}, {"simcv_Ei", "0"}, {"simcv_Ef", "-0.2"}});
    EXPECT_TRUE(r.E.empty());
    EXPECT_TRUE(r.I.empty());
    EXPECT_THROW(run_cv(10, {{"simcv_cycle", "1"}, {"simcv_Ei", "0"}, {"simcv_Ef", "-0.2"}, {"simcv_trest", "0"}}),
                 Error);
}

TEST(CvRun, InputMessages) {
    const struct {
        int code;
        Overrides overrides;
        const char* message;
    } cases[] = {
        {10, {{"simcv_v", "fast"}}, "could not convert string to float: 'fast'"},
        {10, {{"simcv_TC", "-300"}}, "温度が不正です（-300.0 ℃ → -26.85 K ≤ 0）"},
        {10, {{"simcv10_n1", "1.0"}}, "invalid literal for int() with base 10: '1.0'"},
        // The typed text is quoted as written: quote choice and escapes keep it unambiguous.
        {10, {{"simcv_v", "it's"}}, "could not convert string to float: \"it's\""},
        {10, {{"simcv_A", "a\\b\t'\""}}, "could not convert string to float: 'a\\\\b\\t\\'\"'"},
        {10, {{"simcv10_n1", "1\x01"}}, "invalid literal for int() with base 10: '1\\x01'"},
        {10, {{"simcv_dE", "-0.001"}}, "v and dE must be positive"},
        {99, {}, "不明なプロセス: 99"},
        {10, {{"simcv_v", "nan"}}, "cannot convert float NaN to integer"},
        {10, {{"simcv_Ehigh", "inf"}}, "cannot convert float infinity to integer"},
        {10, {{"simcv_Dcalc", "-1e-5"}}, "math domain error"},
        {10, {{"simcv_Dcalc", "0"}}, "float division by zero"},
        // A zero spacing only fails in the kernel, after the mechanism and its parameters.
        {99, {{"simcv_Dcalc", "0"}}, "不明なプロセス: 99"},
        {10, {{"simcv_Dcalc", "0"}, {"simcv10_n1", "x"}}, "invalid literal for int() with base 10: 'x'"},
        // Vanishing coefficients in a boundary rule fail the run instead of giving NaN currents.
        {11, {{"simcv11_DO1", "0"}}, "float division by zero"},
        {10, {{"simcv10_DR1", "0"}, {"simcv10_DO1", "0"}}, "float division by zero"},
        {20, {{"simcv20_DR1", "0"}, {"simcv20_DO1", "0"}, {"simcv20_DO2", "0"}}, "float division by zero"},
        {21, {{"simcv21_DR1", "0"}, {"simcv21_k1", "0"}}, "float division by zero"},
        {40,
         {{"simcv40_DR1", "0"}, {"simcv40_DO1", "0"}, {"simcv40_DO2", "0"}, {"simcv40_DO3", "0"}, {"simcv40_DO4", "0"}},
         "float division by zero"},
    };
    // Each case runs in fresh settings and compares the message error_text takes from what the run
    // throws. Input parsing errors appear ahead of the kernel's own checks.
    for (const auto& c : cases)
        EXPECT_EQ(quorvex::testing::error_text([&] { run_cv(c.code, c.overrides); }), c.message);
    // An unknown mechanism is raised as a SimNotice that carries a CV-specific title.
    try {
        run_cv(99);
        ADD_FAILURE() << "unknown code accepted";
    } catch (const SimNotice& n) {
        EXPECT_EQ(n.title(), "シミュレーション(CV)");
    }
}

TEST(CvRun, SweepCountIsTruncatedTowardZero) {
    // From -0.5 V up to 0.5 V and back to 0 V is 1.5 V; each further sweep adds 1 V.
    const struct {
        const char* cycle;
        std::size_t points;
    } cases[] = {{"2.5", 1501}, {"0.9", 1501}, {"3.7", 2501}, {"1.2", 501}};
    // The cycle count is truncated. 2.5 → 2 gives 1.5 V and 1501 points. 0.9 → 0 sweeps like 2.
    // 3.7 → 3 adds 1 V, for 2501. 1.2 → 1 only goes from -0.5 to 0 V, giving 501 points.
    for (const auto& c : cases)
        EXPECT_EQ(run_cv(10, {{"simcv_cycle", c.cycle}, {"simcv_Ef", "0"}}).E.size(), c.points) << c.cycle;
}

TEST(CvRun, FallbacksForEmptyAndQuietTemperature) {
    const auto reference = run_cv(10);
    // Unlike the Kelvara kernel, the built-in path replaces empty texts with defaults and reads
    // surrounding spaces and full-width digits.
    EXPECT_EQ(run_cv(10, {{"simcv_v", ""}, {"simcv_Ehigh", ""}, {"simcv10_E1", ""}}).I, reference.I);
    EXPECT_EQ(run_cv(10, {{"simcv_TC", "warm"}}).I, reference.I);  // 25 °C without a message
    EXPECT_EQ(run_cv(10, {{"simcv10_n1", " 1 "}}).I, reference.I);
    EXPECT_EQ(run_cv(10, {{"simcv10_n1", "１"}}).I, reference.I);    // full-width digit
    // Code 50 reads n as a real number, so 1.0 is accepted here where code 10 refuses it.
    EXPECT_EQ(run_cv(50, {{"simcv50_n1", "1.0"}}).I, run_cv(50).I);  // real n for the linked couples
    // Emptied conversion constants of code 50 fall back to 0, not to the panel's "1".
    EXPECT_EQ(run_cv(50, {{"simcv50_kO1", ""}, {"simcv50_kR1a", ""}}).I,
              run_cv(50, {{"simcv50_kO1", "0"}, {"simcv50_kR1a", "0"}}).I);
}

TEST(CvRun, RefusesRunsBeyondTheWorkAndMemoryBounds) {
    try {
        // Code 41 with dE = 3e-6 exceeds the work bound and is refused with a message of its own.
        run_cv(41, {{"simcv_dE", "3e-6"}});
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("計算量が多すぎます")) << e.what();
    }
    // Recording all 2001 rows and all 188 elements is accepted and leaves the currents unchanged.
    ProfileRequest huge;
    for (std::size_t k = 0; k < 188; ++k) huge.elements.push_back(k);
    for (std::size_t m = 0; m < 2001; ++m) huge.rows.push_back(m);
    const auto full = run_cv(10, {}, huge);
    ASSERT_EQ(full.species.size(), 2u);
    EXPECT_EQ(full.species[0].rows.size(), 2001u);
    EXPECT_EQ(full.species[0].elements.size(), 188u);
    EXPECT_EQ(full.I, run_cv(10).I);
    // Rows up to 20000 together with a dE ten times smaller raise an Error.
    for (std::size_t m = 2001; m < 20001; ++m) huge.rows.push_back(m);
    EXPECT_THROW(run_cv(10, {{"simcv_dE", "0.0001"}}, huge), Error);
}

TEST(Settings, NamesInitialTextsAndPanels) {
    // Only panels 10 and 11 exist at first. ensure_panel adds others with their initial texts, and
    // text_setting also reaches them, as simcv51_alpha1a shows.
    SimSettings s;
    EXPECT_EQ(s.text_setting("simcv_v")->get(), "0.1");
    EXPECT_EQ(s.text_setting("simit_t_total")->get(), "5.0");
    EXPECT_EQ(s.text_setting("simit_prog_mode")->get(), "単一ステップ");
    EXPECT_EQ(s.text_setting("nonsense"), nullptr);
    EXPECT_EQ(s.text_setting("simcv12_n1"), nullptr);  // code 12 reads code 10's settings
    EXPECT_NE(s.mechanism.find("simcv11_alpha1"), nullptr);
    EXPECT_EQ(s.mechanism.find("simcv22_kO1"), nullptr);  // panels other than 10 and 11 come later
    s.mechanism.ensure_panel(14);
    EXPECT_EQ(s.mechanism.find("simcv14_Sub0")->get(), "0.001");
    s.mechanism.ensure_panel(40);
    EXPECT_EQ(s.mechanism.find("simcv40_E4")->get(), "0.25");
    EXPECT_EQ(s.text_setting("simcv51_alpha1a")->get(), "0.5");
    // scheme_text keys on the leading code number, ignoring spaces and the rest of the label, and
    // an unknown code gives an empty text.
    EXPECT_EQ(scheme_text("50: EC(E)(*)"), "R1 <--> O1,  O1 <--> R1a (k_O1, k_R1a),  R1a <--> O1a");
    EXPECT_EQ(scheme_text(" 24 : whatever"), "R1 <--> O1 <--> O2, O1 -> X, O2 -> Y");
    EXPECT_EQ(scheme_text("77: X"), "");
    EXPECT_EQ(mechanism_table().size(), 16u);
    // _simcv_update_scheme copies the scheme text of the selected process into simcv_scheme_var.
    s.simcv_proc_var.set("22: ECE(*)");
    _simcv_update_scheme(s);
    EXPECT_EQ(s.simcv_scheme_var.get(), "R1 <--> O1 <--> O2, O1 -> X");
}

TEST(Settings, OneTableForTextsAndTheSwitch) {
    SimSettings s;
    // The Kelvara switch is found only through flag_setting, and fixed_names lists 43 names
    // without it.
    EXPECT_EQ(s.flag_setting("process_10_Kelvara"), &s.process_10_Kelvara_var);
    EXPECT_EQ(s.text_setting("process_10_Kelvara"), nullptr);
    EXPECT_EQ(s.flag_setting("simcv_v"), nullptr);
    EXPECT_EQ(s.flag_setting("simcv10_n1"), nullptr);
    EXPECT_EQ(s.text_setting("disp_it"), &s.disp_it_var);

    const auto names = SimSettings::fixed_names();
    EXPECT_EQ(names.size(), 43u);
    EXPECT_EQ(names.front(), "simcv_v");
    EXPECT_EQ(names.back(), "disp_it");
    EXPECT_EQ(std::count(names.begin(), names.end(), "process_10_Kelvara"), 0);

    // The typed lookup reaches mechanism parameters too, creating them like text_setting does.
    const auto k = s.setting("simcv22_kO1");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->text(), "1.0");
    k->set_text("2.5");
    EXPECT_EQ(s.mechanism.find("simcv22_kO1")->get(), "2.5");
    EXPECT_EQ(s.setting("process_10_Kelvara")->type(), SettingType::Flag);
    EXPECT_FALSE(s.setting("nonsense"));
}

TEST(Csv, VoltammogramAndCurrentTimeFiles) {
    SimSettings s;
    // The voltammogram file starts at t = 0 with the first sweep point and uses CRLF line ends,
    // giving 2002 lines: a header plus 2001 points.
    const auto cv = voltammogram_csv(get_voltammogram(s, true));
    EXPECT_TRUE(cv.starts_with("t/s,E/V,I/A,I/μA\r\n0,-0.5,"));
    EXPECT_NE(cv.find("\r\n0.01,-0.499,"), std::string::npos);
    EXPECT_EQ(std::count(cv.begin(), cv.end(), '\n'), 2002);

    CaRunResult it;
    it.t = {0.0, 0.001};
    it.I = {4.57599427e-4, 1.0 / 3};
    it.IuA = {457.599427, 1e6 / 3};
    // Values are written with up to nine significant digits, with trailing zeros dropped.
    EXPECT_EQ(current_time_csv(it, '\t'),
              "t[s]\tI[A]\tI[μA]\r\n0\t0.000457599427\t457.599427\r\n0.001\t0.333333333\t333333.333\r\n");
    // A .csv extension selects commas even in upper case, and every other name gets tabs.
    EXPECT_EQ(current_time_separator("a/b.CSV"), ',');
    EXPECT_EQ(current_time_separator("a.tsv"), '\t');
    EXPECT_EQ(current_time_separator("a.txt"), '\t');
}

TEST(CaRun, UnknownMechanismAndBadInputs) {
    SimSettings s;
    // An unknown i–t mechanism code raises a SimNotice with its own title and the code in the
    // message.
    s.simit_proc_var.set("12: X");
    try {
        _simit_run(s);
        ADD_FAILURE();
    } catch (const SimNotice& n) {
        EXPECT_EQ(n.title(), "シミュレーション(i–t)");
        EXPECT_STREQ(n.what(), "不明なプロセス: 12");
    }

    // Unlike the CV path, the i–t runner has no quiet temperature fallback and refuses exactly 0 K
    // with a message. The mechanism check comes before the division by a zero D.
    const struct {
        Overrides overrides;
        const char* message;
    } cases[] = {
        {{{"simit_TC", "warm"}}, "could not convert string to float: 'warm'"},    // no quiet fallback here
        {{{"simit_TC", "-273.15"}}, "温度が不正です（-273.15 ℃ → 0.00 K ≤ 0）"},  // exactly 0 K
        {{{"simit_Dcalc", "0"}}, "float division by zero"},
        {{{"simit_Dcalc", "0"}, {"simit_proc", "12"}}, "不明なプロセス: 12"},
        {{{"simit_proc", "11"}, {"simit_TC", "-273.15"}}, "温度が不正です（-273.15 ℃ → 0.00 K ≤ 0）"},
        {{{"simit_t_hold", "inf"}}, "cannot convert float infinity to integer"},
        {{{"simit_t1", "-inf"}}, "cannot convert float infinity to integer"},
        {{{"simit_prog_mode", "二重ステップ"}, {"simit_t2", "nan"}}, "cannot convert float NaN to integer"},
    };
    for (const auto& c : cases) {
        SimSettings u;
        apply(u, c.overrides);
        EXPECT_EQ(quorvex::testing::error_text([&] { _simit_run(u); }), c.message);
    }
    // The second step's length is not read in single-step mode.
    SimSettings single;
    // t2 is read only in double-step mode, so NaN there changes nothing.
    single.simit_t2_var.set("nan");
    EXPECT_EQ(_simit_run(single).IuA, _simit_run(SimSettings{}).IuA);
}

}  // namespace
}  // namespace quorvex::sim
