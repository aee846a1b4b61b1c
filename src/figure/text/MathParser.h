#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace quorvex::figure::text::detail {

// Alphabet a math character is set in; Default makes Latin and lower-case Greek letters
// italic and everything else upright.
enum class MathAlphabet { Default, Roman, Italic, Bold, SansSerif, Typewriter, Text };

// How a symbol takes part in spacing: binary operators and relations get room on both sides
// when they stand between two operands.
enum class SymbolClass { Ordinary, Binary, Relation, Open, Close, Punctuation };

struct MathNode {
    enum class Kind {
        Symbol,    // one character: `ch` in `alphabet`
        Space,     // `em` ems of horizontal space
        Group,     // `body`, spaced on its own (so {+} stays an ordinary symbol)
        Scripts,   // `body` (the base, maybe empty) with `upper` and/or `lower`
        Fraction,  // `upper` over `lower`
        Root,      // square root of `body`, with index `upper` if given
    };
    Kind kind = Kind::Symbol;
    char32_t ch = 0;
    MathAlphabet alphabet = MathAlphabet::Default;
    SymbolClass cls = SymbolClass::Ordinary;
    bool upright = false;  // a symbol that never leans, whatever the alphabet (units like Å)
    double em = 0.0;
    bool has_upper = false;
    bool has_lower = false;
    std::vector<MathNode> body;
    std::vector<MathNode> upper;
    std::vector<MathNode> lower;
};

using MathList = std::vector<MathNode>;

struct MathSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the text between a pair of dollar signs. Throws MathSyntaxError for unmatched braces,
// unknown commands, missing arguments and double scripts.
MathList parse_math(const QString& source);

}  // namespace quorvex::figure::text::detail
