/*
 * Maps command names and characters typed directly to the code point, spacing class and upright
 * flag that the parser stores in Symbol nodes. named_symbol searches a fixed table of names.
 * literal_symbol maps typed characters and turns ASCII forms into their math counterparts. Both
 * return a SymbolInfo, and whether a symbol leans is left to the alphabet at layout unless its
 * upright flag is set.
 */
#include "figure/text/MathSymbols.h"

#include <QStringView>

#include <string_view>

namespace quorvex::figure::text::detail {

namespace {

// A table row. Rows that give only a name and a character are Ordinary and not upright, so the
// alphabet decides their slant when they are laid out.
struct NamedSymbol {
    std::u16string_view name;
    char32_t ch;
    SymbolClass cls = SymbolClass::Ordinary;
    bool upright = false;
};

using enum SymbolClass;

// \epsilon is the round epsilon (ε) as scientists write a molar absorption coefficient, and
// \varepsilon the lunate one; both are the common plotting-library reading.
constexpr NamedSymbol kSymbols[] = {
    {u"alpha", U'α'},
    {u"beta", U'β'},
    {u"gamma", U'γ'},
    {u"delta", U'δ'},
    {u"epsilon", U'ε'},
    {u"varepsilon", U'ϵ'},
    {u"zeta", U'ζ'},
    {u"eta", U'η'},
    {u"theta", U'θ'},
    {u"vartheta", U'ϑ'},
    {u"iota", U'ι'},
    {u"kappa", U'κ'},
    {u"lambda", U'λ'},
    {u"mu", U'μ'},
    {u"nu", U'ν'},
    {u"xi", U'ξ'},
    {u"pi", U'π'},
    {u"varpi", U'ϖ'},
    {u"rho", U'ρ'},
    {u"varrho", U'ϱ'},
    {u"sigma", U'σ'},
    {u"varsigma", U'ς'},
    {u"tau", U'τ'},
    {u"upsilon", U'υ'},
    {u"phi", U'ϕ'},
    {u"varphi", U'φ'},
    {u"chi", U'χ'},
    {u"psi", U'ψ'},
    {u"omega", U'ω'},
    {u"Gamma", U'Γ'},
    {u"Delta", U'Δ'},
    {u"Theta", U'Θ'},
    {u"Lambda", U'Λ'},
    {u"Xi", U'Ξ'},
    {u"Pi", U'Π'},
    {u"Sigma", U'Σ'},
    {u"Upsilon", U'Υ'},
    {u"Phi", U'Φ'},
    {u"Psi", U'Ψ'},
    {u"Omega", U'Ω'},

    {u"times", U'×', Binary},
    {u"pm", U'±', Binary},
    {u"mp", U'∓', Binary},
    {u"cdot", U'⋅', Binary},
    {u"div", U'÷', Binary},
    {u"ast", U'∗', Binary},
    {u"star", U'⋆', Binary},
    {u"bullet", U'∙', Binary},
    {u"circ", U'∘', Binary},
    {u"cup", U'∪', Binary},
    {u"cap", U'∩', Binary},
    {u"oplus", U'⊕', Binary},
    {u"otimes", U'⊗', Binary},

    {u"leq", U'≤', Relation},
    {u"le", U'≤', Relation},
    {u"geq", U'≥', Relation},
    {u"ge", U'≥', Relation},
    {u"neq", U'≠', Relation},
    {u"ne", U'≠', Relation},
    {u"approx", U'≈', Relation},
    {u"simeq", U'≃', Relation},
    {u"sim", U'∼', Relation},
    {u"equiv", U'≡', Relation},
    {u"propto", U'∝', Relation},
    {u"ll", U'≪', Relation},
    {u"gg", U'≫', Relation},
    {u"in", U'∈', Relation},
    {u"subset", U'⊂', Relation},
    {u"rightarrow", U'→', Relation},
    {u"to", U'→', Relation},
    {u"leftarrow", U'←', Relation},
    {u"leftrightarrow", U'↔', Relation},
    {u"Rightarrow", U'⇒', Relation},
    {u"Leftarrow", U'⇐', Relation},
    {u"Leftrightarrow", U'⇔', Relation},
    {u"rightleftharpoons", U'⇌', Relation},
    {u"uparrow", U'↑', Relation},
    {u"downarrow", U'↓', Relation},

    {u"infty", U'∞'},
    {u"partial", U'∂'},
    {u"nabla", U'∇'},
    {u"prime", U'′'},
    {u"degree", U'°', Ordinary, true},
    {u"AA", U'Å', Ordinary, true},
    {u"angstrom", U'Å', Ordinary, true},
    {u"hbar", U'ħ'},
    {u"ell", U'ℓ'},
    {u"sum", U'∑'},
    {u"prod", U'∏'},
    {u"int", U'∫'},
    {u"oint", U'∮'},
    {u"sqrtsign", U'√'},
    {u"ldots", U'…'},
    {u"cdots", U'⋯'},
    {u"forall", U'∀'},
    {u"exists", U'∃'},
    {u"emptyset", U'∅'},
    {u"langle", U'⟨', Open},
    {u"rangle", U'⟩', Close},
    {u"lbrace", U'{', Open},
    {u"rbrace", U'}', Close},
    {u"vert", U'|'},
    {u"Vert", U'‖'},
    {u"perp", U'⊥'},
    {u"dagger", U'†'},
    {u"percent", U'%', Ordinary, true},
};

}  // namespace

// Scans the table in order with an exact, case-sensitive match, so \Gamma and \gamma differ.
// Aliases such as le and leq give the same SymbolInfo. Unlisted names return nullopt, which the
// parser turns into an error.
std::optional<SymbolInfo> named_symbol(const QString& name) {
    const QStringView view(name);
    for (const NamedSymbol& s : kSymbols) {
        // The names are UTF-16 views, so each row is compared as a QStringView of the same length
        // without building a QString.
        if (view == QStringView(s.name.data(), qsizetype(s.name.size()))) {
            return SymbolInfo{s.ch, s.cls, s.upright};
        }
    }
    return std::nullopt;
}

// Typed characters get the same classes as their commands. '+' and '-' are binary, '=' and '<' are
// relations, brackets open or close, and ',' and ';' are punctuation.
SymbolInfo literal_symbol(char32_t ch) {
    switch (ch) {
        case U'+':
            return {U'+', Binary};
        // The ASCII hyphen becomes the minus sign U+2212, the same character axis_height measures.
        case U'-':
            return {U'−', Binary};
        case U'−':
            return {U'−', Binary};
        // '*' becomes the asterisk operator, the same character as \ast.
        case U'*':
            return {U'∗', Binary};
        case U'×':
        case U'±':
        case U'⋅':
        // The middle dot and the dot operator are both binary, so a·b is spaced like a\cdot b.
        case U'·':
            return {ch, Binary};
        case U'=':
        case U'<':
        case U'>':
        case U'≤':
        case U'≥':
        case U'≈':
        case U'→':
        case U'∝':
        case U'≠':
            return {ch, Relation};
        case U'(':
        case U'[':
            return {ch, Open};
        case U')':
        case U']':
            return {ch, Close};
        case U',':
        case U';':
            return {ch, Punctuation};
        // An apostrophe becomes a prime, so f' is set as f′.
        case U'\'':
            return {U'′', Ordinary};
        case U'°':
            // The degree sign is upright like \degree, so it never leans under the Default or
            // Italic alphabets.
            return {ch, Ordinary, true};
        // Everything else, including letters, digits and blanks kept in text, is Ordinary and not
        // upright.
        default:
            return {ch, Ordinary};
    }
}

}  // namespace quorvex::figure::text::detail
