#pragma once

#include "figure/text/MathParser.h"

#include <QString>

#include <optional>

namespace quorvex::figure::text::detail {

struct SymbolInfo {
    char32_t ch = 0;
    SymbolClass cls = SymbolClass::Ordinary;
    bool upright = false;
};

// Named symbols: Greek letters, operators, relations, arrows and the usual unit signs.
std::optional<SymbolInfo> named_symbol(const QString& name);

// How a plain character typed inside math behaves (and which glyph it becomes: '-' is a
// minus sign, '*' an asterisk operator, ' a prime).
SymbolInfo literal_symbol(char32_t ch);

}  // namespace quorvex::figure::text::detail
