/*
 * Resolves the names an expression uses and carries out built-in function calls on Value
 * arguments. lookup_name maps a name to a variable, a constant or an entry of kFunctions, and
 * hides the non-basic entries unless the Extended set is asked for. call_function checks arity,
 * then sends the one-real-in, one-real-out functions through apply_real, which turns NaN, infinite
 * and errno results into a Failure; logarithms, abs, min, max, pow, floor and ceil get their own
 * handling. returns_real and call_real_function give a double-only path for the calls returns_real
 * accepts, using the same apply_real checks.
 */
#include "core/expr/Functions.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <numbers>

namespace quorvex::expr {
namespace {

struct FunctionEntry {
    std::string_view name;
    Func func;
    // Entries with basic false (fabs, floor and ceil) are found only by an Extended lookup.
    bool basic;  // also in the basic name set
};

constexpr std::array kFunctions{
    FunctionEntry{"sin", Func::Sin, true},     FunctionEntry{"cos", Func::Cos, true},
    FunctionEntry{"tan", Func::Tan, true},     FunctionEntry{"asin", Func::Asin, true},
    FunctionEntry{"acos", Func::Acos, true},   FunctionEntry{"atan", Func::Atan, true},
    FunctionEntry{"atan2", Func::Atan2, true}, FunctionEntry{"sinh", Func::Sinh, true},
    FunctionEntry{"cosh", Func::Cosh, true},   FunctionEntry{"tanh", Func::Tanh, true},
    FunctionEntry{"exp", Func::Exp, true},     FunctionEntry{"log", Func::Log, true},
    FunctionEntry{"log10", Func::Log10, true}, FunctionEntry{"sqrt", Func::Sqrt, true},
    FunctionEntry{"abs", Func::Abs, true},     FunctionEntry{"min", Func::Min, true},
    FunctionEntry{"max", Func::Max, true},     FunctionEntry{"pow", Func::Pow, true},
    FunctionEntry{"fabs", Func::Fabs, false},  FunctionEntry{"floor", Func::Floor, false},
    FunctionEntry{"ceil", Func::Ceil, false},
};

using RealFn = double (*)(double);

// One real argument in, one real out; a NaN from a non-NaN argument is a domain error and an
// infinity from a finite argument an overflow (or a pole, for functions that cannot overflow).
bool apply_real(double x, RealFn f, bool can_overflow, double& out, Failure& why) {
    // errno is cleared first so that a value left over from an earlier call is not taken for this
    // one.
    errno = 0;
    const double r = f(x);
    // For example asin(2) gives NaN from a finite argument and is a Domain failure, while a NaN
    // argument passes through as NaN.
    if (std::isnan(r) && !std::isnan(x)) {
        why = Failure::Domain;
        return false;
    }
    // exp(1000) reaches infinity and is an Overflow. A function with can_overflow false that
    // reaches infinity, such as the wrapped logarithm at 0, has hit a pole and reports Domain.
    if (std::isinf(r) && std::isfinite(x)) {
        why = can_overflow ? Failure::Overflow : Failure::Domain;
        return false;
    }
    // A finite result with errno set still fails on EDOM. ERANGE fails only when |r| is at least
    // 1.5, so an underflow towards zero, which can also set ERANGE, keeps its result.
    if (std::isfinite(r) && errno != 0) {
        if (errno == EDOM) {
            why = Failure::Domain;
            return false;
        }
        if (errno == ERANGE && std::fabs(r) >= 1.5) {
            why = Failure::Overflow;
            return false;
        }
    }
    out = r;
    return true;
}

bool real_function(const Value& arg, RealFn f, bool can_overflow, Value& out, Failure& why) {
    double x, r;
    if (!to_double(arg, x, why) || !apply_real(x, f, can_overflow, r, why)) return false;
    out = r;
    return true;
}

// Makes every invalid argument set EDOM itself instead of relying on the library: 0 gives negative
// infinity, a negative or negative-infinite argument gives NaN, and NaN and positive infinity pass
// through unchanged.
template <double (*F)(double)>
double logarithm(double x) {
    if (std::isfinite(x)) {
        if (x > 0.0) return F(x);
        errno = EDOM;
        return x == 0.0 ? -HUGE_VAL : std::nan("");
    }
    if (std::isnan(x) || x > 0.0) return x;
    errno = EDOM;
    return std::nan("");
}

double ln(double x) {
    return std::log(x);
}
double lg(double x) {
    return std::log10(x);
}

// Integers get their logarithm even when they are too large for a double.
bool log_of(const Value& arg, RealFn f, double& out, Failure& why) {
    Value v;
    // The sign of an integer is tested before any conversion, so log(0) and log(-3) are Domain
    // failures even for huge values. A positive integer that to_double cannot convert is split by
    // int_frexp, and f(x) + e·f(2) is the logarithm of x·2^e. With x = 0.5 and e = 2000, ln gives
    // ln 0.5 + 2000 ln 2, about 1385.6. The conversion's failure reason is dropped because this
    // branch replaces it.
    if (is_int(arg)) {
        const bool positive =
            std::holds_alternative<std::int64_t>(arg) ? std::get<std::int64_t>(arg) > 0 : std::get<mpz_class>(arg) > 0;
        if (!positive) {
            why = Failure::Domain;
            return false;
        }
        double x;
        Failure ignored;
        if (to_double(arg, x, ignored)) {
            out = f(x);
        } else {
            long e;
            int_frexp(arg, x, e);
            out = f(x) + f(2.0) * static_cast<double>(e);
        }
        return true;
    }
    // Non-integers take the real path with can_overflow false, so the pole at 0 from logarithm is
    // reported as Domain.
    if (!real_function(arg, f, false, v, why)) return false;
    out = std::get<double>(v);
    return true;
}

bool log_call(const Value* args, std::size_t n, RealFn f, Value& out, Failure& why) {
    double num, den;
    if (!log_of(args[0], f, num, why)) return false;
    if (n == 1) {
        out = num;
        return true;
    }
    if (!log_of(args[1], f, den, why)) return false;
    // A base whose logarithm is 0, as in log(8, 1), is a ZeroDivision failure. Otherwise log(8, 2)
    // is ln 8 / ln 2, which is 3 up to rounding.
    if (den == 0.0) {
        why = Failure::ZeroDivision;
        return false;
    }
    out = num / den;
    return true;
}

bool absolute(const Value& a, Value& out, Failure& why) {
    // Alternatives are chosen by index: 0 and 1 are the two integer forms, 2 a double and 3 a
    // Complex; any other is a Type failure.
    switch (a.index()) {
        case 0:
        case 1: {
            const auto* s = std::get_if<std::int64_t>(&a);
            // The small form keeps zero as it is, while the big form tests > 0, so a big zero goes
            // through negate.
            if (s ? *s >= 0 : std::get<mpz_class>(a) > 0) {
                out = a;
                return true;
            }
            return negate(a, out, why);
        }
        case 2:
            out = std::fabs(std::get<double>(a));
            return true;
        case 3: {
            const Complex c = std::get<Complex>(a);
            // An infinite part makes the modulus infinite even if the other part is NaN, so
            // infinity is checked before NaN. A finite pair whose hypot overflows is an Overflow
            // failure.
            if (std::isinf(c.re))
                out = std::fabs(c.re);
            else if (std::isinf(c.im))
                out = std::fabs(c.im);
            else if (std::isnan(c.re) || std::isnan(c.im))
                out = std::nan("");
            else {
                const double h = std::hypot(c.re, c.im);
                if (!std::isfinite(h)) {
                    why = Failure::Overflow;
                    return false;
                }
                out = h;
            }
            return true;
        }
        default:
            why = Failure::Type;
            return false;
    }
}

bool extreme(const Value* args, std::size_t n, CmpOp better, Value& out, Failure& why) {
    // The scan keeps the first best argument and replaces it only when compare reports the later
    // one strictly better, so min(1, 1.0) returns the first argument, 1, with its own type.
    std::size_t best = 0;
    for (std::size_t k = 1; k < n; ++k) {
        bool replace;
        if (!compare(better, args[k], args[best], replace, why)) return false;
        if (replace) best = k;
    }
    out = args[best];
    return true;
}

bool round_to_int(const Value& a, RealFn f, Value& out, Failure& why) {
    // Integers come back unchanged, NaN is a Domain failure, an infinity an Overflow, and any
    // other non-double a Type failure.
    if (is_int(a)) {
        out = a;
        return true;
    }
    const auto* d = std::get_if<double>(&a);
    if (!d) {
        why = Failure::Type;
        return false;
    }
    if (std::isnan(*d)) {
        why = Failure::Domain;
        return false;
    }
    if (std::isinf(*d)) {
        why = Failure::Overflow;
        return false;
    }
    const double r = f(*d);
    // Magnitudes under 9.2e18 fit in int64, whose limit is about 9.22e18; larger ones such as
    // floor(1e19) become big integers through mpz_class.
    if (std::fabs(r) < 9.2e18) {
        out = static_cast<std::int64_t>(r);
    } else {
        mpz_class z(r);
        out = make_int(std::move(z));
    }
    return true;
}

struct RealEntry {
    RealFn f;
    bool can_overflow;
};

// The functions that map one real to one real, or nullptr entries for the others.
RealEntry real_entry(Func f) {
    // Capture-free lambdas convert to RealFn. Only sinh, cosh and exp are marked can_overflow; for
    // the others an infinity from a finite argument counts as a Domain failure.
    switch (f) {
        case Func::Sin:
            return {[](double v) { return std::sin(v); }, false};
        case Func::Cos:
            return {[](double v) { return std::cos(v); }, false};
        case Func::Tan:
            return {[](double v) { return std::tan(v); }, false};
        case Func::Asin:
            return {[](double v) { return std::asin(v); }, false};
        case Func::Acos:
            return {[](double v) { return std::acos(v); }, false};
        case Func::Atan:
            return {[](double v) { return std::atan(v); }, false};
        case Func::Sinh:
            return {[](double v) { return std::sinh(v); }, true};
        case Func::Cosh:
            return {[](double v) { return std::cosh(v); }, true};
        case Func::Tanh:
            return {[](double v) { return std::tanh(v); }, false};
        case Func::Exp:
            return {[](double v) { return std::exp(v); }, true};
        case Func::Sqrt:
            return {[](double v) { return std::sqrt(v); }, false};
        case Func::Fabs:
            return {[](double v) { return std::fabs(v); }, false};
        case Func::Log:
            return {logarithm<ln>, false};
        case Func::Log10:
            return {logarithm<lg>, false};
        default:
            return {nullptr, false};
    }
}

bool arity_ok(Func f, std::size_t n) {
    // atan2 needs exactly 2 arguments, log 1 or 2, min and max at least 2, and pow 2 or 3, where a
    // third argument sends the call to pow_mod. Every other function takes exactly 1.
    switch (f) {
        case Func::Atan2:
            return n == 2;
        case Func::Log:
            return n == 1 || n == 2;
        case Func::Min:
        case Func::Max:
            return n >= 2;
        case Func::Pow:
            return n == 2 || n == 3;
        default:
            return n == 1;
    }
}

}  // namespace

NameMeaning lookup_name(std::string_view name, NameSet set) {
    NameMeaning m;
    if (name.size() == 1) {
        constexpr std::string_view kVariables = "xyiN";
        if (const auto k = kVariables.find(name[0]); k != std::string_view::npos) {
            m.kind = NameMeaning::Kind::Variable;
            m.variable = static_cast<Variable>(k);
            return m;
        }
        // Only the single letter e is the constant; longer names such as exp go on to the table.
        if (name[0] == 'e') {
            m.kind = NameMeaning::Kind::Constant;
            m.constant = std::numbers::e;
            return m;
        }
    }
    if (name == "pi") {
        m.kind = NameMeaning::Kind::Constant;
        m.constant = std::numbers::pi;
        return m;
    }
    for (const auto& entry : kFunctions) {
        // Names must match exactly, and a non-basic entry is found only in the Extended set.
        if (entry.name == name && (entry.basic || set == NameSet::Extended)) {
            m.kind = NameMeaning::Kind::Function;
            m.function = entry.func;
            return m;
        }
    }
    return m;
}

bool call_function(Func f, const Value* args, std::size_t n, Value& out, Failure& why) {
    if (!arity_ok(f, n)) {
        why = Failure::ArgCount;
        return false;
    }
    // args[0] is read only after the arity check, which requires at least one argument for every
    // function.
    const Value& a = args[0];
    // Log and Log10 have real entries but are kept out of this shortcut so that integer arguments
    // and the two-argument form go through log_call.
    if (const RealEntry e = real_entry(f); e.f && f != Func::Log && f != Func::Log10)
        return real_function(a, e.f, e.can_overflow, out, why);
    switch (f) {
        case Func::Atan2: {
            double y, x;
            if (!to_double(args[0], y, why) || !to_double(args[1], x, why)) return false;
            out = std::atan2(y, x);
            return true;
        }
        case Func::Log:
            return log_call(args, n, logarithm<ln>, out, why);
        case Func::Log10:
            return log_call(args, n, logarithm<lg>, out, why);
        case Func::Abs:
            return absolute(a, out, why);
        case Func::Min:
            return extreme(args, n, CmpOp::Lt, out, why);
        case Func::Max:
            return extreme(args, n, CmpOp::Gt, out, why);
        case Func::Pow:
            return n == 2 ? binary(BinOp::Pow, args[0], args[1], out, why)
                          : pow_mod(args[0], args[1], args[2], out, why);
        case Func::Floor:
            return round_to_int(
                a, [](double v) { return std::floor(v); }, out, why);
        case Func::Ceil:
            return round_to_int(
                a, [](double v) { return std::ceil(v); }, out, why);
        default:
            break;
    }
    // Reached by any function that has neither a real entry used above nor a case in the switch.
    why = Failure::Type;
    return false;
}

bool returns_real(Func f, std::size_t n) {
    // atan2 qualifies only with two arguments, and the functions with a real entry only with one.
    // So log with one argument qualifies, while log with two, min, max, pow, abs, floor and ceil
    // never do.
    if (f == Func::Atan2) return n == 2;
    return n == 1 && real_entry(f).f != nullptr;
}

bool call_real_function(Func f, const double* args, std::size_t n, double& out, Failure& why) {
    if (!returns_real(f, n)) {
        why = Failure::ArgCount;
        return false;
    }
    if (f == Func::Atan2) {
        // The arguments are used in y, x order, as in call_function.
        out = std::atan2(args[0], args[1]);
        return true;
    }
    const RealEntry e = real_entry(f);
    // The same apply_real checks as on the Value path give the same failures for the same inputs.
    return apply_real(args[0], e.f, e.can_overflow, out, why);
}

}  // namespace quorvex::expr
