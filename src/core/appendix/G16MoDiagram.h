#pragma once
// What the MO level diagram shows: for each file and spin its orbital energies in eV placed
// at the spin's position, with the occupied ones marked. The plot layer draws it.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/appendix/G16Parsers.h"

namespace quorvex::appendix {

struct MoDiagramColumn {
    std::string file;
    bool beta = false;
    double x = 0.0;                 // the spin's position plus the file's offset
    std::vector<double> levels_ev;  // ascending
    std::size_t occupied = 0;       // the lowest `occupied` levels are occupied
};

struct MoDiagram {
    std::vector<MoDiagramColumn> columns;  // files in ascending name order, alpha before beta
    std::size_t files = 1;
    double x_max = 2.0;                                 // x runs from 0
    std::vector<std::pair<double, std::string>> ticks;  // (1, "α") and/or (2, "β")
};

// Files side by side around each spin position, this far apart.
inline constexpr double kMoFileSpacing = 0.08;

// The diagram of an MO Levels table. `counts` holds each file's counts by base name (the
// electrons decide the occupied levels; without them the rows' occupied flags do);
// `spin_filter` is "alpha", "beta" or "alpha+beta" (empty: the last).
MoDiagram g16_mo_diagram(const G16Table& table, const std::map<std::string, G16Counts>& counts,
                         std::string_view spin_filter);

}  // namespace quorvex::appendix
