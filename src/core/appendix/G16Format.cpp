/*
 * Turns an extracted G16Table into text: terminal-style previews per table type, the TD-DFT SI
 * text, the SI CSV and suggested file names. The per-type formatters group rows by their first
 * cell, the file base name, through by_file. They find cells by column name through Columns and
 * append to a shared line list that join closes with "\n". Numeric cells are reprinted with fixed
 * decimals when they parse and kept verbatim otherwise. _ap_g16_format_cli_preview dispatches on
 * the trimmed type; an empty type means "MO Levels", and unknown types fall back to comma-joined
 * rows.
 */
#include "core/appendix/G16Format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "core/appendix/G16Text.h"
#include "core/base/Csv.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {
namespace {

using Row = std::vector<G16Cell>;
using Lines = std::vector<std::string>;

// Widths count characters, not bytes: the spin prefixes "α-" and "β-" are one character wide.
std::size_t chars(std::string_view s) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "α-" is 2 wide though
    // 3 bytes long.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string right(std::string_view s, std::size_t width) {
    const std::size_t n = chars(s);
    // Pads only and never truncates; text wider than the field pushes the following columns right.
    return std::string(n < width ? width - n : 0, ' ') + std::string(s);
}

std::string left(std::string_view s, std::size_t width) {
    const std::size_t n = chars(s);
    return std::string(s) + std::string(n < width ? width - n : 0, ' ');
}

// A value cell in fixed notation; a cell that is not a number stays as it is.
std::string fixed(const G16Cell& cell, int decimals) {
    const std::string text = cell_text(cell);
    const auto v = parse_float(text);
    // Cells that do not parse, such as "" or "-", are kept unchanged.
    return v ? format_fixed(*v, decimals) : text;
}

double number(const G16Cell& cell) {
    // Unparsable cells become NaN.
    return parse_float(cell_text(cell)).value_or(std::nan(""));
}

std::string join(const Lines& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are joined with no trailing newline.
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Column index by name (the table's own order), or the fallback position.
class Columns {
public:
    explicit Columns(const G16Table& t) : t_(t) {}
    std::size_t operator()(std::string_view name) const {
        // A missing name yields columns.size(), which cell() treats as absent for rows no longer
        // than the header.
        const auto it = std::find(t_.columns.begin(), t_.columns.end(), name);
        return static_cast<std::size_t>(it - t_.columns.begin());
    }
    const G16Cell& cell(const Row& row, std::string_view name) const {
        static const G16Cell empty = std::string();
        const std::size_t i = (*this)(name);
        return i < row.size() ? row[i] : empty;
    }

private:
    const G16Table& t_;
};

// The rows of each file, in ascending order of the base names, each file's rows in order.
std::map<std::string, std::vector<const Row*>> by_file(const G16Table& t) {
    std::map<std::string, std::vector<const Row*>> files;
    for (const Row& row : t.rows)
        if (!row.empty()) files[cell_text(row[0])].push_back(&row);
    return files;
}

// ---- MO Levels ---------------------------------------------------------------------------

struct Level {
    bool occupied;
    double ha, ev;
};

constexpr double kDegenerate = 1e-6;

// Sorted by Hartree energy, degenerate orbitals (within 1e-6 of the first of their group) as
// one level that is occupied when any of them is.
std::vector<Level> thinned(std::vector<Level> levels) {
    // Grouping compares each level with the first of its group, not the previous one. For
    // -0.5000000, -0.5000008 and -0.5000016, the second merges (0.8e-6 away), while the third is
    // 1.6e-6 from the first and starts a new level. A merged level keeps the first one's energies.
    std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.ha < b.ha; });
    std::vector<Level> out;
    double group_first = 0.0;
    for (const Level& l : levels) {
        if (!out.empty() && std::abs(l.ha - group_first) <= kDegenerate) {
            out.back().occupied = out.back().occupied || l.occupied;
            continue;
        }
        group_first = l.ha;
        out.push_back(l);
    }
    return out;
}

std::size_t occupied_count(const std::vector<Level>& levels, const std::optional<long long>& electrons) {
    // Uses the electron count when the output gave one, else the number of occupied levels after
    // thinning. It is clamped to the level count: 3 levels with 5 electrons give 3.
    long long n = electrons ? *electrons
                            : static_cast<long long>(std::count_if(levels.begin(), levels.end(),
                                                                   [](const Level& l) { return l.occupied; }));
    n = std::clamp<long long>(n, 0, static_cast<long long>(levels.size()));
    return static_cast<std::size_t>(n);
}

std::string level_line(std::size_t i, const std::string& label, std::size_t offset, const Level& l) {
    // Fields are 5, 12, 5, 15 and 15 characters wide. The offset is left-aligned right after its
    // "HOMO - " or "LUMO + " label, and energies show 8 decimals in Hartree and 4 in eV.
    return right(std::to_string(i + 1), 5) + right(label, 12) + left(std::to_string(offset), 5) +
           right(format_fixed(l.ha, 8), 15) + right(format_fixed(l.ev, 4), 15);
}

void listing(Lines& out, const std::vector<Level>& levels, std::size_t n_occ, const std::string& prefix) {
    // Prints from the highest level down, using "i-- > n" so unsigned i never wraps. With 4 levels
    // and n_occ = 2, indices 3 and 2 become LUMO + 1 and LUMO + 0. After the " *****" line, 1 and
    // 0 become HOMO - 0 and HOMO - 1.
    for (std::size_t i = levels.size(); i-- > n_occ;)
        out.push_back(level_line(i, prefix + "LUMO + ", i - n_occ, levels[i]));
    out.push_back(" *****");
    for (std::size_t i = n_occ; i-- > 0;) out.push_back(level_line(i, prefix + "HOMO - ", n_occ - (i + 1), levels[i]));
    out.insert(out.end(), {"", std::string(70, '-'), ""});
}

bool same_levels(const std::vector<Level>& a, const std::vector<Level>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].ha - b[i].ha) > kDegenerate) return false;
    return true;
}

void mo_header(Lines& out, const G16Counts& c) {
    out.push_back("===== Gaussian 16 Population analysis using the SCF density =====");
    // Each count line appears only when the output provided that value.
    if (c.nbasis) out.push_back("Number of Basis Functions = " + std::to_string(*c.nbasis));
    if (c.nprim) out.push_back("Number of Primitive Gaussians = " + std::to_string(*c.nprim));
    out.push_back("");
    if (c.na) out.push_back("Number of Alpha Electrons = " + std::to_string(*c.na));
    if (c.nb) out.push_back("Number of Beta  Electrons = " + std::to_string(*c.nb));
    out.push_back("");
    if (c.natoms) out.push_back("Number of Atoms = " + std::to_string(*c.natoms));
    out.insert(out.end(), {"", "           Population analysis using the SCF density.", std::string(70, '-'),
                           "number     orbital                 eigenvalue",
                           "                            (Hartree)        (eV)", ""});
}

void mo_levels(Lines& out, const G16Table& t, const G16CountsLookup& counts_of) {
    const Columns col(t);
    for (const auto& [file, rows] : by_file(t)) {
        // Without a lookup the counts are empty, so occupation falls back to each row's occ flag.
        const G16Counts counts = counts_of ? counts_of(file) : G16Counts{};
        mo_header(out, counts);
        std::vector<Level> spins[2];
        for (const Row* r : rows) {
            const std::string spin = cell_text(col.cell(*r, "spin"));
            // Rows whose spin is neither alpha nor beta are left out. Only an occ of exactly "1"
            // marks an orbital as occupied.
            if (spin != "alpha" && spin != "beta") continue;
            spins[spin == "beta"].push_back({cell_text(col.cell(*r, "occ")) == "1", number(col.cell(*r, "energy_Ha")),
                                             number(col.cell(*r, "energy_eV"))});
        }
        const std::vector<Level> alpha = thinned(spins[0]), beta = thinned(spins[1]);
        // When both spins give the same levels within 1e-6, one unprefixed listing is printed
        // using the alpha electron count. Otherwise each spin gets its own prefixed listing with
        // its own count.
        if (!alpha.empty() && !beta.empty() && same_levels(alpha, beta)) {
            listing(out, alpha, occupied_count(alpha, counts.na), "");
            continue;
        }
        if (!alpha.empty()) listing(out, alpha, occupied_count(alpha, counts.na), "α-");
        if (!beta.empty()) listing(out, beta, occupied_count(beta, counts.nb), "β-");
    }
}

// ---- Other types -------------------------------------------------------------------------

constexpr std::size_t kFrequencyRowsPerFile = 800, kGeometryRowsPerFile = 1200, kPlainRows = 800;

std::string or_dash(const G16Cell& cell) {
    std::string s = cell_text(cell);
    return s.empty() ? "-" : s;
}

void frequencies(Lines& out, const G16Table& t) {
    const Columns col(t);
    for (const auto& [file, rows] : by_file(t)) {
        out.push_back("[" + file + "] Frequencies (cm^-1), IR, Raman");
        // Frequencies get 3 decimals, while IR and Raman values are printed as extracted, with "-"
        // when empty.
        for (std::size_t k = 0; k < rows.size() && k < kFrequencyRowsPerFile; ++k) {
            const Row& r = *rows[k];
            out.push_back("  #" + right(cell_text(col.cell(r, "mode")), 4) + "  " +
                          right(fixed(col.cell(r, "freq_cm-1"), 3), 9) +
                          "   IR=" + right(or_dash(col.cell(r, "IR_intensity")), 8) +
                          "   Raman=" + right(or_dash(col.cell(r, "Raman_activity")), 8));
        }
        out.push_back("");
    }
}

void nmr(Lines& out, const G16Table& t) {
    const Columns col(t);
    for (const auto& [file, rows] : by_file(t)) {
        out.push_back("[" + file + "]  SCF GIAO Magnetic shielding tensor (ppm)");
        out.push_back(" index  atom   Isotropic    Anisotropy");
        // NMR rows are not capped; shielding values get 4 decimals.
        for (const Row* r : rows)
            out.push_back("  " + right(cell_text(col.cell(*r, "atom_index")), 4) + "   " +
                          right(cell_text(col.cell(*r, "element")), 2) + "   " +
                          right(fixed(col.cell(*r, "Isotropic"), 4), 10) + "   " +
                          right(fixed(col.cell(*r, "Anisotropy"), 4), 11));
        out.push_back("");
    }
}

std::string lower_trimmed(std::string_view s) {
    std::string out(unicode::trim(s));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

void population(Lines& out, const G16Table& t) {
    const Columns col(t);
    for (const auto& [file, rows] : by_file(t)) {
        std::vector<const Row*> mulliken, npa;
        for (const Row* r : rows) {
            const std::string type = lower_trimmed(cell_text(col.cell(*r, "type")));
            // Matching is by prefix after trimming and lowering, so "Mulliken charges" and "NPA"
            // both match. Rows of any other type are dropped, and a file with neither kind gets no
            // section at all.
            if (type.starts_with("mulliken"))
                mulliken.push_back(r);
            else if (type.starts_with("npa"))
                npa.push_back(r);
        }
        if (mulliken.empty() && npa.empty()) continue;
        out.push_back("[" + file + "]  Population analysis");
        const auto atom = [&](const Row& r) {
            return "  " + right(cell_text(col.cell(r, "atom_index")), 4) + "  " +
                   right(cell_text(col.cell(r, "element")), 2) + "   ";
        };
        if (!mulliken.empty()) {
            // The spin_density column header is shown only when some Mulliken row has a value.
            // Rows without one print the charge alone.
            const bool spins = std::any_of(mulliken.begin(), mulliken.end(), [&](const Row* r) {
                return !cell_text(col.cell(*r, "spin_density")).empty();
            });
            out.push_back("===== Mulliken charges =====");
            out.push_back(spins ? " index  atom     charge       spin_density" : " index  atom     charge");
            for (const Row* r : mulliken) {
                std::string line = atom(*r) + right(fixed(col.cell(*r, "charge"), 5), 10);
                const G16Cell& spin = col.cell(*r, "spin_density");
                if (spins && !cell_text(spin).empty()) line += "     " + right(fixed(spin, 5), 10);
                out.push_back(line);
            }
            out.push_back("");
        }
        if (!npa.empty()) {
            out.push_back("===== Natural Population Analysis (NPA) =====");
            out.push_back(" index  atom     natural_charge");
            for (const Row* r : npa) out.push_back(atom(*r) + right(fixed(col.cell(*r, "charge"), 5), 14));
            out.push_back("");
        }
    }
}

void geometry(Lines& out, const G16Table& t) {
    const Columns col(t);
    for (const auto& [file, rows] : by_file(t)) {
        // The heading depends on whether the parser recorded this file as using the input
        // orientation.
        const bool input = std::find(t.input_orientation_files.begin(), t.input_orientation_files.end(), file) !=
                           t.input_orientation_files.end();
        out.push_back("[" + file + (input ? "]  Input orientation (Angstrom)" : "]  Standard orientation (Angstrom)"));
        out.push_back("  idx  el        X(Å)         Y(Å)         Z(Å)");
        for (std::size_t k = 0; k < rows.size() && k < kGeometryRowsPerFile; ++k) {
            const Row& r = *rows[k];
            std::string line = "  " + right(cell_text(col.cell(r, "atom_index")), 4) + "  " +
                               right(cell_text(col.cell(r, "element")), 2);
            // Coordinates get 6 decimals in 12-character fields.
            for (const char* axis : {"x", "y", "z"}) line += "  " + right(fixed(col.cell(r, axis), 6), 12);
            out.push_back(line);
        }
        out.push_back("");
    }
}

// Joins with ',' and quotes nothing, unlike g16_table_text, so a cell containing a comma reads as
// two in the preview.
std::string comma_joined(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += cells[i];
    }
    return line;
}

std::string comma_joined(const Row& row) {
    std::vector<std::string> cells;
    for (const G16Cell& c : row) cells.push_back(cell_text(c));
    return comma_joined(cells);
}

void plain(Lines& out, const G16Table& t) {
    out.push_back(comma_joined(t.columns));
    for (std::size_t k = 0; k < t.rows.size() && k < kPlainRows; ++k) out.push_back(comma_joined(t.rows[k]));
    // For example, 1000 rows show 800 and end with a line omitting 200.
    if (t.rows.size() > kPlainRows) out.push_back(g16_omission_line(t.rows.size() - kPlainRows));
}

// The contributions of a transition text: split at ";", stripped, empty pieces dropped.
std::vector<std::string> contributions(const std::string& transition) {
    // For "A; ;B;" the result is {"A", "B"}.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = transition.find(';', start);
        const std::string_view piece = unicode::trim(
            std::string_view(transition).substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (!piece.empty()) out.emplace_back(piece);
        if (semi == std::string::npos) return out;
        start = semi + 1;
    }
}

// Rows of each file by ascending state number (stable).
std::vector<const Row*> by_state(std::vector<const Row*> rows, const Columns& col) {
    // Sorts a copy by the numeric state; rows with equal states keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row* a, const Row* b) {
        return number(col.cell(*a, "state")) < number(col.cell(*b, "state"));
    });
    return rows;
}

}  // namespace

std::string g16_omission_line(std::size_t omitted) {
    return fmt::format("...（{} 行を省略）", omitted);
}

std::string g16_table_line(const std::vector<G16Cell>& row) {
    return comma_joined(row);
}

std::string _ap_g16_format_td_si_text(const G16Table& t) {
    const Columns col(t);
    Lines out;
    for (const auto& [file, rows] : by_file(t)) {
        out.push_back("[" + file + "]  TD-DFT Excited States");
        out.push_back(std::string(72, '-'));
        // States of each file are listed by number, with each contribution on its own indented
        // line and a blank line after each state.
        for (const Row* r : by_state(rows, col)) {
            const std::string wl = cell_text(col.cell(*r, "wavelength_nm")), f = cell_text(col.cell(*r, "f"));
            // An empty wavelength or f leaves its part blank, but the left() padding to 12 and 10
            // characters keeps the lines aligned.
            const std::string wl_part = wl.empty() ? "" : right(fixed(col.cell(*r, "wavelength_nm"), 2), 7) + " nm";
            const std::string f_part = f.empty() ? "" : "f=" + fixed(col.cell(*r, "f"), 4);
            out.push_back("Excited State " + right(cell_text(col.cell(*r, "state")), 3) + ":  " +
                          right(fixed(col.cell(*r, "energy_eV"), 4), 7) + " eV  " + left(wl_part, 12) + "  " +
                          left(f_part, 10));
            for (const std::string& c : contributions(cell_text(col.cell(*r, "transition")))) out.push_back("    " + c);
            out.push_back("");
        }
        out.push_back("");
    }
    return join(out);
}

std::string _ap_g16_format_cli_preview(std::string_view type, const G16Table& table, const G16CountsLookup& counts) {
    // TD-DFT is returned as the SI text directly, so its preview and its saved text match.
    const std::string_view t = unicode::trim(type).empty() ? std::string_view("MO Levels") : unicode::trim(type);
    if (t == "TD-DFT") return _ap_g16_format_td_si_text(table);
    Lines out;
    if (t == "MO Levels")
        mo_levels(out, table, counts);
    else if (t == "Frequencies")
        frequencies(out, table);
    else if (t == "NMR")
        nmr(out, table);
    else if (t == "Population")
        population(out, table);
    else if (t == "Geometry")
        geometry(out, table);
    else
        plain(out, table);
    return join(out);
}

namespace {

// The component of a contribution: its orbitals relative to the HOMO and LUMO of their spin.
std::string component(const std::string& contribution, const G16Counts& counts) {
    const auto pair = g16_orbital_pair(contribution);
    // Contributions without a recognised orbital pair are returned as they are.
    if (!pair) return contribution;
    if (!pair->spin) {
        // A missing alpha count counts as 0 for the HOMO, and HOMO + 1 is passed as the LUMO
        // number.
        const long long homo = counts.na.value_or(0);
        return _g16_hl_label(pair->from, pair->to, homo, homo + 1, "→");
    }
    // An unrestricted output counts the alpha and beta orbitals separately; each side is
    // named with its spin, "HOMO-0(α) → LUMO+0(α)".
    const bool beta = pair->spin == 'B';
    const long long homo = (beta ? counts.nb : counts.na).value_or(0);
    const std::string spin = beta ? "(β)" : "(α)";
    const std::string label = _g16_hl_label(pair->from, pair->to, homo, homo + 1, "→");
    // Splits the label at its arrow and appends the spin tag to each side.
    const std::size_t arrow = label.find(" → ");
    return label.substr(0, arrow) + spin + " → " + label.substr(arrow + std::string_view(" → ").size()) + spin;
}

}  // namespace

std::string g16_si_csv(const G16Table& t, const std::map<long long, std::string>& labels, const G16Counts& counts) {
    const Columns col(t);
    // Lines end in CRLF and cells are quoted by CsvWriter as needed.
    CsvWriter csv(',', "\r\n");
    csv.write_row(std::vector<std::string>{"Excited state", "Component", "Coefficient", "E/eV", " /nm",
                                           "f(Oscillator strength)"});
    std::optional<std::string> previous;
    for (const Row& r : t.rows) {
        const std::string state = cell_text(col.cell(r, "state"));
        // A state row is written whenever the state differs from the previous row's, so rows must
        // already be grouped by state. previous starts empty, so the first row always writes one.
        // State 3 with a label L becomes "3 (L)".
        if (state != previous) {
            std::string head = state;
            if (const auto n = g16::to_integer(state); n && labels.contains(*n)) head += " (" + labels.at(*n) + ")";
            csv.write_row(std::vector<std::string>{head, "", "", cell_text(col.cell(r, "energy_eV")),
                                                   cell_text(col.cell(r, "wavelength_nm")),
                                                   cell_text(col.cell(r, "f"))});
        }
        previous = state;
        for (const std::string& c : contributions(cell_text(col.cell(r, "transition")))) {
            const std::vector<double> numbers = g16::extract_floats(c);
            // The coefficient is the last number in the contribution, printed with 5 decimals, or
            // blank when the text has none.
            csv.write_row(std::vector<std::string>{"", component(c, counts),
                                                   numbers.empty() ? "" : format_fixed(numbers.back(), 5), "", "", ""});
        }
    }
    return csv.take();
}

std::string _ap_g16_suggest_initialfile(std::string_view type, std::string_view base, bool for_si_text) {
    static const std::map<std::string_view, std::string_view> kSuffix = {
        {"TD-DFT", "_td_output.csv"},
        {"MO Levels", "_mo_levels.csv"},
        {"Frequencies", "_frequencies.csv"},
        {"Geometry", "_geometry.csv"},
        {"NMR", "_nmr.csv"},
        {"Population", "_population.csv"},
        {"Opt Energy", "_opt_energy.csv"},
    };
    const std::string_view t = unicode::trim(type);
    // Only the TD-DFT SI text gets a .txt name; every other case is a CSV. For example, base "mol"
    // with "NMR" gives "mol_nmr.csv", and an unknown type gives "mol_output.csv".
    if (t == "TD-DFT" && for_si_text) return std::string(base) + "_td_output.txt";
    const auto it = kSuffix.find(t);
    return std::string(base) + std::string(it == kSuffix.end() ? "_output.csv" : it->second);
}

}  // namespace quorvex::appendix
