#pragma once
// Syntax tree of an expression text. The parser accepts the full expression notation of the
// scripting language our users know (so a refused construct can be named as refused); what
// the evaluator allows is decided afterwards by walking this tree.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/expr/Functions.h"
#include "core/expr/Value.h"

namespace quorvex::expr {

enum class NodeKind : std::uint8_t { Literal, Name, Unary, Binary, Compare, BoolOp, IfExp, Call, Other };

enum class UnaryOp : std::uint8_t { Neg, Pos, Not, Invert };

// The first seven are the arithmetic of BinOp, in the same order.
enum class BinaryOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    FloorDiv,
    Mod,
    Pow,
    MatMult,
    BitAnd,
    BitOr,
    BitXor,
    LShift,
    RShift,
};

// The first six are the comparisons of CmpOp, in the same order.
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge, In, NotIn, Is, IsNot };

// Constructs that parse but are never evaluated.
enum class OtherKind : std::uint8_t {
    Attribute,
    Subscript,
    Starred,
    DoubleStarred,
    Keyword,
    Tuple,
    List,
    Set,
    Dict,
    Comprehension,
    GeneratorExp,
    Lambda,
    NamedExpr,
    String,
    Bool,
    None,
    Ellipsis,
    Await,
};

// What a node is known to give before any point is seen: always a real (or a failure), always
// an integer that may or may not fit 64 bits, or anything.
enum class StaticType : std::uint8_t { Unknown, Real, Int };

struct Node;
using NodePtr = std::unique_ptr<Node>;

struct Node {
    NodeKind kind = NodeKind::Literal;
    UnaryOp unary = UnaryOp::Neg;
    BinaryOp binary = BinaryOp::Add;
    bool is_and = false;  // BoolOp: and / or
    OtherKind other = OtherKind::Tuple;
    std::vector<CompareOp> compare_ops;
    Value literal;
    std::string name;                       // Name: the normalised identifier
    NameMeaning meaning;                    // Name: filled in when the tree is compiled
    StaticType type = StaticType::Unknown;  // filled in when the tree is compiled
    // Unary: operand. Binary: left, right. Compare: left, then the comparands. BoolOp: the
    // operands. IfExp: test, value if true, value if false. Call: callee, positional
    // arguments, then keyword arguments. Other: its parts, for syntax checks only.
    std::vector<NodePtr> kids;
};

// Parses one expression; throws SyntaxError.
NodePtr parse_expression(std::string_view text);

// Short description of a refused construct, for the rejection text.
std::string_view describe(const Node& node);
std::string_view describe(UnaryOp op);
std::string_view describe(BinaryOp op);
std::string_view describe(CompareOp op);

}  // namespace quorvex::expr
