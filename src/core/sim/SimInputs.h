#pragma once
// Reading the simulators' text settings into numbers, with their fallbacks and messages.

#include <string_view>

#include "core/sim/Program.h"
#include "core/sim/SimSettings.h"

namespace quorvex::sim {

// A real number; the fallback for an empty text; Error for anything else that is no number.
double read_real(std::string_view text, double fallback);
// A real number with no fallback: an empty text fails too.
double read_real_strict(std::string_view text);
// An integer written as one (sign, digits, underscores between digits, blanks around);
// the fallback for an empty text; "1.0" fails.
long long read_integer(std::string_view text, double fallback);

struct CvCommon {
    double v, dE, A, T, Ei, Ef, Elow, Ehigh;
    long long Edir, cycle;
    double t_rest, D_calc;
};

// The twelve common CV inputs, T in K. Fails for a temperature at or below 0 K.
CvCommon _simcv_collect_common(const SimSettings& s);

struct CaCommon {
    double dT, t_total, A, T, D_calc;
    CaProgramSpec program;
};

// The chronoamperometry inputs, T in K; the same temperature check as for CV.
CaCommon _simit_collect_common(const SimSettings& s);

}  // namespace quorvex::sim
