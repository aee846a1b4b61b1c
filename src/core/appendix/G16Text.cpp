#include "core/appendix/G16Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix::g16 {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_space(std::string_view s, std::size_t i) {
    while (i < s.size() && is_space(s[i])) ++i;
    return i;
}

std::size_t match_digits(std::string_view s, std::size_t i) {
    const std::size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i > start ? i : npos;
}

std::size_t match_number(std::string_view s, std::size_t i, bool exponent) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t end = match_digits(s, i);
    if (end == npos) return npos;
    if (end < s.size() && s[end] == '.') {
        if (const std::size_t frac = match_digits(s, end + 1); frac != npos) end = frac;
    }
    if (exponent && end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t k = end + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (const std::size_t exp = match_digits(s, k); exp != npos) end = exp;
    }
    return end;
}

std::size_t match_literal(std::string_view s, std::size_t i, std::string_view literal) {
    return i <= s.size() && s.substr(i).starts_with(literal) ? i + literal.size() : npos;
}

double to_double(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double v = 0.0;
    const auto res = std::from_chars(token.data(), token.data() + token.size(), v);
    if (res.ec == std::errc::result_out_of_range) return std::strtod(std::string(token).c_str(), nullptr);
    return v;
}

std::optional<long long> to_integer(std::string_view digits) {
    long long v = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) return std::nullopt;
    return v;
}

std::vector<double> extract_floats(std::string_view s) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (is_digit(c) || c == '+' || c == '-') {
            if (const std::size_t end = match_number(s, i, true); end != npos) {
                out.push_back(to_double(s.substr(i, end - i)));
                i = end;
                continue;
            }
        }
        ++i;
    }
    return out;
}

std::string_view after_dashes(std::string_view s) {
    const std::size_t p = s.find("--");
    return p == npos ? s : s.substr(p + 2);
}

std::string_view strip(std::string_view s) {
    // Output lines are ASCII; the full Unicode rule only runs when an end is not.
    std::size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    s = s.substr(b, e - b);
    if (!s.empty() && (static_cast<unsigned char>(s.front()) >= 0x80 || static_cast<unsigned char>(s.back()) >= 0x80))
        return unicode::trim(s);
    return s;
}

std::string format_value(double v) {
    return format_general(v, 12);
}

namespace {

// How rare a byte is in program output: digits, blanks, signs and points fill most of it,
// lower-case letters come in the order of English text, capitals and most punctuation are
// rare.
int rarity(char c) {
    if (c == ' ' || c == '-' || c == '.' || is_digit(c)) return 0;
    constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";
    if (c >= 'a' && c <= 'z') return 1 + static_cast<int>(kLetters.find(c));
    return 30;
}

// Index of the needle byte to look for with memchr (of a lower-case needle when searching
// in any letter case, where capitals count as their letter).
std::size_t rarest_byte(std::string_view needle) {
    std::size_t k = 0;
    for (std::size_t j = 1; j < needle.size(); ++j)
        if (rarity(needle[j]) > rarity(needle[k])) k = j;
    return k;
}

}  // namespace

std::size_t find_in(std::string_view text, std::string_view needle, std::size_t from) {
    // memchr on the needle's rarest byte, then a comparison: much faster than a general
    // substring search when the needle starts with a common byte ("->" among dashed rules).
    const std::size_t k = rarest_byte(needle);
    for (std::size_t pos = from + k; pos < text.size();) {
        const void* hit = std::memchr(text.data() + pos, needle[k], text.size() - pos);
        if (!hit) return npos;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        const std::size_t start = at - k;
        if (start + needle.size() <= text.size() && std::memcmp(text.data() + start, needle.data(), needle.size()) == 0)
            return start;
        pos = at + 1;
    }
    return npos;
}

std::size_t find_icase(std::string_view text, std::string_view lower_needle, std::size_t from) {
    const std::size_t k = rarest_byte(lower_needle);
    const char lo = lower_needle[k];
    const char up = (lo >= 'a' && lo <= 'z') ? static_cast<char>(lo - 32) : lo;
    const auto matches_at = [&](std::size_t start) {
        for (std::size_t j = 0; j < lower_needle.size(); ++j) {
            char c = text[start + j];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != lower_needle[j]) return false;
        }
        return true;
    };
    // The next occurrence of each letter case, refreshed once the search has passed it.
    std::size_t next_lo = 0, next_up = 0;
    bool stale_lo = true, stale_up = up != lo;
    const auto next_of = [&](char c, std::size_t pos) {
        const void* h = std::memchr(text.data() + pos, c, text.size() - pos);
        return h ? static_cast<std::size_t>(static_cast<const char*>(h) - text.data()) : text.size();
    };
    for (std::size_t pos = from + k; pos < text.size();) {
        if (stale_lo || next_lo < pos) {
            next_lo = next_of(lo, pos);
            stale_lo = false;
        }
        if (up != lo && (stale_up || next_up < pos)) {
            next_up = next_of(up, pos);
            stale_up = false;
        }
        const std::size_t hit = up != lo ? std::min(next_lo, next_up) : next_lo;
        if (hit >= text.size()) return npos;
        const std::size_t start = hit - k;
        if (start + lower_needle.size() <= text.size() && matches_at(start)) return start;
        pos = hit + 1;
    }
    return npos;
}

BackwardSearch::BackwardSearch(std::string_view text, std::string_view needle, bool ignore_case, std::size_t floor)
    : text_(text), needle_(needle), ignore_case_(ignore_case) {
    if (needle.empty() || text.size() < needle.size()) return;  // limit_ stays 0: nothing to find
    k_ = rarest_byte(needle);
    a_ = needle[k_];
    b_ = ignore_case && a_ >= 'a' && a_ <= 'z' ? static_cast<char>(a_ - 32) : a_;
    low_ = floor + k_;
    limit_ = text.size() - needle.size() + k_ + 1;
    last_a_ = last_of(a_);
    last_b_ = b_ != a_ ? last_of(b_) : npos;
}

bool BackwardSearch::matches_at(std::size_t start) const {
    for (std::size_t j = 0; j < needle_.size(); ++j) {
        char c = text_[start + j];
        if (ignore_case_ && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != needle_[j]) return false;
    }
    return true;
}

std::size_t BackwardSearch::last_of(char c) const {
    // Windows that double in size keep the work of a step in proportion to the distance it
    // goes back, also where memrchr is instrumented to check all of the range it is handed.
    std::size_t hi = limit_, width = 256;
    while (hi > low_) {
        const std::size_t lo = hi - std::min(width, hi - low_);
        if (const void* h = memrchr(text_.data() + lo, c, hi - lo))
            return static_cast<std::size_t>(static_cast<const char*>(h) - text_.data());
        hi = lo;
        width *= 2;
    }
    return npos;
}

std::size_t BackwardSearch::next() {
    // The last anchor of each letter case is remembered until the search has moved below
    // it; a case with no anchor left below the limit is never looked for again.
    while (limit_ > low_) {
        if (last_a_ != npos && last_a_ >= limit_) last_a_ = last_of(a_);
        if (b_ != a_ && last_b_ != npos && last_b_ >= limit_) last_b_ = last_of(b_);
        std::size_t hit = last_a_;
        if (b_ != a_ && last_b_ != npos && (hit == npos || last_b_ > hit)) hit = last_b_;
        if (hit == npos) break;
        limit_ = hit;
        if (matches_at(hit - k_)) return hit - k_;
    }
    limit_ = low_;
    return npos;
}

std::size_t find_last(std::string_view text, std::string_view needle, bool ignore_case, std::size_t floor) {
    return BackwardSearch(text, needle, ignore_case, floor).next();
}

std::size_t line_start(std::string_view text, std::size_t p, std::size_t floor) {
    if (p <= floor) return p;
    const void* nl = memrchr(text.data() + floor, '\n', p - floor);
    return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) + 1 : floor;
}

std::size_t line_end(std::string_view text, std::size_t p) {
    const void* hit = p < text.size() ? std::memchr(text.data() + p, '\n', text.size() - p) : nullptr;
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

bool LineCursor::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = line_end(text_, pos_);
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
}

NeedleLines::NeedleLines(std::string_view text, std::vector<std::string_view> needles)
    : text_(text), needles_(std::move(needles)), next_(needles_.size(), 0) {
    for (std::size_t k = 0; k < needles_.size(); ++k) next_[k] = find_in(text_, needles_[k], 0);
}

bool NeedleLines::next(std::size_t& start, std::size_t& end) {
    std::size_t best = npos;
    for (std::size_t k = 0; k < needles_.size(); ++k) {
        if (next_[k] != npos && next_[k] < pos_) next_[k] = find_in(text_, needles_[k], pos_);
        best = std::min(best, next_[k]);
    }
    if (best == npos) return false;
    start = line_start(text_, best, pos_);
    end = line_end(text_, best);
    pos_ = end + 1;
    return true;
}

}  // namespace quorvex::appendix::g16
