/*
 * Turns the code points of a math string into a MathList tree with a recursive-descent Parser that
 * moves one cursor, pos_, forward through the text. parse_list collects atoms and attaches scripts
 * to the node before them, and parse_atom_into reads one character, braced group or command.
 * parse_command matches names against spacing commands, alphabets, escapes, fractions, roots and
 * delimiters, then falls back to named_symbol. The alphabet set by a command is passed down as an
 * argument, so it reaches every nested atom. NestingGuard counts depth, and malformed input ends
 * the parse with MathSyntaxError.
 */
#include "figure/text/MathParser.h"

#include "figure/text/MathSymbols.h"

#include <QList>

#include <string>
#include <utility>

namespace quorvex::figure::text::detail {

namespace {

bool is_ascii_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// A command name with the width it inserts in ems; a negative width such as that of \! pulls the
// next atom back.
struct SpacingCommand {
    std::u32string_view name;
    double em;
};

// Widths in ems, as TeX sets them.
constexpr SpacingCommand kSpaces[] = {
    {U" ", 1.0 / 3.0}, {U"~", 1.0 / 3.0}, {U",", 1.0 / 6.0},  {U"/", 1.0 / 6.0},
    {U":", 2.0 / 9.0}, {U">", 2.0 / 9.0}, {U";", 5.0 / 18.0}, {U"!", -1.0 / 6.0},
    {U"quad", 1.0},    {U"qquad", 2.0},   {U"enspace", 0.5},  {U"thinspace", 1.0 / 6.0},
};

struct AlphabetCommand {
    std::u32string_view name;
    MathAlphabet alphabet;
};

// Each of these wraps its argument in a Group parsed in that alphabet. text and textrm both map to
// Text, which keeps blanks as characters.
constexpr AlphabetCommand kAlphabets[] = {
    {U"mathrm", MathAlphabet::Roman},     {U"mathit", MathAlphabet::Italic},       {U"mathbf", MathAlphabet::Bold},
    {U"mathsf", MathAlphabet::SansSerif}, {U"mathtt", MathAlphabet::Typewriter},   {U"text", MathAlphabet::Text},
    {U"textrm", MathAlphabet::Text},      {U"mathdefault", MathAlphabet::Default},
};

// Characters that stand for themselves after a backslash.
constexpr std::u32string_view kEscapable = U"{}$%_#&|";

// Labels come from project files too; nesting deeper than any real label is refused rather
// than allowed to exhaust the stack.
constexpr int kMaxNesting = 50;

class Parser {
public:
    explicit Parser(std::u32string source) : s_(std::move(source)) {}

    MathList parse() {
        MathList list = parse_list(MathAlphabet::Default, false);
        if (pos_ != s_.size()) throw MathSyntaxError("unexpected '}'");
        return list;
    }

private:
    bool at_end() const { return pos_ >= s_.size(); }
    char32_t peek() const { return at_end() ? 0 : s_[pos_]; }

    void skip_spaces() {
        while (!at_end() && s_[pos_] == U' ') ++pos_;
    }

    // A sequence of atoms up to a closing brace (left unread) or the end.
    MathList parse_list(MathAlphabet alphabet, bool inside_braces) {
        // Each call holds one level of depth_ while it runs, and the guard's destructor gives the
        // level back even when an exception unwinds.
        const NestingGuard guard(depth_);
        MathList list;
        while (!at_end()) {
            const char32_t c = peek();
            // The closing brace is left unread for parse_braced to consume; at top level it has no
            // opener.
            if (c == U'}') {
                if (!inside_braces) throw MathSyntaxError("unmatched '}'");
                return list;
            }
            // The argument after ^ or _ is read before the base is wrapped, and the script always
            // attaches to the list being built here.
            if (c == U'^' || c == U'_') {
                ++pos_;
                attach_script(list, c == U'^', alphabet);
                continue;
            }
            // In the Text alphabet a blank falls through to parse_atom_into and becomes an
            // ordinary space character.
            if (c == U' ' && alphabet != MathAlphabet::Text) {
                ++pos_;  // blanks inside math are ignored; "\ " asks for one
                continue;
            }
            parse_atom_into(list, alphabet);
        }
        if (inside_braces) throw MathSyntaxError("unmatched '{'");
        return list;
    }

    // Reads one atom (a character, a braced group or a command with its arguments).
    void parse_atom_into(MathList& list, MathAlphabet alphabet) {
        const char32_t c = peek();
        if (c == U'{') {
            list.push_back(group(parse_braced(alphabet)));
        } else if (c == U'\\') {
            ++pos_;
            parse_command(list, alphabet);
        } else {
            ++pos_;
            list.push_back(symbol(literal_symbol(c), alphabet));
        }
    }

    // The caller has already seen '{'. parse_list(…, true) either stops in front of '}' or throws,
    // so the second increment always skips a closing brace.
    MathList parse_braced(MathAlphabet alphabet) {
        ++pos_;  // '{'
        MathList inner = parse_list(alphabet, true);
        ++pos_;  // '}'
        return inner;
    }

    // The argument of a command or script: a braced group or a single atom.
    MathList parse_argument(MathAlphabet alphabet) {
        // Counted together with the guard in parse_list, a braced argument uses two levels of
        // kMaxNesting. A bare argument is one character or one command, so x^10 raises only the 1.
        const NestingGuard guard(depth_);
        skip_spaces();
        if (at_end() || peek() == U'}' || peek() == U'^' || peek() == U'_') {
            throw MathSyntaxError("missing argument");
        }
        if (peek() == U'{') return parse_braced(alphabet);
        MathList single;
        parse_atom_into(single, alphabet);
        return single;
    }

    void attach_script(MathList& list, bool upper, MathAlphabet alphabet) {
        MathList argument = parse_argument(alphabet);
        // A new Scripts node takes the previous node as its base, or an empty base if the list is
        // empty or ends in a space. An existing Scripts node is reused, so x_1^2 gives one node
        // with both scripts, while x^1^2 throws.
        if (list.empty() || list.back().kind != MathNode::Kind::Scripts) {
            MathNode scripts;
            scripts.kind = MathNode::Kind::Scripts;
            if (!list.empty() && list.back().kind != MathNode::Kind::Space) {
                scripts.body.push_back(std::move(list.back()));
                list.pop_back();
            }
            list.push_back(std::move(scripts));
        }
        MathNode& scripts = list.back();
        bool& present = upper ? scripts.has_upper : scripts.has_lower;
        if (present) throw MathSyntaxError(upper ? "double superscript" : "double subscript");
        present = true;
        (upper ? scripts.upper : scripts.lower) = std::move(argument);
    }

    std::u32string read_command_name() {
        if (at_end()) throw MathSyntaxError("lone backslash");
        const std::size_t start = pos_;
        // A name is a run of ASCII letters or exactly one other character, so \alpha2 reads
        // "alpha" and \, reads ",".
        if (is_ascii_letter(peek())) {
            while (!at_end() && is_ascii_letter(peek())) ++pos_;
        } else {
            ++pos_;
        }
        return s_.substr(start, pos_ - start);
    }

    void parse_command(MathList& list, MathAlphabet alphabet) {
        const std::u32string name = read_command_name();
        // Names are matched in a fixed order: spaces, alphabets, escapes, fractions, roots,
        // delimiters, then named symbols. The first match wins.
        for (const SpacingCommand& sp : kSpaces) {
            if (name == sp.name) {
                MathNode space;
                space.kind = MathNode::Kind::Space;
                space.em = sp.em;
                list.push_back(space);
                return;
            }
        }
        for (const AlphabetCommand& a : kAlphabets) {
            if (name == a.name) {
                list.push_back(group(parse_argument(a.alphabet)));
                return;
            }
        }
        // Escaped characters are always Ordinary and keep the current alphabet, so \{ is a plain
        // brace symbol.
        if (name.size() == 1 && kEscapable.find(name[0]) != std::u32string_view::npos) {
            list.push_back(symbol({name[0], SymbolClass::Ordinary}, alphabet));
            return;
        }
        if (name == U"frac" || name == U"dfrac" || name == U"tfrac") {
            MathNode fraction;
            fraction.kind = MathNode::Kind::Fraction;
            fraction.upper = parse_argument(alphabet);
            fraction.lower = parse_argument(alphabet);
            list.push_back(std::move(fraction));
            return;
        }
        if (name == U"sqrt") {
            MathNode root;
            root.kind = MathNode::Kind::Root;
            skip_spaces();
            // The optional index is read one atom at a time up to the first ']' outside braces,
            // and it must come before the body.
            if (peek() == U'[') {
                ++pos_;
                while (!at_end() && peek() != U']') parse_atom_into(root.upper, alphabet);
                if (at_end()) throw MathSyntaxError("unmatched '['");
                ++pos_;
                root.has_upper = true;
            }
            root.body = parse_argument(alphabet);
            list.push_back(std::move(root));
            return;
        }
        // Only the delimiter atom itself is added, so \left( x \right) yields the same three
        // symbols as ( x ).
        if (name == U"left" || name == U"right") {
            // Delimiters are set at their natural size; "." means none.
            skip_spaces();
            if (at_end()) throw MathSyntaxError("missing delimiter");
            if (peek() == U'.') {
                ++pos_;
                return;
            }
            parse_atom_into(list, alphabet);
            return;
        }
        const QString qname = QString::fromUcs4(name.data(), qsizetype(name.size()));
        // Any other name is looked up as a symbol. If the lookup fails, the error message carries
        // the name.
        if (const auto info = named_symbol(qname)) {
            list.push_back(symbol(*info, alphabet));
            return;
        }
        throw MathSyntaxError("unknown command \\" + qname.toStdString());
    }

    // Takes the code point, class and upright flag from the symbol tables, and the alphabet from
    // the enclosing context.
    static MathNode symbol(const SymbolInfo& info, MathAlphabet alphabet) {
        MathNode node;
        node.kind = MathNode::Kind::Symbol;
        node.ch = info.ch;
        node.cls = info.cls;
        node.upright = info.upright;
        node.alphabet = alphabet;
        return node;
    }

    // Wrapping in a Group makes its content spaced on its own, so {+} and \mathrm{d} act as single
    // ordinary operands in the list.
    static MathNode group(MathList body) {
        MathNode node;
        node.kind = MathNode::Kind::Group;
        node.body = std::move(body);
        return node;
    }

    std::u32string s_;
    // Counts nesting through a reference to the parser's depth_. Copying is deleted so that one
    // guard cannot give back a level twice.
    struct NestingGuard {
        explicit NestingGuard(int& depth) : depth_(depth) {
            if (++depth_ > kMaxNesting) throw MathSyntaxError("nested too deeply");
        }
        ~NestingGuard() { --depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        int& depth_;
    };

    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

MathList parse_math(const QString& source) {
    // Converting to UCS-4 makes each code point, including those outside the BMP, a single element
    // for peek and pos_.
    const QList<uint> code_points = source.toUcs4();
    return Parser(std::u32string(code_points.begin(), code_points.end())).parse();
}

}  // namespace quorvex::figure::text::detail
