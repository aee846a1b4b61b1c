// quorvex-cli expr: evaluates expression texts as the Files tab and the function plot do, one
// JSON object per line in, one per line out.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cli/Command.h"
#include "cli/FlatJson.h"
#include "cli/LineInput.h"
#include "cli/Output.h"
#include "core/base/NumberFormat.h"
#include "core/expr/SafeExpr.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

std::string dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The fields an input line may carry, in the order of kKeys.
constexpr std::string_view kKeys[] = {"expr", "x", "y", "i", "N"};
enum Key { kExpr, kX, kY, kI, kN };

// Reads an optional number field; false when it is present but not a number.
bool read_real(const JsonField& f, std::optional<double>& out) {
    if (f.kind == JsonField::Kind::Missing) return true;
    if (!f.is_number()) return false;
    out = f.as_double();
    return true;
}

bool read_integer(const JsonField& f, std::int64_t& out) {
    switch (f.kind) {
        case JsonField::Kind::Missing:
            return true;
        case JsonField::Kind::Signed:
            out = f.signed_value;
            return true;
        case JsonField::Kind::Unsigned:
            if (f.unsigned_value > static_cast<std::uint64_t>(INT64_MAX)) return false;
            out = static_cast<std::int64_t>(f.unsigned_value);
            return true;
        case JsonField::Kind::Float: {
            const double d = f.float_value;
            if (d != std::trunc(d) || std::fabs(d) >= 9.2e18) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        default:
            return false;
    }
}

// The answers are written directly; only the rare error texts go through the JSON writer.
std::string answer(std::string_view key, std::string_view value, const std::optional<std::string>& error = {}) {
    std::string out = "{\"";
    out.append(key).append("\":").append(value);
    if (error) out.append(",\"error\":").append(dump(ordered_json(*error)));
    out += '}';
    return out;
}

struct ExprSession {
    bool extended = false;
    bool compile_only = false;
    std::string cached_text;
    expr::CompileResult cached;
    std::vector<JsonField> fields;
};

std::string evaluate_line(const std::string& line, ExprSession& s) {
    expr::Point p;
    std::optional<double> x, y;
    std::string problem;
    if (!read_json_object_fields(line, kKeys, s.fields))
        problem = "invalid input: not a JSON object";
    else if (s.fields[kExpr].kind != JsonField::Kind::String)
        problem = "invalid input: \"expr\" must be a string";
    else if (!read_real(s.fields[kX], x) || !read_real(s.fields[kY], y))
        problem = "invalid input: x and y must be numbers";
    else if (!read_integer(s.fields[kI], p.i) || !read_integer(s.fields[kN], p.N))
        problem = "invalid input: i and N must be integers";
    if (!problem.empty()) return s.compile_only ? answer("ok", "false", problem) : answer("value", "null", problem);

    const std::string& text = s.fields[kExpr].text;
    const auto names = s.extended ? expr::NameSet::Extended : expr::NameSet::Basic;
    if (text != s.cached_text || s.cached.status == expr::CompileResult::Status::Empty) {
        s.cached = expr::_compile_safe_expr(text, names);
        s.cached_text = text;
    }
    if (s.compile_only) {
        if (s.cached.status == expr::CompileResult::Status::Rejected) return answer("ok", "false", s.cached.reason);
        return answer("ok", "true");
    }

    p.x = x.value_or(0.0);
    // The Files tab always binds y; the extended evaluation binds it only where the caller has one.
    p.y = s.extended ? y : std::optional<double>(y.value_or(0.0));
    const expr::PointResult r = expr::evaluate_to_double(s.cached, p);
    if (r.value && std::isfinite(*r.value)) return answer("value", dump(ordered_json(*r.value)));
    // JSON has no spelling for infinities and NaN; name them in the error instead.
    return answer("value", "null", r.value ? "non-finite value: " + format_general(*r.value, 17) : r.error);
}

int run_expr(const std::vector<std::string>& words) {
    const Args args(words, {}, {"extended", "compile-only"});
    if (!args.positionals().empty()) throw UsageError{"expr reads its input from standard input"};
    ExprSession session;
    session.extended = args.flag("extended");
    session.compile_only = args.flag("compile-only");
    std::string line;
    StdinLines input;
    while (input.next(line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        print_json_line(evaluate_line(line, session));
    }
    return 0;
}

const CommandRegistration registration{{
    "expr",
    "expr [--extended] [--compile-only]",
    "Evaluate JSON lines {\"expr\", \"x\", \"y\", \"i\", \"N\"} from standard input, one JSON result per line.",
    run_expr,
}};

}  // namespace
}  // namespace quorvex::cli
