#pragma once
// Looking at text eight bytes at a time: large data files are mostly short cells, where a
// byte-by-byte loop spends more time on loop control than on the bytes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvex::bytescan {

inline std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit set in every byte of `word` that equals `c`, and nowhere else.
inline std::uint64_t matches(std::uint64_t word, char c) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bit set in every byte of `word` below 0x20 (control characters: tab, line ends, ...).
inline std::uint64_t controls(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
    // The low seven bits plus 0x60 carry into the high bit from 0x20 on, never out of the byte.
    return ~(((word & kLow7) + 0x6060606060606060ULL) | word) & kHigh;
}

// How many bytes a result of matches() marks (without a population-count instruction,
// which the portable build cannot assume).
inline std::size_t count_marked(std::uint64_t marked) {
    return static_cast<std::size_t>(((marked >> 7) * 0x0101010101010101ULL) >> 56);
}

// Position of the first byte at or after `pos` that is one of a, b, c; text.size() if none.
inline std::size_t find_first_of3(std::string_view text, std::size_t pos, char a, char b, char c) {
    const char* p = text.data();
    while (pos + 8 <= text.size()) {
        const std::uint64_t w = load8(p + pos);
        if (const std::uint64_t m = matches(w, a) | matches(w, b) | matches(w, c))
            return pos + static_cast<std::size_t>(std::countr_zero(m) / 8);
        pos += 8;
    }
    while (pos < text.size() && p[pos] != a && p[pos] != b && p[pos] != c) ++pos;
    return pos;
}

// How many bytes of the text are `a` and how many are `b`, in one pass.
inline void count2(std::string_view text, char a, char b, std::size_t& count_a, std::size_t& count_b) {
    std::size_t pos = 0;
    const char* p = text.data();
    for (; pos + 8 <= text.size(); pos += 8) {
        const std::uint64_t w = load8(p + pos);
        count_a += count_marked(matches(w, a));
        count_b += count_marked(matches(w, b));
    }
    for (; pos < text.size(); ++pos) {
        count_a += p[pos] == a;
        count_b += p[pos] == b;
    }
}

}  // namespace quorvex::bytescan
