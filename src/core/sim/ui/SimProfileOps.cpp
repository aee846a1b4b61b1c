// The concentration-profile outputs of the CV simulation and the chronoamperometry group.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/base/FileIo.h"
#include "core/base/Log.h"
#include "core/base/NumberFormat.h"
#include "core/plot/Palette.h"
#include "core/sim/CaRun.h"
#include "core/sim/SimCsv.h"
#include "core/sim/ui/SimJob.h"

namespace quorvex::sim {
namespace {

constexpr const char* kConcentrationLabel = "C / mol cm$^{-3}$";
// Logged as a plain text line after each Kelvara distance plot, listing the keys of that kernel's
// profiles.
constexpr const char* kKelvaraKeys =
    "Kelvara profiles keys = ['CR', 'CO', 'dt', 'dx', 'm_total', 'k_max', 'J_surface']";

// Same rule as the controller's copy: the text after the last slash or backslash, or the whole
// path when there is neither.
std::string base_name(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One series per curve, coloured by the palette entry for its index, width 1.4. The markers flag
// chooses round markers.
std::vector<SimSeries> curve_series(const std::vector<ProfileCurve>& curves, bool markers) {
    std::vector<SimSeries> out;
    for (std::size_t i = 0; i < curves.size(); ++i)
        out.push_back({curves[i].xs, curves[i].ys, plot::get_auto_color_for_index(static_cast<long>(i)), 1.4, markers,
                       curves[i].label});
    return out;
}

}  // namespace

AnalysisDataset voltammogram_record(const Voltammogram& v) {
    AnalysisDataset ds;
    ds.headers = {"E", "I", "I_uA"};
    // Stops at the shortest of the three columns, so unequal lengths never index past any of them;
    // sizes 5, 5 and 4 give at most 4 rows.
    const std::size_t n = std::min({v.E.size(), v.I.size(), v.IuA.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // A row is skipped when any of its three values is NaN or infinite, so E = 0.2 with I =
        // NaN leaves no row for that sample.
        if (!std::isfinite(v.E[i]) || !std::isfinite(v.I[i]) || !std::isfinite(v.IuA[i])) continue;
        ds.rows.begin_row();
        ds.rows.append_number(v.E[i]);
        ds.rows.append_number(v.I[i]);
        ds.rows.append_number(v.IuA[i]);
    }
    // Width 3 is set after the rows are appended; an empty voltammogram still gives a three-column
    // record with no rows.
    ds.rows.set_width(3);
    ds.header_rows = 1;
    ds.enc = "utf-8";
    ds.sep_choice = "comma";
    ds.x_name = "E";
    ds.y_names = {"I", "I_uA"};
    ds.visible = true;
    return ds;
}

AnalysisDataset profile_record(std::vector<std::string> headers, const std::vector<std::array<double, 3>>& rows) {
    AnalysisDataset ds;
    // Each value is stored as text in the general form with 12 significant digits, not as a number
    // as in voltammogram_record.
    for (const auto& row : rows)
        ds.rows.append_row(std::array<std::string, 3>{format_general(row[0], 12), format_general(row[1], 12),
                                                      format_general(row[2], 12)});
    ds.rows.set_width(3);
    ds.header_rows = 1;
    ds.enc = "utf-8";
    ds.sep_choice = "comma";
    // headers must hold at least two names: the first becomes the x column and the second the only
    // Y column.
    ds.x_name = headers[0];
    ds.y_names = {headers[1]};
    // Moved last, because headers[0] and headers[1] are read above.
    ds.headers = std::move(headers);
    return ds;
}

// ---- CV profiles ----

void SimController::_simcv_plot_profile_distance() {
    SimSettings& s = ctx_.state.sim;
    // This plot reports its failures to the log only.
    auto on_failure = [](const std::exception& e) { log::error(std::string("エラー: ") + e.what()); };
    const bool kelvara = uses_kelvara(s);
    auto source = cv_source(kelvara, "CV プロファイル", "プロファイルがありません。", on_failure);
    if (!source) return;
    // Maps the requested time to a row index, which may fall outside the run; the check below
    // catches values before 0 or after m_total.
    const long long m = distance_profile_row(s.simcv_prof_t_var.get(), source->dt, source->m_total);
    const bool popup = _should_popup(s.disp_cv_var);
    // A time beyond the run draws nothing; the hints still show the range to choose from.
    if (m < 0 || m > source->m_total) {
        s.simcv_prof_t_hint_var.set(profile_t_hint(source->dt, source->m_total));
        s.simcv_prof_x_hint_var.set(distance_x_hint(source->dx, source->elements));
        // The error goes through on_failure, which here only logs, so an out-of-range time shows
        // no box.
        on_failure(Error(row_beyond_text(m, source->m_total)));
        return;
    }
    ProfileRequest request;
    // m has been checked to lie in 0 … m_total, so this cast cannot wrap.
    request.rows.push_back(static_cast<std::size_t>(m));
    // Surface fluxes are recorded only for Kelvara runs.
    request.surface_fluxes = kelvara;
    auto data = std::make_shared<ProfileData>();
    run_job(
        {source->estimated_seconds(), run_source(source, data, request),
         [this, source, data, m, popup] {
             SimSettings& st = ctx_.state.sim;
             // Logged before the empty check, so the keys line appears even when no profile comes
             // back.
             if (source->kelvara) _log(ctx_.state, kKelvaraKeys);
             if (data->species.empty()) {
                 ctx_.ui.show_info("CV プロファイル", "プロファイルがありません。");
                 return;
             }
             // Hints are refreshed from the planned source only after data arrived, so they
             // reflect the run just drawn.
             st.simcv_prof_t_hint_var.set(profile_t_hint(source->dt, source->m_total));
             st.simcv_prof_x_hint_var.set(distance_x_hint(source->dx, source->elements));
             const DistanceProfile p = build_distance_profile(*source, *data, m);
             SimPlot plot{"濃度プロファイル（距離）", "x / cm", kConcentrationLabel, curve_series(p.curves, true), {}};
             // Surface points are added only when the profile carries surface values.
             // surface_skip, when non-empty, is logged at debug level on its own.
             if (p.surface)
                 plot.surface_points = {{p.surface->CR, "#0000ff", "CR (surface)"},
                                        {p.surface->CO, "#ff0000", "CO (surface)"}};
             if (!p.surface_skip.empty()) log::debug(p.surface_skip);
             plots_.draw(plot, popup);
             // The warning is appended to whatever the status line already shows, with no log
             // entry, because this plot sets no status text of its own.
             if (!data->warning.empty()) report(ctx_.state.status_var.get(), data->warning, true);
         },
         on_failure});
}

void SimController::_simcv_plot_profile_time() {
    SimSettings& s = ctx_.state.sim;
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラー: ") + e.what());
        ctx_.ui.show_error("CV 時間プロファイル", std::string("描画に失敗しました。\n") + e.what());
    };
    auto source = cv_source(uses_kelvara(s), "CV プロファイル", "プロファイルがありません。", on_failure);
    if (!source) return;
    // The element index comes from the x setting; its range is not checked here before it is cast
    // and requested.
    const long long k = time_profile_element(s.simcv_prof_x_var.get(), source->dx, source->elements);
    const bool popup = _should_popup(s.disp_cv_var);
    ProfileRequest request;
    request.elements.push_back(static_cast<std::size_t>(k));
    auto data = std::make_shared<ProfileData>();
    run_job({source->estimated_seconds(), run_source(source, data, request),
             [this, source, data, k, popup] {
                 SimSettings& st = ctx_.state.sim;
                 if (data->species.empty()) {
                     ctx_.ui.show_info("CV プロファイル", "プロファイルがありません。");
                     return;
                 }
                 st.simcv_prof_t_hint_var.set(profile_t_hint(source->dt, source->m_total));
                 // The x hint describes the chosen element k, not the whole grid as in the
                 // distance plot.
                 st.simcv_prof_x_hint_var.set(time_x_hint(source->dx, k));
                 const TimeProfile p = build_time_profile(*source, *data, k);
                 plots_.draw(
                     {"濃度プロファイル（時間）", "t / s", kConcentrationLabel, curve_series(p.curves, false), {}},
                     popup);
                 // Status line only; this plot writes no log entry on success.
                 report("CV 時間プロファイルを描画しました。", data->warning, true);
             },
             on_failure});
}

void SimController::_simcv_save_profiles_csv() {
    SimSettings& s = ctx_.state.sim;
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラーが発生しました: ") + e.what());
        ctx_.ui.show_error("濃度プロファイル（CSV）", std::string("保存に失敗しました。\n") + e.what());
    };
    // Always the built-in kernels, also while the x = 0 option is on.
    auto source = cv_source(false, "CV プロファイル", "プロファイルがありません。", on_failure);
    if (!source) return;
    // Picks both the row m and the element k from the settings, so one run records both tables
    // that the CSV combines.
    const ProfilePick pick = profiles_csv_pick(s, *source);
    const long long m = pick.m, k = pick.k;
    ProfileRequest request;
    request.rows.push_back(static_cast<std::size_t>(m));
    request.elements.push_back(static_cast<std::size_t>(k));
    auto data = std::make_shared<ProfileData>();
    run_job({source->estimated_seconds(), run_source(source, data, request),
             [this, source, data, m, k] {
                 _simcv_set_run_hints(ctx_.state.sim, data->run, true);
                 const auto path = ctx_.ui.save_file(
                     {"濃度プロファイルを保存", {{"CSV", "*.csv"}, {"All", "*.*"}}, ".csv", "cv_profiles.csv", ""});
                 if (!path || path->empty()) return;
                 // Both tables, the grid spacings and the element count go to profiles_csv
                 // together; the write throws on failure and reaches on_failure.
                 write_file_checked(*path, profiles_csv(*data, source->dt, source->dx, m, k, source->elements));
                 report("プロファイルCSVを保存しました → " + base_name(*path), data->warning);
             },
             on_failure});
}

void SimController::_simcv_send_profile_to_analysis(const std::string& mode) {
    SimSettings& s = ctx_.state.sim;
    if (uses_kelvara(s)) {
        ctx_.ui.show_error("解析へ送る", "未対応です。");
        return;
    }
    auto on_failure = [this](const std::exception& e) {
        ctx_.ui.show_error("解析へ送る", std::string("追加に失敗しました。\n") + e.what());
    };
    auto source = cv_source(false, "解析へ送る", "プロファイルがありません。", on_failure);
    if (!source) return;
    // Any mode other than "distance" is treated as the time profile.
    const bool distance = mode == "distance";
    const ProfilePick picked = profiles_csv_pick(s, *source);
    const long long pick = distance ? picked.m : picked.k;
    ProfileRequest request;
    (distance ? request.rows : request.elements).push_back(static_cast<std::size_t>(pick));
    auto data = std::make_shared<ProfileData>();
    run_job(
        {source->estimated_seconds(), run_source(source, data, request),
         [this, source, data, distance, mode] {
             _simcv_set_run_hints(ctx_.state.sim, data->run, true);
             // With fewer than two species this throws into fail. Species 0 is taken as R and
             // species 1 as O.
             if (data->species.size() < 2) throw Error("Kelvara: concentration profiles are not available");
             const SpeciesTrace &R = data->species[0], &O = data->species[1];
             std::vector<std::array<double, 3>> rows;
             if (distance) {
                 // Element e sits at x = e·dx; dx = 0.001 gives 0, 0.001, 0.002 and so on. The
                 // .at() calls throw if the recorded row is shorter than source->elements.
                 for (long long e = 0; e < source->elements; ++e)
                     rows.push_back({static_cast<double>(e) * source->dx, R.rows.at(0).at(e), O.rows.at(0).at(e)});
             } else {
                 // One row per recorded step of the chosen element, at t = m·dt. R's column is
                 // sized by the loop, so only O's values need bounds checks.
                 for (std::size_t m = 0; m < R.elements.at(0).size(); ++m)
                     rows.push_back({static_cast<double>(m) * source->dt, R.elements[0][m], O.elements.at(0).at(m)});
             }
             if (!ctx_.hooks._an_add_dataset) {
                 ctx_.ui.show_warning("解析へ送る", "解析タブのUIが未準備です。");
                 return;
             }
             std::vector<std::string> headers{distance ? "x_cm" : "t_s", "CR_mol_cm^-3", "CO_mol_cm^-3"};
             // The counter is the current dataset count plus one; with two datasets already
             // listed, the name becomes profile_distance_3.
             const std::size_t count = ctx_.state.an_datasets.size() + 1;
             ctx_.hooks._an_add_dataset(profile_record(std::move(headers), rows),
                                        fmt::format("profile_{}_{}", mode, count), true);
             ctx_.ui.show_info("解析へ送る", fmt::format("濃度プロファイル（{}）を解析タブに追加しました。", mode));
             report(fmt::format("濃度プロファイル（{}）を解析に追加しました。", mode), data->warning, true);
         },
         on_failure});
}

// ---- chronoamperometry ----

namespace {

// One chronoamperometry run as a job's compute step.
std::function<void(RunControl&)> run_ca(std::shared_ptr<const CaPlan> plan, std::shared_ptr<CaRunResult> result,
                                        ProfileRequest request) {
    // The request is copied on each call and the control pointer set on the copy, so the captured
    // request itself never points at a RunControl.
    return [plan = std::move(plan), result = std::move(result), request = std::move(request)](RunControl& control) {
        ProfileRequest r = request;
        r.control = &control;
        *result = execute_ca(*plan, r);
    };
}

}  // namespace

// Reads the chronoamperometry settings; false when the operation ends here (a box was shown).
static bool plan_chrono(AppContext& ctx, CaPlan& plan, const char* empty_title, const char* empty_text,
                        const std::function<void(const std::exception&)>& on_failure) {
    // Unlike cv_source, every notice is shown as an error box followed by the empty-result box,
    // whatever its kind.
    try {
        // plan is assigned only on success; on any exception it keeps its previous value and false
        // is returned.
        plan = plan_ca(ctx.state.sim);
        return true;
    } catch (const SimNotice& notice) {
        ctx.ui.show_error(notice.title(), notice.what());
        ctx.ui.show_info(empty_title, empty_text);
    } catch (const std::exception& e) {
        on_failure(e);
    }
    return false;
}

void SimController::_simit_plot_it() {
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラー: ") + e.what());
        ctx_.ui.show_error("i–t 描画", std::string("エラーが発生しました:\n") + e.what());
    };
    auto plan = std::make_shared<CaPlan>();
    if (!plan_chrono(ctx_, *plan, "i–t", "データがありません。", on_failure)) return;
    const bool popup = _should_popup(ctx_.state.sim.disp_it_var);
    auto result = std::make_shared<CaRunResult>();
    // Empty request: the i–t plot needs only times and currents, no profile tables.
    run_job({plan->estimated_seconds(), run_ca(plan, result, {}),
             [this, result, popup] {
                 // An empty time column means no data, and nothing is drawn.
                 if (result->t.empty()) {
                     ctx_.ui.show_info("i–t", "データがありません。");
                     return;
                 }
                 plots_.draw(
                     {"i–t", "t / s", "I / μA", {{result->t, result->IuA, "#1f77b4", 1.2, false, "I (μA)"}}, {}},
                     popup);
                 report("i–t を描画しました。", result->warning);
             },
             on_failure});
}

void SimController::_simit_save_csv() {
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラーが発生しました: ") + e.what());
        ctx_.ui.show_error("i–t CSV", std::string("保存に失敗しました。\n") + e.what());
    };
    auto plan = std::make_shared<CaPlan>();
    if (!plan_chrono(ctx_, *plan, "i–t CSV", "結果が空です。", on_failure)) return;
    auto result = std::make_shared<CaRunResult>();
    run_job({plan->estimated_seconds(), run_ca(plan, result, {}),
             [this, result] {
                 if (result->t.empty()) {
                     ctx_.ui.show_info("i–t CSV", "結果が空です。");
                     return;
                 }
                 const auto path =
                     ctx_.ui.save_file({"i–t をCSV保存", {{"CSV", "*.csv"}, {"TSV", "*.tsv"}}, ".csv", "", ""});
                 if (!path || path->empty()) return;
                 write_file_checked(*path, current_time_csv(*result, current_time_separator(*path)));
                 // Unlike the CV saves, the status text shows the full path, not just the file
                 // name.
                 report("i–t を保存しました: " + *path, result->warning);
             },
             on_failure});
}

void SimController::_simit_plot_profile() {
    auto on_failure = [this](const std::exception& e) {
        log::error(std::string("エラー: ") + e.what());
        ctx_.ui.show_error("i–t プロファイル", std::string("エラーが発生しました:\n") + e.what());
    };
    auto plan = std::make_shared<CaPlan>();
    if (!plan_chrono(ctx_, *plan, "i–t プロファイル", "プロファイルがありません。", on_failure)) return;
    const bool popup = _should_popup(ctx_.state.sim.disp_it_var);
    ProfileRequest request;
    // Requests the row of the last potential, index E_list.size() − 1; an E_list of 101 entries
    // asks for row 100.
    request.rows.push_back(plan->program.E_list.size() - 1);  // the end of the program
    auto result = std::make_shared<CaRunResult>();
    run_job({plan->estimated_seconds(), run_ca(plan, result, request),
             [this, plan, result, popup] {
                 const int kmax = result->meta.kmax;
                 const double dx = result->meta.dx;
                 // A non-positive kmax means no grid was reported, so there is nothing to draw.
                 if (kmax <= 0) {
                     ctx_.ui.show_info("i–t プロファイル", "プロファイルがありません。");
                     return;
                 }
                 std::vector<double> x(static_cast<std::size_t>(kmax));
                 // x is the centre of each element, (k + 0.5)·dx; dx = 0.002 gives 0.001, 0.003,
                 // 0.005. The CV distance rows use k·dx instead.
                 for (int k = 0; k < kmax; ++k) x[static_cast<std::size_t>(k)] = (k + 0.5) * dx;
                 SimPlot plot{"濃度プロファイル（末時刻）", "x / cm", kConcentrationLabel, {}, {}};
                 const std::array<std::pair<const char*, const char*>, 2> styles{
                     {{"#1f77b4", "CR (終了時刻)"}, {"#d62728", "CO (終了時刻)"}}};
                 // At most the first two species are drawn, species 0 in the CR style and species
                 // 1 in the CO style. A species whose end row was not recorded, or is empty, is
                 // skipped.
                 for (std::size_t i = 0; i < std::min<std::size_t>(2, result->species.size()); ++i) {
                     const auto& rows = result->species[i].rows;
                     if (rows.empty() || rows[0].empty()) continue;
                     plot.series.push_back({x, rows[0], styles[i].first, 1.4, true, styles[i].second});
                 }
                 plots_.draw(plot, popup);
                 report("i–t 濃度プロファイルを描画しました。", result->warning);
             },
             on_failure});
}

}  // namespace quorvex::sim
