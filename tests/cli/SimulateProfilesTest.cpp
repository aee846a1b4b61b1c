// quorvex-cli simulate cv with profile outputs: the built program run through the shell, its
// output compared with what the Sim tab's operations draw and save from the same settings.

#include <string>

#include "CliFixture.h"

#include "core/app/AppContext.h"
#include "core/base/NumberFormat.h"
#include "core/sim/ui/SimController.h"
#include "support/FakeUiServices.h"

namespace quorvex {
namespace {

using cli_testing::Outcome;
using cli_testing::slurp;

// Keeps a copy of the last plot the controller draws, ignoring the flag, so a test can format the
// tab's curves after each plotting call.
struct LastPlot : sim::SimPlotSink {
    sim::SimPlot plot;
    void draw(const sim::SimPlot& p, bool) override { plot = p; }
};

// Runs the built command next to a SimController on its own AppState with a fake UI, so each test
// compares the command's output with the tab's result for the same settings.
class SimulateProfiles : public cli_testing::Cli {
protected:
    Outcome cli(const std::string& args) const { return run(args); }

    // The tab's operations on settings set by name, as the command line sets them.
    void set(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            // A name is looked up first as a text setting and otherwise as a flag, where only the
            // value "1" turns the flag on.
            if (auto* var = state.sim.text_setting(name))
                var->set(value);
            else
                state.sim.flag_setting(name)->set(std::string(value) == "1");
        }
    }

    // The plot's curves in the command's layout.
    static std::string plot_text(const sim::SimPlot& p, const char* first) {
        std::string text = first;
        // Column names are the series labels cut at the first space, which gives the header
        // x/cm,R1,O1.
        for (const auto& s : p.series) text += "," + s.label.substr(0, s.label.find(' '));
        text += "\r\n";
        // When the plot carries surface points, a row at X = 0 with the Y of the first two of them
        // comes before the curve rows.
        if (!p.surface_points.empty())
            text += "0," + format_general(p.surface_points[0].y, 12) + "," + format_general(p.surface_points[1].y, 12) +
                    "\r\n";
        // Each row takes X from the first series and every series' Y at the same index, written
        // with 12 significant digits.
        for (std::size_t i = 0; i < p.series[0].xs.size(); ++i) {
            text += format_general(p.series[0].xs[i], 12);
            for (const auto& s : p.series) text += "," + format_general(s.ys[i], 12);
            text += "\r\n";
        }
        return text;
    }

    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    LastPlot sink;
    // Members are built in declaration order, so state, ui, ctx and sink exist before the
    // controller that takes ctx and sink.
    sim::SimController sim{ctx, sink};
};

TEST_F(SimulateProfiles, ProfilesFileIsTheTabsFile) {
    // The panel for mechanism 30 is made before simcv30_E2 is set, matching --mechanism 30 on the
    // command line.
    state.sim.simcv_proc_var.set("30: EEE(*)");
    state.sim.mechanism.ensure_panel(30);
    set({{"simcv_prof_t", "5"}, {"simcv_prof_x", "0.001"}, {"simcv30_E2", "0.1"}});
    const auto path = this->path("tab.csv").string();
    // The queued path answers the tab's save dialog, so the tab's CSV lands in tab.csv for a
    // byte-for-byte comparison.
    ui.path_answers.push_back(path);
    sim._simcv_save_profiles_csv();
    const Outcome r = cli("simulate cv --mechanism 30 simcv_prof_t=5 simcv_prof_x=0.001 simcv30_E2=0.1 --profiles-csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, slurp(path));
    EXPECT_TRUE(r.out.starts_with("x/cm,R1/mol cm^-3 (t≈5s),O1/mol cm^-3 (t≈5s),O2/"));
}

TEST_F(SimulateProfiles, DistanceAndTimeProfilesAreThePlottedCurves) {
    set({{"simcv_prof_t", "7.5"}, {"simcv_prof_x", "0.002"}});
    sim._simcv_plot_profile_distance();
    Outcome r = cli("simulate cv --profile-distance 7.5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plot_text(sink.plot, "x/cm"));
    EXPECT_TRUE(r.out.starts_with("x/cm,R1,O1\r\n"));

    // The time profile reads the simcv_prof_x of 0.002 set above, the same X the command gets.
    sim._simcv_plot_profile_time();
    r = cli("simulate cv --profile-time 0.002");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plot_text(sink.plot, "t/s"));

    // The second engine: curves CR and CO, and the surface concentrations at x = 0 first.
    set({{"process_10_Kelvara", "1"}});
    sim._simcv_plot_profile_distance();
    ASSERT_EQ(sink.plot.surface_points.size(), 2u);
    r = cli("simulate cv process_10_Kelvara=1 --profile-distance 7.5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plot_text(sink.plot, "x/cm"));
    EXPECT_TRUE(r.out.starts_with("x/cm,CR,CO\r\n0,"));
}

TEST_F(SimulateProfiles, RefusedRequests) {
    // A distance profile at 20.5 is refused with status 1, no output and the quoted message. The
    // three usage errors below exit 2: a time of 0 together with --profiles-csv, a profile option
    // on ca, and --profile-time without a value.
    const Outcome beyond = cli("simulate cv --profile-distance 20.5");
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.out, "");
    EXPECT_NE(beyond.err.find("がありません（最終行 2000）"), std::string::npos) << beyond.err;
    for (const char* args : {"simulate cv --profile-time 0 --profiles-csv", "simulate ca --profile-distance 1",
                             "simulate cv --profile-time"})
        EXPECT_EQ(cli(args).status, 2) << args;
}

}  // namespace
}  // namespace quorvex
