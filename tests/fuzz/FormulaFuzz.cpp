// A chemical formula as typed into the molecular-weight calculator. Besides not crashing, a
// parsed formula must read back from its canonical text with the same atom counts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core/appendix/Formula.h"
#include "core/appendix/MolecularWeight.h"
#include "core/base/Error.h"

namespace {

bool same_atoms(const quorvex::appendix::Formula& a, const quorvex::appendix::Formula& b) {
    if (a.atoms().size() != b.atoms().size()) return false;
    for (std::size_t i = 0; i < a.atoms().size(); ++i)
        if (a.atoms()[i].element != b.atoms()[i].element || a.atoms()[i].count != b.atoms()[i].count) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorvex::appendix::mw_block(text);
    try {
        const auto formula = quorvex::appendix::Formula::parse(text);
        FUZZ_CHECK(!formula.atoms().empty());
        for (const auto& atom : formula.atoms()) FUZZ_CHECK(atom.element != nullptr && atom.count >= 1);
        formula.molar_mass();
        formula.mass_fractions();
        formula.counts_text();
        FUZZ_CHECK(same_atoms(formula, quorvex::appendix::Formula::parse(formula.text())));
    } catch (const quorvex::Error&) {
    }
    return 0;
}
