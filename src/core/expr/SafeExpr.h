#pragma once
// The restricted expression language: compile a text once (checking it against the allowed
// constructs, the length, nesting and call limits), then evaluate the compiled form point by
// point. A failing point never affects another one; nothing is shown or logged here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/expr/Functions.h"
#include "core/expr/Parser.h"
#include "core/expr/Value.h"

namespace quorvex::expr {

inline constexpr std::size_t kMaxExprChars = 200;
inline constexpr int kMaxExprDepth = 20;
inline constexpr int kMaxExprCalls = 50;

// The variables of one point. `y` is absent where the caller does not bind it.
struct Point {
    double x = 0.0;
    std::optional<double> y;
    std::int64_t i = 0;
    std::int64_t N = 0;
};

class CompiledExpr {
public:
    CompiledExpr(NodePtr root, NameSet names, bool unusable = false)
        : root_(std::move(root)), names_(names), unusable_(unusable) {}

    // The value at one point, or false with the reason.
    bool evaluate(const Point& p, Value& out, Failure& why) const;
    NameSet names() const { return names_; }

private:
    NodePtr root_;
    NameSet names_;
    bool unusable_;
};

struct CompileResult {
    enum class Status : std::uint8_t { Empty, Compiled, Rejected };
    Status status = Status::Empty;
    std::shared_ptr<const CompiledExpr> expr;  // when Compiled
    std::string reason;                        // when Rejected: the rejection text
};

CompileResult _compile_safe_expr(std::string_view expr, NameSet allowed_names);

// One point's value converted to a double, or why there is none.
struct PointResult {
    std::optional<double> value;
    std::string error;
};
PointResult evaluate_to_double(const CompileResult& compiled, const Point& p);

// Basic names, x, y, i, N bound; absent when the text is empty, rejected, or fails here.
// Compiled forms are reused while the same text is evaluated point after point.
std::optional<Value> _safe_eval_expr_xy(std::string_view expr, double x, double y, std::int64_t i, std::int64_t N);

// The evaluation of the function plot and the analysis expression transform: extended names,
// the caller's variables, NaN for a rejection or any failure.
class ExtendedExpr {
public:
    explicit ExtendedExpr(std::string_view text);
    double operator()(const Point& p) const;

private:
    CompileResult compiled_;
};

}  // namespace quorvex::expr
