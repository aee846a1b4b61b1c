#pragma once
// File texts of the simulators' results (UTF-8, CR LF line ends).

#include <string>
#include <string_view>

#include "core/sim/CaRun.h"
#include "core/sim/CvRun.h"

namespace quorvex::sim {

// Voltammogram: "t/s", "E/V", "I/A", "I/μA" in %.12g, t a running sum of dt from 0.
std::string voltammogram_csv(const Voltammogram& run);

// Current–time: "t[s]", "I[A]", "I[μA]" in %.9g, with the given separator.
std::string current_time_csv(const CaRunResult& run, char separator);

// A comma for a name ending in ".csv" (any letter case), a tab otherwise.
char current_time_separator(std::string_view path);

}  // namespace quorvex::sim
