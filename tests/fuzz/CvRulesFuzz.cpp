// A rule text parsed, then used for the segments of series of a few lengths, with the legend
// modes, and as the base of the bulk colour button's text. Malformed lines and fields are
// ordinary input; what is accepted must hold the values the drawing relies on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/cvseg/CvSegments.h"

namespace {

using namespace quorvex::cvseg;

void check_rule(const CvRule& r) {
    FUZZ_CHECK((r.kind == RuleKind::None) == r.key.empty());
    FUZZ_CHECK(r.kind != RuleKind::Range || r.lo <= r.hi);
    FUZZ_CHECK(!r.color || (r.color->size() == 7 && (*r.color)[0] == '#'));
    FUZZ_CHECK(!r.ls || *r.ls == "-" || *r.ls == "--" || *r.ls == ":" || *r.ls == "-.");
    FUZZ_CHECK(!r.lw || (std::isfinite(*r.lw) && *r.lw > 0));
    FUZZ_CHECK(!r.ms || (std::isfinite(*r.ms) && *r.ms > 0));
    FUZZ_CHECK(r.key.find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<CvRule> rules = _cv_parse_rules(text);
    for (const auto& r : rules) check_rule(r);

    for (std::size_t count : {1u, 2u, 7u}) {
        std::vector<Segment> segments;
        for (std::size_t i = 0; i < count; ++i) segments.emplace_back(i, i + 1);
        for (const char* mode : {"代表のみ", "各セグメント", "なし"}) {
            const auto plans = _cv_plan_segments(segments, rules, "#000000", "-", "L", {mode, (count & 1) != 0});
            FUZZ_CHECK(plans.size() == count);
            for (const auto& p : plans) {
                FUZZ_CHECK(p.drawn || !p.label);
                FUZZ_CHECK(!p.label || p.label->starts_with("L|seg "));
            }
        }
    }
    const std::string bulk = _cv_bulk_rule_text(text, "1, 3-4", "#abcdef", "1.0", "o", "2.0");
    FUZZ_CHECK(bulk.ends_with("3-4: #abcdef, -, 1.0, o, 2.0\n"));
    // The appended lines parse back as the two rules they are meant to be.
    const auto reparsed = _cv_parse_rules(bulk);
    FUZZ_CHECK(reparsed.size() >= 2 && reparsed.back().key == "3-4" && reparsed[reparsed.size() - 2].key == "1");
    return 0;
}
