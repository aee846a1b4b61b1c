/*
 * Overrides name text settings and their string values. apply writes them into a SimSettings,
 * run_cv selects a CV mechanism by code, applies the overrides and runs it, and the peak and
 * difference helpers read the resulting current and potential arrays.
 */
#pragma once
// Small helpers shared by the simulation tests: settings with overrides and peak finding.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/sim/CvRun.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim::testing {

using Overrides = std::initializer_list<std::pair<const char*, const char*>>;

// An unknown setting name throws std::invalid_argument carrying that name, so a mistyped override
// fails the test instead of being ignored. Overrides are applied in list order, so a repeated name
// ends with its last value.
inline void apply(SimSettings& s, Overrides overrides) {
    for (const auto& [name, value] : overrides) {
        auto* var = s.text_setting(name);
        if (!var) throw std::invalid_argument(name);
        var->set(value);
    }
}

inline CvRunResult run_cv(int code, Overrides overrides = {}, const ProfileRequest& request = {}) {
    SimSettings s;
    // A code with no registered mechanism is passed through as its decimal text.
    const auto* m = find_mechanism(code);
    s.simcv_proc_var.set(m ? m->entry : std::to_string(code));
    apply(s, overrides);
    return _simcv_run(s, request);
}

struct Peak {
    double E;
    double IuA;
};

// The peak potential is taken from E at the same index as the largest current, so E and IuA are
// read as parallel arrays.
inline Peak anodic_peak(const CvRunResult& r) {
    const auto it = std::max_element(r.IuA.begin(), r.IuA.end());
    return {r.E[static_cast<std::size_t>(it - r.IuA.begin())], *it};
}

inline Peak cathodic_peak(const CvRunResult& r) {
    const auto it = std::min_element(r.IuA.begin(), r.IuA.end());
    return {r.E[static_cast<std::size_t>(it - r.IuA.begin())], *it};
}

inline double max_abs_difference(const std::vector<double>& a, const std::vector<double>& b) {
    // Arrays of different lengths start from 1e300, which exceeds any tolerance; otherwise only
    // the shared prefix is compared.
    double worst = a.size() == b.size() ? 0.0 : 1e300;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

}  // namespace quorvex::sim::testing
