#pragma once
// Text scanning shared by the Gaussian 16 parsers. Output files run to hundreds of
// megabytes, so lines are views into the one decoded text and patterns are matched by hand,
// each function mirroring one small regular-expression piece with its exact semantics.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::appendix::g16 {

inline constexpr std::size_t npos = std::string_view::npos;

// "\s" of the patterns: ASCII blanks and controls \t\n\v\f\r and \x1c-\x1f.
bool is_space(char c);
bool is_digit(char c);

// Index after "\s*" starting at i.
std::size_t skip_space(std::string_view s, std::size_t i);
// End of "\d+" at i, or npos.
std::size_t match_digits(std::string_view s, std::size_t i);
// End of "[+-]?\d+(?:\.\d+)?", plus "(?:[Ee][+-]?\d+)?" when `exponent`, matched greedily at i;
// npos when no number starts at i.
std::size_t match_number(std::string_view s, std::size_t i, bool exponent);
// Case-sensitive "literal" at i: end or npos.
std::size_t match_literal(std::string_view s, std::size_t i, std::string_view literal);

// Value of a matched number token (overflow gives +-inf, underflow 0, as a float reader does).
double to_double(std::string_view token);
// Value of a matched "\d+" token, or nothing when it does not fit in 64 bits: the field is
// then malformed, like any field that does not read as a number.
std::optional<long long> to_integer(std::string_view digits);

// Every "[+-]?\d+(?:\.\d+)?(?:[Ee][+-]?\d+)?" in s, left to right, as numbers.
std::vector<double> extract_floats(std::string_view s);
// The text after the first "--", or all of s when there is none.
std::string_view after_dashes(std::string_view s);

// Blanks stripped from both ends, as the parsers see each line.
std::string_view strip(std::string_view s);

// Measured values are written with 12 significant digits.
std::string format_value(double v);

// First occurrence of needle at or after `from`, or npos (a vectorised search: the parsers
// jump from one interesting line to the next through it).
std::size_t find_in(std::string_view text, std::string_view needle, std::size_t from = 0);
// Case-insensitive (ASCII) search; the needle is given in lower case.
std::size_t find_icase(std::string_view text, std::string_view lower_needle, std::size_t from = 0);
// The occurrences of a needle lying wholly in the text and starting at or after `floor`,
// from the last one backwards (overlapping ones included); with `ignore_case` the needle is
// given in lower case. Searching from the end finds the markers near the end of an output
// without reading the rest, and each step resumes where the previous one stopped, so that
// walking through every occurrence reads the text once.
class BackwardSearch {
public:
    BackwardSearch(std::string_view text, std::string_view needle, bool ignore_case, std::size_t floor = 0);
    // Start of the next occurrence further back, or npos.
    std::size_t next();

private:
    bool matches_at(std::size_t start) const;
    std::size_t last_of(char c) const;

    std::string_view text_, needle_;
    bool ignore_case_;
    std::size_t k_ = 0;    // index of the needle byte looked for with memrchr
    char a_ = 0, b_ = 0;   // that byte, and its capital when the case is ignored
    std::size_t low_ = 0;  // anchor positions lie in [low_, limit_)
    std::size_t limit_ = 0;
    std::size_t last_a_ = 0, last_b_ = 0;  // last anchor of each letter case below limit_, or npos
};

// Start of the last occurrence (the first step of a BackwardSearch), or npos.
std::size_t find_last(std::string_view text, std::string_view needle, bool ignore_case, std::size_t floor = 0);

// Start of the line holding position p, looking back no further than `floor` (so that
// scanning a text with very long lines stays linear), and the end of that line (its '\n'
// or the end of the text).
std::size_t line_start(std::string_view text, std::size_t p, std::size_t floor = 0);
std::size_t line_end(std::string_view text, std::size_t p);

// Walks the lines of a text split at '\n' (a final line break opens no further line).
class LineCursor {
public:
    explicit LineCursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}
    bool next(std::string_view& line);
    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    std::size_t pos_;
};

// The lines of a text holding any of the needles, in order: parsers that look at a few
// kinds of line jump between them instead of visiting every line.
class NeedleLines {
public:
    NeedleLines(std::string_view text, std::vector<std::string_view> needles);
    // The next such line at or after the cursor, as [start, end) of the raw line (a line
    // cut by an earlier seek() starts at the cursor).
    bool next(std::size_t& start, std::size_t& end);
    void seek(std::size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    std::vector<std::string_view> needles_;
    std::vector<std::size_t> next_;
    std::size_t pos_ = 0;
};

}  // namespace quorvex::appendix::g16
