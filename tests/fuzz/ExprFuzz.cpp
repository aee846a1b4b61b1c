// An expression text compiled in the basic or the extended name set and evaluated at a few
// points, ordinary and extreme, through every entry the program uses. Rejections and failing
// points are ordinary outcomes; the first byte picks the name set and whether y is bound.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "FuzzCheck.h"
#include "core/expr/SafeExpr.h"

namespace {

using quorvex::expr::Point;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kBig = std::numeric_limits<std::int64_t>::max();

const Point kPoints[] = {
    {0.0, 0.0, 0, 1},   {1.5, -2.0, 3, 10}, {-0.0, 1e-320, 1, 2}, {1e308, -1e308, kBig, kBig},
    {kNaN, kInf, 7, 8}, {-kInf, 3.0, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool extended = data[0] & 1;
    const bool y_bound = data[0] & 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto names = extended ? quorvex::expr::NameSet::Extended : quorvex::expr::NameSet::Basic;

    const auto compiled = quorvex::expr::_compile_safe_expr(text, names);
    using Status = quorvex::expr::CompileResult::Status;
    FUZZ_CHECK((compiled.status == Status::Compiled) == static_cast<bool>(compiled.expr));
    FUZZ_CHECK(compiled.status != Status::Rejected || !compiled.reason.empty());
    if (compiled.status != Status::Compiled) return 0;

    const quorvex::expr::ExtendedExpr function_plot(text);
    for (Point p : kPoints) {
        if (!y_bound) p.y.reset();
        const auto result = quorvex::expr::evaluate_to_double(compiled, p);
        FUZZ_CHECK(result.value.has_value() == result.error.empty());
        if (extended) {
            function_plot(p);
        } else {
            quorvex::expr::_safe_eval_expr_xy(text, p.x, p.y.value_or(0.0), p.i, p.N);
        }
    }
    return 0;
}
