#pragma once
// Chemical formulas: "H2O", "Ca(OH)2", "K4[Fe(CN)6]", hydrates "FeSO4 7H2O", "FeSO4(H2O)7",
// "CuSO4·5H2O". Parsing gives the atom count per element in order of first appearance.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/appendix/Elements.h"

namespace quorvex::appendix {

struct AtomCount {
    const Element* element;
    long long count;
};

class Formula {
public:
    // Throws Error for an unknown element symbol or malformed text.
    static Formula parse(std::string_view text);

    // Elements in order of first appearance with their total atom counts.
    const std::vector<AtomCount>& atoms() const { return atoms_; }
    double molar_mass() const;
    // Mass fraction (0..1) per element, in the order of atoms().
    std::vector<std::pair<const Element*, double>> mass_fractions() const;
    // The formula written back canonically: blanks dropped, hydrate parts joined by "·".
    const std::string& text() const { return text_; }
    // Symbols with their counts in order of appearance, a count of 1 left out: "C6H12O6".
    std::string counts_text() const;

private:
    std::vector<AtomCount> atoms_;
    std::string text_;
};

}  // namespace quorvex::appendix
