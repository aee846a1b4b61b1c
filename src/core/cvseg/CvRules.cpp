// The rule language of the CV segment block: "selector: colour, line style, width, marker,
// size", one rule a line. Anything malformed falls back quietly to the series' own style.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/FloatParse.h"
#include "core/base/Unicode.h"
#include "core/cvseg/CvSegments.h"

namespace quorvex::cvseg {
namespace {

// Cap for a digit run's value: once reached, it stays there, and exact comparisons fall back on
// the canonical text.
constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// A run of decimal digits (any script): its value, saturating, and its canonical ASCII form
// without leading zeros, which keys and ordering use so that huge numbers stay exact.
struct Digits {
    std::uint64_t value = 0;
    std::string canonical;
    std::size_t end = 0;  // byte position after the run
};

// Returns nullopt when no digit starts at pos. Leading zeros are left out of the canonical form:
// "007" gives value 7 and canonical "7", and "000" gives "0".
std::optional<Digits> read_digits(std::string_view text, std::size_t pos) {
    Digits d;
    d.end = pos;
    while (d.end < text.size()) {
        std::size_t next = d.end;
        const int v = unicode::decimal_digit_value(unicode::next_code_point(text, next));
        if (v < 0) break;
        d.end = next;
        if (d.canonical.empty() && v == 0) continue;
        d.canonical += static_cast<char>('0' + v);
        // Saturates before multiplying: if value * 10 + v would pass the maximum, value becomes
        // the maximum instead of wrapping.
        d.value = d.value > (kSaturated - static_cast<unsigned>(v)) / 10 ? kSaturated : d.value * 10 + v;
    }
    if (d.end == pos) return std::nullopt;
    if (d.canonical.empty()) d.canonical = "0";
    return d;
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!unicode::is_space(unicode::next_code_point(text, next))) break;
        pos = next;
    }
    return pos;
}

// Compares numbers of any size exactly: the shorter canonical text is smaller, and equal lengths
// compare as text, so "9" < "10".
bool less_canonical(const Digits& a, const Digits& b) {
    return a.canonical.size() != b.canonical.size() ? a.canonical.size() < b.canonical.size()
                                                    : a.canonical < b.canonical;
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "first 3", "last2x": the word, optional blanks, digits; anything after them is ignored.
bool parse_counted(const std::string& sel, std::string_view word, RuleKind kind, CvRule& rule) {
    // After the word come optional blanks and then at least one digit; "last2x" reads as last 2,
    // while "lastx" or "firstly" fail and fall through.
    if (!sel.starts_with(word)) return false;
    const auto d = read_digits(sel, skip_blanks(sel, word.size()));
    if (!d) return false;
    rule.kind = kind;
    rule.lo = d->value;
    // The key joins the word and the canonical digits, so "first 03" has key "first3".
    rule.key = std::string(word) + d->canonical;
    return true;
}

void parse_selector(std::string_view selector, CvRule& rule) {
    // Only ASCII letters are lowered; the digits themselves can be in any script.
    const std::string sel = ascii_lower(unicode::trim(selector));
    if (const auto a = read_digits(sel, 0)) {
        if (a->end == sel.size()) {
            rule.kind = RuleKind::One;
            rule.lo = rule.hi = a->value;
            // A single number keeps the lowered selector text as its key, leading zeros included.
            rule.key = sel;
            return;
        }
        const std::size_t dash = skip_blanks(sel, a->end);
        if (dash < sel.size() && sel[dash] == '-') {
            const auto b = read_digits(sel, skip_blanks(sel, dash + 1));
            if (b && b->end == sel.size()) {
                // A reversed range is swapped: "9-3" gives lo 3, hi 9 and key "3-9".
                const bool swap = less_canonical(*b, *a);
                const Digits& lo = swap ? *b : *a;
                const Digits& hi = swap ? *a : *b;
                rule.kind = RuleKind::Range;
                rule.lo = lo.value;
                rule.hi = hi.value;
                rule.key = lo.canonical + "-" + hi.canonical;
                return;
            }
        }
    }
    if (sel == "odd" || sel == "奇数") {
        rule.kind = RuleKind::Odd;
        rule.key = "odd";
    } else if (sel == "even" || sel == "偶数") {
        rule.kind = RuleKind::Even;
        rule.key = "even";
    } else if (!parse_counted(sel, "first", RuleKind::First, rule) &&
               !parse_counted(sel, "last", RuleKind::Last, rule)) {
        // Any other selector gets kind None, which matches no segment, though the line still
        // yields a rule.
        rule.kind = RuleKind::None;
        rule.key.clear();
    }
}

bool is_hex_colour(std::string_view s) {
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Width and size: a number above 0. An infinite one is refused too: no pen can be that wide.
std::optional<double> positive_field(std::string_view f) {
    // A lone "-" means the field was left at its default.
    if (f.empty() || f == "-") return std::nullopt;
    const auto v = parse_float(f);
    if (!v || !std::isfinite(*v) || !(*v > 0)) return std::nullopt;
    return v;
}

std::optional<std::string> marker_field(std::string_view f) {
    static constexpr std::string_view kCodes[] = {"None", "o", "s", "^", "D", "x", "+", "*"};
    // Only these exact, case-sensitive codes are accepted; anything else gives nullopt.
    if (std::find(std::begin(kCodes), std::end(kCodes), f) == std::end(kCodes)) return std::nullopt;
    return std::string(f);
}

std::vector<std::string_view> split_fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Each field is trimmed, and a text with no comma yields a single field.
        fields.push_back(unicode::trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

std::optional<CvRule> parse_line(std::string_view raw) {
    const std::string_view line = unicode::trim(raw);
    const std::size_t colon = line.find(':');
    // Blank lines, lines starting with '#' and lines without ':' give no rule. The first colon
    // ends the selector, so a ":" line style in the fields stays a field.
    if (line.empty() || line.front() == '#' || colon == std::string_view::npos) return std::nullopt;
    const auto fields = split_fields(line.substr(colon + 1));
    // At least a colour and a line-style field are required, even when they are not valid values.
    if (fields.size() < 2) return std::nullopt;
    CvRule rule;
    parse_selector(line.substr(0, colon), rule);
    // An invalid colour or line style leaves the field unset, so the segment's base style is used
    // for it.
    if (is_hex_colour(fields[0])) rule.color = std::string(fields[0]);
    if (fields[1] == "-" || fields[1] == "--" || fields[1] == ":" || fields[1] == "-.")
        rule.ls = std::string(fields[1]);
    if (fields.size() > 2) rule.lw = positive_field(fields[2]);
    if (fields.size() > 3 && !fields[3].empty() && fields[3] != "-") rule.marker = marker_field(fields[3]);
    if (fields.size() > 4) rule.ms = positive_field(fields[4]);
    return rule;
}

bool matches(const CvRule& r, std::uint64_t s, std::uint64_t c) {
    switch (r.kind) {
        case RuleKind::One:
            return s == r.lo;
        case RuleKind::Range:
            return r.lo <= s && s <= r.hi;
        case RuleKind::Odd:
            // s is the segment index, which the First and Last cases treat as counting from 1.
            return s % 2 == 1;
        case RuleKind::Even:
            return s % 2 == 0;
        case RuleKind::First:
            // For example "first 3" with 10 segments matches 1, 2 and 3.
            return s >= 1 && s <= r.lo && s <= c;
        // max(1, c - k + 1) <= s <= c, without going below zero.
        case RuleKind::Last:
            // "last 3" with c = 10 matches 8 to 10, and when k is at least c every segment from 1
            // to c matches. Testing r.lo >= c first keeps c - r.lo from wrapping below zero.
            return s >= 1 && s <= c && (r.lo >= c || s >= c - r.lo + 1);
        case RuleKind::None:
            return false;
    }
    return false;
}

}  // namespace

std::vector<CvRule> _cv_parse_rules(std::string_view text) {
    std::vector<CvRule> rules;
    std::size_t start = 0;
    // Using <= lets a final line without a newline be read; an empty text gives one empty line,
    // which parse_line drops.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (auto rule = parse_line(text.substr(start, end - start))) rules.push_back(std::move(*rule));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return rules;
}

CvStyleChoice _cv_pick_style_for(std::size_t seg_idx, std::size_t seg_count, const std::vector<CvRule>& rules,
                                 const std::string& base_color, const std::string& base_ls) {
    // Rules are tried in text order and the first match wins; fields it leaves unset fall back to
    // the base colour and line style, or stay nullopt.
    for (const CvRule& r : rules) {
        if (!matches(r, seg_idx, seg_count)) continue;
        return {r.color.value_or(base_color), r.ls.value_or(base_ls), r.key, r.lw, r.marker, r.ms};
    }
    // No rule matched: the base style, an empty key and no width, marker or size.
    return {base_color, base_ls, "", std::nullopt, std::nullopt, std::nullopt};
}

}  // namespace quorvex::cvseg
