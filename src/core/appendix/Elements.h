#pragma once
// The chemical-element table: the 118 named elements with their standard data.

#include <optional>
#include <span>
#include <string_view>

namespace quorvex::appendix {

struct Element {
    int number;
    std::string_view symbol;
    std::string_view name;   // English name
    double mass;             // standard atomic weight, g/mol
    double density;          // g/cm3, NaN when not known
    double covalent_radius;  // Angstrom, NaN when not known
};

// Every element in order of atomic number (index = number - 1).
std::span<const Element> elements();

// Case-sensitive lookup by symbol ("Na", not "NA" or "na"); null when there is no such element.
const Element* element_by_symbol(std::string_view symbol);

// Null for numbers outside 1..118.
const Element* element_by_number(long long number);

// Where the table's values come from, for the calculator's note line.
inline constexpr std::string_view kElementDataSource =
    "元素データ：IUPAC 標準原子量 2021 / CRC Handbook 第97版（密度）/ Cordero ほか 2008（共有結合半径）";

}  // namespace quorvex::appendix
