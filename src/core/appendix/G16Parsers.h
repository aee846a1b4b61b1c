#pragma once
// Gaussian 16 output parsers: each turns one kind of result of an output file's text into a
// flat extraction table whose first column is the file's base name.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvex::appendix {

// Energy in eV = energy in Hartree x this.
inline constexpr double _HARTREE_TO_EV = 27.2114;

// Whole numbers (index, state, mode, atom index, step) are integers; measured values are
// texts with 12 significant digits, empty when missing.
using G16Cell = std::variant<long long, std::string>;

struct G16Table {
    std::vector<std::string> columns;
    std::vector<std::vector<G16Cell>> rows;
    // Geometry: the files whose coordinates come from "Input orientation" because they print
    // no "Standard orientation".
    std::vector<std::string> input_orientation_files = {};
};

std::string cell_text(const G16Cell& cell);

struct G16Counts {
    std::optional<long long> nbasis;  // basis functions
    std::optional<long long> nprim;   // primitive Gaussians
    std::optional<long long> na;      // alpha electrons
    std::optional<long long> nb;      // beta electrons
    std::optional<long long> natoms;
};

// The extraction types in the order the Appendix tab offers them.
inline constexpr std::string_view kG16Types[] = {"MO Levels", "TD-DFT",     "Frequencies", "Geometry",
                                                 "NMR",       "Population", "Opt Energy"};

// Each parser throws Error with its own message when it finds nothing ("Population" never).
// spin: "alpha", "beta" or "alpha+beta"; occ: "occ", "virt" or "both" (empty = the last).
G16Table _g16_parse_mo_levels(std::string_view text, std::string_view fname, std::string_view spin,
                              std::string_view occ);
G16Table _g16_parse_td(std::string_view text, std::string_view fname);
G16Table _g16_parse_freq(std::string_view text, std::string_view fname);
G16Table _g16_parse_geom(std::string_view text, std::string_view fname);
G16Table _g16_parse_nmr(std::string_view text, std::string_view fname);
G16Table _g16_parse_population(std::string_view text, std::string_view fname);
G16Table _g16_parse_opt_energy(std::string_view text, std::string_view fname);

// Runs the parser of `type` (surrounding blanks ignored, empty = "MO Levels"); throws
// Error("未対応の抽出タイプ: ...") for an unknown type.
G16Table g16_parse(std::string_view type, std::string_view text, std::string_view fname, std::string_view spin,
                   std::string_view occ);

G16Counts _g16_parse_counts(std::string_view text);
// Excited-state number -> symmetry label ("Singlet-A"); a later line for a number wins.
std::map<long long, std::string> _g16_td_state_labels(std::string_view text);
// "HOMO-1 → LUMO+2" for orbital a -> b relative to the HOMO and LUMO numbers.
std::string _g16_hl_label(long long a, long long b, long long homo, long long lumo, std::string_view arrow = "→");
std::vector<double> _g16_extract_floats(std::string_view s);

// The first orbital pair "246 -> 269" of a text, or of an unrestricted output "5A -> 6A" with
// its spin letter ('A' or 'B'; '\0' for none).
struct G16OrbitalPair {
    long long from;
    long long to;
    char spin;
};
std::optional<G16OrbitalPair> g16_orbital_pair(std::string_view text);

}  // namespace quorvex::appendix
