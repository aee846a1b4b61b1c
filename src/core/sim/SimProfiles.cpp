/*
 * Turns the settings into a profile grid, runs the chosen engine and reshapes its concentration
 * tables into plot curves and CSV text. plan_profile_source fixes dt, dx, the last row and the
 * element count before any run, so callers can pick a row m and an element k with
 * distance_profile_row, time_profile_element or profiles_csv_pick and put them in the
 * ProfileRequest. execute_profile_source runs that plan and gives both engines the same
 * ProfileData shape. The builders read only rows[0], elements[0] and the flux at row m of each
 * species, so those must be the row and element they are passed.
 */
#include "core/sim/SimProfiles.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/base/Csv.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"
#include "core/sim/SimInputs.h"

namespace quorvex::sim {
namespace {

// A finite number from a stripped text; nothing for an empty or non-numeric one.
std::optional<double> number_text(std::string_view text) {
    const std::string_view stripped = unicode::trim(text);
    if (stripped.empty()) return std::nullopt;
    const auto value = parse_float(stripped);
    // Infinite and NaN values are refused here, so callers that divide or round the result never
    // see them.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The negated test also sends NaN to lo, because every comparison with NaN is false; testing hi
// before the cast keeps huge values out of the conversion. Example: 3.7 with lo 0 and hi 10 gives
// 3, since the cast truncates.
long long clamp_index(double value, long long lo, long long hi) {
    if (!(value > static_cast<double>(lo))) return lo;
    if (value >= static_cast<double>(hi)) return hi;
    return static_cast<long long>(value);
}

// Any Error from read_integer reads as 0, so a malformed text in the setting picks row or element
// 0.
long long integer_setting(const Var<std::string>& var) {
    try {
        return read_integer(var.get(), 0);
    } catch (const Error&) {
        return 0;
    }
}

// Uses find rather than ensure, so reading a missing parameter creates nothing and yields empty
// text.
std::string text_of(const SimSettings& s, std::string_view name) {
    const auto* var = s.mechanism.find(name);
    return var ? var->get() : std::string();
}

std::string g(double x, int digits) {
    return format_general(x, digits);
}

}  // namespace

bool uses_kelvara(const SimSettings& s) {
    // Both must hold, and the code text must be exactly "10": "10: E(*)" qualifies, "010" does
    // not.
    return s.process_10_Kelvara_var.get() && mechanism_code_text(s.simcv_proc_var.get()) == "10";
}

ProfileSource plan_profile_source(const SimSettings& s, bool kelvara) {
    ProfileSource src;
    src.kelvara = kelvara;
    // Both branches fill the same grid fields, so later steps need not know the engine.
    if (kelvara) {
        src.kv = plan_kelvara(s);
        src.dt = src.kv.program.dt;
        src.dx = src.kv.dx;
        src.m_total = src.kv.program.m_total;
        src.elements = src.kv.elements;
        // Kept as raw text and parsed only in build_distance_profile, where a bad value just skips
        // the surface points.
        src.DR_text = text_of(s, "simcv10_DR1");
        src.DO_text = text_of(s, "simcv10_DO1");
    } else {
        src.cv = plan_cv(s);
        src.dt = src.cv.program.dt;
        src.dx = src.cv.dx;
        // m_total is the last row index: 1001 scan points give rows 0 to 1000.
        src.m_total = src.cv.scan_points() - 1;
        src.elements = src.cv.kmax;
    }
    return src;
}

ProfileData execute_profile_source(const ProfileSource& source, const ProfileRequest& request) {
    ProfileData data;
    if (source.kelvara) {
        KelvaraResult r = execute_kelvara(source.kv, request);
        data.voltammogram = {std::move(r.E_all), std::move(r.I_all), std::move(r.IuA_all), source.dt, r.warning};
        data.species = std::move(r.species);
        // The engine's tables are named after their concentrations.
        if (data.species.size() == 2) {
            data.species[0].name = "CR";
            data.species[1].name = "CO";
        }
        data.warning = std::move(r.warning);
    } else {
        data.run = execute_cv(source.cv, request);
        data.species = std::move(data.run.species);
        data.run.species.clear();
        data.warning = data.run.warning;
        data.voltammogram = {data.run.E, data.run.I, data.run.IuA, data.run.dt, data.run.warning};
    }
    return data;
}

long long distance_profile_row(std::string_view t_text, double dt, long long m_total) {
    const auto t = number_text(t_text);
    // Example: "0.25" with dt 0.001 gives row 250; an empty or negative text gives m_total. The
    // 1e-12 floor avoids dividing by zero, and the 9e18 cap keeps the cast inside long long.
    if (!t || *t < 0) return m_total;
    const double m = std::trunc(*t / std::max(dt, 1e-12));
    return static_cast<long long>(std::min(m, 9.0e18));
}

std::string profile_t_hint(double dt, long long m_total) {
    // The end of the range is m_total·dt: 2000 rows at 0.001 s show 2.
    return fmt::format("t範囲: 0 – {} s", g(static_cast<double>(m_total) * dt, 3));
}

std::string distance_x_hint(double dx, long long elements) {
    // The first and last element centres: dx 0.001 with 100 elements shows 0.0005 to 0.0995.
    return fmt::format("x範囲: {} – {} cm", g(dx / 2, 3), g((static_cast<double>(elements) - 0.5) * dx, 3));
}

std::string row_beyond_text(long long m, long long m_total) {
    return fmt::format("t に対応する行 {} がありません（最終行 {}）。", m, m_total);
}

DistanceProfile build_distance_profile(const ProfileSource& source, const ProfileData& data, long long m) {
    DistanceProfile p;
    const auto n = static_cast<std::size_t>(std::max(0LL, source.elements));
    p.x.resize(n);
    for (std::size_t k = 0; k < n; ++k) p.x[k] = (static_cast<double>(k) + 0.5) * source.dx;
    const std::string when = fmt::format(" (t≈{} s)", g(static_cast<double>(m) * source.dt, 3));
    for (const auto& sp : data.species) {
        // A row beyond the table stays empty in the run's output, so an empty or short row is
        // reported as a missing row.
        if (sp.rows.empty() || sp.rows[0].size() != n) throw Error(row_beyond_text(m, source.m_total));
        p.names.push_back(sp.name);
        p.curves.push_back({sp.name + when, p.x, sp.rows[0]});
    }
    // Surface points exist only for the second engine with its two tables, CR first and CO second.
    if (!source.kelvara || data.species.size() != 2) return p;
    try {
        const double DR = read_real(source.DR_text, 0.0), DO = read_real(source.DO_text, 0.0);
        if (DR <= 0 || DO <= 0 || source.dx <= 0) {
            p.surface_skip = "表面濃度計算をスキップしました: D_R, D_O, dx のいずれかが 0 以下です";
            return p;
        }
        const auto row = static_cast<std::size_t>(m);
        const SpeciesTrace &R = data.species[0], &O = data.species[1];
        // Extrapolates from the centre of element 0 at dx/2 to x = 0 as C + J·dx/(2D). at() throws
        // when no flux was recorded for this row; that and a read_real failure land in the catch
        // below.
        p.surface = SurfacePoints{R.rows[0][0] + R.surface_flux.at(row) * source.dx / (2 * DR),
                                  O.rows[0][0] + O.surface_flux.at(row) * source.dx / (2 * DO)};
    } catch (const std::exception& e) {
        p.surface_skip = std::string("表面濃度計算をスキップしました: ") + e.what();
    }
    return p;
}

long long time_profile_element(std::string_view x_text, double dx, long long elements) {
    const std::string_view stripped = unicode::trim(x_text);
    // Empty text counts as 0 and an unparseable text also as 0.
    const double x = parse_float(stripped.empty() ? "0" : stripped).value_or(0.0);
    double k = 0;
    // Subtracting 0.5 gives the index whose centre is x: with dx 0.001, x 0.0034 gives 2.9,
    // rounded to element 3 at centre 0.0035.
    if (dx > 0 && x > 0) k = round_half_even(x / dx - 0.5);
    // With no elements the upper bound is max(0, −1) = 0, so the result is 0.
    return clamp_index(k, 0, std::max(0LL, elements - 1));
}

std::string time_x_hint(double dx, long long k) {
    return fmt::format("x≈{} cm", g((static_cast<double>(k) + 0.5) * dx, 3));
}

TimeProfile build_time_profile(const ProfileSource& source, const ProfileData& data, long long k) {
    TimeProfile p;
    const auto rows = static_cast<std::size_t>(std::max(0LL, source.m_total + 1));
    p.t.resize(rows);
    for (std::size_t m = 0; m < rows; ++m) p.t[m] = static_cast<double>(m) * source.dt;
    const std::string where = fmt::format(" (x≈{} cm)", g((static_cast<double>(k) + 0.5) * source.dx, 3));
    for (const auto& sp : data.species) {
        p.names.push_back(sp.name);
        // A species without an element series gives an empty curve; a longer series is cut to
        // m_total + 1 values and takes the same-length prefix of t.
        std::vector<double> ys = sp.elements.empty() ? std::vector<double>{} : sp.elements[0];
        ys.resize(std::min(ys.size(), rows));
        p.curves.push_back({sp.name + where, std::vector<double>(p.t.begin(), p.t.begin() + ys.size()), ys});
    }
    return p;
}

long long _prof_pick_m(const SimSettings& s, double dt, long long m_tot) {
    if (const auto t = number_text(s.simcv_prof_t_var.get()))
        return clamp_index(round_half_even(*t / std::max(1e-300, dt)), 0, m_tot);
    // The fallback integer is not clamped here; profiles_csv_pick limits it.
    return integer_setting(s.simcv_prof_m_var);
}

long long _prof_pick_k(const SimSettings& s, double dx, long long k_max) {
    if (const auto x = number_text(s.simcv_prof_x_var.get()))
        return clamp_index(round_half_even(*x / std::max(1e-300, dx)), 0, k_max);
    return integer_setting(s.simcv_prof_k_var);
}

ProfilePick profiles_csv_pick(const SimSettings& s, const ProfileSource& source) {
    // A second clamp for the unclamped fallback; with no elements the bound −1 still gives 0.
    const auto limit = [](long long v, long long hi) { return std::max(0LL, std::min(v, hi)); };
    return {limit(_prof_pick_m(s, source.dt, source.m_total), source.m_total),
            limit(_prof_pick_k(s, source.dx, source.elements - 1), source.elements - 1)};
}

std::string profiles_csv(const ProfileData& data, double dt, double dx, long long m, long long k, long long elements) {
    CsvWriter out(',', "\r\n");
    std::vector<std::string> header{"x/cm"};
    for (const auto& sp : data.species)
        header.push_back(fmt::format("{}/mol cm^-3 (t≈{}s)", sp.name, g(static_cast<double>(m) * dt, 4)));
    out.write_row(header);
    for (long long e = 0; e < elements; ++e) {
        std::vector<std::string> row{g(static_cast<double>(e) * dx, 12)};
        // at() throws when the row holds fewer than `elements` values.
        for (const auto& sp : data.species) row.push_back(g(sp.rows.at(0).at(static_cast<std::size_t>(e)), 12));
        out.write_row(row);
    }
    std::string text = out.take();
    // One more line ending separates the two blocks.
    text += "\r\n";

    CsvWriter block(',', "\r\n");
    header = {"t/s"};
    for (const auto& sp : data.species)
        header.push_back(fmt::format("{}/mol cm^-3 (x≈{}cm)", sp.name, g(static_cast<double>(k) * dx, 4)));
    block.write_row(header);
    // The row count comes from the first species; the others are read with at(), so a shorter
    // series throws.
    const std::size_t rows = data.species.empty() ? 0 : data.species[0].elements.at(0).size();
    double t = 0.0;
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> row{g(t, 12)};
        for (const auto& sp : data.species) row.push_back(g(sp.elements.at(0).at(r), 12));
        block.write_row(row);
        // t is a running sum of dt rather than r·dt.
        t += dt;
    }
    return text + block.take();
}

namespace {

std::string columns_csv(const std::string& first, const std::vector<double>& axis,
                        const std::vector<std::string>& names, const std::vector<ProfileCurve>& curves,
                        const std::vector<std::string>& lead_row = {}) {
    CsvWriter out(',', "\r\n");
    std::vector<std::string> header{first};
    header.insert(header.end(), names.begin(), names.end());
    out.write_row(header);
    if (!lead_row.empty()) out.write_row(lead_row);
    for (std::size_t i = 0; i < axis.size(); ++i) {
        std::vector<std::string> row{g(axis[i], 12)};
        // A curve shorter than the axis leaves empty cells instead of shortening the row.
        for (const auto& c : curves) row.push_back(i < c.ys.size() ? g(c.ys[i], 12) : std::string());
        out.write_row(row);
    }
    return out.take();
}

}  // namespace

std::string distance_profile_csv(const DistanceProfile& p) {
    // The surface points sit at x = 0, ahead of the element centres.
    std::vector<std::string> surface;
    // CR and CO follow the order of species 0 and 1; with no surface the vector stays empty and
    // columns_csv writes no lead row.
    if (p.surface) surface = {g(0.0, 12), g(p.surface->CR, 12), g(p.surface->CO, 12)};
    return columns_csv("x/cm", p.x, p.names, p.curves, surface);
}

std::string time_profile_csv(const TimeProfile& p) {
    return columns_csv("t/s", p.t, p.names, p.curves);
}

}  // namespace quorvex::sim
