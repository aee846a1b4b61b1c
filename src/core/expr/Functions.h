#pragma once
// The names an expression can use: the point's variables, the two constants and the built-in
// functions, with the two name sets that decide which functions a text may call.

#include <optional>
#include <string_view>

#include "core/expr/Value.h"

namespace quorvex::expr {

enum class NameSet : std::uint8_t { Basic, Extended };

enum class Variable : std::uint8_t { X, Y, I, N };

// What a bare name stands for.
struct NameMeaning {
    enum class Kind : std::uint8_t { Variable, Constant, Function, Unknown } kind = Kind::Unknown;
    Variable variable = Variable::X;
    double constant = 0.0;
    Func function = Func::Sin;
};

// Looks a normalised name up in the given set; names outside the set are Unknown.
NameMeaning lookup_name(std::string_view name, NameSet set);

// Calls a built-in with its evaluated arguments.
bool call_function(Func f, const Value* args, std::size_t n, Value& out, Failure& why);

// True when f called with n real arguments always gives a real or fails (never an integer or
// a complex value); such calls may go through call_real_function with the same result.
bool returns_real(Func f, std::size_t n);
bool call_real_function(Func f, const double* args, std::size_t n, double& out, Failure& why);

}  // namespace quorvex::expr
