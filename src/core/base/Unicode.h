#pragma once
// Small UTF-8 and character-class helpers shared by the reader, the number rule and the
// expression lexer. Text inside the program is always UTF-8.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::unicode {

// Decodes the code point starting at text[pos] and advances pos. Text is assumed valid
// UTF-8 (everything read passes through the decoder first); a stray byte decodes as itself.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t cp);

// Whitespace as the common scripting languages define it for strip/split: ASCII blanks and
// controls \t\n\v\f\r, \x1c-\x1f, NEL, NBSP, the Unicode space separators, line and
// paragraph separators, and the ideographic space.
bool is_space(char32_t cp);

// Value 0-9 of a Unicode decimal digit (ASCII, full-width and the other script digits), or -1.
int decimal_digit_value(char32_t cp);

// Trim and split on runs of whitespace, in the sense of is_space.
std::string_view trim(std::string_view text);
std::string_view trim_left(std::string_view text);
std::vector<std::string_view> split_whitespace(std::string_view text);

}  // namespace quorvex::unicode
