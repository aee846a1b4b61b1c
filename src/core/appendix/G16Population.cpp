// Atomic charges: Mulliken charges and spin densities, natural (NPA) charges.

#include <map>
#include <optional>

#include "core/appendix/G16Parsers.h"
#include "core/appendix/G16Text.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {

using namespace g16;

namespace {

struct AtomValue {
    std::string element;
    double value;
    std::optional<double> second;  // the next column, read only where a table has one
};
using AtomTable = std::map<long long, AtomValue>;  // ordered by atom index

// ^\s*(?:Atom\s+)?(\d+)\s+([A-Z][a-z]?)\s+(number with exponent)
// With `second`, also the number right after the value (nothing when there is none).
bool match_row(std::string_view s, long long& index, std::string_view& element, double& value,
               std::optional<double>* second = nullptr) {
    std::size_t i = skip_space(s, 0);
    if (const std::size_t a = match_literal(s, i, "Atom"); a != npos) {
        if (const std::size_t k = skip_space(s, a); k > a && match_digits(s, k) != npos) i = k;
    }
    const std::size_t idx_end = match_digits(s, i);
    if (idx_end == npos) return false;
    std::size_t k = skip_space(s, idx_end);
    if (k == idx_end || k >= s.size() || s[k] < 'A' || s[k] > 'Z') return false;
    const std::size_t el_start = k++;
    // [a-z]? backs off when the blank that must follow is not there.
    if (k < s.size() && s[k] >= 'a' && s[k] <= 'z' && k + 1 < s.size() && is_space(s[k + 1])) ++k;
    const std::size_t num_start = skip_space(s, k);
    if (num_start == k) return false;
    const std::size_t num_end = match_number(s, num_start, true);
    if (num_end == npos) return false;
    const auto atom = to_integer(s.substr(i, idx_end - i));
    if (!atom) return false;
    index = *atom;
    element = s.substr(el_start, k - el_start);
    value = to_double(s.substr(num_start, num_end - num_start));
    if (second) {
        *second = std::nullopt;
        const std::size_t next = skip_space(s, num_end);
        if (next > num_end)
            if (const std::size_t end = match_number(s, next, true); end != npos)
                *second = to_double(s.substr(next, end - next));
    }
    return true;
}

// "  O    1   -0.93051      1.99995     8.91923    0.01133    10.93051": element, atom
// number, natural charge, then the core, valence, Rydberg and total populations.
bool match_nbo_summary_row(std::string_view raw, long long& index, std::string_view& element, double& value) {
    const auto f = unicode::split_whitespace(strip(raw));
    if (f.size() < 7) return false;
    const std::string_view el = f[0];
    if (el.empty() || el.size() > 2 || el[0] < 'A' || el[0] > 'Z' || (el.size() == 2 && (el[1] < 'a' || el[1] > 'z')))
        return false;
    if (match_digits(f[1], 0) != f[1].size()) return false;
    for (std::size_t c = 2; c < 7; ++c)
        if (match_number(f[c], 0, true) != f[c].size()) return false;
    const auto atom = to_integer(f[1]);
    if (!atom) return false;
    index = *atom;
    element = el;
    value = to_double(f[2]);
    return true;
}

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (s.starts_with(w)) return true;
    return false;
}

// Reads table rows from `cursor` on until an empty line or a stop word; the cursor is left
// on the stopping line so that it is looked at again as a possible heading.
AtomTable read_table(LineCursor& cursor, std::initializer_list<std::string_view> stops,
                     const std::optional<long long>& natoms, bool two_columns = false) {
    AtomTable table;
    std::string_view raw;
    for (std::size_t here = cursor.pos(); cursor.next(raw); here = cursor.pos()) {
        const std::string_view s = strip(raw);
        if (s.empty() || starts_with_any(s, stops)) {
            cursor.seek(here);
            break;
        }
        long long index = 0;
        std::string_view element;
        double value = 0.0;
        std::optional<double> second;
        if (!match_row(raw, index, element, value, two_columns ? &second : nullptr)) continue;
        if (natoms && (index < 1 || index > *natoms)) continue;
        table[index] = {std::string(element), value, second};
    }
    return table;
}

// The natural-population summary as the NBO program prints it: a blank line after the
// heading, two caption lines, a dashed line, then one row per atom up to the "=====" line.
// The cursor stands right after the heading; it is left where reading stopped, or where it
// was when the lines do not have this shape.
AtomTable read_nbo_summary(LineCursor& cursor, const std::optional<long long>& natoms) {
    AtomTable table;
    const std::size_t after_heading = cursor.pos();
    std::string_view raw;
    if (!cursor.next(raw) || !strip(raw).empty()) {
        cursor.seek(after_heading);
        return table;
    }
    // The captions end with the dashed line within a few lines.
    bool dashes = false;
    for (int k = 0; k < 6 && !dashes && cursor.next(raw); ++k) dashes = strip(raw).starts_with("---");
    if (!dashes) {
        cursor.seek(after_heading);
        return table;
    }
    for (std::size_t here = cursor.pos(); cursor.next(raw); here = cursor.pos()) {
        long long index = 0;
        std::string_view element;
        double value = 0.0;
        if (!match_nbo_summary_row(raw, index, element, value)) {
            cursor.seek(here);
            break;
        }
        if (natoms && (index < 1 || index > *natoms)) continue;
        table[index] = {std::string(element), value, std::nullopt};
    }
    return table;
}

}  // namespace

G16Table _g16_parse_population(std::string_view text, std::string_view fname) {
    const std::optional<long long> natoms = _g16_parse_counts(text).natoms;
    AtomTable mulliken, spins, natural;
    LineCursor cursor(text);
    std::string_view raw;
    // Every heading holds "Mulliken" or "Natural", so only such lines need a closer look.
    NeedleLines candidates(text, {"Mulliken", "Natural"});
    for (std::size_t start, end; candidates.next(start, end);) {
        const std::string_view s = strip(text.substr(start, end - start));
        cursor.seek(end + 1);
        if ((s.starts_with("Mulliken charges") || s.starts_with("Mulliken atomic charges")) &&
            s.find("summed") == npos) {
            // The table "with hydrogens summed into heavy atoms" that follows each per-atom
            // table holds only the heavy atoms; it is not the charge of each atom. With spin
            // densities the second column holds them.
            AtomTable t = read_table(
                cursor, {"Sum of Mulliken", "Mulliken spin", "Natural", "Condensed", "Total", "Frequencies", "Atom AN"},
                natoms, s.find("spin densities") != npos);
            if (!t.empty()) mulliken = std::move(t);
        } else if (s.starts_with("Mulliken spin densities")) {
            for (auto& [index, v] : read_table(
                     cursor, {"Sum of Mulliken", "Natural", "Condensed", "Total", "Frequencies", "Atom AN"}, natoms))
                spins[index] = std::move(v);
        } else if (s.starts_with("Natural Population Analysis") ||
                   s.starts_with("Summary of Natural Population Analysis") || s.starts_with("Natural Charges")) {
            AtomTable t;
            if (s.starts_with("Summary of Natural Population Analysis")) t = read_nbo_summary(cursor, natoms);
            if (t.empty()) {
                // A caption line "Natural charge ..." may sit between the heading and the rows.
                const std::size_t after_heading = cursor.pos();
                if (!(cursor.next(raw) && raw.find("Natural charge") != npos)) cursor.seek(after_heading);
                t = read_table(cursor, {"Total", "Frequencies", "Mulliken", "Atom AN", "Condensed", "NBO", "Wiberg"},
                               natoms);
            }
            if (!t.empty()) natural = std::move(t);
        } else {
            continue;
        }
        candidates.seek(cursor.pos());  // the line that ended a table may be a heading itself
    }

    G16Table t{{"file", "type", "atom_index", "element", "charge", "spin_density"}, {}};
    for (const auto& [index, v] : mulliken) {
        // A separate spin-density table decides; else the charge table's own second column.
        const auto spin = spins.find(index);
        const std::optional<double> density = spin != spins.end() ? std::optional(spin->second.value) : v.second;
        t.rows.push_back({std::string(fname), std::string("Mulliken"), index, v.element, format_value(v.value),
                          density ? format_value(*density) : std::string()});
    }
    for (const auto& [index, v] : natural)
        t.rows.push_back(
            {std::string(fname), std::string("NPA"), index, v.element, format_value(v.value), std::string()});
    return t;
}

}  // namespace quorvex::appendix
