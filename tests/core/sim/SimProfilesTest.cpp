// Concentration profiles: the rows and elements the time and distance texts pick, the
// profile file's bytes, the panel table, and the profiles of mechanism 10 against a plain
// full-table implementation of the same explicit scheme.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "core/base/NumberFormat.h"
#include "core/sim/Kernels.h"
#include "core/sim/SimPanel.h"
#include "core/sim/SimProfiles.h"

namespace quorvex::sim {
namespace {

// Mechanism 10 the textbook way: every row of both tables kept, Nernst boundary, forward
// Euler with the half-element surface distance. Returns CR and CO, all rows.
struct FullTables {
    // Both tables are indexed as [row][element].
    std::vector<std::vector<double>> CR, CO;
};

FullTables reference_code10(const std::vector<double>& plist, double dt, double D_calc) {
    const double F = 96485.0, R = 8.314462618, T = 298.15, n = 1, E0 = 0.0, D = 1e-5;
    // With D_calc equal to D, lam = D·dt/dx² comes out at exactly 0.45, below the 0.5 limit of the
    // explicit scheme.
    const double dx = std::sqrt(D_calc * dt / 0.45);
    const std::size_t rows = plist.size();
    // K = max(2, int(6·sqrt(0.45·(rows−1)))); for example, rows − 1 = 2000 gives 6 × 30 = 180
    // elements.
    const auto K = static_cast<std::size_t>(std::max(2, static_cast<int>(6 * std::sqrt(0.45 * double(rows - 1)))));
    FullTables t{std::vector<std::vector<double>>(rows, std::vector<double>(K)),
                 std::vector<std::vector<double>>(rows, std::vector<double>(K))};
    // R starts at 0.001 mol/dm³ everywhere, which is 1e-6 mol/cm³, and O starts at zero.
    for (std::size_t k = 0; k < K; ++k) t.CR[0][k] = 0.001 / 1000, t.CO[0][k] = 0.0;
    const double lam = D * dt / (dx * dx);
    for (std::size_t m = 0; m + 1 < rows; ++m) {
        // e is the Nernst ratio CO/CR at the surface; with equal D, CRs + CO_s equals CR + CO at
        // element 0, where CO_s = e·CRs.
        const double e = std::exp(n * F * (plist[m] - E0) / (R * T));
        const double CRs = (D * t.CR[m][0] + D * t.CO[m][0]) / (D + D * e);
        // The surface lies half an element from the first centre, so the gradient is (C −
        // Cs)/(dx/2), which gives the factor 2D/dx.
        const double JR = -(2 * D / dx) * (t.CR[m][0] - CRs);
        const double JO = -(2 * D / dx) * (t.CO[m][0] - e * CRs);
        for (auto* table : {&t.CR, &t.CO}) {
            const auto& o = (*table)[m];
            auto& nw = (*table)[m + 1];
            // Element 0 gets one-sided diffusion plus the boundary flux, the inner elements get
            // the central second difference, and the last element holds its bulk value.
            nw[0] = o[0] + lam * (o[1] - o[0]) + (table == &t.CR ? JR : JO) * dt / dx;
            for (std::size_t k = 1; k + 1 < K; ++k) nw[k] = o[k] + lam * (o[k + 1] - 2 * o[k] + o[k - 1]);
            nw[K - 1] = o[K - 1];
        }
    }
    return t;
}

void expect_close(double expected, double actual, const std::string& where) {
    // A relative tolerance, plus a tiny absolute one so that zero concentrations compare.
    EXPECT_NEAR(actual, expected, 1e-12 * std::abs(expected) + 1e-22) << where;
}

// A small grid: 1 V/s in 10 mV steps from -0.2 V up to 0.2 V and back after a 0.05 s rest.
void small_grid(SimSettings& s) {
    // 10 mV steps at 1 V/s give dt = 0.01 s; the 0.05 s rest adds 5 rows, and the 0.8 V round trip
    // takes 80 steps.
    testing::apply(s, {{"simcv_v", "1"},
                       {"simcv_dE", "0.01"},
                       {"simcv_Ei", "-0.2"},
                       {"simcv_Ef", "-0.2"},
                       {"simcv_Elow", "-0.2"},
                       {"simcv_Ehigh", "0.2"},
                       {"simcv_trest", "0.05"}});
}

TEST(SimProfiles, Code10ProfilesMatchAFullTableComputation) {
    SimSettings s;
    small_grid(s);
    const ProfileSource src = plan_profile_source(s, false);
    ASSERT_EQ(src.cv.program.n_rest, 5);
    ASSERT_EQ(src.m_total, 80);
    // D_calc equals D, so the reference uses the same dx and lam = 0.45, and its element count
    // must match the source's.
    const FullTables ref = reference_code10(src.cv.program.plist_all, src.dt, 1e-5);
    ASSERT_EQ(static_cast<long long>(ref.CR[0].size()), src.elements);

    // Distance profile at t = 0.29 s: 0.29 / 0.01 is just below 29 and truncates to row 28.
    const long long m = distance_profile_row("0.29", src.dt, src.m_total);
    EXPECT_EQ(m, 28);
    ProfileRequest rows;
    rows.rows = {static_cast<std::size_t>(m)};
    // Only row 28 is requested and kept by the run.
    const DistanceProfile d = build_distance_profile(src, execute_profile_source(src, rows), m);
    ASSERT_EQ(d.curves.size(), 2u);
    EXPECT_EQ(d.curves[0].label, "R1 (t≈0.28 s)");
    for (std::size_t k = 0; k < d.x.size(); ++k) {
        // The reference tables include the 5 rest rows, so profile row 28 is reference row 33.
        expect_close(ref.CR[5 + 28][k], d.curves[0].ys[k], "CR element " + std::to_string(k));
        expect_close(ref.CO[5 + 28][k], d.curves[1].ys[k], "CO element " + std::to_string(k));
        // The x values are element centres (k + 0.5)·dx.
        expect_close((k + 0.5) * src.dx, d.x[k], "x " + std::to_string(k));
    }

    // Time profile at the element whose centre is nearest 3.4·dx: element 3.
    const long long k = time_profile_element(format_general(3.4 * src.dx, 17), src.dx, src.elements);
    EXPECT_EQ(k, 3);
    ProfileRequest elements;
    elements.elements = {static_cast<std::size_t>(k)};
    const TimeProfile t = build_time_profile(src, execute_profile_source(src, elements), k);
    // 81 rows, rows 0 through m_total = 80.
    ASSERT_EQ(t.t.size(), 81u);
    for (std::size_t r = 0; r <= 80; ++r) {
        expect_close(ref.CR[5 + r][3], t.curves[0].ys[r], "CR row " + std::to_string(r));
        expect_close(ref.CO[5 + r][3], t.curves[1].ys[r], "CO row " + std::to_string(r));
    }
}

TEST(SimProfiles, RowOfTheTimeText) {
    struct Case {
        const char* text;
        long long row;
    };
    // dt 0.01 s, last row 2000.
    for (const Case& c : std::vector<Case>{{"", 2000},
                                           {"  ", 2000},
                                           {"abc", 2000},
                                           {"-0.5", 2000},
                                           {"nan", 2000},
                                           {"0", 0},
                                           {"0.019", 1},
                                           {"20", 2000},
                                           {"20.01", 2001},
                                           {"1e9", 100000000000}})
        EXPECT_EQ(distance_profile_row(c.text, 0.01, 2000), c.row) << c.text;
}

TEST(SimProfiles, ElementOfTheDistanceText) {
    struct Case {
        const char* text;
        double dx;
        long long element;
    };
    // Centres at 0.25, 0.75, 1.25 … for dx 0.5; ties go to the even element.
    for (const Case& c : std::vector<Case>{{"", 0.5, 0},
                                           {"abc", 0.5, 0},
                                           {"-3", 0.5, 0},
                                           {"0", 0.5, 0},
                                           {"0.5", 0.5, 0},
                                           {"0.75", 0.5, 1},
                                           {"1.0", 0.5, 2},
                                           {"1.5", 0.5, 2},
                                           {"4.9", 0.5, 9},
                                           {"1e300", 0.5, 9},
                                           {"1.0", 0.0, 0}})
        EXPECT_EQ(time_profile_element(c.text, c.dx, 10), c.element) << c.text << " dx " << c.dx;
    // With dx 4.714e-4 and 188 elements the range runs from dx/2 to 187.5·dx, shown to three
    // significant digits.
    EXPECT_EQ(time_x_hint(0.5, 0), "x≈0.25 cm");
    EXPECT_EQ(distance_x_hint(4.714e-4, 188), "x範囲: 0.000236 – 0.0884 cm");
    EXPECT_EQ(profile_t_hint(0.01, 2000), "t範囲: 0 – 20 s");
}

TEST(SimProfiles, PicksOfTheFileAndTheTransfers) {
    struct Case {
        const char* t;
        const char* m_setting;
        long long m;
    };
    // dt 0.5, last row 10: round half to even, limited; the setting's integer otherwise.
    for (const Case& c : std::vector<Case>{{"0.75", "0", 2},
                                           {"1.25", "0", 2},
                                           {"-1", "0", 0},
                                           {"100", "0", 10},
                                           {"", "7", 7},
                                           {"", "12", 12},
                                           {"x", "1.5", 0},
                                           {"", "", 0}}) {
        SimSettings s;
        s.simcv_prof_t_var.set(c.t);
        s.simcv_prof_m_var.set(c.m_setting);
        EXPECT_EQ(_prof_pick_m(s, 0.5, 10), c.m) << c.t << " / " << c.m_setting;
        s.simcv_prof_x_var.set(c.t);
        s.simcv_prof_k_var.set(c.m_setting);
        EXPECT_EQ(_prof_pick_k(s, 0.5, 10), c.m) << c.t << " / " << c.m_setting;
    }
    // The file limits the setting's values to the table as well.
    SimSettings s;
    small_grid(s);
    s.simcv_prof_m_var.set("500");
    s.simcv_prof_k_var.set("-3");
    const ProfilePick pick = profiles_csv_pick(s, plan_profile_source(s, false));
    // Here the file pick limits the setting's values to the table: 500 becomes m_total = 80 and −3
    // becomes 0.
    EXPECT_EQ(pick.m, 80);
    EXPECT_EQ(pick.k, 0);
}

TEST(SimProfiles, ProfileFileBytes) {
    ProfileData data;
    for (const char* name : {"R1", "O1"}) {
        SpeciesTrace sp;
        sp.name = name;
        // Each species has one stored row of three elements and one stored element over four time
        // rows.
        sp.rows = {{1e-6, 5e-7, 2.5e-7}};
        sp.elements = {{1, 2, 3, 4}};
        data.species.push_back(sp);
    }
    const std::string text = profiles_csv(data, 0.1, 0.002, 3, 1, 3);
    // The header times and distances are m·dt = 3 × 0.1 and k·dx = 1 × 0.002; distance rows start
    // at x = 0 in steps of dx, and time rows at t = 0 in steps of dt.
    EXPECT_EQ(text,
              "x/cm,R1/mol cm^-3 (t≈0.3s),O1/mol cm^-3 (t≈0.3s)\r\n"
              "0,1e-06,1e-06\r\n0.002,5e-07,5e-07\r\n0.004,2.5e-07,2.5e-07\r\n"
              "\r\n"
              "t/s,R1/mol cm^-3 (x≈0.002cm),O1/mol cm^-3 (x≈0.002cm)\r\n"
              "0,1,1\r\n0.1,2,2\r\n0.2,3,3\r\n0.3,4,4\r\n");
}

TEST(SimPanel, RowsPerMechanism) {
    const PanelLayout p10 = panel_layout(10);
    ASSERT_EQ(p10.rows.size(), 3u);
    // Mechanism 10 places its initial-concentration option at row 4, while −1 marks a mechanism
    // without that option.
    EXPECT_EQ(p10.x0_option_row, 4);
    EXPECT_EQ(p10.rows[1][0].label, "C_R1,0 [mol/dm³]");
    EXPECT_EQ(p10.rows[2][1].label, "D_O1 [cm²/s]");

    const PanelLayout p14 = panel_layout(14);
    ASSERT_EQ(p14.rows.size(), 4u);
    EXPECT_EQ(p14.x0_option_row, -1);
    // Some mechanisms reuse another mechanism's settings, as 14 does with mechanism 10's, and 13
    // with mechanism 11's.
    EXPECT_EQ(p14.rows[0][0].setting, "simcv10_n1");
    EXPECT_EQ(p14.rows[3][0].label, "k_cat [dm³/(mol・s)]");
    EXPECT_EQ(p14.rows[3][0].width, 12);
    EXPECT_EQ(p14.rows[3][1].label, "Sub0 [mol/dm³]");

    const PanelLayout p13 = panel_layout(13);
    EXPECT_EQ(p13.rows[3][1].label, "D_O1[cm²/s]");
    EXPECT_EQ(p13.rows[3][1].setting, "simcv11_DO1");
    EXPECT_EQ(p13.rows[4][0].setting, "simcv13_kO");

    EXPECT_EQ(panel_layout(21).rows[0][2].label, "k1 [cm/s]");
    EXPECT_EQ(panel_layout(23).rows[0][2].label, "k1");
    EXPECT_EQ(panel_layout(31).rows[0][0].width, 6);
    EXPECT_EQ(panel_layout(40).rows[5].size(), 4u);
    EXPECT_EQ(panel_layout(51).rows[2][3].setting, "simcv51_alpha1a");
    // An unknown code has no rows.
    EXPECT_TRUE(panel_layout(99).rows.empty());

    // Every field edits a setting the runs read, created with its initial text.
    MechanismParams params;
    for (const auto& m : mechanism_table())
        for (const auto& row : panel_layout(m.code).rows)
            for (const auto& f : row) EXPECT_NE(params.ensure(f.setting), nullptr) << m.code << " " << f.setting;
    EXPECT_EQ(params.find("simcv20_E1")->get(), "-0.1");
    EXPECT_EQ(params.find("simcv14_Sub0")->get(), "0.001");
    EXPECT_EQ(params.find("simcv50_kO1")->get(), "1");
}

}  // namespace
}  // namespace quorvex::sim
