/*
 * UTF-8 decoding and encoding of single code points, plus whitespace and decimal-digit classes
 * over Unicode, and the trim and split helpers built on them. next_code_point is the one reader
 * every scan here uses: each loop copies or advances a byte position through it, so positions
 * always land on code-point boundaries of well-formed text. is_space drives trim_left, trim and
 * split_whitespace, which return views into the caller's text rather than copies.
 */
#include "core/base/Unicode.h"

#include <array>

namespace quorvex::unicode {

// Requires pos < text.size(). Worked example: C3 A9 takes the two-byte branch, giving (0x03 << 6)
// | 0x29 = 0xE9.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        extra = 3;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    }
    // A lone continuation byte (0x80 to 0xBF) has extra = 0 and falls through to the one-byte
    // step. A lead byte whose sequence would run past the end is returned as itself and only one
    // byte is consumed. Continuation bytes are not checked, only masked.
    if (b0 < 0x80 || b0 >= 0xF8 || pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return b0;
    }
    for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Chooses the length by range. For example 0xE9 is below 0x800 and gives C3 A9, the inverse of
// next_code_point.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_space(char32_t cp) {
    // Below 0x80 the set is the blank, tab through carriage return, and 0x1C to 0x1F.
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    switch (cp) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

int decimal_digit_value(char32_t cp) {
    if (cp >= '0' && cp <= '9') return static_cast<int>(cp - '0');
    // Every entry of the table below is at least 0x660, so smaller code points skip the scan.
    if (cp < 0x660) return -1;
    // The zero of every block of ten decimal digits in the Basic Multilingual Plane and the
    // mathematical and other supplementary digit blocks in common use.
    static constexpr std::array<char32_t, 52> zeros = {
        0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,  0x0CE6,
        0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,
        0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,
        0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450,
        0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x16A60, 0x1E950, 0x1FBF0};
    // Linear scan: a code point from z to z + 9 for a listed zero z gives its offset, so z + 7
    // yields 7.
    for (char32_t z : zeros)
        if (cp >= z && cp < z + 10) return static_cast<int>(cp - z);
    // This range is 50 code points, five consecutive runs of ten, so the offset modulo 10 is the
    // digit.
    if (cp >= 0x1D7CE && cp <= 0x1D7FF) return static_cast<int>((cp - 0x1D7CE) % 10);
    return -1;
}

std::string_view trim_left(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        // Decodes into a copy so that pos moves only past characters that really are spaces.
        if (!is_space(next_code_point(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view trim(std::string_view text) {
    text = trim_left(text);
    // Walk forward remembering the end of the last non-space character.
    std::size_t pos = 0, end = 0;
    while (pos < text.size()) {
        const char32_t cp = next_code_point(text, pos);
        // end is the byte just past the last non-space character, so an all-space text ends at 0
        // and yields an empty view.
        if (!is_space(cp)) end = pos;
    }
    return text.substr(0, end);
}

std::vector<std::string_view> split_whitespace(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0, start = std::string_view::npos;
    while (pos < text.size()) {
        // here keeps the start of the character, because next_code_point has already moved pos
        // past it.
        const std::size_t here = pos;
        const bool space = is_space(next_code_point(text, pos));
        if (space && start != std::string_view::npos) {
            parts.push_back(text.substr(start, here - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = here;
        }
    }
    // Closes a word that runs to the end; empty or all-space text yields an empty vector.
    if (start != std::string_view::npos) parts.push_back(text.substr(start));
    return parts;
}

}  // namespace quorvex::unicode
