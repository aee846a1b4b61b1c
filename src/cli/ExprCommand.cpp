// quorvex-cli expr: evaluates expression texts as the Files tab and the function plot do, one
// JSON object per line in, one per line out.

#include <cmath>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/Command.h"
#include "cli/Output.h"
#include "core/base/NumberFormat.h"
#include "core/expr/SafeExpr.h"

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

std::string dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Reads an optional number field; false when it is present but not a number.
bool read_real(const ordered_json& in, const char* key, std::optional<double>& out) {
    const auto it = in.find(key);
    if (it == in.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
}

bool read_integer(const ordered_json& in, const char* key, std::int64_t& out) {
    const auto it = in.find(key);
    if (it == in.end()) return true;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = it->get<std::int64_t>();
        return true;
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (d != std::trunc(d) || std::fabs(d) >= 9.2e18) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

ordered_json evaluate_line(const std::string& line, bool extended, bool compile_only, std::string& cached_text,
                           expr::CompileResult& cached) {
    ordered_json out;
    ordered_json in = ordered_json::parse(line, nullptr, false);
    expr::Point p;
    std::optional<double> x, y;
    std::string problem;
    if (in.is_discarded() || !in.is_object())
        problem = "invalid input: not a JSON object";
    else if (!in.contains("expr") || !in["expr"].is_string())
        problem = "invalid input: \"expr\" must be a string";
    else if (!read_real(in, "x", x) || !read_real(in, "y", y))
        problem = "invalid input: x and y must be numbers";
    else if (!read_integer(in, "i", p.i) || !read_integer(in, "N", p.N))
        problem = "invalid input: i and N must be integers";
    if (!problem.empty()) {
        if (compile_only)
            out["ok"] = false;
        else
            out["value"] = nullptr;
        out["error"] = problem;
        return out;
    }

    const std::string text = in["expr"].get<std::string>();
    const auto names = extended ? expr::NameSet::Extended : expr::NameSet::Basic;
    if (text != cached_text || cached.status == expr::CompileResult::Status::Empty) {
        cached = expr::_compile_safe_expr(text, names);
        cached_text = text;
    }
    if (compile_only) {
        out["ok"] = cached.status != expr::CompileResult::Status::Rejected;
        if (cached.status == expr::CompileResult::Status::Rejected) out["error"] = cached.reason;
        return out;
    }

    p.x = x.value_or(0.0);
    // The Files tab always binds y; the extended evaluation binds it only where the caller has one.
    p.y = extended ? y : std::optional<double>(y.value_or(0.0));
    const expr::PointResult r = expr::evaluate_to_double(cached, p);
    if (r.value && std::isfinite(*r.value)) {
        out["value"] = *r.value;
    } else {
        out["value"] = nullptr;
        // JSON has no spelling for infinities and NaN; name them in the error instead.
        out["error"] = r.value ? "non-finite value: " + format_general(*r.value, 17) : r.error;
    }
    return out;
}

int run_expr(const std::vector<std::string>& words) {
    const Args args(words, {}, {"extended", "compile-only"});
    if (!args.positionals().empty()) throw UsageError{"expr reads its input from standard input"};
    const bool extended = args.flag("extended");
    const bool compile_only = args.flag("compile-only");
    std::string cached_text;
    expr::CompileResult cached;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        print_json_line(dump(evaluate_line(line, extended, compile_only, cached_text, cached)));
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
