/*
 * Parses chemical formula text by recursive descent into per-element atom counts, and derives
 * molar mass, mass fractions and a canonical spelling from them. Formula::parse trims the text and
 * hands it to Parser::formula, which splits it into hydrate parts with optional leading factors.
 * Each part and bracket group is read by sequence, and merge multiplies its counts and folds them
 * into the caller's list. Every multiply and add on counts is overflow-checked, so huge counts
 * throw Error instead of wrapping. The canonical text is built alongside the counts.
 */
#include "core/appendix/Formula.h"

#include <algorithm>

#include "core/base/Error.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_open(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool is_close(char c) {
    return c == ')' || c == ']' || c == '}';
}
char closing_of(char open) {
    return open == '(' ? ')' : open == '[' ? ']' : '}';
}

// Dots people write between the parts of a hydrate; blanks serve as well.
constexpr std::string_view kHydrateDots[] = {"\u00B7", "\u2022", "\u2219", "\u22C5", "\u30FB", ".", "*"};

long long checked_mul(long long a, long long b) {
    long long r = 0;
    // Overflow becomes an Error with one message, for example when a large group count times a
    // large inner count exceeds long long.
    if (__builtin_mul_overflow(a, b, &r)) throw Error("atom count too large");
    return r;
}

long long checked_add(long long a, long long b) {
    long long r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw Error("atom count too large");
    return r;
}

// Adds factor x `from` into `into`, keeping the order of first appearance.
void merge(std::vector<AtomCount>& into, const std::vector<AtomCount>& from, long long factor) {
    // Linear search keeps first-appearance order. Inside "Ca(OH)2", Ca is merged first, then the
    // group O1 H1 with factor 2, giving Ca1 O2 H2.
    for (const AtomCount& a : from) {
        const long long add = checked_mul(a.count, factor);
        auto it = std::find_if(into.begin(), into.end(), [&](const AtomCount& b) { return b.element == a.element; });
        if (it == into.end())
            into.push_back({a.element, add});
        else
            it->count = checked_add(it->count, add);
    }
}

// Recursive descent over the text; each group returns its own counts, which the caller
// multiplies and merges.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Each pass reads one hydrate part: an optional factor, then a top-level sequence, then a
    // separator. Traced on "CuSO4 · 5H2O": the parts are CuSO4 and 5H2O, the canonical text is
    // "CuSO4·5H2O", and the counts are Cu1 S1 O9 H10, because the water's O5 joins the existing
    // O4.
    std::vector<AtomCount> formula(std::string& canonical) {
        std::vector<AtomCount> total;
        skip_blanks();
        if (at_end()) throw Error("empty formula");
        for (bool first = true;; first = false) {
            // Parts are joined by the middle dot whatever separator the input used, so "FeSO4
            // 7H2O" becomes "FeSO4·7H2O".
            if (!first) canonical += "\u00B7";
            std::string part;
            long long factor = 1;
            if (!at_end() && is_digit(peek())) {
                factor = count();
                part += std::to_string(factor);
                skip_blanks();  // "5 H2O" as well as "5H2O"
            }
            merge(total, sequence(part, '\0'), factor);
            canonical += part;
            if (at_end()) break;
            // Anything other than blanks or a hydrate dot that ends a part is reported here at its
            // position, for example the '-' in "H2O-H2O".
            if (!separator()) fail_here();
            // Rejects a trailing separator such as "H2O·".
            if (at_end()) throw Error("formula ends after a separator");
        }
        return total;
    }

private:
    bool at_end() const { return pos_ >= s_.size(); }
    char peek() const { return s_[pos_]; }
    // Blanks include the ideographic space a Japanese input method types.
    void skip_blanks() {
        // The ideographic space takes three bytes in UTF-8, hence the step of 3.
        for (;;) {
            if (!at_end() && is_blank(peek()))
                ++pos_;
            else if (s_.substr(pos_).starts_with("\u3000"))
                pos_ += 3;
            else
                break;
        }
    }

    // Consumes blanks and at most one hydrate dot between parts; false if there is neither.
    bool separator() {
        const std::size_t start = pos_;
        skip_blanks();
        // At most one dot is consumed, so in "H2O··H2O" the second dot makes the next part's
        // sequence fail at that character.
        for (std::string_view dot : kHydrateDots) {
            if (s_.substr(pos_).starts_with(dot)) {
                pos_ += dot.size();
                skip_blanks();
                break;
            }
        }
        return pos_ > start;
    }

    long long count() {
        long long n = 0;
        const std::size_t start = pos_;
        // Leading zeros are accepted and dropped from the canonical text: "H02" counts 2 and is
        // written "H2".
        while (!at_end() && is_digit(peek())) {
            n = checked_add(checked_mul(n, 10), peek() - '0');
            ++pos_;
        }
        // A zero count such as "H0" is rejected. pos_ is reset so the message points at the first
        // digit.
        if (n == 0) {
            pos_ = start;
            throw Error("a count must be at least 1 (position " + std::to_string(start + 1) + ")");
        }
        return n;
    }

    long long optional_count(std::string& out) {
        // A missing count means 1 and adds nothing to the canonical text.
        if (at_end() || !is_digit(peek())) return 1;
        const long long n = count();
        out += std::to_string(n);
        return n;
    }

    // Items up to the closing bracket (or, at the top level, a separator or the end).
    std::vector<AtomCount> sequence(std::string& out, char closing) {
        std::vector<AtomCount> atoms;
        while (!at_end()) {
            const char c = peek();
            // A symbol is one capital plus every lowercase letter after it. So "Co" is cobalt,
            // "CO" is carbon then oxygen, and "Cuo" is looked up whole and rejected.
            if (is_upper(c)) {
                std::size_t len = 1;
                while (pos_ + len < s_.size() && is_lower(s_[pos_ + len])) ++len;
                const std::string_view symbol = s_.substr(pos_, len);
                const Element* e = element_by_symbol(symbol);
                if (!e) throw Error("unknown element symbol '" + std::string(symbol) + "'");
                pos_ += len;
                out += symbol;
                merge(atoms, {{e, 1}}, optional_count(out));
            } else if (is_open(c)) {
                // Each bracket level is a recursion; pasted text must not be able to exhaust the stack.
                if (depth_ == kMaxDepth)
                    throw Error("brackets nested too deeply (position " + std::to_string(pos_ + 1) + ")");
                ++pos_;
                std::string inner;
                ++depth_;
                // The group is written into its own string so that its bracket can be placed
                // around it afterwards, keeping the kind of bracket the user typed.
                std::vector<AtomCount> group = sequence(inner, closing_of(c));
                --depth_;
                // Reached when the inner sequence ran to the end of the text, as in "Ca(OH2".
                if (at_end()) throw Error(std::string("missing '") + closing_of(c) + "'");
                ++pos_;  // the closing bracket
                out += c;
                out += inner;
                out += closing_of(c);
                merge(atoms, group, optional_count(out));
            } else if (is_close(c)) {
                // A closing bracket of the wrong kind, or any closing bracket at the top level, is
                // an error: "(H2O]" fails at ']'.
                if (c != closing) fail_here();
                break;
            } else if (closing == '\0' && !is_letter_or_digit(c)) {
                break;  // a separator or a stray character, judged by the caller
            } else {
                fail_here();
            }
        }
        // An empty group or part is an error: "()" fails at ')', and a lone factor such as "5"
        // ends where an element was expected.
        if (atoms.empty()) {
            if (at_end() && closing == '\0') throw Error("formula ends where an element was expected");
            fail_here();
        }
        return atoms;
    }

    static bool is_letter_or_digit(char c) { return is_upper(c) || is_lower(c) || is_digit(c); }

    // Shows the whole UTF-8 character at pos_ rather than one byte. Positions are 1-based byte
    // offsets.
    [[noreturn]] void fail_here() const {
        if (at_end()) throw Error("unexpected end of formula");
        std::size_t next = pos_;
        std::string shown;
        unicode::append_utf8(shown, unicode::next_code_point(s_, next));
        throw Error("unexpected character '" + shown + "' (position " + std::to_string(pos_ + 1) + ")");
    }

    static constexpr int kMaxDepth = 100;

    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

Formula Formula::parse(std::string_view text) {
    Formula f;
    // Parsing the trimmed text keeps surrounding blanks from reaching formula().
    Parser parser(unicode::trim(text));
    f.atoms_ = parser.formula(f.text_);
    return f;
}

double Formula::molar_mass() const {
    double m = 0.0;
    // Sum of count × atomic weight. For example, H2O gives 2 × mass(H) + 1 × mass(O).
    for (const AtomCount& a : atoms_) m += static_cast<double>(a.count) * a.element->mass;
    return m;
}

std::vector<std::pair<const Element*, double>> Formula::mass_fractions() const {
    const double total = molar_mass();
    std::vector<std::pair<const Element*, double>> out;
    out.reserve(atoms_.size());
    for (const AtomCount& a : atoms_)
        out.emplace_back(a.element, static_cast<double>(a.count) * a.element->mass / total);
    return out;
}

// The totals lose the grouping: "CuSO4·5H2O" gives "CuSO9H10".
std::string Formula::counts_text() const {
    std::string out;
    for (const AtomCount& a : atoms_) {
        out += a.element->symbol;
        if (a.count != 1) out += std::to_string(a.count);
    }
    return out;
}

}  // namespace quorvex::appendix
