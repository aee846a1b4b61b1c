#pragma once
// Complex arithmetic of the expression language, operation by operation as the common
// scientific scripting runtimes define it, so that results agree to the last bit.

#include "core/expr/Value.h"

namespace quorvex::expr {

Complex complex_product(Complex a, Complex b);
// Fails on a zero divisor.
bool complex_divide(Complex a, Complex b, Value& out, Failure& why);
// Fails on zero to a negative or complex power and on overflow.
bool complex_pow(Complex a, Complex b, Value& out, Failure& why);

}  // namespace quorvex::expr
