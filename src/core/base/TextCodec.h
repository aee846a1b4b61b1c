#pragma once
// Text encodings of data and output files. Everything inside the program is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex {

// Decodes bytes in the named encoding to UTF-8, silently dropping undecodable bytes.
// Names are matched loosely ("UTF8", "Shift_JIS", "euc_jp", ...); "utf-8-sig" also removes
// a leading byte-order mark; Shift_JIS uses the Windows code page 932 table, as files
// written on Japanese Windows need. Any other name the C library's iconv knows is used
// as it is. Throws Error("unknown encoding: NAME") for a name nothing knows. When `dropped`
// is given it receives the number of input bytes that were dropped.
std::string decode_text(std::string bytes, std::string_view encoding, std::size_t* dropped = nullptr);

// The same in place where the encoding allows it (UTF-8 text that is already valid is not even
// rewritten): afterwards the text is `bytes` from the returned offset on, which is past a
// byte-order mark that "utf-8-sig" removes.
std::size_t decode_text_in_place(std::string& bytes, std::string_view encoding, std::size_t* dropped = nullptr);

// Encodes UTF-8 text in the named encoding ("utf-8-sig" writes a byte-order mark). Throws
// Error for an unknown name or a character the encoding cannot represent.
std::string encode_text(std::string_view utf8, std::string_view encoding);

// Turns CR LF and lone CR into LF, as reading a file in text mode does; text without CR is
// left untouched.
void normalize_newlines(std::string& text);

}  // namespace quorvex
