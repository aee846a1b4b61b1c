/*
 * Tests the restricted expression language. _compile_safe_expr parses Python-style expression text
 * against a NameSet and returns a status, a reason, and a compiled expression only on success.
 * _safe_eval_expr_xy evaluates a text for one point with x, y, i and N bound and returns no value
 * on any failure. ExtendedExpr wraps evaluation into a callable on a Point that returns NaN on
 * failure. The tables pin the limits on length, nesting and calls, which constructs and which
 * syntax are refused and with what reason, and exact results for integer, real and complex
 * arithmetic.
 */
#include "core/expr/SafeExpr.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace quorvex::expr {
namespace {

using Status = CompileResult::Status;

// Joins n copies of item with sep between them; an n of zero gives an empty string.
std::string repeat_joined(const std::string& item, int n, const std::string& sep) {
    std::string out;
    for (int k = 0; k < n; ++k) out += (k ? sep : "") + item;
    return out;
}

// For n=2 this gives sin(sin(x)), so the calls nest n deep around x.
std::string nested_sin(int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += "sin(";
    out += "x";
    for (int k = 0; k < n; ++k) out += ")";
    return out;
}

// `calls` calls in a shallow tree that stays within the length limit: one call holding five
// calls, each holding the rest of the calls as arguments.
std::string many_calls(int calls) {
    // Worked for 50 calls: 44 leaf calls are shared 8, 9, 9, 9, 9 over the five groups, and the
    // five group calls plus the outer one make 50. Each group takes the remaining leaves divided
    // by the groups left, so the shares differ by at most one.
    int leaves = calls - 6;
    std::string out = "x(";
    for (int group = 0; group < 5; ++group) {
        const int here = leaves / (5 - group);
        leaves -= here;
        out += (group ? ",x(" : "x(") + repeat_joined("x()", here, ",") + ")";
    }
    return out + ")";
}

// Each constant is a reason text the compiler gives. The last two are only beginnings, followed by
// the refused construct or by the parser's message.
constexpr const char* kTooLong = "式が長すぎます（上限 200 文字）";
constexpr const char* kDisallowed = "許可されていない要素が含まれています: ";
constexpr const char* kCallee = "関数呼び出しは Name のみ許可されます";
constexpr const char* kTooDeep = "式が複雑すぎます（ネスト上限 20）";
constexpr const char* kTooManyCalls = "関数呼び出しが多すぎます（上限 50）";
constexpr const char* kSyntax = "式の構文エラー: ";

// prefix defaults to false, so most cases compare the whole reason, including the empty reason of
// a success.
struct CompileCase {
    std::string text;
    NameSet names;
    Status status;
    std::string reason;  // exact, or the fixed beginning for texts that name a detail
    bool prefix = false;
};

// The length limit counts characters, not bytes, and is checked before parsing, so 201 open
// parentheses fail on length, not on syntax. Nesting allows up to a 19-term sum and 18 nested sin
// calls, and 50 calls is the most allowed. fabs, floor and ceil pass only with NameSet::Extended.
TEST(CompileSafeExpr, AcceptsOrRejectsWithTheExactReason) {
    const std::string x200 = "x" + std::string(197, ' ') + "+1";     // exactly 200 characters
    // The full-width letters take three UTF-8 bytes each but count as one character each, so this
    // text has more than 200 bytes yet is accepted; one more character tips it over.
    const std::string fw200 = "ｓｉｎ(ｘ)" + std::string(194, ' ');  // 200 characters, more bytes
    // A callee must be a plain name, so an attribute or a call result as callee fails with
    // kCallee. Calling a variable or a constant (x(1), pi()) and using an unknown name z pass
    // compilation and fail only at evaluation. Syntax cases cover leading-zero and badly
    // underscored numbers, full-width digits and operators outside names, a leading space, and a
    // newline outside brackets, while a newline and a comment inside parentheses compile.
    const CompileCase cases[] = {
        {"", NameSet::Basic, Status::Empty, ""},
        {"x", NameSet::Basic, Status::Compiled, ""},
        {x200, NameSet::Basic, Status::Compiled, ""},
        {x200 + "0", NameSet::Basic, Status::Rejected, kTooLong},
        {fw200, NameSet::Basic, Status::Compiled, ""},
        {fw200 + "1", NameSet::Basic, Status::Rejected, kTooLong},
        {std::string(201, '('), NameSet::Basic, Status::Rejected, kTooLong},  // before parsing
        {repeat_joined("x", 19, "+"), NameSet::Basic, Status::Compiled, ""},
        {repeat_joined("x", 20, "+"), NameSet::Basic, Status::Rejected, kTooDeep},
        {nested_sin(18), NameSet::Basic, Status::Compiled, ""},
        {nested_sin(19), NameSet::Basic, Status::Rejected, kTooDeep},
        {"-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-1))))))))))))))))))", NameSet::Basic, Status::Compiled, ""},
        {many_calls(50), NameSet::Basic, Status::Compiled, ""},
        {many_calls(51), NameSet::Basic, Status::Rejected, kTooManyCalls},
        {"math.sin(x)", NameSet::Basic, Status::Rejected, kCallee},
        {"sin(x)(1)", NameSet::Basic, Status::Rejected, kCallee},
        {"foo(x)", NameSet::Basic, Status::Rejected, "未許可の関数: foo"},
        {"fabs(x)", NameSet::Basic, Status::Rejected, "未許可の関数: fabs"},
        {"floor(x)", NameSet::Basic, Status::Rejected, "未許可の関数: floor"},
        {"ceil(x)", NameSet::Basic, Status::Rejected, "未許可の関数: ceil"},
        {"fabs(x) + floor(x) + ceil(x)", NameSet::Extended, Status::Compiled, ""},
        {"x(1) + pi()", NameSet::Basic, Status::Compiled, ""},  // fails later, at evaluation
        {"z", NameSet::Basic, Status::Compiled, ""},
        // The first refused node in pre-order decides.
        {"foo(x.real)", NameSet::Basic, Status::Rejected, "未許可の関数: foo"},
        {"x.real + foo(1)", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"min(x, y, key=1)", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"min(*x)", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"not x", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"~x", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x & 1", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x << 1", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x @ y", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x in y", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x is not y", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"True", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"None", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"'abc'", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"f'{x}'", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"[1, 2]", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"(1, 2)", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x, y", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"{1: 2}", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"[x for x in y]", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x[0]", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x.real", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"(y := 1)", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"lambda: 1", NameSet::Basic, Status::Rejected, kDisallowed, true},
        {"x +", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"y := 1", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"x if y", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"f(a=1, b)", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"007", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"1__0", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"1_", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"0b102", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"1abc", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"１+1", NameSet::Basic, Status::Rejected, kSyntax, true},  // full-width digit
        {"x＋1", NameSet::Basic, Status::Rejected, kSyntax, true},  // full-width operator
        {" x", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"x\ny", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"(x\n+1) # note\n", NameSet::Basic, Status::Compiled, ""},
        {"'open", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"(x", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"x)", NameSet::Basic, Status::Rejected, kSyntax, true},
        {"1if x else 2", NameSet::Basic, Status::Compiled, ""},
        // Names are judged character by character as typed: a character that is no letter,
        // digit or underscore is refused even where its normal form would be one, and the
        // refusal names it (also when it is the last one of the name).
        {"x\u00B2", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\u00B2' (U+00B2) (column 2)"},
        {"x\u00BD", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\u00BD' (U+00BD) (column 2)"},
        {"\u33C2", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\u33C2' (U+33C2) (column 1)"},
        {"a\uFDFAb", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\uFDFA' (U+FDFA) (column 2)"},
        {"\uFF58\u309B + 1", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\u309B' (U+309B) (column 2)"},
        {"\u00B2 + x", NameSet::Basic, Status::Rejected,
         std::string(kSyntax) + "invalid character '\u00B2' (U+00B2) (column 1)"},
        {"\uFF58\uFF11 + \u03B1_\u0E01\u0E33", NameSet::Basic, Status::Compiled, ""},  // full-width digit inside a name
    };
    // Each case checks the status, the reason, and that a compiled expression is returned exactly
    // when the status is Compiled; the reason is streamed on a status mismatch to show why.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CompileResult r = _compile_safe_expr(c.text, c.names);
        EXPECT_EQ(r.status, c.status) << r.reason;
        if (c.prefix)
            EXPECT_TRUE(r.reason.starts_with(c.reason)) << r.reason;
        else
            EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.expr != nullptr, c.status == Status::Compiled);
    }
}

// The detail after kDisallowed is the operator's symbol or a short name for the construct.
TEST(CompileSafeExpr, NamesTheRefusedConstruct) {
    EXPECT_EQ(_compile_safe_expr("x & 1", NameSet::Basic).reason, std::string(kDisallowed) + "&");
    EXPECT_EQ(_compile_safe_expr("x.real", NameSet::Basic).reason, std::string(kDisallowed) + "attribute access");
}

// A Value that result_to_double cannot turn into a double also counts as no value, so kAbsent
// covers both failed results and results that do not convert.
constexpr double kAbsent = -12345.678;  // marks "no value" in the tables below
// NaN compares unequal to itself, so expect_value checks it with isnan instead of EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// i and n are 64-bit so that N can reach 9e18 in the logarithm case.
struct EvalCase {
    std::string text;
    double x, y;
    std::int64_t i, n;
    double want;  // kAbsent: no value
};

void expect_value(const std::optional<Value>& got, double want) {
    if (want == kAbsent) {
        EXPECT_FALSE(got && result_to_double(*got)) << "unexpected value";
        return;
    }
    ASSERT_TRUE(got.has_value());
    const auto d = result_to_double(*got);
    ASSERT_TRUE(d.has_value());
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(*d)) << *d;
    else
        EXPECT_EQ(*d, want);
}

// Powers bind right to left and tighter than unary minus, so -2**2 is -4 and 2**3**2 is 512. /
// divides as reals, and // and % floor: -7 // 2 floors -3.5 to -4, and -7 % 3 is -7 - 3*(-3) = 2.
// With big integers, (2**70 + 3) // -2 is -(2**69) - 2, so adding 2**69 leaves -2. Comparisons
// give 1 or 0, and/or return an operand, and NaN compares false except with !=, so min keeps NaN
// only when it comes first.
TEST(SafeEvalExprXy, ComputesTheDocumentedValues) {
    // pow(3, -1, 7) is 5 because 3*5 = 15 leaves 1 mod 7, and pow(2, 10, -7) turns 1024 mod 7 = 2
    // into 2 - 7 = -5 to take the divisor's sign. Integers wider than a double stay exact:
    // log(10**400) is 400 ln 10, 2**53 + 1 rounds to the even 2**53 only when converted, and it
    // compares unequal to 2.0**53. The literal 1e309 reads as infinity.
    const EvalCase cases[] = {
        {"x", 2.5, 0, 0, 1, 2.5},
        {"", 1, 1, 0, 1, kAbsent},
        {"ｓｉｎ(ｘ)", 1.0, 0, 0, 1, std::sin(1.0)},
        {"-2**2", 0, 0, 0, 1, -4},
        {"2**-1", 0, 0, 0, 1, 0.5},
        {"2**3**2", 0, 0, 0, 1, 512},
        {"i / N", 0, 0, 3, 4, 0.75},
        {"i // 2", 0, 0, 7, 1, 3},
        {"N % 2", 0, 0, 0, 7, 1},
        {"-7 // 2", 0, 0, 0, 1, -4},
        {"-7 % 3", 0, 0, 0, 1, 2},
        {"7 % -3", 0, 0, 0, 1, -2},
        {"7.5 // 2", 0, 0, 0, 1, 3},
        {"-7.5 % 2", 0, 0, 0, 1, 0.5},
        // Floor division rounds toward minus infinity and the remainder takes the divisor's
        // sign, for every sign combination, integers and reals, small and big.
        {"7 // 2", 0, 0, 0, 1, 3},
        {"7 // -2", 0, 0, 0, 1, -4},
        {"-7 // -2", 0, 0, 0, 1, 3},
        {"7 % 2", 0, 0, 0, 1, 1},
        {"7 % -2", 0, 0, 0, 1, -1},
        {"-7 % 2", 0, 0, 0, 1, 1},
        {"-7 % -2", 0, 0, 0, 1, -1},
        {"7.5 // -2", 0, 0, 0, 1, -4},
        {"-7.5 // 2", 0, 0, 0, 1, -4},
        {"-7.5 // -2", 0, 0, 0, 1, 3},
        {"7.5 % 2", 0, 0, 0, 1, 1.5},
        {"7.5 % -2", 0, 0, 0, 1, -0.5},
        {"-7.5 % -2", 0, 0, 0, 1, -1.5},
        {"(2**70 + 3) // -2 + 2**69", 0, 0, 0, 1, -2},
        {"(-(2**70) - 3) // -2 - 2**69", 0, 0, 0, 1, 1},
        {"(2**70 + 3) % -4", 0, 0, 0, 1, -1},
        {"(-(2**70) - 3) % 4", 0, 0, 0, 1, 1},
        {"(x > 0) * x", 3, 0, 0, 1, 3},
        {"(x > 0) * x", -3, 0, 0, 1, 0},
        {"x > 0 and 1 or -1", 2, 0, 0, 1, 1},
        {"x > 0 and 1 or -1", -2, 0, 0, 1, -1},
        {"x > 0 and 1 or -1", 0, 0, 0, 1, -1},
        {"0 and 1/0", 0, 0, 0, 1, 0},  // and/or stop early and return the operand
        {"y or 1/0", 0, 5, 0, 1, 5},
        {"1 if x else 1/0", 1, 0, 0, 1, 1},  // only the chosen branch runs
        {"0 < x < 2", 1, 0, 0, 1, 1},
        {"0 < x < 2", 3, 0, 0, 1, 0},
        {"2 < x < 1/0", 1, 0, 0, 1, 0},  // the chain stops at the first false link
        {"(1e309 - 1e309) != (1e309 - 1e309)", 0, 0, 0, 1, 1},
        {"(1e309 - 1e309) == (1e309 - 1e309)", 0, 0, 0, 1, 0},
        {"(1e309 - 1e309) < 1", 0, 0, 0, 1, 0},
        {"min(1e309 - 1e309, 1)", 0, 0, 0, 1, kNaN},
        {"min(1, 1e309 - 1e309)", 0, 0, 0, 1, 1},
        {"max(2, 1e309 - 1e309, 3)", 0, 0, 0, 1, 3},
        {"(1e309 - 1e309) or 5", 0, 0, 0, 1, kNaN},  // NaN counts as non-zero
        {"min(x, y, 7)", 4, 9, 0, 1, 4},
        {"max(i, N)", 0, 0, 2, 5, 5},
        {"pow(2, 10)", 0, 0, 0, 1, 1024},
        {"pow(3, -1, 7)", 0, 0, 0, 1, 5},
        {"pow(2, 10, -7)", 0, 0, 0, 1, -5},
        {"pow(2, -1, 4)", 0, 0, 0, 1, kAbsent},
        {"pow(2.0, 2, 3)", 0, 0, 0, 1, kAbsent},
        {"abs(-3)", 0, 0, 0, 1, 3},
        {"atan2(1, -1)", 0, 0, 0, 1, std::atan2(1.0, -1.0)},
        {"log(8, 2)", 0, 0, 0, 1, std::log(8.0) / std::log(2.0)},
        {"log10(1000)", 0, 0, 0, 1, 3},
        {"log(10**400)", 0, 0, 0, 1, 921.0340371976182},
        // 64-bit products that outgrow a double keep their exact logarithm.
        {"log(N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N)", 0, 0, 0, 9'000'000'000'000'000'000, 741.9438562708937},
        {"10**400 / 10**399", 0, 0, 0, 1, 10},
        {"2**53 + 1", 0, 0, 0, 1, 9007199254740992.0},  // ties go to even
        {"2**53 + 3", 0, 0, 0, 1, 9007199254740996.0},
        {"(2**53 + 1) == 2.0**53", 0, 0, 0, 1, 0},  // compared exactly
        {"1_000 + 0x1F + 0o17 + 0b101", 0, 0, 0, 1, 1000 + 31 + 15 + 5},
        {"1. + .5 + 1.5e-3 + 2E6", 0, 0, 0, 1, 1.0 + 0.5 + 1.5e-3 + 2e6},
        {"0_0 + 00", 0, 0, 0, 1, 0},
        {"abs(3 + 4j)", 0, 0, 0, 1, 5},
        {"(1j) ** 2 == -1", 0, 0, 0, 1, 1},
        {"e * pi", 0, 0, 0, 1, 2.718281828459045 * 3.141592653589793},
        // Failures of one point.
        {"sqrt(-1)", 0, 0, 0, 1, kAbsent},
        {"log(0)", 0, 0, 0, 1, kAbsent},
        {"log(x, 1)", 5, 0, 0, 1, kAbsent},
        {"asin(1.5)", 0, 0, 0, 1, kAbsent},
        {"1/0", 0, 0, 0, 1, kAbsent},
        {"x / y", 1, 0, 0, 1, kAbsent},
        {"i // 0", 0, 0, 1, 1, kAbsent},
        {"x % 0.0", 1, 0, 0, 1, kAbsent},
        {"0 ** -1", 0, 0, 0, 1, kAbsent},
        {"exp(1000)", 0, 0, 0, 1, kAbsent},
        {"cosh(1000)", 0, 0, 0, 1, kAbsent},
        {"10.0 ** 400", 0, 0, 0, 1, kAbsent},
        {"x(1)", 0, 0, 0, 1, kAbsent},
        {"pi()", 0, 0, 0, 1, kAbsent},
        {"z", 0, 0, 0, 1, kAbsent},
        {"min(x)", 0, 0, 0, 1, kAbsent},
        {"sin(x, y)", 0, 0, 0, 1, kAbsent},
        {"sin(1e309)", 0, 0, 0, 1, kAbsent},
        {"(-8) ** (1/3)", 0, 0, 0, 1, kAbsent},  // complex
        {"1j", 0, 0, 0, 1, kAbsent},
        {"1j < 2", 0, 0, 0, 1, kAbsent},
        {"sin", 0, 0, 0, 1, kAbsent},
        {"2**1024", 0, 0, 0, 1, kAbsent},  // too large for a double
        {"9**9**9", 0, 0, 0, 1, kAbsent},  // refused instead of computed
        // Modular powers whose work would be out of all proportion are refused the same way,
        // before computing; ordinary ones still work.
        {"pow(3, 2**99999, 2**99999 - 1) % 1000", 0, 0, 0, 1, kAbsent},
        {"pow(3, -(2**99999), 2**99999 - 1) % 1000", 0, 0, 0, 1, kAbsent},
        {"pow(3, 10**3000, 2**4096 + 1) % 1000", 0, 0, 0, 1, kAbsent},
        {"pow(2, 1000, 10**9 + 7)", 0, 0, 0, 1, 688423210},
        {"pow(3, 2**2047 + 12345, 2**2048 + 981) % 10**6", 0, 0, 0, 1, 204469},
        {"pow(3, 2**99999, 1)", 0, 0, 0, 1, 0},
        {"2**1000 // 2**990", 0, 0, 0, 1, 1024},
        {"Ｔｒｕｅ or 1", 0, 0, 0, 1, kAbsent},
        // A real overflow of + - * is infinity, not a failure; callers drop it.
        {"1e308 * 10", 0, 0, 0, 1, std::numeric_limits<double>::infinity()},
    };
    // Every table text goes through _safe_eval_expr_xy, so syntax and name errors count as no
    // value just as evaluation failures do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expect_value(_safe_eval_expr_xy(c.text, c.x, c.y, c.i, c.n), c.want);
    }
}

TEST(SafeEvalExprXy, IntegerArithmeticStaysExact) {
    // With i=7 and N=5 this is 3 * 10**30 + 1, and the result stays an mpz_class integer, while /
    // gives a double even when the quotient is whole, as in 4 / 2.
    const auto v = _safe_eval_expr_xy("i // 2 * 10**30 + N % 2", 0, 0, 7, 5);
    ASSERT_TRUE(v.has_value());
    ASSERT_TRUE(std::holds_alternative<mpz_class>(*v));
    EXPECT_EQ(std::get<mpz_class>(*v), mpz_class("3000000000000000000000000000001"));
    EXPECT_TRUE(std::holds_alternative<double>(*_safe_eval_expr_xy("i / N", 0, 0, 4, 2)));
}

TEST(SafeEvalExprXy, AFailingPointLeavesTheNextOneAlone) {
    // Failing and valid inputs alternate, including a text that does not parse, to show that each
    // call starts afresh.
    EXPECT_FALSE(_safe_eval_expr_xy("sqrt(x)", -1, 0, 0, 2).has_value());
    expect_value(_safe_eval_expr_xy("sqrt(x)", 4, 0, 1, 2), 2);
    EXPECT_FALSE(_safe_eval_expr_xy("sqrt(", 4, 0, 1, 2).has_value());
    expect_value(_safe_eval_expr_xy("sqrt(x)", 9, 0, 1, 2), 3);
}

TEST(ExtendedExpr, UsesTheExtendedNamesAndTheCallersVariables) {
    // floor(2.5) + ceil(2.5) + fabs(-2.5) = 2 + 3 + 2.5. Point holds x, an optional y, i and N,
    // and every failure comes back as NaN: an infinite or NaN argument to floor, an unbound y, an
    // unknown function or an empty text.
    const ExtendedExpr floor_x("floor(x) + ceil(x) + fabs(-x)");
    EXPECT_EQ(floor_x(Point{2.5, std::nullopt, 0, 1}), 2 + 3 + 2.5);
    EXPECT_TRUE(std::isnan(ExtendedExpr("floor(x)")(Point{std::numeric_limits<double>::infinity(), {}, 0, 1})));
    EXPECT_TRUE(std::isnan(ExtendedExpr("floor(x)")(Point{kNaN, {}, 0, 1})));
    // The function plot binds no y; the analysis transform does.
    EXPECT_TRUE(std::isnan(ExtendedExpr("x + y")(Point{1, std::nullopt, 0, 1})));
    EXPECT_EQ(ExtendedExpr("x + y")(Point{1, 2.0, 0, 1}), 3);
    EXPECT_TRUE(std::isnan(ExtendedExpr("foo(x)")(Point{1, 2.0, 0, 1})));
    EXPECT_TRUE(std::isnan(ExtendedExpr("")(Point{1, 2.0, 0, 1})));
    EXPECT_EQ(ExtendedExpr("i * 1.0 / N")(Point{0, {}, 1, 4}), 0.25);
}

}  // namespace
}  // namespace quorvex::expr
