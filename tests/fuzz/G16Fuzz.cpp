// A Gaussian 16 output text run through one extraction type, chosen by the first byte
// together with the spin and occupation choices of the MO levels; the counts and state
// labels the other types rely on and the table's text form are exercised as well. A
// parser's "nothing found" (quorvex::Error) is an ordinary outcome.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "core/appendix/G16Extract.h"
#include "core/appendix/G16Parsers.h"
#include "core/base/Error.h"
#include "core/base/TextCodec.h"

namespace {

constexpr const char* kSpins[] = {"alpha", "beta", "alpha+beta"};
constexpr const char* kOccupations[] = {"", "occ", "virt", "both"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    namespace ap = quorvex::appendix;
    unsigned mode = data[0];
    const std::string_view type = ap::kG16Types[mode % std::size(ap::kG16Types)];
    mode /= std::size(ap::kG16Types);
    const char* spin = kSpins[mode % std::size(kSpins)];
    mode /= std::size(kSpins);
    const char* occ = kOccupations[mode % std::size(kOccupations)];

    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    quorvex::normalize_newlines(text);
    try {
        const ap::G16Table table = ap::g16_parse(type, text, "fuzz.log", spin, occ);
        FUZZ_CHECK(!table.columns.empty());
        for (const auto& row : table.rows) FUZZ_CHECK(row.size() == table.columns.size());
        ap::g16_table_text(table, ',', "\r\n");
    } catch (const quorvex::Error&) {
    }
    ap::_g16_parse_counts(text);
    ap::_g16_td_state_labels(text);
    return 0;
}
