// quorvex-cli simulate: a CV voltammogram or a chronoamperogram as CSV, from the simulator's
// settings (initial texts unless given as NAME=VALUE).

#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/Error.h"
#include "core/sim/CaRun.h"
#include "core/sim/CvRun.h"
#include "core/sim/SimCsv.h"
#include "core/sim/SimProfiles.h"
#include "core/sim/SimSettings.h"

namespace quorvex::cli {
namespace {

using sim::SimSettings;

struct Assignment {
    std::string name;
    std::string value;
};

std::vector<Assignment> assignments(const std::vector<std::string>& words) {
    std::vector<Assignment> out;
    for (const auto& word : words) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError{"expected NAME=VALUE, got: " + word};
        std::string name = word.substr(0, eq);
        if (name.ends_with("_var")) name.resize(name.size() - 4);
        out.push_back({std::move(name), word.substr(eq + 1)});
    }
    return out;
}

void assign(SimSettings& settings, const Assignment& a) {
    if (auto* var = settings.text_setting(a.name)) {
        var->set(a.value);
        return;
    }
    auto* flag = settings.flag_setting(a.name);
    if (!flag) throw UsageError{"unknown setting: " + a.name};
    if (a.value == "1" || a.value == "true" || a.value == "on")
        flag->set(true);
    else if (a.value == "0" || a.value == "false" || a.value == "off")
        flag->set(false);
    else
        throw UsageError{a.name + " takes 1 or 0"};
}

// The selector text for a code given on the command line: the list entry when the code is
// known, else the code itself (the run then reports the unknown process).
std::string selector_for(const std::string& code, bool chrono) {
    if (chrono) {
        if (code == "10") return "10: E(*)";
        if (code == "11") return "11: E(**)";
        return code;
    }
    for (const auto& m : sim::mechanism_table())
        if (std::to_string(m.code) == code) return m.entry;
    return code;
}

// The distance profile at time T as the plot draws it (element centres, one column per
// species; with the x = 0 option also the surface row at x = 0).
std::string distance_profile_text(SimSettings& s, const std::string& t, std::string& warning) {
    s.simcv_prof_t_var.set(t);
    const bool kelvara = sim::uses_kelvara(s);
    const sim::ProfileSource source = sim::plan_profile_source(s, kelvara);
    const long long m = sim::distance_profile_row(t, source.dt, source.m_total);
    if (m < 0 || m > source.m_total) throw Error(sim::row_beyond_text(m, source.m_total));
    sim::ProfileRequest request;
    request.rows.push_back(static_cast<std::size_t>(m));
    request.surface_fluxes = kelvara;
    const sim::ProfileData data = sim::execute_profile_source(source, request);
    if (data.species.empty()) throw Error("プロファイルがありません。");
    warning = data.warning;
    return sim::distance_profile_csv(sim::build_distance_profile(source, data, m));
}

// The time profile at distance X as the plot draws it.
std::string time_profile_text(SimSettings& s, const std::string& x, std::string& warning) {
    s.simcv_prof_x_var.set(x);
    const sim::ProfileSource source = sim::plan_profile_source(s, sim::uses_kelvara(s));
    const long long k = sim::time_profile_element(x, source.dx, source.elements);
    sim::ProfileRequest request;
    request.elements.push_back(static_cast<std::size_t>(k));
    const sim::ProfileData data = sim::execute_profile_source(source, request);
    if (data.species.empty()) throw Error("プロファイルがありません。");
    warning = data.warning;
    return sim::time_profile_csv(sim::build_time_profile(source, data, k));
}

// The file "濃度プロファイルをCSV保存" writes (always the built-in kernels).
std::string profiles_file_text(SimSettings& s, std::string& warning) {
    const sim::ProfileSource source = sim::plan_profile_source(s, false);
    const sim::ProfilePick pick = sim::profiles_csv_pick(s, source);
    sim::ProfileRequest request;
    request.rows.push_back(static_cast<std::size_t>(pick.m));
    request.elements.push_back(static_cast<std::size_t>(pick.k));
    const sim::ProfileData data = sim::execute_profile_source(source, request);
    warning = data.warning;
    return sim::profiles_csv(data, source.dt, source.dx, pick.m, pick.k, source.elements);
}

std::string cv_text(SimSettings& settings, const Args& args, std::string& warning) {
    const auto distance = args.option("profile-distance");
    const auto time = args.option("profile-time");
    const bool file = args.flag("profiles-csv");
    if ((distance ? 1 : 0) + (time ? 1 : 0) + (file ? 1 : 0) > 1)
        throw UsageError{"choose one of --profile-distance, --profile-time and --profiles-csv"};
    if (distance) return distance_profile_text(settings, *distance, warning);
    if (time) return time_profile_text(settings, *time, warning);
    if (file) return profiles_file_text(settings, warning);
    const auto run = sim::get_voltammogram(settings, true);
    if (run.E.empty()) throw Error("データがありません。");
    warning = run.warning;
    return sim::voltammogram_csv(run);
}

int run_simulate(const std::vector<std::string>& words) {
    // "-o FILE" is the one short option; Args knows the long form only.
    std::vector<std::string> normalized = words;
    for (auto& w : normalized)
        if (w == "-o") w = "--o";
    const Args args(normalized, {"mechanism", "o", "profile-distance", "profile-time"}, {"profiles-csv"});
    const auto& pos = args.positionals();
    if (pos.empty() || (pos[0] != "cv" && pos[0] != "ca")) throw UsageError{"simulate needs cv or ca"};
    const bool chrono = pos[0] == "ca";
    if (chrono && (args.option("profile-distance") || args.option("profile-time") || args.flag("profiles-csv")))
        throw UsageError{"profile outputs belong to simulate cv"};
    const auto given = assignments({pos.begin() + 1, pos.end()});

    SimSettings settings;
    Var<std::string>& selector = chrono ? settings.simit_proc_var : settings.simcv_proc_var;
    if (const auto code = args.option("mechanism")) selector.set(selector_for(*code, chrono));
    const std::string selector_name = chrono ? "simit_proc" : "simcv_proc";
    for (const auto& a : given)
        if (a.name == selector_name) assign(settings, a);
    // Choosing a mechanism shows its panel, which gives its settings their initial texts.
    if (!chrono) {
        if (const auto* m = sim::find_mechanism(std::string_view(settings.simcv_proc_var.get())))
            settings.mechanism.ensure_panel(m->code);
    }
    for (const auto& a : given) assign(settings, a);

    std::string text, warning;
    try {
        if (chrono) {
            const auto run = sim::_simit_run(settings);
            if (run.t.empty()) throw Error("結果が空です。");
            text = sim::current_time_csv(run, ',');
            warning = run.warning;
        } else {
            text = cv_text(settings, args, warning);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // An unstable grid still gives a result; the warning says not to trust it.
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());

    if (const auto path = args.option("o"))
        write_output_file(*path, text);
    else
        write_stdout(text);
    return 0;
}

const CommandRegistration registration{{
    "simulate",
    "simulate cv|ca [--mechanism CODE] [NAME=VALUE ...] [--profile-distance T | --profile-time X | --profiles-csv] "
    "[-o FILE]",
    "Simulate a cyclic voltammogram (cv) or a chronoamperogram (ca) and write it as CSV; for cv, optionally the "
    "concentration profile at time T (s) or distance X (cm), or the profile file of the Sim tab.",
    run_simulate,
}};

}  // namespace
}  // namespace quorvex::cli
