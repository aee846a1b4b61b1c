/*
 * Splits expression text into tokens in the manner of Python source: names, keywords, numbers,
 * string literals and operators, plus a Newline token for each non-empty logical line and a final
 * End token. The constructor decodes the text into code points, and run walks them with one
 * cursor, i_. A stack of open brackets makes line breaks inside brackets plain whitespace, and any
 * bracket left open at the end is an error. Non-ASCII names are checked character by character and
 * stored in NFKC form, and number tokens carry their value as an integer, a double or a complex.
 * Every error is a SyntaxError whose message ends with a one-based column.
 */
#include "core/expr/Lexer.h"

#include <fmt/format.h>
#include <utf8proc.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/base/Unicode.h"

namespace quorvex::expr {
namespace {

// An ASCII name equal to one of these 35 words becomes a Keyword token instead of a Name.
constexpr std::array<std::string_view, 35> kKeywords{
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield",
};

// Multi-character operators, longest first.
constexpr std::array<std::string_view, 24> kLongOps{
    "**=", "//=", ">>=", "<<=", "...", "**", "//", "<<", ">>", "<=", ">=", "==",
    "!=",  ":=",  "->",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "@=",
};
// Single characters are tried only after every entry of kLongOps has failed, so "**" never becomes
// two "*" tokens. Within kLongOps the longest entries come first, so "**=" is taken whole before
// "**" can match.
constexpr std::string_view kOps1 = "+-*/%@&|^~<>()[]{},:.;=";

bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool is_ascii_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Any non-ASCII character may belong to a name until the name scanner judges it.
bool is_name_start(char32_t c) {
    return is_ascii_letter(c) || c == '_' || c >= 0x80;
}
bool is_name_char(char32_t c) {
    return is_name_start(c) || is_ascii_digit(c);
}

bool is_id_start(char32_t c) {
    // Besides the letter categories, four code points are accepted directly, the ones Unicode's
    // Other_ID_Start property adds.
    if (c == '_' || c == 0x2118 || c == 0x212E || c == 0x309B || c == 0x309C) return true;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_NL:
            return true;
        default:
            return false;
    }
}

bool is_id_continue(char32_t c) {
    // These code points are the ones Unicode's Other_ID_Continue property adds to the continuing
    // characters.
    if (is_id_start(c) || c == 0xB7 || c == 0x387 || (c >= 0x1369 && c <= 0x1371) || c == 0x19DA) return true;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_PC:
            return true;
        default:
            return false;
    }
}

std::string nfkc(const std::string& utf8) {
    // When utf8proc returns null, the input is returned unchanged. Otherwise the buffer is
    // released with free by the unique_ptr.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> out(
        utf8proc_NFKC(reinterpret_cast<const utf8proc_uint8_t*>(utf8.c_str())), &std::free);
    return out ? std::string(reinterpret_cast<const char*>(out.get())) : utf8;
}

// Whether a character as typed may stand first (or further on) in a name. A character counts
// by its own class, and a compatibility character only when its normal form is made of name
// characters too: superscript two is no letter or digit although it normalises to 2, and a
// ligature whose normal form holds blanks is no name character although it is a letter.
bool is_name_piece(char32_t c, bool first) {
    // ASCII is judged directly, and digits are allowed only after the first character.
    if (c < 0x80) return is_ascii_letter(c) || c == '_' || (!first && is_ascii_digit(c));
    if (first ? !is_id_start(c) : !is_id_continue(c)) return false;
    std::string one;
    unicode::append_utf8(one, c);
    const std::string normal = nfkc(one);
    // Every code point of the normal form must pass. The first one is held to the start rule only
    // when c itself stands first, and the loop step clears first after each code point.
    for (std::size_t pos = 0; pos < normal.size(); first = false) {
        const char32_t n = unicode::next_code_point(normal, pos);
        if (first ? !is_id_start(n) : !is_id_continue(n)) return false;
    }
    return true;
}

class Lexer {
public:
    explicit Lexer(std::string_view text) {
        // All positions below, error columns included, count code points, not bytes.
        for (std::size_t pos = 0; pos < text.size();) cps_.push_back(unicode::next_code_point(text, pos));
    }

    std::vector<Token> run() {
        bool line_start = true;
        bool line_has_tokens = false;
        while (i_ < cps_.size()) {
            const char32_t c = cps_[i_];
            // Leading blanks are measured only at the start of a logical line outside brackets,
            // and any indent there is an error.
            if (line_start && brackets_.empty()) {
                line_start = false;
                if (indented_line()) fail("unexpected indent");
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\f') {
                ++i_;
            } else if (c == '#') {
                while (i_ < cps_.size() && !is_newline(cps_[i_])) ++i_;
            } else if (c == '\\') {
                // A backslash must be followed directly by a line break and then by more text. The
                // joined line does not set line_start, so its indentation is never checked.
                ++i_;
                if (i_ >= cps_.size()) fail("unexpected end of text after line continuation");
                if (!is_newline(cps_[i_])) fail("unexpected character after line continuation character");
                skip_newline();
                if (i_ >= cps_.size()) fail("unexpected end of text after line continuation");
            } else if (is_newline(c)) {
                skip_newline();
                // Inside brackets a line break is only whitespace. Outside, it ends the logical
                // line, and Newline is pushed only if the line had tokens, so blank and
                // comment-only lines produce none.
                if (brackets_.empty()) {
                    if (line_has_tokens) push(TokenKind::Newline, "");
                    line_has_tokens = false;
                    line_start = true;
                }
            } else {
                line_has_tokens = true;
                token();
            }
        }
        // brackets_.back() is the innermost unclosed bracket, and that is the one the message
        // names.
        if (!brackets_.empty()) fail(fmt::format("'{}' was never closed", static_cast<char>(brackets_.back())));
        if (line_has_tokens) push(TokenKind::Newline, "");
        push(TokenKind::End, "");
        return std::move(tokens_);
    }

private:
    static bool is_newline(char32_t c) { return c == '\n' || c == '\r'; }

    [[noreturn]] void fail(const std::string& what) const {
        // The column is one-based and capped at one past the last character, for errors found at
        // the end of the text.
        throw SyntaxError(fmt::format("{} (column {})", what, std::min(i_, cps_.size()) + 1));
    }

    char32_t at(std::size_t k) const { return k < cps_.size() ? cps_[k] : U'\0'; }

    void skip_newline() {
        // "\r\n" counts as one line break.
        if (cps_[i_] == '\r' && at(i_ + 1) == '\n') ++i_;
        ++i_;
    }

    // Measures the leading blanks of a line; blank and comment-only lines never count.
    bool indented_line() {
        int column = 0;
        std::size_t k = i_;
        for (; k < cps_.size(); ++k) {
            if (cps_[k] == ' ')
                ++column;
            else if (cps_[k] == '\t')
                column = (column / 8 + 1) * 8;
            else if (cps_[k] == '\f')
                column = 0;
            else
                break;
        }
        // The cursor is left after the blanks so run does not scan them again.
        i_ = k;
        // A blank last line without its line break still counts as indented.
        if (k < cps_.size() && (is_newline(cps_[k]) || cps_[k] == '#')) return false;
        return column > 0;
    }

    void push(TokenKind kind, std::string text, std::size_t start = 0) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.column = start + 1;
        tokens_.push_back(std::move(t));
    }

    void token() {
        const std::size_t start = i_;
        const char32_t c = cps_[i_];
        // A dot starts a number only when a digit follows, so ".5" is a number and a lone "." is
        // an operator.
        if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(at(i_ + 1)))) return number();
        // Names are tried before strings so that name() can recognise a prefix such as r or b
        // followed by a quote.
        if (is_name_start(c)) return name(start);
        if (c == '"' || c == '\'') return string(start);
        for (const auto op : kLongOps) {
            if (matches(op)) {
                i_ += op.size();
                return push(TokenKind::Op, std::string(op), start);
            }
        }
        if (c < 0x80 && kOps1.find(static_cast<char>(c)) != std::string_view::npos) {
            ++i_;
            // bracket runs before push, so a closer that does not match fails before it becomes a
            // token.
            bracket(static_cast<char>(c));
            return push(TokenKind::Op, std::string(1, static_cast<char>(c)), start);
        }
        fail_invalid_character(c);
    }

    [[noreturn]] void fail_invalid_character(char32_t c) const {
        // Control characters are shown only by their code point.
        if (c < 0x20 || c == 0x7F)
            fail(fmt::format("invalid non-printable character U+{:04X}", static_cast<unsigned>(c)));
        std::string shown;
        unicode::append_utf8(shown, c);
        fail(fmt::format("invalid character '{}' (U+{:04X})", shown, static_cast<unsigned>(c)));
    }

    bool matches(std::string_view op) const {
        for (std::size_t k = 0; k < op.size(); ++k)
            if (at(i_ + k) != static_cast<char32_t>(op[k])) return false;
        return true;
    }

    void bracket(char c) {
        if (c == '(' || c == '[' || c == '{') {
            brackets_.push_back(c);
        } else if (c == ')' || c == ']' || c == '}') {
            const char open = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (brackets_.empty()) fail(fmt::format("unmatched '{}'", c));
            if (brackets_.back() != open)
                fail(fmt::format("closing parenthesis '{}' does not match opening parenthesis '{}'", c,
                                 brackets_.back()));
            brackets_.pop_back();
        }
    }

    void name(std::size_t start) {
        std::string raw;
        bool ascii = true;
        // Any non-ASCII character is taken into the name here; whether it may stand in a name is
        // judged after the scan.
        while (i_ < cps_.size() && is_name_char(cps_[i_])) {
            ascii = ascii && cps_[i_] < 0x80;
            unicode::append_utf8(raw, cps_[i_++]);
        }
        // An ASCII prefix such as rb or F directly before a quote makes one string token that
        // starts at the prefix.
        if (ascii && (at(i_) == '"' || at(i_) == '\'') && is_string_prefix(raw)) return string(start);
        if (ascii) {
            const bool keyword = std::find(kKeywords.begin(), kKeywords.end(), raw) != kKeywords.end();
            return push(keyword ? TokenKind::Keyword : TokenKind::Name, raw, start);
        }
        // Compatibility forms (full-width letters and the like) name the same thing as their
        // plain spelling; the first character that is not a name character is a stray one.
        for (std::size_t k = start; k < i_; ++k) {
            // The cursor is moved to the bad character so the error column points at it and not at
            // the end of the name.
            if (!is_name_piece(cps_[k], k == start)) {
                i_ = k;
                fail_invalid_character(cps_[k]);
            }
        }
        push(TokenKind::Name, nfkc(raw), start);
    }

    static bool is_string_prefix(std::string raw) {
        std::transform(raw.begin(), raw.end(), raw.begin(),
                       [](char ch) { return static_cast<char>(std::tolower(ch)); });
        for (const std::string_view p : {"r", "u", "b", "f", "br", "rb", "fr", "rf"})
            if (raw == p) return true;
        return false;
    }

    void string(std::size_t start) {
        const char32_t quote = cps_[i_];
        const bool triple = at(i_ + 1) == quote && at(i_ + 2) == quote;
        i_ += triple ? 3 : 1;
        for (;;) {
            if (i_ >= cps_.size()) {
                // The cursor returns to the literal's start, so the column points at the opening
                // quote or prefix.
                i_ = start;
                fail(triple ? "unterminated triple-quoted string literal" : "unterminated string literal");
            }
            const char32_t c = cps_[i_];
            if (c == '\\') {
                // A backslash skips the next code point whatever it is, so an escaped quote or
                // line break does not end the literal. If the backslash is the last character, the
                // cursor passes the end and the check above reports an unterminated literal.
                i_ += 2;
                continue;
            }
            if (!triple && is_newline(c)) {
                i_ = start;
                fail("unterminated string literal");
            }
            if (c == quote && (!triple || (at(i_ + 1) == quote && at(i_ + 2) == quote))) {
                i_ += triple ? 3 : 1;
                break;
            }
            ++i_;
        }
        std::string raw;
        // The token keeps the raw text with its prefix and quotes; no escapes are decoded here.
        for (std::size_t k = start; k < i_; ++k) unicode::append_utf8(raw, cps_[k]);
        push(TokenKind::String, raw, start);
    }

    // Digits with single underscores between them; returns the digits without underscores.
    std::string digits(bool (*is_digit)(char32_t), const char* kind) {
        std::string out;
        for (;;) {
            while (i_ < cps_.size() && is_digit(cps_[i_])) out += static_cast<char>(cps_[i_++]);
            // An underscore must be followed by a digit, so "1__0" and "1_" are invalid literals.
            if (at(i_) != '_') return out;
            ++i_;
            if (!is_digit(at(i_))) fail(fmt::format("invalid {} literal", kind));
        }
    }

    // A number running straight into a name is an error, except before the keywords that can
    // legitimately follow a number ("1if x else 2").
    void end_of_number(const char* kind) {
        const char32_t c = at(i_);
        auto ahead = [&](std::string_view rest) {
            for (std::size_t k = 0; k < rest.size(); ++k)
                if (at(i_ + 1 + k) != static_cast<char32_t>(rest[k])) return false;
            return true;
        };
        bool keyword_follows = false;
        // Only a few letters are checked: an "i" followed by f, n or s covers if, in and is. Any
        // other name character straight after a number, as in "12x", is an error.
        if (c == 'a')
            keyword_follows = ahead("nd");
        else if (c == 'e')
            keyword_follows = ahead("lse");
        else if (c == 'f')
            keyword_follows = ahead("or");
        else if (c == 'i')
            keyword_follows = at(i_ + 1) == 'f' || at(i_ + 1) == 'n' || at(i_ + 1) == 's';
        else if (c == 'o')
            keyword_follows = ahead("r");
        else if (c == 'n')
            keyword_follows = ahead("ot");
        if (!keyword_follows && is_name_char(c)) fail(fmt::format("invalid {} literal", kind));
    }

    void number() {
        const std::size_t start = i_;
        Token t;
        t.kind = TokenKind::Number;
        t.column = start + 1;
        // OR with 0x20 lowercases an ASCII letter, so "0X1F" and "0x1f" are both read as
        // hexadecimal.
        const char32_t next = at(i_ + 1) | 0x20;
        if (cps_[i_] == '0' && (next == 'x' || next == 'o' || next == 'b')) {
            i_ += 2;
            const int base = next == 'x' ? 16 : next == 'o' ? 8 : 2;
            const char* kind = base == 16 ? "hexadecimal" : base == 8 ? "octal" : "binary";
            // One underscore may stand directly after the prefix, as in "0x_ff".
            if (at(i_) == '_') ++i_;
            auto in_base =
                base == 16
                    ? +[](char32_t ch) { return is_ascii_digit(ch) || ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'f'); }
                : base == 8 ? +[](char32_t ch) { return ch >= '0' && ch <= '7'; }
                            : +[](char32_t ch) { return ch == '0' || ch == '1'; };
            // At least one digit in the base must follow the prefix, so "0x" alone and "0o8" fail
            // here.
            if (!in_base(at(i_))) fail(fmt::format("invalid {} literal", kind));
            const std::string ds = digits(in_base, kind);
            // A decimal digit after valid digits gets its own message, as with "0o18".
            if (is_ascii_digit(at(i_)))
                fail(fmt::format("invalid digit '{}' in {} literal", static_cast<char>(at(i_)), kind));
            end_of_number(kind);
            // The value comes from the digit string with the underscores removed, through
            // mpz_class, so a literal of any length keeps its full value.
            t.number = make_int(mpz_class(ds, base));
            t.text = "number";
            tokens_.push_back(std::move(t));
            return;
        }
        std::string int_part;
        bool is_real = false, imaginary = false;
        // ".5" has no integer part, and its text starts with the dot.
        if (cps_[i_] != '.') int_part = digits(is_ascii_digit, "decimal");
        std::string text = int_part;
        if (at(i_) == '.') {
            ++i_;
            is_real = true;
            text += '.';
            if (is_ascii_digit(at(i_))) text += digits(is_ascii_digit, "decimal");
        }
        // "1e5" and "1e-5" have exponents, "1e+" fails, and an e followed by neither a sign nor a
        // digit is handed to end_of_number.
        if ((at(i_) | 0x20) == 'e') {
            const std::size_t e_pos = i_;
            std::size_t k = i_ + 1;
            if (at(k) == '+' || at(k) == '-') ++k;
            if (is_ascii_digit(at(k))) {
                text += 'e';
                if (k > i_ + 1) text += static_cast<char>(at(i_ + 1));
                i_ = k;
                text += digits(is_ascii_digit, "decimal");
                is_real = true;
            } else if (k > i_ + 1) {
                i_ = k;
                fail("invalid decimal literal");
            } else {
                i_ = e_pos;  // "1else": the number ends before the keyword
            }
        }
        // A trailing j makes an imaginary literal, for integers as well as reals.
        if ((at(i_) | 0x20) == 'j') {
            ++i_;
            imaginary = true;
            end_of_number("imaginary");
        } else {
            end_of_number("decimal");
        }
        if (!is_real && !imaginary) {
            // Leading zeros are only allowed when every digit is zero.
            if (int_part.size() > 1 && int_part[0] == '0' && int_part.find_first_not_of('0') != std::string::npos) {
                // The cursor goes back to the start so the column points at the first digit.
                i_ = start;
                fail("leading zeros in decimal integer literals are not permitted");
            }
            // Integers without a dot or exponent keep their exact value as an arbitrary-size
            // integer.
            t.number = make_int(mpz_class(int_part, 10));
        } else {
            // strtod reads the text rebuilt without underscores. An imaginary integer such as "3j"
            // also comes here, with text "3", and becomes 0 + 3j.
            const double v = std::strtod(text.c_str(), nullptr);
            if (imaginary)
                t.number = Complex{0.0, v};
            else
                t.number = v;
        }
        t.text = "number";
        tokens_.push_back(std::move(t));
    }

    std::vector<char32_t> cps_;
    std::size_t i_ = 0;
    std::vector<char> brackets_;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text) {
    // Each call uses a new Lexer, so no cursor, bracket or token state carries over between texts.
    return Lexer(text).run();
}

}  // namespace quorvex::expr
