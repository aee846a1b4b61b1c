/*
 * Turns an MO Levels extraction table into the level diagram. Rows are grouped by file and spin,
 * and a row is dropped when it is too short for the needed columns, its spin is neither alpha nor
 * beta, or its energy does not parse. The spin filter decides which spin columns appear, and each
 * file is shifted sideways around its spin's x position. Each column's levels are sorted
 * ascending. Its occupied count comes from the file's electron count when that is known, and
 * otherwise from the rows' occupied flags.
 */
#include "core/appendix/G16MoDiagram.h"

#include <algorithm>

#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {
namespace {

struct Entry {
    bool occupied;
    double ev;
};

std::string lower(std::string_view s) {
    std::string out(unicode::trim(s));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // An empty or blank filter means both spins. Only ASCII letters are lowered.
    return out.empty() ? std::string("alpha+beta") : out;
}

// Returns columns.size() when the name is absent, so any row with no more cells than there are
// columns fails the length check in g16_mo_diagram and is skipped.
std::size_t column_index(const std::vector<std::string>& columns, std::string_view name) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
}

}  // namespace

MoDiagram g16_mo_diagram(const G16Table& table, const std::map<std::string, G16Counts>& counts,
                         std::string_view spin_filter) {
    const std::size_t c_spin = column_index(table.columns, "spin"), c_occ = column_index(table.columns, "occ"),
                      c_ev = column_index(table.columns, "energy_eV");
    // file -> [alpha entries, beta entries]
    std::map<std::string, std::vector<Entry>[2]> files;
    for (const auto& row : table.rows) {
        if (row.size() <= std::max({c_spin, c_occ, c_ev})) continue;
        const std::string spin = cell_text(row[c_spin]);
        if (spin != "alpha" && spin != "beta") continue;
        const auto ev = parse_float(cell_text(row[c_ev]));
        if (!ev) continue;
        // Slot 0 holds alpha and slot 1 beta, and row[0] is taken as the file name. A level counts
        // as occupied only when its occ cell reads exactly "1".
        files[cell_text(row[0])][spin == "beta"].push_back({cell_text(row[c_occ]) == "1", *ev});
    }

    const std::string filter = lower(spin_filter);
    // Any other filter text leaves both flags false, so the diagram gets no columns.
    const bool alpha = filter == "alpha" || filter == "alpha+beta", beta = filter == "beta" || filter == "alpha+beta";
    MoDiagram d;
    d.files = std::max<std::size_t>(1, files.size());
    d.x_max = alpha && beta ? 3.0 : 2.0;
    if (alpha) d.ticks.emplace_back(1.0, "α");
    if (beta) d.ticks.emplace_back(2.0, "β");

    std::size_t i = 0;
    for (auto& [file, spins] : files) {
        // Centres the files on the spin position. With 3 files and spacing 0.08, the offsets are
        // -0.08, 0 and +0.08.
        const double offset = kMoFileSpacing * (static_cast<double>(i++) - (static_cast<double>(d.files) - 1.0) / 2.0);
        const auto it = counts.find(file);
        const G16Counts c = it == counts.end() ? G16Counts{} : it->second;
        for (int s = 0; s < 2; ++s) {
            if ((s == 0 && !alpha) || (s == 1 && !beta) || spins[s].empty()) continue;
            std::vector<Entry>& entries = spins[s];
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.ev < b.ev; });
            const std::optional<long long>& electrons = s == 0 ? c.na : c.nb;
            long long n =
                electrons ? *electrons
                          : std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.occupied; });
            // The count is kept within the levels present. An na of 10 with 8 levels marks all 8
            // as occupied, and a negative count marks none.
            n = std::clamp<long long>(n, 0, static_cast<long long>(entries.size()));
            MoDiagramColumn col{file, s == 1, (s == 0 ? 1.0 : 2.0) + offset, {}, static_cast<std::size_t>(n)};
            for (const Entry& e : entries) col.levels_ev.push_back(e.ev);
            d.columns.push_back(std::move(col));
        }
    }
    return d;
}

}  // namespace quorvex::appendix
