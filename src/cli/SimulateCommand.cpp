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

int run_simulate(const std::vector<std::string>& words) {
    // "-o FILE" is the one short option; Args knows the long form only.
    std::vector<std::string> normalized = words;
    for (auto& w : normalized)
        if (w == "-o") w = "--o";
    const Args args(normalized, {"mechanism", "o"});
    const auto& pos = args.positionals();
    if (pos.empty() || (pos[0] != "cv" && pos[0] != "ca")) throw UsageError{"simulate needs cv or ca"};
    const bool chrono = pos[0] == "ca";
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
            const auto run = sim::get_voltammogram(settings, true);
            if (run.E.empty()) throw Error("データがありません。");
            text = sim::voltammogram_csv(run);
            warning = run.warning;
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
    "simulate cv|ca [--mechanism CODE] [NAME=VALUE ...] [-o FILE]",
    "Simulate a cyclic voltammogram (cv) or a chronoamperogram (ca) and write it as CSV.",
    run_simulate,
}};

}  // namespace
}  // namespace quorvex::cli
