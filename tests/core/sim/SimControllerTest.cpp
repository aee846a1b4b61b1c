// The Sim tab's operations without a window: what each output draws, writes, transfers and
// says, and long runs handed to a runner (finished or cancelled).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimTestSupport.h"
#include "core/app/AppContext.h"
#include "core/base/NumberFormat.h"
#include "core/sim/SimProfiles.h"
#include "core/sim/ui/SimController.h"
#include "support/FakeUiServices.h"

namespace quorvex::sim {
namespace {

namespace fs = std::filesystem;

// Keeps every draw call in order with its plot and popup flag, so a test reads the latest output
// from drawn.back() and an empty vector shows that nothing was drawn.
struct RecordingSink : SimPlotSink {
    struct Drawn {
        SimPlot plot;
        bool popup;
    };
    std::vector<Drawn> drawn;
    void draw(const SimPlot& plot, bool popup) override { drawn.push_back({plot, popup}); }
};

// Keeps the started run until the test lets it go, on the test's own thread.
struct ManualRunner : SimRunner {
    // Stays null until start() is called, then points at the run's control so a test can read its
    // progress after finish().
    RunControl* control = nullptr;
    std::function<void()> work, tick, done;
    // Only stores the three callbacks and calls none of them, so the controller's run stays
    // pending and running() stays true until the test calls finish().
    void start(RunControl& c, std::function<void()> w, std::function<void()> t, std::function<void()> d) override {
        control = &c;
        work = std::move(w);
        tick = std::move(t);
        done = std::move(d);
    }
    // Runs the work, one tick and then done, in that order, on the caller's thread; calling it
    // before start() would invoke empty std::function objects, which throw std::bad_function_call.
    void finish() {
        work();
        tick();
        done();
    }
};

// One captured call of the analysis hook: the dataset handed over, its label and whether it was to
// be selected.
struct Transfer {
    AnalysisDataset record;
    std::string label;
    bool select;
};

// Reads in binary so the CRLF line ends stay intact; the newline counts in the file tests depend
// on that.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimControllerTest : public ::testing::Test {
protected:
    // The directory name carries the process id so that concurrent test processes get separate
    // directories; the destructor removes it with all its contents.
    SimControllerTest() {
        dir = fs::temp_directory_path() / ("quorvex-simctl-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~SimControllerTest() override { fs::remove_all(dir); }

    SimSettings& s() { return state.sim; }
    // The hook both records the call and appends the dataset to the list, as the analysis side
    // would; the profile labels in ProfileTransfers end in 3 and then 4, one past the list's
    // length at each call.
    void connect_analysis() {
        ctx.hooks._an_add_dataset = [this](AnalysisDataset r, std::string label, bool select) {
            transfers.push_back({r, std::move(label), select});
            state.an_datasets.push_back(std::move(r));
        };
        state.an_datasets.resize(2);  // two records in the list already
    }
    std::string status() const { return state.status_var.get(); }

    // Members are built in declaration order: state and ui must exist before ctx refers to them,
    // and ctx and sink before sim is built from them.
    AppState state;
    quorvex::testing::FakeUiServices ui;
    AppContext ctx{state, ui, {}};
    RecordingSink sink;
    SimController sim{ctx, sink};
    std::vector<Transfer> transfers;
    fs::path dir;
};

// Each case names a controller operation by member pointer, together with the title, axes, series
// style and status text it must produce from the default settings.
TEST_F(SimControllerTest, VoltammogramPlotsOnTheChosenTarget) {
    struct Case {
        void (SimController::*op)();
        const char* title;
        const char* xlabel;
        const char* ylabel;
        const char* color;
        const char* label;
        const char* status;
    };
    const Case cases[] = {
        {&SimController::_simcv_plot_ei, "CV (E–I)", "E / V", "I / μA", "#1f77b4", "I (μA)",
         "CV (E–I) を描画しました。"},
        {&SimController::_simcv_plot_time_potential, "t–E", "t / s", "E / V", "#9467bd", "E (V)",
         "CV t–E を描画しました。"},
        {&SimController::_simcv_plot_time_current, "t–I", "t / s", "I / μA", "#2ca02c", "I (μA)",
         "CV t–I を描画しました。"},
    };
    // Each call appends to sink.drawn, so back() is the plot that call just made.
    for (const Case& c : cases) {
        (sim.*c.op)();
        ASSERT_FALSE(sink.drawn.empty()) << c.title;
        const SimPlot& p = sink.drawn.back().plot;
        EXPECT_FALSE(sink.drawn.back().popup);
        EXPECT_EQ(p.title, c.title);
        EXPECT_EQ(p.xlabel, c.xlabel);
        EXPECT_EQ(p.ylabel, c.ylabel);
        ASSERT_EQ(p.series.size(), 1u);
        EXPECT_EQ(p.series[0].color, c.color);
        EXPECT_EQ(p.series[0].label, c.label);
        EXPECT_EQ(p.series[0].width, 1.2);
        // The default program has 2001 points: 0.001 V steps at 0.1 V/s give dt = 0.01 s, for 20 s
        // from −0.5 V up to 0.5 V and back.
        ASSERT_EQ(p.series[0].xs.size(), 2001u);
        EXPECT_EQ(status(), c.status);
    }
    const SimSeries& te = sink.drawn[1].plot.series[0];
    // Point 1000 is at 1000 × 0.01 = 10 s.
    EXPECT_DOUBLE_EQ(te.xs[1000], 10.0);   // i·dt
    EXPECT_NEAR(te.ys[1000], 0.5, 1e-12);  // the upper vertex
    EXPECT_DOUBLE_EQ(sink.drawn[0].plot.series[0].xs[0], -0.5);
    // After a plain voltammogram draw the hints use a hyphen; the later tests show the en-dash
    // form produced once the run has profiles.
    EXPECT_EQ(s().simcv_prof_t_hint_var.get(), "t範囲: 0 - 20 s");
    // dx = sqrt(D·dt/0.45) = sqrt(1e-5 × 0.01 / 0.45) ≈ 0.000471 cm.
    EXPECT_EQ(s().simcv_prof_x_hint_var.get(), "x範囲: 0 - 0.0843814 cm (dx≈0.000471 cm)");

    // With this display choice the next draw goes to a popup instead of the embedded target.
    s().disp_cv_var.set("別ウィンドウ");
    sim._simcv_plot_ei();
    EXPECT_TRUE(sink.drawn.back().popup);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SimControllerTest, VoltammogramFailuresAndNotices) {
    // A non-numeric scan rate fails inside the operation: the box carries the plot's title and a
    // fixed failure prefix, then a newline and the detail.
    s().simcv_v_var.set("abc");
    sim._simcv_plot_ei();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "CV (E–I)");
    EXPECT_TRUE(ui.messages[0].text.starts_with("描画に失敗しました。\n")) << ui.messages[0].text;

    // A start potential of 0.7 V lies above the default 0.5 V upper vertex, which yields an
    // information notice and not a failure.
    s().simcv_v_var.set("0.1");
    s().simcv_Ei_var.set("0.7");
    sim._simcv_plot_time_current();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1], (HeadlessUiServices::Message{"info", "走査範囲",
                                                           "開始電位あるいは終了電位が走査範囲の外側にあります。"}));

    // One upward sweep ending below its start is empty: only the rest is simulated.
    testing::apply(s(), {{"simcv_Ei", "0"}, {"simcv_Ef", "-0.3"}, {"simcv_cycle", "1"}});
    sim._simcv_plot_ei();
    EXPECT_EQ(ui.messages.back(), (HeadlessUiServices::Message{"info", "CV", "データがありません。"}));

    // A program beyond the work bound is refused with its own message in the failure box.
    testing::apply(s(), {{"simcv_Ei", "-0.5"}, {"simcv_Ef", "-0.5"}, {"simcv_cycle", "2"}, {"simcv_dE", "1e-9"}});
    // A 1e-9 V step makes the program far too long, so saving is refused before any dialog or file
    // appears.
    sim._simcv_save_csv();
    EXPECT_EQ(ui.messages.back().title, "シミュレーション(CV)");
    EXPECT_TRUE(ui.messages.back().text.starts_with("保存に失敗しました。\n")) << ui.messages.back().text;
    // None of the failures or notices above reached the sink.
    EXPECT_TRUE(sink.drawn.empty());
}

TEST_F(SimControllerTest, VoltammogramCsvFile) {
    const auto path = (dir / "cv.csv").string();
    // Answers to the save dialog are consumed in order; std::nullopt stands for a cancelled
    // dialog.
    ui.path_answers.push_back(path);
    sim._simcv_save_csv();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "CVシミュレーションを保存");
    // The proposed file name carries the mechanism code, 10 by default.
    EXPECT_EQ(ui.dialogs[0].proposed_name, "cv_proc10_output.csv");
    EXPECT_EQ(ui.dialogs[0].default_extension, ".csv");
    ASSERT_EQ(ui.dialogs[0].filters.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].filters[1].description, "All");
    const std::string text = slurp(path);
    EXPECT_TRUE(text.starts_with("t/s,E/V,I/A,I/μA\r\n0,-0.5,")) << text.substr(0, 80);
    EXPECT_NE(text.find("\r\n0.01,-0.499,"), std::string::npos);
    // 2002 line ends: one header line plus the 2001 data rows, each ended by CRLF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2002);
    // The status names only the file, not the full path.
    EXPECT_EQ(status(), "CSVを保存しました → cv.csv");
    // The file's run has profiles: the hints take their profile form.
    EXPECT_EQ(s().simcv_prof_t_hint_var.get(), "t範囲: 0 – 20 s");

    // The "-" marker shows that a cancelled dialog writes no status.
    ui.path_answers.push_back(std::nullopt);
    state.status_var.set("-");
    sim._simcv_save_csv();
    EXPECT_EQ(status(), "-");
}

TEST_F(SimControllerTest, VoltammogramTransfer) {
    // Without connect_analysis the hook is unset, which is reported as an error.
    sim._simcv_send_cv_to_analysis();
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"error", "CVを解析へ", "解析タブの初期化がまだです。"}));

    connect_analysis();
    sim._simcv_send_cv_to_analysis();
    ASSERT_EQ(transfers.size(), 1u);
    const Transfer& t = transfers[0];
    EXPECT_EQ(t.label, "CV_sim(10)");
    EXPECT_TRUE(t.select);
    EXPECT_EQ(t.record.headers, (std::vector<std::string>{"E", "I", "I_uA"}));
    // One row per voltammogram point; the first cell is the −0.5 V start.
    EXPECT_EQ(t.record.rows.rows(), 2001u);
    EXPECT_EQ(t.record.rows.cell(0, 0), "-0.5");
    EXPECT_EQ(t.record.x_name, "E");
    EXPECT_EQ(t.record.y_names, (std::vector<std::string>{"I", "I_uA"}));
    EXPECT_EQ(t.record.enc, "utf-8");
    EXPECT_EQ(t.record.sep_choice, "comma");
    EXPECT_EQ(t.record.header_rows, 1);
    // An in-memory dataset has no file path.
    EXPECT_EQ(t.record.path, "");
    EXPECT_EQ(ui.last_message(),
              (HeadlessUiServices::Message{"info", "CVを解析へ", "CV（E–I）を解析タブに追加しました。"}));
    EXPECT_EQ(status(), "CV（E–I）を解析タブに追加しました。");

    // With the second engine both transfers are refused with the same text under different titles,
    // and nothing reaches the hook.
    s().process_10_Kelvara_var.set(true);
    sim._simcv_send_cv_to_analysis();
    sim._simcv_send_profile_to_analysis("time");
    EXPECT_EQ(ui.messages[ui.messages.size() - 2],
              (HeadlessUiServices::Message{"error", "CVを解析へ", "未対応です。"}));
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"error", "解析へ送る", "未対応です。"}));
    EXPECT_EQ(transfers.size(), 1u);
}

TEST_F(SimControllerTest, ProfileTransfers) {
    sim._simcv_send_profile_to_analysis("distance");
    // Without the hook a profile transfer only warns, while the voltammogram transfer above
    // reports an error.
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"warning", "解析へ送る", "解析タブのUIが未準備です。"}));

    connect_analysis();
    sim._simcv_send_profile_to_analysis("distance");  // empty t: the scan start
    s().simcv_prof_x_var.set("1e9");                  // beyond the grid: the bulk element
    sim._simcv_send_profile_to_analysis("time");
    ASSERT_EQ(transfers.size(), 2u);
    // One row per element, 188 here; the x column starts at 0 and steps by dx, unlike the plotted
    // half-element centres, and is formatted with 12 significant digits.
    const AnalysisDataset& d = transfers[0].record;
    EXPECT_EQ(transfers[0].label, "profile_distance_3");
    EXPECT_EQ(d.headers, (std::vector<std::string>{"x_cm", "CR_mol_cm^-3", "CO_mol_cm^-3"}));
    EXPECT_EQ(d.y_names, (std::vector<std::string>{"CR_mol_cm^-3"}));
    EXPECT_EQ(d.rows.rows(), 188u);
    EXPECT_EQ(d.rows.cell(0, 0), "0");
    EXPECT_EQ(d.rows.cell(187, 1), "1e-06");  // the bulk element keeps the bulk value
    EXPECT_EQ(d.rows.cell(1, 0), format_general(std::sqrt(1e-5 * 0.01 / 0.45), 12));
    const AnalysisDataset& t = transfers[1].record;
    EXPECT_EQ(transfers[1].label, "profile_time_4");
    EXPECT_EQ(t.headers[0], "t_s");
    EXPECT_EQ(t.rows.rows(), 2001u);
    // The bulk element's concentration stays at 1e-6 mol/cm³ through all 2001 rows, up to t = 20
    // s.
    EXPECT_EQ(t.rows.cell(2000, 0), "20");
    EXPECT_EQ(t.rows.cell(2000, 1), "1e-06");
    EXPECT_EQ(ui.last_message(), (HeadlessUiServices::Message{"info", "解析へ送る",
                                                              "濃度プロファイル（time）を解析タブに追加しました。"}));
    // The status text differs slightly from the box text.
    EXPECT_EQ(status(), "濃度プロファイル（time）を解析に追加しました。");
}

TEST_F(SimControllerTest, DistanceProfile) {
    sim._simcv_plot_profile_distance();
    ASSERT_EQ(sink.drawn.size(), 1u);
    const SimPlot& p = sink.drawn[0].plot;
    EXPECT_EQ(p.title, "濃度プロファイル（距離）");
    // The y label is in TeX math form, as the plotting side renders it.
    EXPECT_EQ(p.ylabel, "C / mol cm$^{-3}$");
    ASSERT_EQ(p.series.size(), 2u);
    EXPECT_EQ(p.series[0].label, "R1 (t≈20 s)");  // empty t: the last row
    EXPECT_EQ(p.series[1].color, "#ff7f0e");
    EXPECT_TRUE(p.series[0].round_markers);
    EXPECT_EQ(p.series[0].width, 1.4);
    // The first engine draws no surface points.
    EXPECT_TRUE(p.surface_points.empty());
    EXPECT_EQ(s().simcv_prof_t_hint_var.get(), "t範囲: 0 – 20 s");
    // The range runs over element centres: dx/2 ≈ 0.000236 cm up to 187.5·dx ≈ 0.0884 cm.
    EXPECT_EQ(s().simcv_prof_x_hint_var.get(), "x範囲: 0.000236 – 0.0884 cm");

    // A time beyond the scan: nothing drawn, no box, the hints still set.
    s().simcv_prof_t_var.set("20.02");
    // Setting the hint to "-" first proves that the refused call still rewrote it.
    s().simcv_prof_t_hint_var.set("-");
    sim._simcv_plot_profile_distance();
    EXPECT_EQ(sink.drawn.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s().simcv_prof_t_hint_var.get(), "t範囲: 0 – 20 s");

    // The second engine: curves CR and CO and the two surface points.
    s().simcv_prof_t_var.set("5");
    // The second engine labels its curves CR and CO instead of species names such as R1.
    s().process_10_Kelvara_var.set(true);
    sim._simcv_plot_profile_distance();
    ASSERT_EQ(sink.drawn.size(), 2u);
    const SimPlot& k = sink.drawn[1].plot;
    ASSERT_EQ(k.series.size(), 2u);
    EXPECT_EQ(k.series[0].label, "CR (t≈5 s)");
    ASSERT_EQ(k.surface_points.size(), 2u);
    EXPECT_EQ(k.surface_points[0].label, "CR (surface)");
    EXPECT_EQ(k.surface_points[1].color, "#ff0000");
    // Surface concentrations of a Nernstian couple add up to the bulk (equal D).
    EXPECT_NEAR(k.surface_points[0].y + k.surface_points[1].y, 1e-6, 1e-9);
    // The status lists the keys of the second engine's profile result.
    EXPECT_EQ(status(), "Kelvara profiles keys = ['CR', 'CO', 'dt', 'dx', 'm_total', 'k_max', 'J_surface']");
}

TEST_F(SimControllerTest, TimeProfileAndProfileFile) {
    sim._simcv_plot_profile_time();
    ASSERT_EQ(sink.drawn.size(), 1u);
    const SimPlot& p = sink.drawn[0].plot;
    EXPECT_EQ(p.title, "濃度プロファイル（時間）");
    EXPECT_EQ(p.xlabel, "t / s");
    // An empty distance text picks element 0, whose centre is dx/2.
    EXPECT_EQ(p.series[0].label, "R1 (x≈0.000236 cm)");
    EXPECT_FALSE(p.series[0].round_markers);
    EXPECT_EQ(p.series[0].xs.size(), 2001u);
    EXPECT_EQ(s().simcv_prof_x_hint_var.get(), "x≈0.000236 cm");
    EXPECT_EQ(status(), "CV 時間プロファイルを描画しました。");

    s().simcv_proc_var.set("40: EEEE(*)");
    // The panel settings of mechanism 40 are created before the run reads them.
    s().mechanism.ensure_panel(40);
    const auto path = (dir / "profiles.csv").string();
    ui.path_answers.push_back(path);
    sim._simcv_save_profiles_csv();
    EXPECT_EQ(ui.dialogs.back().title, "濃度プロファイルを保存");
    EXPECT_EQ(ui.dialogs.back().proposed_name, "cv_profiles.csv");
    const std::string text = slurp(path);
    EXPECT_TRUE(
        text.starts_with("x/cm,R1/mol cm^-3 (t≈0s),O1/mol cm^-3 (t≈0s),O2/mol cm^-3 (t≈0s),"
                         "O3/mol cm^-3 (t≈0s),O4/mol cm^-3 (t≈0s)\r\n0,"))
        << text.substr(0, 200);
    EXPECT_NE(text.find("\r\n\r\nt/s,R1/mol cm^-3 (x≈0cm),"), std::string::npos);
    // Line ends: one header, 188 distance rows, a blank line, a second header, then 2001 time
    // rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 188 + 1 + 1 + 2001);
    EXPECT_EQ(status(), "プロファイルCSVを保存しました → profiles.csv");
}

TEST_F(SimControllerTest, Chronoamperometry) {
    sim._simit_plot_it();
    ASSERT_EQ(sink.drawn.size(), 1u);
    EXPECT_EQ(sink.drawn[0].plot.title, "i–t");
    EXPECT_EQ(sink.drawn[0].plot.series[0].xs.size(), 5001u);
    // 5001 points, with point 1000 at 1 s.
    EXPECT_NEAR(sink.drawn[0].plot.series[0].ys[1000], 12.17, 0.05);  // Cottrell at 1 s
    EXPECT_EQ(status(), "i–t を描画しました。");

    // The extension chooses the separator: "a.CSV" gets commas, so the match ignores case, and
    // "b.txt" gets tabs.
    for (const char* name : {"a.CSV", "b.txt"}) {
        const auto path = (dir / name).string();
        ui.path_answers.push_back(path);
        sim._simit_save_csv();
        const std::string text = slurp(path);
        const char sep = std::string(name).ends_with("CSV") ? ',' : '\t';
        EXPECT_TRUE(text.starts_with(std::string("t[s]") + sep + "I[A]" + sep + "I[μA]\r\n0" + sep)) << name;
        // Unlike the voltammogram save, this status shows the full path.
        EXPECT_EQ(status(), "i–t を保存しました: " + path);
    }
    EXPECT_EQ(ui.dialogs.back().title, "i–t をCSV保存");
    EXPECT_EQ(ui.dialogs.back().filters[1].patterns, "*.tsv");

    s().disp_it_var.set("別ウィンドウ");
    sim._simit_plot_profile();
    const auto& last = sink.drawn.back();
    EXPECT_TRUE(last.popup);
    EXPECT_EQ(last.plot.title, "濃度プロファイル（末時刻）");
    ASSERT_EQ(last.plot.series.size(), 2u);
    EXPECT_EQ(last.plot.series[1].label, "CO (終了時刻)");
    EXPECT_EQ(last.plot.series[1].color, "#d62728");
    // The end-time profile of this run spans 285 elements.
    EXPECT_EQ(last.plot.series[0].xs.size(), 285u);
    EXPECT_EQ(status(), "i–t 濃度プロファイルを描画しました。");

    // An invalid duration yields an error box with the plot's title.
    s().simit_dT_var.set("x");
    sim._simit_plot_it();
    EXPECT_EQ(ui.last_message().title, "i–t 描画");
    EXPECT_TRUE(ui.last_message().text.starts_with("エラーが発生しました:\n"));
}

// A run of about 110 000 points on 1334 elements: over the background threshold.
void make_long(SimSettings& s) {
    // A 2e-5 V step over the 2 V round trip gives 100 000 steps, or 100 001 points.
    s.simcv_dE_var.set("2e-5");
}

TEST_F(SimControllerTest, LongRunGoesToTheRunnerAndCancelChangesNothing) {
    ManualRunner runner;
    sim.set_runner(&runner);
    make_long(s());
    // The hint is captured before the run so the test can check that a cancelled run leaves it
    // untouched.
    const std::string hint = s().simcv_prof_t_hint_var.get();
    sim._simcv_plot_ei();
    ASSERT_TRUE(sim.running());
    ASSERT_TRUE(runner.work);
    // The status shows zero progress at the moment the run is handed over.
    EXPECT_EQ(status(), SimController::progress_text(0.0));

    // A second operation waits for the first.
    sim._simit_plot_it();
    EXPECT_EQ(status(), "シミュレーションの計算中です。終わるのを待つか「中止」を押してください。");

    // Cancelling before finish() still lets the work run, but the done step then drops the result:
    // nothing is drawn, no box appears and the hints stay as they were.
    sim.cancel_run();
    runner.finish();
    EXPECT_FALSE(sim.running());
    EXPECT_TRUE(sink.drawn.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s().simcv_prof_t_hint_var.get(), hint);
    EXPECT_EQ(status(), "シミュレーションを中止しました。");
}

TEST_F(SimControllerTest, LongRunFinishesThroughTheRunner) {
    ManualRunner runner;
    sim.set_runner(&runner);
    make_long(s());
    sim._simcv_plot_time_potential();
    ASSERT_TRUE(sim.running());
    runner.finish();
    // The work reported its progress through the control it was given.
    EXPECT_GT(runner.control->progress.load(), 0.9);
    EXPECT_FALSE(sim.running());
    ASSERT_EQ(sink.drawn.size(), 1u);
    EXPECT_EQ(sink.drawn[0].plot.series[0].xs.size(), 100001u);
    EXPECT_EQ(status(), "CV t–E を描画しました。");
}

TEST_F(SimControllerTest, PanelSettingsCreatedOnFirstShowAndOptionReset) {
    EXPECT_EQ(s().mechanism.find("simcv22_kO1"), nullptr);
    s().simcv_proc_var.set("22: ECE(*)");
    // Preparing returns the mechanism code and, on a mechanism's first use, creates its panel
    // settings with their initial texts and sets its scheme text.
    EXPECT_EQ(sim._prepare_cv_params(), 22);
    ASSERT_NE(s().mechanism.find("simcv22_kO1"), nullptr);
    EXPECT_EQ(s().mechanism.find("simcv22_kO1")->get(), "1.0");
    EXPECT_EQ(s().simcv_scheme_var.get(), "R1 <--> O1 <--> O2, O1 -> X");
    s().mechanism.find("simcv22_kO1")->set("2.5");
    s().process_10_Kelvara_var.set(true);
    s().simcv_proc_var.set("23: ECE(**)");
    sim._prepare_cv_params();
    // Switching to another mechanism clears the second-engine option.
    EXPECT_FALSE(s().process_10_Kelvara_var.get());
    EXPECT_EQ(s().mechanism.find("simcv23_kO1")->get(), "1.0");
    s().simcv_proc_var.set("22: ECE(*)");
    sim._prepare_cv_params();
    // Each mechanism keeps its own settings, so returning to 22 keeps the edited 2.5.
    EXPECT_EQ(s().mechanism.find("simcv22_kO1")->get(), "2.5");
    s().simcv_proc_var.set("99: none");
    // An unknown code returns −1 and clears the scheme text.
    EXPECT_EQ(sim._prepare_cv_params(), -1);
    EXPECT_EQ(s().simcv_scheme_var.get(), "");
}

}  // namespace
}  // namespace quorvex::sim
