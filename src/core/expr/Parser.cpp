#include "core/expr/Parser.h"

#include <fmt/format.h>

#include "core/expr/Lexer.h"

namespace quorvex::expr {
namespace {

NodePtr make(NodeKind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
}

NodePtr make_other(OtherKind other, std::vector<NodePtr> kids = {}) {
    auto n = make(NodeKind::Other);
    n->other = other;
    n->kids = std::move(kids);
    return n;
}

// Recursive descent, one function per precedence level, lowest first.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    NodePtr top() {
        NodePtr e = expressions();
        while (peek().kind == TokenKind::Newline) ++p_;
        if (peek().kind != TokenKind::End) fail();
        return e;
    }

private:
    const Token& peek(std::size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    bool op(std::string_view s, std::size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Op && peek(ahead).text == s;
    }
    bool kw(std::string_view s, std::size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Keyword && peek(ahead).text == s;
    }
    bool accept_op(std::string_view s) {
        if (!op(s)) return false;
        ++p_;
        return true;
    }
    bool accept_kw(std::string_view s) {
        if (!kw(s)) return false;
        ++p_;
        return true;
    }
    void expect_op(std::string_view s) {
        if (!accept_op(s)) fail();
    }

    [[noreturn]] void fail(std::string_view what = "invalid syntax") const {
        const Token& t = peek();
        if (t.kind == TokenKind::End || t.kind == TokenKind::Newline)
            throw SyntaxError(fmt::format("{} at the end of the expression", what));
        throw SyntaxError(fmt::format("{} (column {})", what, t.column));
    }

    bool starts_expression() const {
        const Token& t = peek();
        switch (t.kind) {
            case TokenKind::Name:
            case TokenKind::Number:
            case TokenKind::String:
                return true;
            case TokenKind::Keyword:
                return t.text == "not" || t.text == "lambda" || t.text == "await" || t.text == "True" ||
                       t.text == "False" || t.text == "None";
            case TokenKind::Op:
                return t.text == "(" || t.text == "[" || t.text == "{" || t.text == "-" || t.text == "+" ||
                       t.text == "~" || t.text == "...";
            default:
                return false;
        }
    }

    // The top level: one expression, or a tuple of them.
    NodePtr expressions() {
        NodePtr first = expression();
        if (!op(",")) return first;
        std::vector<NodePtr> items;
        items.push_back(std::move(first));
        while (accept_op(",") && starts_expression()) items.push_back(expression());
        return make_other(OtherKind::Tuple, std::move(items));
    }

    NodePtr expression() {
        if (kw("lambda")) return lambda();
        NodePtr body = disjunction();
        if (!accept_kw("if")) return body;
        NodePtr test = disjunction();
        if (!accept_kw("else")) fail("expected 'else' after 'if' expression");
        NodePtr orelse = expression();
        auto n = make(NodeKind::IfExp);
        n->kids.push_back(std::move(test));
        n->kids.push_back(std::move(body));
        n->kids.push_back(std::move(orelse));
        return n;
    }

    NodePtr lambda() {
        ++p_;
        std::vector<NodePtr> parts;
        while (!op(":")) {
            if (accept_op("/")) {
            } else if (accept_op("*")) {
                if (peek().kind == TokenKind::Name)
                    ++p_;
                else if (!op(",") || peek(1).kind != TokenKind::Name)
                    fail("named arguments must follow bare *");
            } else if (accept_op("**")) {
                if (peek().kind != TokenKind::Name) fail();
                ++p_;
            } else if (peek().kind == TokenKind::Name) {
                ++p_;
                if (accept_op("=")) parts.push_back(expression());
            } else {
                fail();
            }
            if (!accept_op(",")) break;
        }
        expect_op(":");
        parts.push_back(expression());
        return make_other(OtherKind::Lambda, std::move(parts));
    }

    // An expression that may also be an assignment expression "name := value".
    NodePtr named_expression() {
        if (peek().kind == TokenKind::Name && op(":=", 1)) {
            p_ += 2;
            std::vector<NodePtr> parts;
            parts.push_back(expression());
            return make_other(OtherKind::NamedExpr, std::move(parts));
        }
        return expression();
    }

    NodePtr star_named_expression() {
        if (accept_op("*")) {
            std::vector<NodePtr> parts;
            parts.push_back(bitor_());
            return make_other(OtherKind::Starred, std::move(parts));
        }
        return named_expression();
    }

    NodePtr bool_chain(bool is_and) {
        NodePtr first = is_and ? inversion() : conjunction();
        const std::string_view word = is_and ? "and" : "or";
        if (!kw(word)) return first;
        auto n = make(NodeKind::BoolOp);
        n->is_and = is_and;
        n->kids.push_back(std::move(first));
        while (accept_kw(word)) n->kids.push_back(is_and ? inversion() : conjunction());
        return n;
    }
    NodePtr disjunction() { return bool_chain(false); }
    NodePtr conjunction() { return bool_chain(true); }

    NodePtr inversion() {
        if (!accept_kw("not")) return comparison();
        auto n = make(NodeKind::Unary);
        n->unary = UnaryOp::Not;
        n->kids.push_back(inversion());
        return n;
    }

    bool compare_op(CompareOp& out) {
        static constexpr std::pair<std::string_view, CompareOp> kOps[]{
            {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
            {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge},
        };
        for (const auto& [text, value] : kOps) {
            if (accept_op(text)) {
                out = value;
                return true;
            }
        }
        if (accept_kw("in")) {
            out = CompareOp::In;
        } else if (kw("not") && kw("in", 1)) {
            p_ += 2;
            out = CompareOp::NotIn;
        } else if (accept_kw("is")) {
            out = accept_kw("not") ? CompareOp::IsNot : CompareOp::Is;
        } else {
            return false;
        }
        return true;
    }

    NodePtr comparison() {
        NodePtr left = bitor_();
        CompareOp cop;
        if (!compare_op(cop)) return left;
        auto n = make(NodeKind::Compare);
        n->kids.push_back(std::move(left));
        do {
            n->compare_ops.push_back(cop);
            n->kids.push_back(bitor_());
        } while (compare_op(cop));
        return n;
    }

    using Level = NodePtr (Parser::*)();
    NodePtr left_assoc(Level next, std::initializer_list<std::pair<std::string_view, BinaryOp>> ops) {
        NodePtr left = (this->*next)();
        for (;;) {
            const BinaryOp* found = nullptr;
            for (const auto& entry : ops) {
                if (op(entry.first)) found = &entry.second;
            }
            if (!found) return left;
            ++p_;
            auto n = make(NodeKind::Binary);
            n->binary = *found;
            n->kids.push_back(std::move(left));
            n->kids.push_back((this->*next)());
            left = std::move(n);
        }
    }
    NodePtr bitor_() { return left_assoc(&Parser::bitxor, {{"|", BinaryOp::BitOr}}); }
    NodePtr bitxor() { return left_assoc(&Parser::bitand_, {{"^", BinaryOp::BitXor}}); }
    NodePtr bitand_() { return left_assoc(&Parser::shift, {{"&", BinaryOp::BitAnd}}); }
    NodePtr shift() { return left_assoc(&Parser::sum, {{"<<", BinaryOp::LShift}, {">>", BinaryOp::RShift}}); }
    NodePtr sum() { return left_assoc(&Parser::term, {{"+", BinaryOp::Add}, {"-", BinaryOp::Sub}}); }
    NodePtr term() {
        return left_assoc(&Parser::factor, {{"*", BinaryOp::Mul},
                                            {"/", BinaryOp::Div},
                                            {"//", BinaryOp::FloorDiv},
                                            {"%", BinaryOp::Mod},
                                            {"@", BinaryOp::MatMult}});
    }

    // A sign binds looser than ** on its right: -2**2 is -(2**2), 2**-1 is 2**(-1).
    NodePtr factor() {
        UnaryOp u;
        if (op("-"))
            u = UnaryOp::Neg;
        else if (op("+"))
            u = UnaryOp::Pos;
        else if (op("~"))
            u = UnaryOp::Invert;
        else
            return power();
        ++p_;
        auto n = make(NodeKind::Unary);
        n->unary = u;
        n->kids.push_back(factor());
        return n;
    }

    NodePtr power() {
        NodePtr base;
        if (accept_kw("await")) {
            std::vector<NodePtr> parts;
            parts.push_back(primary());
            base = make_other(OtherKind::Await, std::move(parts));
        } else {
            base = primary();
        }
        if (!accept_op("**")) return base;
        auto n = make(NodeKind::Binary);
        n->binary = BinaryOp::Pow;
        n->kids.push_back(std::move(base));
        n->kids.push_back(factor());
        return n;
    }

    NodePtr primary() {
        NodePtr a = atom();
        for (;;) {
            if (accept_op(".")) {
                if (peek().kind != TokenKind::Name) fail();
                ++p_;
                std::vector<NodePtr> parts;
                parts.push_back(std::move(a));
                a = make_other(OtherKind::Attribute, std::move(parts));
            } else if (op("(")) {
                a = call(std::move(a));
            } else if (accept_op("[")) {
                std::vector<NodePtr> parts;
                parts.push_back(std::move(a));
                subscript_items(parts);
                a = make_other(OtherKind::Subscript, std::move(parts));
            } else {
                return a;
            }
        }
    }

    NodePtr call(NodePtr callee) {
        ++p_;  // "("
        auto n = make(NodeKind::Call);
        n->kids.push_back(std::move(callee));
        std::vector<NodePtr> keywords;
        bool seen_keyword = false, seen_double_star = false;
        while (!op(")")) {
            if (accept_op("*")) {
                if (seen_double_star) fail("iterable argument unpacking follows keyword argument unpacking");
                std::vector<NodePtr> parts;
                parts.push_back(expression());
                n->kids.push_back(make_other(OtherKind::Starred, std::move(parts)));
            } else if (accept_op("**")) {
                seen_double_star = true;
                std::vector<NodePtr> parts;
                parts.push_back(expression());
                keywords.push_back(make_other(OtherKind::DoubleStarred, std::move(parts)));
            } else if (peek().kind == TokenKind::Name && op("=", 1)) {
                p_ += 2;
                seen_keyword = true;
                std::vector<NodePtr> parts;
                parts.push_back(expression());
                keywords.push_back(make_other(OtherKind::Keyword, std::move(parts)));
            } else {
                if (seen_keyword || seen_double_star) fail("positional argument follows keyword argument");
                NodePtr arg = named_expression();
                if (kw("for") || (kw("async") && kw("for", 1))) {
                    // A generator argument must be the only argument.
                    const bool alone = n->kids.size() == 1 && keywords.empty();
                    std::vector<NodePtr> parts;
                    parts.push_back(std::move(arg));
                    comprehension_clauses(parts);
                    if (!alone || !op(")")) fail("generator expression must be parenthesized");
                    arg = make_other(OtherKind::GeneratorExp, std::move(parts));
                }
                n->kids.push_back(std::move(arg));
            }
            if (!accept_op(",")) break;
        }
        expect_op(")");
        for (auto& k : keywords) n->kids.push_back(std::move(k));
        return n;
    }

    void subscript_items(std::vector<NodePtr>& parts) {
        if (op("]")) fail();
        do {
            if (op("]")) break;
            if (accept_op("*")) {
                parts.push_back(bitor_());
                continue;
            }
            if (!op(":")) parts.push_back(named_expression());
            if (accept_op(":")) {
                if (!op(":") && !op("]") && !op(",")) parts.push_back(expression());
                if (accept_op(":") && !op("]") && !op(",")) parts.push_back(expression());
            }
        } while (accept_op(","));
        expect_op("]");
    }

    void comprehension_clauses(std::vector<NodePtr>& parts) {
        while (kw("for") || (kw("async") && kw("for", 1))) {
            if (kw("async")) ++p_;
            ++p_;
            NodePtr target = targets();
            if (!accept_kw("in")) fail();
            parts.push_back(std::move(target));
            parts.push_back(disjunction());
            while (accept_kw("if")) parts.push_back(disjunction());
        }
    }

    static bool assignable(const Node& n) {
        if (n.kind == NodeKind::Name) return true;
        if (n.kind != NodeKind::Other) return false;
        switch (n.other) {
            case OtherKind::Attribute:
            case OtherKind::Subscript:
                return true;
            case OtherKind::Starred:
                return assignable(*n.kids[0]);
            case OtherKind::Tuple:
            case OtherKind::List:
                for (const auto& k : n.kids)
                    if (!assignable(*k)) return false;
                return true;
            default:
                return false;
        }
    }

    // The loop variables of a comprehension.
    NodePtr targets() {
        std::vector<NodePtr> items;
        do {
            if (op("in") || kw("in")) break;
            if (accept_op("*")) {
                std::vector<NodePtr> parts;
                parts.push_back(bitor_());
                items.push_back(make_other(OtherKind::Starred, std::move(parts)));
            } else {
                items.push_back(bitor_());
            }
        } while (accept_op(","));
        if (items.empty()) fail();
        NodePtr t = items.size() == 1 ? std::move(items[0]) : make_other(OtherKind::Tuple, std::move(items));
        if (!assignable(*t)) fail("cannot assign to this target");
        return t;
    }

    // Items of a display up to the closing bracket.
    void display_items(std::vector<NodePtr>& items, std::string_view close) {
        while (accept_op(",")) {
            if (op(close)) break;
            items.push_back(star_named_expression());
        }
        expect_op(close);
    }

    NodePtr atom() {
        const Token& t = peek();
        switch (t.kind) {
            case TokenKind::Name: {
                auto n = make(NodeKind::Name);
                n->name = t.text;
                ++p_;
                return n;
            }
            case TokenKind::Number: {
                auto n = make(NodeKind::Literal);
                n->literal = t.number;
                ++p_;
                return n;
            }
            case TokenKind::String:
                while (peek().kind == TokenKind::String) ++p_;
                return make_other(OtherKind::String);
            case TokenKind::Keyword:
                if (t.text == "True" || t.text == "False") {
                    ++p_;
                    return make_other(OtherKind::Bool);
                }
                if (t.text == "None") {
                    ++p_;
                    return make_other(OtherKind::None);
                }
                fail();
            case TokenKind::Op:
                if (accept_op("...")) return make_other(OtherKind::Ellipsis);
                if (accept_op("(")) return parenthesised();
                if (accept_op("[")) return list_display();
                if (accept_op("{")) return brace_display();
                fail();
            default:
                fail();
        }
    }

    NodePtr parenthesised() {
        if (accept_op(")")) return make_other(OtherKind::Tuple);
        if (kw("yield")) fail("'yield' is not supported here");
        NodePtr first = star_named_expression();
        if (kw("for") || (kw("async") && kw("for", 1))) {
            std::vector<NodePtr> parts;
            parts.push_back(std::move(first));
            comprehension_clauses(parts);
            expect_op(")");
            return make_other(OtherKind::GeneratorExp, std::move(parts));
        }
        if (op(",")) {
            std::vector<NodePtr> items;
            items.push_back(std::move(first));
            display_items(items, ")");
            return make_other(OtherKind::Tuple, std::move(items));
        }
        expect_op(")");
        if (first->kind == NodeKind::Other && first->other == OtherKind::Starred)
            fail("cannot use starred expression here");
        return first;
    }

    NodePtr list_display() {
        std::vector<NodePtr> items;
        if (accept_op("]")) return make_other(OtherKind::List);
        items.push_back(star_named_expression());
        if (kw("for") || (kw("async") && kw("for", 1))) {
            comprehension_clauses(items);
            expect_op("]");
            return make_other(OtherKind::Comprehension, std::move(items));
        }
        display_items(items, "]");
        return make_other(OtherKind::List, std::move(items));
    }

    void dict_item(std::vector<NodePtr>& items) {
        if (accept_op("**")) {
            items.push_back(bitor_());
            return;
        }
        items.push_back(expression());
        expect_op(":");
        items.push_back(expression());
    }

    NodePtr brace_display() {
        std::vector<NodePtr> items;
        if (accept_op("}")) return make_other(OtherKind::Dict);
        const bool dict = op("**") || [&] {
            // A key is an expression followed by ':'; look for it without consuming.
            const std::size_t save = p_;
            bool colon = false;
            try {
                expression();
                colon = op(":");
            } catch (const SyntaxError&) {
            }
            p_ = save;
            return colon;
        }();
        if (dict) {
            dict_item(items);
            if (kw("for") || (kw("async") && kw("for", 1))) {
                comprehension_clauses(items);
                expect_op("}");
                return make_other(OtherKind::Comprehension, std::move(items));
            }
            while (accept_op(",")) {
                if (op("}")) break;
                dict_item(items);
            }
            expect_op("}");
            return make_other(OtherKind::Dict, std::move(items));
        }
        items.push_back(star_named_expression());
        if (kw("for") || (kw("async") && kw("for", 1))) {
            comprehension_clauses(items);
            expect_op("}");
            return make_other(OtherKind::Comprehension, std::move(items));
        }
        display_items(items, "}");
        return make_other(OtherKind::Set, std::move(items));
    }

    std::vector<Token> t_;
    std::size_t p_ = 0;
};

}  // namespace

NodePtr parse_expression(std::string_view text) {
    return Parser(tokenize(text)).top();
}

std::string_view describe(const Node& node) {
    switch (node.other) {
        case OtherKind::Attribute:
            return "attribute access";
        case OtherKind::Subscript:
            return "indexing";
        case OtherKind::Starred:
            return "starred argument";
        case OtherKind::DoubleStarred:
            return "keyword unpacking";
        case OtherKind::Keyword:
            return "keyword argument";
        case OtherKind::Tuple:
            return "tuple";
        case OtherKind::List:
            return "list";
        case OtherKind::Set:
            return "set";
        case OtherKind::Dict:
            return "dictionary";
        case OtherKind::Comprehension:
            return "comprehension";
        case OtherKind::GeneratorExp:
            return "generator expression";
        case OtherKind::Lambda:
            return "lambda";
        case OtherKind::NamedExpr:
            return "assignment expression";
        case OtherKind::String:
            return "string";
        case OtherKind::Bool:
            return "truth value";
        case OtherKind::None:
            return "None";
        case OtherKind::Ellipsis:
            return "Ellipsis";
        case OtherKind::Await:
            return "await";
    }
    return "construct";
}

std::string_view describe(UnaryOp op) {
    return op == UnaryOp::Not ? "not" : "~";
}

std::string_view describe(BinaryOp op) {
    switch (op) {
        case BinaryOp::MatMult:
            return "@";
        case BinaryOp::BitAnd:
            return "&";
        case BinaryOp::BitOr:
            return "|";
        case BinaryOp::BitXor:
            return "^";
        case BinaryOp::LShift:
            return "<<";
        case BinaryOp::RShift:
            return ">>";
        default:
            return "operator";
    }
}

std::string_view describe(CompareOp op) {
    switch (op) {
        case CompareOp::In:
            return "in";
        case CompareOp::NotIn:
            return "not in";
        case CompareOp::Is:
            return "is";
        case CompareOp::IsNot:
            return "is not";
        default:
            return "comparison";
    }
}

}  // namespace quorvex::expr
