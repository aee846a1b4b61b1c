#pragma once
// Tokens of an expression text. The lexer knows the whole token vocabulary of the scripting
// notation scientists type (strings, brackets, augmented operators ...) so that a construct we
// refuse is reported as refused, not as garbage; the parser decides what is allowed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Error.h"
#include "core/expr/Value.h"

namespace quorvex::expr {

// A malformed text; the message is the detail shown after the syntax-error reason.
class SyntaxError : public Error {
public:
    using Error::Error;
};

enum class TokenKind : std::uint8_t { End, Newline, Name, Keyword, Number, String, Op };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // NFKC-normalised name, keyword, operator; raw text of a string
    Value number;            // Number: integer, real or (imaginary literal) complex
    std::size_t column = 0;  // 1-based code point position, for messages
};

// Splits the text into tokens, ending with Newline (when anything was read) and End.
// Throws SyntaxError.
std::vector<Token> tokenize(std::string_view text);

}  // namespace quorvex::expr
