#pragma once
// Concentration profiles of a CV run: where their numbers come from (the built-in kernels or,
// with the x = 0 option under mechanism 10, the second engine), which row and element a time
// or distance text picks, the curves the plots draw and the texts of the profile CSV. The
// plots, the CSV button, the transfers and the command line all use these.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sim/CvRun.h"
#include "core/sim/Kelvara.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim {

// Whether the output operations use the second engine: the x = 0 option under mechanism 10.
bool uses_kelvara(const SimSettings& s);

// The grid of a profile, known before the run: callers pick rows and elements from it.
struct ProfileSource {
    bool kelvara = false;
    CvPlan cv;       // built-in kernels
    KelvaraPlan kv;  // second engine
    double dt = 0.0;
    double dx = 0.0;
    long long m_total = -1;  // last scan row
    long long elements = 0;  // volume elements of a row
    // D of R1 and O1 as typed, for the surface points of the second engine.
    std::string DR_text, DO_text;

    double estimated_seconds() const { return kelvara ? kv.estimated_seconds() : cv.estimated_seconds(); }
};

// `kelvara` chooses the engine (the profile CSV always takes the built-in kernels).
ProfileSource plan_profile_source(const SimSettings& s, bool kelvara);

// Species in list order: R1, O1, … for the built-in kernels, CR and CO for the second engine.
struct ProfileData {
    std::vector<SpeciesTrace> species;
    Voltammogram voltammogram;  // from the scan start; dt = ΔE / v for the second engine
    CvRunResult run;            // built-in kernels: the run (without its tables), for the hints
    std::string warning;
};
ProfileData execute_profile_source(const ProfileSource& source, const ProfileRequest& request);

// ---- distance profile at a time ----

// Row of the t text: the last row when empty, not a number or negative; else int(t / dt).
// May lie beyond m_total.
long long distance_profile_row(std::string_view t_text, double dt, long long m_total);
std::string profile_t_hint(double dt, long long m_total);    // "t範囲: 0 – … s"
std::string distance_x_hint(double dx, long long elements);  // "x範囲: … – … cm"
// "t に対応する行 … がありません" for a row beyond the run.
std::string row_beyond_text(long long m, long long m_total);

struct ProfileCurve {
    std::string label;
    std::vector<double> xs, ys;
};

struct SurfacePoints {
    double CR = 0.0, CO = 0.0;
};

struct DistanceProfile {
    std::vector<double> x;  // element centres (k + 0.5)·dx
    std::vector<std::string> names;
    std::vector<ProfileCurve> curves;
    std::optional<SurfacePoints> surface;  // second engine only
    std::string surface_skip;              // why the surface points were left out (debug log)
};

// Curves of row `m` (the only row requested), labelled "{name} (t≈… s)"; with the second
// engine also the surface concentrations from element 0 and the surface fluxes of row m.
DistanceProfile build_distance_profile(const ProfileSource& source, const ProfileData& data, long long m);

// ---- time profile at a distance ----

// Element of the x text: 0 for x ≤ 0 or dx ≤ 0, else the element whose centre is nearest;
// limited to 0..elements − 1.
long long time_profile_element(std::string_view x_text, double dx, long long elements);
std::string time_x_hint(double dx, long long k);  // "x≈… cm"

struct TimeProfile {
    std::vector<double> t;  // m·dt
    std::vector<std::string> names;
    std::vector<ProfileCurve> curves;
};

// Curves of element `k` (the only element requested), labelled "{name} (x≈… cm)".
TimeProfile build_time_profile(const ProfileSource& source, const ProfileData& data, long long k);

// ---- CSV export and transfers ----

// Row and element of the CSV export and the transfers: round(t / dt) limited to 0..m_tot, or
// the integer value of simcv_prof_m_var (0 when malformed) for an empty or non-numeric text;
// likewise round(x / dx) limited to 0..k_max, or simcv_prof_k_var.
long long _prof_pick_m(const SimSettings& s, double dt, long long m_tot);
long long _prof_pick_k(const SimSettings& s, double dx, long long k_max);

// Row and element of the profile CSV: the picks above, limited to the run's table.
struct ProfilePick {
    long long m = 0, k = 0;
};
ProfilePick profiles_csv_pick(const SimSettings& s, const ProfileSource& source);

// The file of "濃度プロファイルをCSV保存": the distance block at row m (positions k·dx), an
// empty line, the time block at element k (t a running sum of dt). `data` holds row m and
// element k of every species.
std::string profiles_csv(const ProfileData& data, double dt, double dx, long long m, long long k, long long elements);

// The two profiles as the plots draw them: x (cm) or t (s) and one column per species.
std::string distance_profile_csv(const DistanceProfile& profile);
std::string time_profile_csv(const TimeProfile& profile);

}  // namespace quorvex::sim
