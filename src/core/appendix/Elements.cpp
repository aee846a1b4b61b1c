/*
 * Builds the element table at compile time by expanding each ELEMENT entry of ElementData.inc into
 * an Element. It checks that the table holds 118 entries numbered 1 to 118 in order, and answers
 * lookups by symbol or number over it.
 */
#include "core/appendix/Elements.h"

#include <array>
#include <cmath>

namespace quorvex::appendix {
namespace {

#define ELEMENT(number, symbol, name, mass, density, radius) Element{number, symbol, name, mass, density, radius},
constexpr std::array kElements{
#include "core/appendix/ElementData.inc"
};
#undef ELEMENT

static_assert(kElements.size() == 118);
// Guarantees the index = number - 1 rule that element_by_number relies on.
static_assert([] {
    for (std::size_t i = 0; i < kElements.size(); ++i)
        if (kElements[i].number != static_cast<int>(i) + 1) return false;
    return true;
}());

}  // namespace

std::span<const Element> elements() {
    return kElements;
}

const Element* element_by_symbol(std::string_view symbol) {
    // Linear scan comparing exact bytes, so case matters and "NA" finds nothing.
    for (const Element& e : kElements)
        if (e.symbol == symbol) return &e;
    return nullptr;
}

const Element* element_by_number(long long number) {
    if (number < 1 || number > static_cast<long long>(kElements.size())) return nullptr;
    return &kElements[static_cast<std::size_t>(number - 1)];
}

}  // namespace quorvex::appendix
