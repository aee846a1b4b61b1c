#pragma once
// Operations of the Sim tab: the CV outputs (plots, voltammogram CSV, concentration profiles,
// profile CSV, transfers to the analysis list), the chronoamperometry outputs and the
// mechanism panel's settings side. Every message box, status text and log entry is here.
// Each operation reads the settings, then runs its simulation (in the background when the
// work estimate says it may keep the window waiting), then draws, writes or transfers.

#include <functional>
#include <memory>
#include <string>

#include "core/app/AppContext.h"
#include "core/sim/ui/SimOutputs.h"

namespace quorvex::sim {

class SimController {
public:
    // Runs expected to take longer than this go to the runner (when one is set).
    static constexpr double kBackgroundSeconds = 0.3;

    SimController(AppContext& ctx, SimPlotSink& plots) : ctx_(ctx), plots_(plots) {}

    // nullptr: every run in the caller's thread.
    void set_runner(SimRunner* runner) { runner_ = runner; }
    bool running() const { return static_cast<bool>(control_); }
    // Asks the background run to stop; it then ends without changing anything.
    void cancel_run();
    // Told when a background run starts (true) and ends (false).
    std::function<void(bool)> on_running_changed;

    // "出力"
    void _simcv_plot_ei();
    void _simcv_plot_time_potential();
    void _simcv_plot_time_current();
    void _simcv_save_csv();
    void _simcv_send_cv_to_analysis();
    void clear_current_plot();
    // "濃度プロファイル"
    void _simcv_plot_profile_distance();
    void _simcv_plot_profile_time();
    void _simcv_save_profiles_csv();
    void _simcv_send_profile_to_analysis(const std::string& mode);
    // Chronoamperometry
    void _simit_plot_it();
    void _simit_save_csv();
    void _simit_plot_profile();

    // The settings side of the panel rebuild: the scheme text, the x = 0 option off, every
    // setting of the chosen mechanism's panel created with its initial text. Returns the code
    // (-1 for one the panel does not know).
    int _prepare_cv_params();

    // True when the display target setting asks for a separate window.
    static bool _should_popup(const Var<std::string>& mode_var);
    // Status texts of a background run.
    static std::string progress_text(double fraction);

private:
    struct Job;
    enum class VoltPlot { EI, TimePotential, TimeCurrent };
    void plot_voltammogram(VoltPlot which);
    void run_job(Job job);
    void finish_background(const std::shared_ptr<Job>& job, const std::shared_ptr<RunControl>& control,
                           const std::exception_ptr& failure, bool cancelled);
    // The status text (and log entry unless status_only), with the run's warning after it.
    void report(const std::string& text, const std::string& warning, bool status_only = false);
    // A notice from reading the settings: shows its box; true when the operation then goes on
    // as with an empty result (unknown mechanism).
    bool show_notice(const class SimNotice& notice);
    // The simulation the CV settings plan (Kelvara's when `kelvara`), or null once the user has
    // been told why there is none: after a notice, with the box `empty_title` / `empty_text`
    // when the notice asks for it; after an error, through `on_failure`.
    std::shared_ptr<struct ProfileSource> cv_source(bool kelvara, const char* empty_title, const char* empty_text,
                                                    const std::function<void(const std::exception&)>& on_failure);

    AppContext& ctx_;
    SimPlotSink& plots_;
    SimRunner* runner_ = nullptr;
    std::shared_ptr<RunControl> control_;
};

}  // namespace quorvex::sim
