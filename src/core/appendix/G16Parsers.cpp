// The line-oriented Gaussian 16 parsers: orbital energies, excited states, frequencies,
// geometry, NMR shieldings, and the small helpers they share with the extraction table.

#include "core/appendix/G16Parsers.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/appendix/Elements.h"
#include "core/appendix/G16Text.h"
#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {

using namespace g16;

// An integer cell becomes its decimal text; otherwise the cell's string is returned as it is.
std::string cell_text(const G16Cell& cell) {
    if (const auto* n = std::get_if<long long>(&cell)) return std::to_string(*n);
    return std::get<std::string>(cell);
}

// Exposes the shared extract_floats helper under this name.
std::vector<double> _g16_extract_floats(std::string_view s) {
    return extract_floats(s);
}

namespace {

// Lowers only ASCII letters, which is enough for the filter words it is compared with.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool contains(std::string_view s, std::string_view needle) {
    return s.find(needle) != npos;
}

// ---- MO Levels -----------------------------------------------------------------------

constexpr std::array<const char*, 2> kSpinNames{"alpha", "beta"};
// Indexed by the kind number used below, 0 for occupied and 1 for virtual. A lowered occ filter
// must equal one of these words to keep a line.
constexpr std::array<const char*, 2> kKindNames{"occ", "virt"};

// Orbital energies are printed in runs of lines per spin and kind; only the last run of
// each survives, so a file that prints them several times gives its final printing.
class MoRuns {
public:
    // Stores the current run as the last one for its spin and kind, replacing any earlier run.
    // This happens only when both are known and the run holds values, so an empty or unrecognised
    // run leaves the earlier one in place. The current run is reset in every case.
    void end_run() {
        if (spin_ >= 0 && kind_ >= 0 && !values_.empty()) last_[spin_][kind_] = std::move(values_);
        spin_ = kind_ = -1;
        values_.clear();
    }
    // A change of spin or kind closes the current run first, so consecutive lines with the same
    // pair build one run. Values gathered under spin or kind -1 are discarded by end_run.
    void add(int spin, int kind, const std::vector<double>& values) {
        if (spin != spin_ || kind != kind_) {
            end_run();
            spin_ = spin;
            kind_ = kind;
        }
        values_.insert(values_.end(), values.begin(), values.end());
    }
    const std::vector<double>& last(int spin, int kind) const { return last_[spin][kind]; }

private:
    // -1 means no run is in progress, or that the line's spin or kind was not recognised.
    int spin_ = -1, kind_ = -1;
    std::vector<double> values_;
    // last_[spin][kind] holds the latest finished run of each pair, and is empty when none was
    // stored.
    std::vector<double> last_[2][2];
};

}  // namespace

G16Table _g16_parse_mo_levels(std::string_view text, std::string_view fname, std::string_view spin_filter,
                              std::string_view occ_filter) {
    // An empty filter means no filtering. Other text is compared after lowering, so "Alpha" works,
    // but an unknown word rejects every line.
    const std::string spin_f = spin_filter.empty() ? "alpha+beta" : lower(spin_filter);
    const std::string occ_f = occ_filter.empty() ? "both" : lower(occ_filter);
    MoRuns runs;
    std::size_t pos = 0, previous_end = npos;
    // Each line holding "eigenvalues" is handled once, because the search resumes after the line
    // just taken.
    for (std::size_t hit; (hit = find_in(text, "eigenvalues", pos)) != npos;) {
        const std::size_t start = line_start(text, hit, pos), end = line_end(text, hit);
        pos = end + 1;
        // Any line in between holds no "eigenvalues" and so ends the run.
        if (previous_end == npos || start != previous_end + 1) runs.end_run();
        previous_end = end;
        const std::string_view line = strip(text.substr(start, end - start));
        // A line naming neither Alpha nor Beta gets spin -1. With the default filter its values
        // are still added, but they are never stored.
        const int spin = contains(line, "Alpha") ? 0 : contains(line, "Beta") ? 1 : -1;
        // A rejected line also closes the current run. In the sequence alpha line, beta line,
        // alpha line with the alpha filter, the second alpha line starts a new run that replaces
        // the first.
        if (spin_f != "alpha+beta" && (spin < 0 || spin_f != kSpinNames[spin])) {
            runs.end_run();
            continue;
        }
        const int kind = contains(line, "occ.") ? 0 : contains(line, "virt.") ? 1 : -1;
        if (occ_f != "both" && (kind < 0 || occ_f != kKindNames[kind])) {
            runs.end_run();
            continue;
        }
        // The values are the floats after the line's dashes, appended to the current run.
        runs.add(spin, kind, extract_floats(after_dashes(line)));
    }
    // Closes the final run, which no later line would end.
    runs.end_run();

    G16Table t{{"file", "index", "spin", "occ", "energy_Ha", "energy_eV"}, {}};
    // Rows run alpha first, then beta. Each spin's occupied and virtual values are merged and
    // sorted by energy, and the stable sort keeps occupied before virtual at equal energy. The
    // index restarts at 1 for each spin.
    for (int spin = 0; spin < 2; ++spin) {
        std::vector<std::pair<bool, double>> entries;
        for (int kind = 0; kind < 2; ++kind)
            for (double ha : runs.last(spin, kind)) entries.emplace_back(kind == 0, ha);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        long long index = 1;
        for (const auto& [occupied, ha] : entries)
            t.rows.push_back({std::string(fname), index++, std::string(kSpinNames[spin]),
                              std::string(occupied ? "1" : "0"), format_value(ha), format_value(ha * _HARTREE_TO_EV)});
    }
    // Throws only when neither spin yielded any value after filtering.
    if (t.rows.empty()) throw Error("MO レベルが見つかりませんでした。");
    return t;
}

// ---- TD-DFT ----------------------------------------------------------------------------

namespace {

// First "[+-]?\d+(?:\.\d+)?\s*UNIT" of the line: the number before the unit.
std::optional<double> number_before_unit(std::string_view line, std::string_view unit) {
    // Tries each sign or digit as the start of a number, and the first number followed by the unit
    // after blanks wins. For "3.5432 eV  349.92 nm" and unit "nm", 3.5432 and the digits inside it
    // are each followed by something other than "nm", so 349.92 is returned.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!is_digit(c) && c != '+' && c != '-') continue;
        const std::size_t end = match_number(line, i, false);
        if (end == npos) continue;
        if (match_literal(line, skip_space(line, end), unit) != npos) return to_double(line.substr(i, end - i));
    }
    return std::nullopt;
}

// First "f\s*=\s*([+-]?\d+(?:\.\d+)?)".
std::optional<double> oscillator_strength(std::string_view line) {
    // Any 'f' in the line is tried, not only a separate word. For "f=0.0123" the first f followed
    // by '=' and a number gives 0.0123.
    for (std::size_t i = line.find('f'); i != npos; i = line.find('f', i + 1)) {
        std::size_t k = skip_space(line, i + 1);
        if (k >= line.size() || line[k] != '=') continue;
        k = skip_space(line, k + 1);
        if (const std::size_t end = match_number(line, k, false); end != npos)
            return to_double(line.substr(k, end - k));
    }
    return std::nullopt;
}

// "Excited State\s+(\d+)" and, when `label` is asked for, "\s*:\s*([A-Za-z0-9\-\+]+)" after it.
std::optional<long long> state_number(std::string_view line, std::string* label = nullptr) {
    constexpr std::string_view kHead = "Excited State";
    for (std::size_t i = line.find(kHead); i != npos; i = line.find(kHead, i + 1)) {
        const std::size_t gap = i + kHead.size();
        const std::size_t k = skip_space(line, gap);
        // At least one blank must follow "Excited State", or this occurrence is passed over.
        if (k == gap) continue;
        const std::size_t end = match_digits(line, k);
        if (end == npos) continue;
        if (label) {
            std::size_t c = skip_space(line, end);
            // When a label is asked for, an occurrence without a colon or without label characters
            // is skipped, and the search moves on to the next one.
            if (c >= line.size() || line[c] != ':') continue;
            c = skip_space(line, c + 1);
            std::size_t e = c;
            while (e < line.size() &&
                   (std::isalnum(static_cast<unsigned char>(line[e])) || line[e] == '-' || line[e] == '+'))
                ++e;
            if (e == c) continue;
            *label = std::string(line.substr(c, e - c));
        }
        // For "Excited State   2:  Singlet-A" this returns 2 and sets the label to "Singlet-A".
        return to_integer(line.substr(k, end - k));
    }
    return std::nullopt;
}

// End of the spin letter an unrestricted calculation writes after an orbital number ("5A",
// "4B"), or `i` when there is none.
std::size_t spin_suffix(std::string_view line, std::size_t i) {
    // Only an A or B not followed by another letter or digit counts, so "5A" ends after the A,
    // while "5Al" keeps its end at the digit.
    if (i >= line.size() || (line[i] != 'A' && line[i] != 'B')) return i;
    if (i + 1 < line.size() && std::isalnum(static_cast<unsigned char>(line[i + 1]))) return i;
    return i + 1;
}

// "(\d+)\s*->\s*(\d+)" as printed, or nothing. Unrestricted outputs name the orbitals with
// their spin, "5A -> 6A" and "4B -> 5B"; such a pair is taken with its letters (both sides
// must have one).
std::optional<std::string_view> orbital_pair(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A match starts only at the first digit of a number, never inside one.
        if (!is_digit(line[i]) || (i > 0 && is_digit(line[i - 1]))) continue;
        const std::size_t from_end = match_digits(line, i), from_spin = spin_suffix(line, from_end);
        std::size_t k = skip_space(line, from_spin);
        if ((k = match_literal(line, k, "->")) == npos) continue;
        const std::size_t to = skip_space(line, k), to_end = match_digits(line, to);
        if (to_end == npos) continue;
        const std::size_t to_spin = spin_suffix(line, to_end);
        // Either both orbitals carry a spin letter or neither does. "5A -> 6" is skipped, and the
        // search goes on.
        if ((from_spin == from_end) != (to_spin == to_end)) continue;
        // Returns the text as printed, with its blanks kept, such as "5A -> 6A".
        return line.substr(i, to_spin - i);
    }
    return std::nullopt;
}

}  // namespace

// Reads the numbers again from the pair orbital_pair found. For "5A -> 6A" this gives from 5, to 6
// and spin 'A'. Spin is the letter after the second number, or '\0' when the pair has none, and
// nothing is returned when either number fails to convert.
std::optional<G16OrbitalPair> g16_orbital_pair(std::string_view text) {
    const auto pair = orbital_pair(text);
    if (!pair) return std::nullopt;
    const std::string_view p = *pair;
    G16OrbitalPair out{};
    const std::size_t from_end = match_digits(p, 0);
    const auto from = to_integer(p.substr(0, from_end));
    std::size_t k = skip_space(p, spin_suffix(p, from_end));
    k = skip_space(p, match_literal(p, k, "->"));
    const std::size_t to_end = match_digits(p, k);
    const auto to = to_integer(p.substr(k, to_end - k));
    if (!from || !to) return std::nullopt;
    out.from = *from;
    out.to = *to;
    out.spin = to_end < p.size() ? p[to_end] : '\0';
    return out;
}

namespace {

// A state being collected: its header values, any of which may be missing, and the contribution
// texts of the arrow lines after it.
struct PendingState {
    std::optional<long long> number;
    std::optional<double> energy, wavelength, f;
    std::vector<std::string> contributions;
};

// A missing value becomes an empty cell.
std::string optional_value(const std::optional<double>& v) {
    return v ? format_value(*v) : std::string();
}

}  // namespace

G16Table _g16_parse_td(std::string_view text, std::string_view fname) {
    G16Table t{{"file", "state", "energy_eV", "wavelength_nm", "f", "transition"}, {}};
    std::optional<PendingState> pending;
    // A state becomes a row only when it has both a number and an energy. Its transition cell
    // joins at most its first three contributions with "; ".
    const auto emit = [&] {
        if (!pending || !pending->number || !pending->energy) return;
        std::string transition;
        for (std::size_t k = 0; k < pending->contributions.size() && k < 3; ++k) {
            if (k) transition += "; ";
            transition += pending->contributions[k];
        }
        t.rows.push_back({std::string(fname), *pending->number, format_value(*pending->energy),
                          optional_value(pending->wavelength), optional_value(pending->f), std::move(transition)});
    };
    // Only lines containing one of the two needles are visited. A state's contributions are
    // therefore the arrow lines between its header and the next header or the end of the text.
    NeedleLines lines(text, {"Excited State", "->"});
    for (std::size_t start, end; lines.next(start, end);) {
        const std::string_view line = strip(text.substr(start, end - start));
        // Each header closes the previous state before starting its own.
        if (line.starts_with("Excited State")) {
            emit();
            pending = PendingState{state_number(line),
                                   number_before_unit(line, "eV"),
                                   number_before_unit(line, "nm"),
                                   oscillator_strength(line),
                                   {}};
            continue;
        }
        const std::size_t arrow = line.find("->");
        // Arrow lines before the first header are ignored.
        if (arrow == npos || !pending) continue;
        const std::vector<double> numbers = extract_floats(line.substr(arrow + 2));
        // Numbers are read only after the arrow. When there are none, the whole stripped line is
        // kept as the contribution.
        if (numbers.empty()) {
            pending->contributions.emplace_back(line);
            continue;
        }
        // Otherwise the contribution is the orbital pair, or the whole line when no pair is found,
        // followed by the last number after the arrow. For "5 -> 6   0.70301" the pair is "5 -> 6"
        // and the number is 0.70301, formatted by format_fixed with 2.
        const std::string_view description = orbital_pair(line).value_or(line);
        pending->contributions.push_back(std::string(description) + " " + format_fixed(numbers.back(), 2));
    }
    // Writes the last state, which no later header would close.
    emit();
    if (t.rows.empty()) throw Error("TD-DFT 励起状態が見つかりませんでした。");
    return t;
}

// Maps state numbers to their labels. A header whose label does not parse is left out, and a
// number printed again keeps its later label.
std::map<long long, std::string> _g16_td_state_labels(std::string_view text) {
    std::map<long long, std::string> labels;
    NeedleLines lines(text, {"Excited State"});
    for (std::size_t start, end; lines.next(start, end);) {
        const std::string_view line = strip(text.substr(start, end - start));
        if (!line.starts_with("Excited State")) continue;
        std::string label;
        if (const auto n = state_number(line, &label)) labels[*n] = std::move(label);
    }
    return labels;
}

// ---- Frequencies -----------------------------------------------------------------------

G16Table _g16_parse_freq(std::string_view text, std::string_view fname) {
    G16Table t{{"file", "mode", "freq_cm-1", "IR_intensity", "Raman_activity"}, {}};
    std::vector<double> freqs, ir, raman;
    long long mode = 1;
    // An intensity line without numbers (a Fortran overflow prints asterisks) shortens
    // nothing and leaves its column empty, like a missing line.
    const auto flush = [&] {
        // A block yields as many modes as its shortest non-empty column. For example, 3
        // frequencies with 2 IR values give 2 rows, and the third frequency is dropped. The mode
        // number keeps counting across blocks.
        if (freqs.empty()) return;
        std::size_t n = freqs.size();
        if (!ir.empty()) n = std::min(n, ir.size());
        if (!raman.empty()) n = std::min(n, raman.size());
        for (std::size_t k = 0; k < n; ++k)
            t.rows.push_back({std::string(fname), mode++, format_value(freqs[k]),
                              ir.empty() ? std::string() : format_value(ir[k]),
                              raman.empty() ? std::string() : format_value(raman[k])});
        freqs.clear();
        ir.clear();
        raman.clear();
    };
    // Between blocks only the three line kinds matter; inside a block every line may end it.
    NeedleLines heads(text, {"Frequencies --", "IR Inten", "Raman Activ"});
    LineCursor cursor(text);
    for (;;) {
        std::string_view raw;
        // With no block open, the code jumps to the next head line and moves the cursor past it.
        // Inside a block it reads every line and keeps the head search in step, so no line is
        // handled twice.
        if (freqs.empty()) {
            std::size_t start, end;
            if (!heads.next(start, end)) break;
            raw = text.substr(start, end - start);
            cursor.seek(end + 1);
        } else {
            if (!cursor.next(raw)) break;
            heads.seek(cursor.pos());
        }
        const std::string_view line = strip(raw);
        // A new Frequencies line closes the previous block before it starts its own.
        if (line.starts_with("Frequencies --")) {
            flush();
            freqs = extract_floats(after_dashes(line));
        } else if (line.starts_with("IR Inten")) {
            ir = extract_floats(after_dashes(line));
        } else if (line.starts_with("Raman Activ")) {
            raman = extract_floats(after_dashes(line));
        } else if (line.empty() || (line.starts_with("Atom") && contains(line, "AN"))) {
            flush();
        }
    }
    // Writes the last block, which no later line ended.
    flush();
    if (t.rows.empty()) throw Error("振動数情報が見つかりませんでした。");
    return t;
}

// ---- Geometry --------------------------------------------------------------------------

namespace {

// int() of a field: optional sign and decimal digits.
std::optional<long long> field_integer(std::string_view f) {
    // Accepts only an optional sign followed by digits. "+12" gives 12, "-3" gives -3, and "1.0"
    // gives nothing.
    std::size_t i = (!f.empty() && (f[0] == '+' || f[0] == '-')) ? 1 : 0;
    if (match_digits(f, i) != f.size()) return std::nullopt;
    const auto v = to_integer(f.substr(i));
    if (!v) return std::nullopt;
    return f[0] == '-' ? -*v : *v;
}

// Falls back to the atomic number as text when element_by_number finds no element.
std::string element_symbol(long long z) {
    if (const Element* e = element_by_number(z)) return std::string(e->symbol);
    return std::to_string(z);
}

// Rows stay numbers until the last table is known: long optimisations print hundreds.
struct Atom {
    long long center, z;
    double x, y, zc;
};

// The last table with rows under a heading line starting with `heading`.
std::vector<Atom> last_orientation_table(std::string_view text, std::string_view heading) {
    // kept holds the last table that had rows, and rows is refilled for each heading.
    std::vector<Atom> kept, rows;
    const auto dashes = [](std::string_view raw) { return strip(raw).starts_with("---"); };
    NeedleLines headings(text, {heading});
    for (std::size_t start, end; headings.next(start, end);) {
        // A needle hit that is not at the start of the stripped line is no heading.
        if (!strip(text.substr(start, end - start)).starts_with(heading)) continue;
        // Heading, dashes, two caption lines, dashes: the rows follow the second dashes.
        LineCursor cursor(text, end + 1);
        std::string_view raw;
        const auto pass_dashes = [&] {
            while (cursor.next(raw))
                if (dashes(raw)) return true;
            return false;
        };
        // A heading that lacks its dashes ends the search, and the table found so far is kept.
        if (!pass_dashes()) break;
        cursor.next(raw);  // the caption line right after the first dashes
        if (!pass_dashes()) break;
        rows.clear();
        // stop is where the next heading search resumes: after the last row read, or at the line
        // that ended the table.
        std::size_t stop = cursor.pos();
        for (std::size_t here = cursor.pos(); cursor.next(raw); here = cursor.pos()) {
            const std::string_view line = strip(raw);
            if (line.empty() || line.starts_with("---")) {
                stop = here;
                break;
            }
            stop = cursor.pos();
            const auto f = unicode::split_whitespace(line);
            // A line with fewer than six fields, or with fields that do not parse, is skipped
            // without ending the table. The third field is never read.
            if (f.size() < 6) continue;
            const auto center = field_integer(f[0]), z = field_integer(f[1]);
            const auto x = parse_float(f[3]), y = parse_float(f[4]), zc = parse_float(f[5]);
            if (!center || !z || !x || !y || !zc) continue;
            rows.push_back({*center, *z, *x, *y, *zc});
        }
        // A heading whose table had no rows leaves the earlier table kept.
        if (!rows.empty()) kept.swap(rows);
        headings.seek(stop);
    }
    return kept;
}

}  // namespace

G16Table _g16_parse_geom(std::string_view text, std::string_view fname) {
    G16Table t{{"file", "atom_index", "element", "x", "y", "z"}, {}};
    std::vector<Atom> kept = last_orientation_table(text, "Standard orientation");
    // A job run without symmetry (NoSymm) prints its coordinates only as "Input orientation";
    // its last such table is the geometry, and the table says where it came from.
    if (kept.empty()) {
        kept = last_orientation_table(text, "Input orientation");
        if (!kept.empty()) t.input_orientation_files.emplace_back(fname);
    }
    if (kept.empty()) throw Error("Standard orientation の最終ブロックが見つかりませんでした。");
    for (const Atom& a : kept)
        t.rows.push_back({std::string(fname), a.center, element_symbol(a.z), format_value(a.x), format_value(a.y),
                          format_value(a.zc)});
    return t;
}

// ---- NMR -------------------------------------------------------------------------------

G16Table _g16_parse_nmr(std::string_view text, std::string_view fname) {
    G16Table t{{"file", "atom_index", "element", "Isotropic", "Anisotropy"}, {}};
    NeedleLines lines(text, {"Isotropic"});
    for (std::size_t start, end; lines.next(start, end);) {
        // ^\s*(\d+)\s+([A-Za-z]+)\s+Isotropic\s*=\s*(num)\s+Anisotropy\s*=\s*(num)
        const std::string_view s = strip(text.substr(start, end - start));
        std::size_t i = skip_space(s, 0);
        const std::size_t idx_end = match_digits(s, i);
        if (idx_end == npos) continue;
        const std::string_view index = s.substr(i, idx_end - i);
        std::size_t k = skip_space(s, idx_end);
        // At least one blank must separate the index, the element and "Isotropic", as in "1  C
        // Isotropic =  100.5  Anisotropy =  30.2".
        if (k == idx_end) continue;
        const std::size_t el_start = k;
        while (k < s.size() && ((s[k] >= 'A' && s[k] <= 'Z') || (s[k] >= 'a' && s[k] <= 'z'))) ++k;
        if (k == el_start) continue;
        const std::string_view element = s.substr(el_start, k - el_start);
        std::size_t j = skip_space(s, k);
        if (j == k || (j = match_literal(s, j, "Isotropic")) == npos) continue;
        j = skip_space(s, j);
        if (j >= s.size() || s[j] != '=') continue;
        const std::size_t iso_start = skip_space(s, j + 1), iso_end = match_number(s, iso_start, false);
        if (iso_end == npos) continue;
        j = skip_space(s, iso_end);
        if (j == iso_end || (j = match_literal(s, j, "Anisotropy")) == npos) continue;
        j = skip_space(s, j);
        if (j >= s.size() || s[j] != '=') continue;
        const std::size_t an_start = skip_space(s, j + 1), an_end = match_number(s, an_start, false);
        if (an_end == npos) continue;
        // An index that does not convert to an integer skips the line.
        const auto atom = to_integer(index);
        if (!atom) continue;
        t.rows.push_back({std::string(fname), *atom, std::string(element),
                          format_value(to_double(s.substr(iso_start, iso_end - iso_start))),
                          format_value(to_double(s.substr(an_start, an_end - an_start)))});
    }
    if (t.rows.empty()) throw Error("NMR (Isotropic/Anisotropy) 行が見つかりませんでした。");
    return t;
}

// ---- Counts, labels, dispatch ----------------------------------------------------------

G16Counts _g16_parse_counts(std::string_view text) {
    G16Counts c;
    // Each key is matched right after "Number of ", followed by '=' and digits, and a member
    // pointer names the count it fills. For example, "Number of Alpha Electrons = 5" sets na to 5.
    const std::pair<std::string_view, std::optional<long long> G16Counts::*> keys[] = {
        {"Basis Functions", &G16Counts::nbasis}, {"Primitive Gaussians", &G16Counts::nprim},
        {"Alpha Electrons", &G16Counts::na},     {"Beta Electrons", &G16Counts::nb},
        {"Atoms", &G16Counts::natoms},
    };
    // found[n] marks the keys already decided, so only the first occurrence of each one counts.
    // The scan stops once all five are set.
    bool found[std::size(keys)] = {};
    constexpr std::string_view kHead = "Number of ";
    for (std::size_t hit = find_in(text, kHead); hit != npos; hit = find_in(text, kHead, hit + 1)) {
        const std::size_t after = hit + kHead.size();
        bool all = true;
        for (std::size_t n = 0; n < std::size(keys); ++n) {
            if (!found[n]) {
                std::size_t k = match_literal(text, after, keys[n].first);
                if (k != npos && (k = skip_space(text, k)) < text.size() && text[k] == '=') {
                    k = skip_space(text, k + 1);
                    if (const std::size_t end = match_digits(text, k); end != npos) {
                        // The first match decides, also when its number is too large to keep.
                        c.*keys[n].second = to_integer(text.substr(k, end - k));
                        found[n] = true;
                    }
                }
            }
            all = all && found[n];
        }
        if (all) break;
    }
    return c;
}

// Names the transition a -> b relative to homo and lumo. With homo 5 and lumo 6, 4 -> 7 gives
// "HOMO-1 -> LUMO+1", and 6 -> 5 gives "HOMO+1 -> LUMO-1".
std::string _g16_hl_label(long long a, long long b, long long homo, long long lumo, std::string_view arrow) {
    const long long d = homo - a, e = b - lumo;
    const std::string donor = d >= 0 ? "HOMO-" + std::to_string(d) : "HOMO+" + std::to_string(-d);
    const std::string acceptor = e >= 0 ? "LUMO+" + std::to_string(e) : "LUMO" + std::to_string(e);
    return donor + " " + std::string(arrow) + " " + acceptor;
}

// A blank type falls back to MO Levels. spin and occ reach only the MO Levels parser, and any
// unknown type throws.
G16Table g16_parse(std::string_view type, std::string_view text, std::string_view fname, std::string_view spin,
                   std::string_view occ) {
    std::string_view t = unicode::trim(type);
    if (t.empty()) t = "MO Levels";
    if (t == "MO Levels") return _g16_parse_mo_levels(text, fname, spin, occ);
    if (t == "TD-DFT") return _g16_parse_td(text, fname);
    if (t == "Frequencies") return _g16_parse_freq(text, fname);
    if (t == "Geometry") return _g16_parse_geom(text, fname);
    if (t == "NMR") return _g16_parse_nmr(text, fname);
    if (t == "Population") return _g16_parse_population(text, fname);
    if (t == "Opt Energy") return _g16_parse_opt_energy(text, fname);
    throw Error("未対応の抽出タイプ: " + std::string(t));
}

}  // namespace quorvex::appendix
