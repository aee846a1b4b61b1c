/*
 * Carries out the CV voltammogram outputs and the mechanism panel's settings side, and holds the
 * run machinery that every Sim tab operation shares. Each output first plans a ProfileSource
 * through cv_source. If planning fails, cv_source turns the notice or error into boxes or the
 * failure callback, and returns null to stop the operation. On success, the operation packs a
 * compute step, a finish step and a failure step into a Job for run_job. run_job runs short jobs
 * inline and hands longer ones to the runner. At most one background run exists at a time:
 * control_ is set while it runs and is cleared in finish_background before the result is used or
 * dropped.
 */
#include "core/sim/ui/SimController.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/base/Unicode.h"
#include "core/sim/SimCsv.h"
#include "core/sim/SimPanel.h"
#include "core/sim/SimProfiles.h"
#include "core/sim/ui/SimJob.h"

namespace quorvex::sim {
namespace {

// Holds everything that differs between the three voltammogram plots, so plot_voltammogram keeps
// one body. time_x puts the sample index times dt on x instead of E, and current_y puts IuA on y
// instead of E. The strings fill the series, the status text and the error box title.
struct VoltPlotSpec {
    const char* title;
    const char* xlabel;
    const char* ylabel;
    bool time_x;
    bool current_y;
    const char* color;
    const char* label;
    const char* status;
    const char* failure_title;
};

// Indexed by the VoltPlot enumerator value, so the entries must stay in the order EI,
// TimePotential, TimeCurrent, one entry per enumerator.
constexpr std::array<VoltPlotSpec, 3> kVoltPlots{{
    {"CV (E–I)", "E / V", "I / μA", false, true, "#1f77b4", "I (μA)", "CV (E–I) を描画しました。", "CV (E–I)"},
    {"t–E", "t / s", "E / V", true, false, "#9467bd", "E (V)", "CV t–E を描画しました。", "CV t–E"},
    {"t–I", "t / s", "I / μA", true, true, "#2ca02c", "I (μA)", "CV t–I を描画しました。", "CV t–I"},
}};

// Shown in the status line instead of starting a second run while one is already in the
// background; the request is not queued.
constexpr const char* kBusyText = "シミュレーションの計算中です。終わるのを待つか「中止」を押してください。";
constexpr const char* kCancelledText = "シミュレーションを中止しました。";

// Keeps the text after the last slash or backslash, so both separators work. A path with neither
// comes back whole, and a path ending in a separator gives an empty name.
std::string base_name(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// An empty setting is replaced by a default text that does not start with the tested character, so
// it gives false. Any exception while reading the variable also gives false, so the plot goes to
// the main graph instead of aborting.
bool SimController::_should_popup(const Var<std::string>& mode_var) {
    try {
        const std::string text = mode_var.get().empty() ? std::string("左フレーム") : mode_var.get();
        return text.starts_with("別");
    } catch (...) {
        return false;
    }
}

std::string SimController::progress_text(double fraction) {
    // Clamped before scaling and then truncated, so 0.999 shows 99, 1.7 shows 100 and a negative
    // fraction shows 0.
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
    return fmt::format("シミュレーションを計算中… {}%（「中止」で取り消せます）", percent);
}

void SimController::cancel_run() {
    if (control_) control_->cancel.store(true);
}

void SimController::report(const std::string& text, const std::string& warning, bool status_only) {
    // With a warning, the visible line is the message, a full-width space, then the warning.
    const std::string shown = warning.empty() ? text : text + "　" + warning;
    if (status_only)
        ctx_.state.status_var.set(shown);
    else
        _log(ctx_.state, shown);
    // The warning also goes to the warning log on its own, whichever target the text went to.
    if (!warning.empty()) log::warning(warning);
}

bool SimController::show_notice(const SimNotice& notice) {
    // Info notices return false, so cv_source simply stops. Every other kind is shown as an error
    // and returns true, so the caller also shows its empty-result box.
    if (notice.kind() == SimNotice::Kind::Info) {
        ctx_.ui.show_info(notice.title(), notice.what());
        return false;
    }
    ctx_.ui.show_error(notice.title(), notice.what());
    return true;
}

std::shared_ptr<ProfileSource> SimController::cv_source(bool kelvara, const char* empty_title, const char* empty_text,
                                                        const std::function<void(const std::exception&)>& on_failure) {
    // Notices are caught ahead of other exceptions so they get their own boxes rather than the
    // failure callback. Both catch paths return null, and callers stop on null without further
    // messages.
    try {
        return std::make_shared<ProfileSource>(plan_profile_source(ctx_.state.sim, kelvara));
    } catch (const SimNotice& notice) {
        if (show_notice(notice)) ctx_.ui.show_info(empty_title, empty_text);
    } catch (const std::exception& e) {
        on_failure(e);
    }
    return nullptr;
}

void SimController::run_job(Job job) {
    if (running()) {
        ctx_.state.status_var.set(kBusyText);
        return;
    }
    // Runs inline when there is no runner or the estimate is not above the threshold; the negated
    // comparison also sends a NaN estimate inline. An inline run gets a local RunControl that
    // nothing else can reach, and a throw from compute skips finish and goes to fail.
    if (!runner_ || !(job.seconds > kBackgroundSeconds)) {
        try {
            RunControl control;
            job.compute(control);
            job.finish();
        } catch (const std::exception& e) {
            job.fail(e);
        }
        return;
    }
    // Job, control, failure slot and cancel flag are shared pointers, so they outlive this call
    // and both the worker callback and the completion callback reach the same objects.
    auto shared = std::make_shared<Job>(std::move(job));
    auto control = std::make_shared<RunControl>();
    auto failure = std::make_shared<std::exception_ptr>();
    auto cancelled = std::make_shared<bool>(false);
    // Setting control_ makes running() true and lets cancel_run reach this run's flag.
    control_ = control;
    if (on_running_changed) on_running_changed(true);
    ctx_.state.status_var.set(progress_text(0.0));
    runner_->start(
        *control,
        [shared, control, failure, cancelled] {
            // RunCancelled is caught first, so a cancelled run is recorded as cancelled and not as
            // a failure; anything else is stored for finish_background to rethrow.
            try {
                shared->compute(*control);
            } catch (const RunCancelled&) {
                *cancelled = true;
            } catch (...) {
                *failure = std::current_exception();
            }
        },
        [this, control] { ctx_.state.status_var.set(progress_text(control->progress.load())); },
        [this, shared, control, failure, cancelled] { finish_background(shared, control, *failure, *cancelled); });
}

void SimController::finish_background(const std::shared_ptr<Job>& job, const std::shared_ptr<RunControl>& control,
                                      const std::exception_ptr& failure, bool cancelled) {
    // Cleared before the outcome is handled, so running() is already false, and a new run may
    // start, even if finish or fail throws.
    control_.reset();
    if (on_running_changed) on_running_changed(false);
    // A run cancelled after its last check still finished; it is dropped all the same.
    if (cancelled || control->cancel.load()) {
        // The job is dropped without finish or fail, so a cancelled operation changes no plot,
        // file or dataset.
        _log(ctx_.state, kCancelledText);
        return;
    }
    try {
        // A stored worker failure is rethrown here so it reaches fail through the same path as an
        // exception from finish.
        if (failure) std::rethrow_exception(failure);
        job->finish();
    } catch (const std::exception& e) {
        job->fail(e);
    }
}

// ---- voltammogram ----

void SimController::_simcv_plot_ei() {
    plot_voltammogram(VoltPlot::EI);
}
void SimController::_simcv_plot_time_potential() {
    plot_voltammogram(VoltPlot::TimePotential);
}
void SimController::_simcv_plot_time_current() {
    plot_voltammogram(VoltPlot::TimeCurrent);
}

void SimController::plot_voltammogram(VoltPlot which) {
    const VoltPlotSpec& spec = kVoltPlots[static_cast<std::size_t>(which)];
    // spec is captured by reference into the finish step, which is safe to run later because it
    // refers to an entry of the namespace-scope array.
    auto on_failure = [this, &spec](const std::exception& e) {
        log::error(std::string("エラー: ") + e.what());
        ctx_.ui.show_error(spec.failure_title, std::string("描画に失敗しました。\n") + e.what());
    };
    SimSettings& s = ctx_.state.sim;
    auto source = cv_source(uses_kelvara(s), "CV", "データがありません。", on_failure);
    if (!source) return;
    // The display target is read before the run, so changing it while the run is in progress does
    // not move this result.
    const bool popup = _should_popup(s.disp_cv_var);
    auto data = std::make_shared<ProfileData>();
    // An empty request: only the voltammogram is needed, so no rows or elements are recorded.
    run_job({source->estimated_seconds(), run_source(source, data, {}),
             [this, source, data, popup, &spec] {
                 if (!source->kelvara) _simcv_set_run_hints(ctx_.state.sim, data->run, false);
                 const Voltammogram& v = data->voltammogram;
                 if (v.E.empty()) {
                     ctx_.ui.show_info("CV", "データがありません。");
                     return;
                 }
                 SimSeries series{{}, {}, spec.color, 1.2, false, spec.label};
                 series.ys = spec.current_y ? v.IuA : v.E;
                 // Each sample i is placed at i·dt; with dt 0.01 the fourth sample (i = 3) sits at
                 // 0.03 s.
                 if (spec.time_x) {
                     series.xs.resize(v.E.size());
                     for (std::size_t i = 0; i < v.E.size(); ++i) series.xs[i] = static_cast<double>(i) * v.dt;
                 } else {
                     series.xs = v.E;
                 }
                 plots_.draw({spec.title, spec.xlabel, spec.ylabel, {std::move(series)}, {}}, popup);
                 report(spec.status, v.warning);
             },
             on_failure});
}

void SimController::_simcv_save_csv() {
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラーが発生しました: ") + e.what());
        ctx_.ui.show_error("シミュレーション(CV)", std::string("保存に失敗しました。\n") + e.what());
    };
    SimSettings& s = ctx_.state.sim;
    auto source = cv_source(uses_kelvara(s), "CV", "データがありません。", on_failure);
    if (!source) return;
    // The mechanism code is read before the run, so the suggested file name follows the mechanism
    // chosen when saving started.
    const std::string code = mechanism_code_text(s.simcv_proc_var.get());
    // The file is written from a run with profiles, whose tables it does not use.
    ProfileRequest request;
    // Only runs of the built-in kernels ask for row 0; a Kelvara run gets an empty request.
    if (!source->kelvara) request.rows.push_back(0);
    auto data = std::make_shared<ProfileData>();
    run_job({source->estimated_seconds(), run_source(source, data, request),
             [this, source, data, code] {
                 if (!source->kelvara) _simcv_set_run_hints(ctx_.state.sim, data->run, true);
                 if (data->voltammogram.E.empty()) {
                     ctx_.ui.show_info("CV", "データがありません。");
                     return;
                 }
                 const auto path = ctx_.ui.save_file({"CVシミュレーションを保存",
                                                      {{"CSV", "*.csv"}, {"All", "*.*"}},
                                                      ".csv",
                                                      fmt::format("cv_proc{}_output.csv", code),
                                                      ""});
                 // A dismissed dialog returns no path or an empty one, and either ends the
                 // operation without a message.
                 if (!path || path->empty()) return;
                 write_file_checked(*path, voltammogram_csv(data->voltammogram));
                 report("CSVを保存しました → " + base_name(*path), data->voltammogram.warning);
             },
             on_failure});
}

void SimController::_simcv_send_cv_to_analysis() {
    SimSettings& s = ctx_.state.sim;
    // Kelvara is refused before any planning, so the source below is always planned with kelvara
    // false.
    if (uses_kelvara(s)) {
        ctx_.ui.show_error("CVを解析へ", "未対応です。");
        return;
    }
    auto on_failure = [this](const std::exception& e) {
        log::exception("Failed to send CV to analysis", e);
        ctx_.ui.show_error("CVを解析へ", std::string("追加に失敗しました。\n") + e.what());
    };
    auto source = cv_source(false, "CVを解析へ", "データがありません。", on_failure);
    if (!source) return;
    const std::string code = mechanism_code_text(s.simcv_proc_var.get());
    auto data = std::make_shared<ProfileData>();
    run_job({source->estimated_seconds(), run_source(source, data, {}),
             [this, data, code] {
                 _simcv_set_run_hints(ctx_.state.sim, data->run, false);
                 const Voltammogram& v = data->voltammogram;
                 // All three columns must be non-empty; voltammogram_record then stops at the
                 // shortest.
                 if (v.E.empty() || v.I.empty() || v.IuA.empty()) {
                     ctx_.ui.show_info("CVを解析へ", "データがありません。");
                     return;
                 }
                 // The analysis hook is checked only after the run, so the simulation has already
                 // been computed when a missing hook is reported.
                 if (!ctx_.hooks._an_add_dataset) {
                     ctx_.ui.show_error("CVを解析へ", "解析タブの初期化がまだです。");
                     return;
                 }
                 ctx_.hooks._an_add_dataset(voltammogram_record(v), fmt::format("CV_sim({})", code), true);
                 const std::string done = "CV（E–I）を解析タブに追加しました。";
                 ctx_.ui.show_info("CVを解析へ", done);
                 report(done, v.warning);
             },
             on_failure});
}

void SimController::clear_current_plot() {
    ctx_.hooks.clear_current_plot();
}

// ---- mechanism panel ----

int SimController::_prepare_cv_params() {
    SimSettings& s = ctx_.state.sim;
    try {
        // Failures while updating the scheme or turning off the x = 0 option are ignored, so the
        // mechanism lookup and setting creation below still run.
        _simcv_update_scheme(s);
        s.process_10_Kelvara_var.set(false);
    } catch (...) {
    }
    const MechanismInfo* m = find_mechanism(std::string_view(s.simcv_proc_var.get()));
    // An unknown mechanism name returns -1 and creates no settings.
    if (!m) return -1;
    // ensure is called for every field of every row of that mechanism's panel layout.
    for (const auto& row : panel_layout(m->code).rows)
        for (const auto& field : row) s.mechanism.ensure(field.setting);
    return m->code;
}

}  // namespace quorvex::sim
