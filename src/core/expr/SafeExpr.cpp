#include "core/expr/SafeExpr.h"

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

#include "core/expr/Lexer.h"

namespace quorvex::expr {
namespace {

std::size_t code_points(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct Rejected {
    std::string reason;
};

// Pre-order walk of the tree (a node before its children, children left to right): the first
// refused node decides, and the deepest depth and the call count are recorded on the way.
// Operator nodes and the use marker of a name sit one level below their construct.
class Checker {
public:
    explicit Checker(NameSet names) : names_(names) {}

    void visit(Node& n, int depth) {
        reach(depth);
        switch (n.kind) {
            case NodeKind::Literal:
                return;
            case NodeKind::Name:
                reach(depth + 1);
                n.meaning = lookup_name(n.name, names_);
                // A compatibility spelling of a truth-value word or None passes as a name but can
                // never be evaluated: the whole text then has no value at any point.
                if (n.name == "True" || n.name == "False" || n.name == "None") unusable_ = true;
                return;
            case NodeKind::Unary:
                if (n.unary == UnaryOp::Not || n.unary == UnaryOp::Invert) refuse(describe(n.unary));
                return visit(*n.kids[0], depth + 1);
            case NodeKind::Binary:
                visit(*n.kids[0], depth + 1);
                if (n.binary > BinaryOp::Pow) refuse(describe(n.binary));
                return visit(*n.kids[1], depth + 1);
            case NodeKind::Compare:
                visit(*n.kids[0], depth + 1);
                for (const CompareOp op : n.compare_ops)
                    if (op > CompareOp::Ge) refuse(describe(op));
                for (std::size_t k = 1; k < n.kids.size(); ++k) visit(*n.kids[k], depth + 1);
                return;
            case NodeKind::BoolOp:
            case NodeKind::IfExp:
                for (auto& kid : n.kids) visit(*kid, depth + 1);
                return;
            case NodeKind::Call: {
                ++calls_;
                const Node& callee = *n.kids[0];
                if (callee.kind != NodeKind::Name) throw Rejected{"関数呼び出しは Name のみ許可されます"};
                if (lookup_name(callee.name, names_).kind == NameMeaning::Kind::Unknown)
                    throw Rejected{fmt::format("未許可の関数: {}", callee.name)};
                for (auto& kid : n.kids) visit(*kid, depth + 1);
                return;
            }
            case NodeKind::Other:
                refuse(describe(n));
        }
    }

    int max_depth() const { return max_depth_; }
    int calls() const { return calls_; }
    bool unusable() const { return unusable_; }

private:
    void reach(int depth) { max_depth_ = std::max(max_depth_, depth); }
    [[noreturn]] static void refuse(std::string_view kind) {
        throw Rejected{fmt::format("許可されていない要素が含まれています: {}", kind)};
    }

    NameSet names_;
    int max_depth_ = 0;
    int calls_ = 0;
    bool unusable_ = false;
};

// Marks the subtrees whose kind of value is known from the text alone, so that evaluation can
// run them on plain doubles and 64-bit integers. The rules only admit operations whose result
// on those plain values is the same as the general arithmetic gives.
StaticType assign_types(Node& n) {
    for (auto& kid : n.kids) assign_types(*kid);
    auto is_number = [](StaticType t) { return t != StaticType::Unknown; };
    StaticType t = StaticType::Unknown;
    switch (n.kind) {
        case NodeKind::Literal:
            if (std::holds_alternative<double>(n.literal))
                t = StaticType::Real;
            else if (std::holds_alternative<std::int64_t>(n.literal))
                t = StaticType::Int;
            break;
        case NodeKind::Name:
            if (n.meaning.kind == NameMeaning::Kind::Constant)
                t = StaticType::Real;
            else if (n.meaning.kind == NameMeaning::Kind::Variable)
                t = n.meaning.variable == Variable::X || n.meaning.variable == Variable::Y ? StaticType::Real
                                                                                           : StaticType::Int;
            break;
        case NodeKind::Unary:
            t = n.kids[0]->type;
            break;
        case NodeKind::Binary: {
            const StaticType a = n.kids[0]->type, b = n.kids[1]->type;
            switch (n.binary) {
                case BinaryOp::Add:
                case BinaryOp::Sub:
                case BinaryOp::Mul:
                    if (a == StaticType::Int && b == StaticType::Int)
                        t = StaticType::Int;
                    else if (is_number(a) && is_number(b))
                        t = StaticType::Real;
                    break;
                case BinaryOp::Div:
                    // Integer by integer is divided exactly, on the general road.
                    if (is_number(a) && is_number(b) && (a == StaticType::Real || b == StaticType::Real))
                        t = StaticType::Real;
                    break;
                case BinaryOp::Pow:
                    // An integral exponent never leaves the reals.
                    if (a == StaticType::Real && b == StaticType::Int) t = StaticType::Real;
                    break;
                default:
                    break;
            }
            break;
        }
        case NodeKind::Call: {
            const NameMeaning& callee = n.kids[0]->meaning;
            const std::size_t count = n.kids.size() - 1;
            // Logarithms take integers of any size exactly, so only real arguments qualify there.
            const bool log = callee.kind == NameMeaning::Kind::Function &&
                             (callee.function == Func::Log || callee.function == Func::Log10);
            bool numeric_args = true;
            for (std::size_t k = 1; k < n.kids.size(); ++k)
                numeric_args = numeric_args && (log ? n.kids[k]->type == StaticType::Real : is_number(n.kids[k]->type));
            if (callee.kind == NameMeaning::Kind::Function && numeric_args && returns_real(callee.function, count))
                t = StaticType::Real;
            break;
        }
        default:
            break;
    }
    n.type = t;
    return t;
}

class Evaluator {
public:
    Evaluator(const Point& p, Failure& why) : p_(p), why_(why) {}

    bool eval(const Node& n, Value& out) {
        if (n.type == StaticType::Real) {
            double d;
            if (!eval_real(n, d)) return false;
            out = d;
            return true;
        }
        if (n.type == StaticType::Int) {
            std::int64_t v;
            if (eval_int(n, v)) {
                out = v;
                return true;
            }
            // It outgrew 64 bits: redo it exactly below.
        }
        return eval_general(n, out);
    }

private:
    // Real-typed subtrees on doubles.
    bool eval_real(const Node& n, double& out) {
        switch (n.kind) {
            case NodeKind::Literal:
                out = std::get<double>(n.literal);
                return true;
            case NodeKind::Name:
                if (n.meaning.kind == NameMeaning::Kind::Constant) {
                    out = n.meaning.constant;
                    return true;
                }
                if (n.meaning.variable == Variable::X) {
                    out = p_.x;
                    return true;
                }
                if (!p_.y) {
                    why_ = Failure::UnboundName;
                    return false;
                }
                out = *p_.y;
                return true;
            case NodeKind::Unary:
                if (!eval_real(*n.kids[0], out)) return false;
                if (n.unary == UnaryOp::Neg) out = -out;
                return true;
            case NodeKind::Binary: {
                double a, b;
                if (!operand_real(*n.kids[0], a) || !operand_real(*n.kids[1], b)) return false;
                switch (n.binary) {
                    case BinaryOp::Add:
                        out = a + b;
                        return true;
                    case BinaryOp::Sub:
                        out = a - b;
                        return true;
                    case BinaryOp::Mul:
                        out = a * b;
                        return true;
                    case BinaryOp::Div:
                        if (b == 0.0) {
                            why_ = Failure::ZeroDivision;
                            return false;
                        }
                        out = a / b;
                        return true;
                    default: {
                        Value v;
                        if (!real_power(a, b, v, why_)) return false;
                        out = std::get<double>(v);
                        return true;
                    }
                }
            }
            case NodeKind::Call: {
                double args[2];
                const std::size_t count = n.kids.size() - 1;
                for (std::size_t k = 0; k < count; ++k)
                    if (!operand_real(*n.kids[k + 1], args[k])) return false;
                return call_real_function(n.kids[0]->meaning.function, args, count, out, why_);
            }
            default:
                break;
        }
        why_ = Failure::Type;
        return false;
    }

    // An operand of a real operation, converted as the general arithmetic converts it.
    bool operand_real(const Node& n, double& out) {
        if (n.type == StaticType::Real) return eval_real(n, out);
        std::int64_t v;
        if (eval_int(n, v)) {
            out = static_cast<double>(v);
            return true;
        }
        Value big;
        return eval_general(n, big) && to_double(big, out, why_);
    }

    // Integer-typed subtrees on 64 bits; false when a value does not fit (never a failure).
    bool eval_int(const Node& n, std::int64_t& out) {
        switch (n.kind) {
            case NodeKind::Literal:
                out = std::get<std::int64_t>(n.literal);
                return true;
            case NodeKind::Name:
                out = n.meaning.variable == Variable::I ? p_.i : p_.N;
                return true;
            case NodeKind::Unary:
                if (!eval_int(*n.kids[0], out)) return false;
                return n.unary == UnaryOp::Pos || !__builtin_sub_overflow(std::int64_t{0}, out, &out);
            case NodeKind::Binary: {
                std::int64_t a, b;
                if (!eval_int(*n.kids[0], a) || !eval_int(*n.kids[1], b)) return false;
                switch (n.binary) {
                    case BinaryOp::Add:
                        return !__builtin_add_overflow(a, b, &out);
                    case BinaryOp::Sub:
                        return !__builtin_sub_overflow(a, b, &out);
                    default:
                        return !__builtin_mul_overflow(a, b, &out);
                }
            }
            default:
                return false;
        }
    }

    bool eval_general(const Node& n, Value& out) {
        switch (n.kind) {
            case NodeKind::Literal:
                out = n.literal;
                return true;
            case NodeKind::Name:
                return name(n.meaning, out);
            case NodeKind::Unary: {
                Value v;
                if (!eval(*n.kids[0], v)) return false;
                return n.unary == UnaryOp::Neg ? negate(v, out, why_) : unary_plus(v, out, why_);
            }
            case NodeKind::Binary: {
                Value a, b;
                if (!eval(*n.kids[0], a) || !eval(*n.kids[1], b)) return false;
                if (real_fast_path(static_cast<BinOp>(n.binary), a, b, out)) return true;
                return binary(static_cast<BinOp>(n.binary), a, b, out, why_);
            }
            case NodeKind::Compare:
                return comparison(n, out);
            case NodeKind::BoolOp:
                // The result is the operand that decided, not a truth value.
                for (const auto& kid : n.kids) {
                    if (!eval(*kid, out)) return false;
                    if (truthy(out) != n.is_and) return true;
                }
                return true;
            case NodeKind::IfExp: {
                Value test;
                if (!eval(*n.kids[0], test)) return false;
                return eval(*n.kids[truthy(test) ? 1 : 2], out);
            }
            case NodeKind::Call:
                return call(n, out);
            case NodeKind::Other:
                break;
        }
        why_ = Failure::Type;
        return false;
    }

    // Most points of most curves are reals mixed with small integers: handle the operations
    // that cannot fail there without the general dispatch. Anything else returns false and
    // takes the general road, which gives the same results.
    static bool real_fast_path(BinOp op, const Value& a, const Value& b, Value& out) {
        const auto* da = std::get_if<double>(&a);
        const auto* db = std::get_if<double>(&b);
        if (!da && !db) return false;
        double x, y;
        if (da)
            x = *da;
        else if (const auto* ia = std::get_if<std::int64_t>(&a))
            x = static_cast<double>(*ia);
        else
            return false;
        if (db)
            y = *db;
        else if (const auto* ib = std::get_if<std::int64_t>(&b))
            y = static_cast<double>(*ib);
        else
            return false;
        switch (op) {
            case BinOp::Add:
                out = x + y;
                return true;
            case BinOp::Sub:
                out = x - y;
                return true;
            case BinOp::Mul:
                out = x * y;
                return true;
            case BinOp::Div:
                if (y == 0.0) return false;
                out = x / y;
                return true;
            case BinOp::Pow:
                // Positive finite bases: the platform power function decides, as below.
                if (!(x > 0.0 && x != 1.0 && std::isfinite(x) && std::isfinite(y) && y != 0.0)) return false;
                {
                    errno = 0;
                    const double r = std::pow(x, y);
                    if (std::isinf(r) || (errno != 0 && !(errno == ERANGE && r == 0.0))) return false;
                    out = r;
                }
                return true;
            default:
                return false;
        }
    }

    bool name(const NameMeaning& m, Value& out) {
        switch (m.kind) {
            case NameMeaning::Kind::Variable:
                switch (m.variable) {
                    case Variable::X:
                        out = p_.x;
                        return true;
                    case Variable::Y:
                        if (!p_.y) break;
                        out = *p_.y;
                        return true;
                    case Variable::I:
                        out = p_.i;
                        return true;
                    case Variable::N:
                        out = p_.N;
                        return true;
                }
                why_ = Failure::UnboundName;
                return false;
            case NameMeaning::Kind::Constant:
                out = m.constant;
                return true;
            case NameMeaning::Kind::Function:
                out = m.function;
                return true;
            case NameMeaning::Kind::Unknown:
                break;
        }
        why_ = Failure::UnknownName;
        return false;
    }

    // a < b < c is a < b and b < c with b evaluated once, stopping at the first false.
    bool comparison(const Node& n, Value& out) {
        Value left, right;
        if (!eval(*n.kids[0], left)) return false;
        for (std::size_t k = 0; k < n.compare_ops.size(); ++k) {
            if (!eval(*n.kids[k + 1], right)) return false;
            bool holds;
            if (!compare(static_cast<CmpOp>(n.compare_ops[k]), left, right, holds, why_)) return false;
            if (!holds) {
                out = std::int64_t{0};
                return true;
            }
            left = std::move(right);
        }
        out = std::int64_t{1};
        return true;
    }

    bool call(const Node& n, Value& out) {
        Value callee;
        if (!name(n.kids[0]->meaning, callee)) return false;
        const std::size_t count = n.kids.size() - 1;
        if (count == 1) {  // the usual case, without an argument array
            Value arg;
            if (!eval(*n.kids[1], arg)) return false;
            const auto* f = std::get_if<Func>(&callee);
            if (!f) {
                why_ = Failure::NotCallable;
                return false;
            }
            return call_function(*f, &arg, 1, out, why_);
        }
        constexpr std::size_t kInline = 4;
        Value inline_args[kInline];
        std::vector<Value> many;
        Value* args = inline_args;
        if (count > kInline) {
            many.resize(count);
            args = many.data();
        }
        for (std::size_t k = 0; k < count; ++k)
            if (!eval(*n.kids[k + 1], args[k])) return false;
        const auto* f = std::get_if<Func>(&callee);
        if (!f) {
            why_ = Failure::NotCallable;
            return false;
        }
        return call_function(*f, args, count, out, why_);
    }

    const Point& p_;
    Failure& why_;
};

}  // namespace

bool CompiledExpr::evaluate(const Point& p, Value& out, Failure& why) const {
    why = Failure::None;
    if (unusable_) {
        why = Failure::UnknownName;
        return false;
    }
    return Evaluator(p, why).eval(*root_, out);
}

CompileResult _compile_safe_expr(std::string_view expr, NameSet allowed_names) {
    CompileResult result;
    if (expr.empty()) return result;
    result.status = CompileResult::Status::Rejected;
    if (code_points(expr) > kMaxExprChars) {
        result.reason = "式が長すぎます（上限 200 文字）";
        return result;
    }
    NodePtr root;
    try {
        root = parse_expression(expr);
    } catch (const SyntaxError& e) {
        result.reason = fmt::format("式の構文エラー: {}", e.what());
        return result;
    }
    Checker checker(allowed_names);
    try {
        checker.visit(*root, 1);  // the whole text is depth 0, its top construct depth 1
    } catch (const Rejected& r) {
        result.reason = r.reason;
        return result;
    }
    if (checker.max_depth() > kMaxExprDepth) {
        result.reason = "式が複雑すぎます（ネスト上限 20）";
        return result;
    }
    if (checker.calls() > kMaxExprCalls) {
        result.reason = "関数呼び出しが多すぎます（上限 50）";
        return result;
    }
    assign_types(*root);
    result.status = CompileResult::Status::Compiled;
    result.expr = std::make_shared<const CompiledExpr>(std::move(root), allowed_names, checker.unusable());
    return result;
}

PointResult evaluate_to_double(const CompileResult& compiled, const Point& p) {
    PointResult r;
    switch (compiled.status) {
        case CompileResult::Status::Empty:
            r.error = "empty expression";
            return r;
        case CompileResult::Status::Rejected:
            r.error = compiled.reason;
            return r;
        case CompileResult::Status::Compiled:
            break;
    }
    Value v;
    Failure why;
    if (!compiled.expr->evaluate(p, v, why)) {
        r.error = failure_text(why);
        return r;
    }
    double d;
    if (!to_double(v, d, why)) {
        r.error = std::holds_alternative<Complex>(v) ? failure_text(Failure::Complex) : failure_text(why);
        return r;
    }
    r.value = d;
    return r;
}

std::optional<Value> _safe_eval_expr_xy(std::string_view expr, double x, double y, std::int64_t i, std::int64_t N) {
    // Callers evaluate one text for every point of a series: keep its compiled form.
    thread_local std::string last_text;
    thread_local CompileResult last = _compile_safe_expr("", NameSet::Basic);
    if (expr != last_text) {
        last = _compile_safe_expr(expr, NameSet::Basic);
        last_text = std::string(expr);
    }
    if (last.status != CompileResult::Status::Compiled) return std::nullopt;
    Value v;
    Failure why;
    if (!last.expr->evaluate(Point{x, y, i, N}, v, why)) return std::nullopt;
    return v;
}

ExtendedExpr::ExtendedExpr(std::string_view text) : compiled_(_compile_safe_expr(text, NameSet::Extended)) {}

double ExtendedExpr::operator()(const Point& p) const {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (compiled_.status != CompileResult::Status::Compiled) return kNaN;
    Value v;
    Failure why;
    double d;
    if (!compiled_.expr->evaluate(p, v, why) || !to_double(v, d, why)) return kNaN;
    return d;
}

}  // namespace quorvex::expr
