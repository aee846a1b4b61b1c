/*
 * Checks layout_text, which turns a label with $...$ math markup into glyph outlines plus metrics,
 * by comparing layouts with each other rather than with stored images. The tests cover how scripts
 * are sized and placed, italic and upright letters, spacing in ems, scaling with DPI, fractions
 * and roots, and the exact characters drawn. They also cover the fallback to literal text for
 * malformed or too deeply nested math, Japanese fallback and line stacking. Unless a test says
 * otherwise, it lays out at 100 dpi in 12 pt DejaVu Sans with unicode_minus off, so kPx is one em
 * in pixels.
 */
#include "figure/text/TextOutlines.h"

#include "figure/text/MathTextHelp.h"
#include "figure_text/CheatSheetLabels.h"
#include "figure_text/GuiApp.h"

#include <gtest/gtest.h>

#include <QPolygonF>

namespace quorvex::figure::text {
namespace {

constexpr double kDpi = 100.0;
constexpr double kPt = 12.0;
// 12 pt at 100 dpi is 12 * 100 / 72 ≈ 16.67 px, the em in pixels; tolerances and spacings below
// are scaled by it.
constexpr double kPx = kPt * kDpi / 72.0;

class TextOutlinesTest : public ::testing::Test {
protected:
    // Font outlines need a Qt GUI application, which is made once for the whole suite before any
    // test lays out text.
    static void SetUpTestSuite() { testing::ensure_gui_app(); }

    static TextStyle style(MathFontSet set = MathFontSet::DejaVuSans) {
        TextStyle s;
        s.family = QStringLiteral("DejaVu Sans");
        s.size_pt = kPt;
        s.math_fontset = set;
        // With this off, a plain-text '-' stays a hyphen, so glyph_text comparisons can tell the
        // math minus apart.
        s.unicode_minus = false;
        return s;
    }
    static TextOutlines lay(const QString& text, const TextStyle& s = style()) { return layout_text(text, s, kDpi); }
};

// Bounds of the outlines that start at or right of x: picks the script glyphs after a base.
QRectF ink_from(const QPainterPath& path, double x) {
    // The rect starts null and the first matching polygon replaces it, so if no outline starts at
    // or right of x the result stays null with zero size.
    QRectF bounds;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        const QRectF r = polygon.boundingRect();
        if (r.left() >= x) bounds = bounds.isNull() ? r : bounds.united(r);
    }
    return bounds;
}

TEST_F(TextOutlinesTest, ScriptsAreSmallerAndRaisedOrLowered) {
    const double base_width = lay("$x$").width;
    const QRectF full_two = lay("$2$").ink;

    // Cutting 0.01 px short of the base's advance keeps a script glyph whose left edge lies
    // exactly on that advance, while x's own outlines start further left and are dropped.
    const QRectF sup = ink_from(lay("$x^2$").path, base_width - 0.01);
    // Scripts are expected at 70% of full size, within 5%: a 12 px tall full-size 2 must give a
    // script between 7.8 and 9.0 px.
    EXPECT_NEAR(sup.height(), 0.7 * full_two.height(), 0.05 * full_two.height());
    // Outline y grows downwards, so a negative bottom lies above the baseline; -0.3 * kPx is about
    // 5 px up.
    EXPECT_LT(sup.bottom(), -0.3 * kPx);  // its baseline sits well above the base's

    const QRectF sub = ink_from(lay("$x_2$").path, base_width - 0.01);
    EXPECT_NEAR(sub.height(), 0.7 * full_two.height(), 0.05 * full_two.height());
    EXPECT_GT(sub.bottom(), 0.1 * kPx);  // hangs below the baseline
    // The subscript's top lies below the superscript's bottom, so the two never overlap.
    EXPECT_GT(sub.top(), sup.bottom());
}

TEST_F(TextOutlinesTest, BothScriptsOnOneBaseInEitherOrder) {
    const TextOutlines a = lay("$x_2^3$");
    const TextOutlines b = lay("$x^3_2$");
    // Writing ^ before _ or after it must give the very same outlines and advance.
    EXPECT_EQ(a.path, b.path);
    EXPECT_DOUBLE_EQ(a.width, b.width);
    // Stacked scripts share their horizontal room, so the pair is narrower than x^3 plus the extra
    // width the subscript alone adds.
    EXPECT_LT(a.width, lay("$x^3$").width + lay("$x_2$").width - lay("$x$").width);
}

TEST_F(TextOutlinesTest, NestedScriptsClimbHigher) {
    // A second level must climb at least 0.1 * kPx (≈1.7 px) above a single superscript, and sink
    // 0.05 * kPx below a single subscript.
    EXPECT_LT(lay("$x^{a^{b}}$").ink.top(), lay("$x^{a}$").ink.top() - 0.1 * kPx);
    EXPECT_GT(lay("$x_{a_{b}}$").ink.bottom(), lay("$x_{a}$").ink.bottom() + 0.05 * kPx);
}

TEST_F(TextOutlinesTest, LettersLeanUnlessRoman) {
    TextStyle upright = style();
    TextStyle italic = style();
    italic.italic = true;
    for (const QString& letter : {QStringLiteral("x"), QStringLiteral("E")}) {
        // \mathrm letters match upright plain text, and plain math letters match italic plain
        // text, glyph for glyph.
        EXPECT_EQ(lay("$\\mathrm{" + letter + "}$").path, lay(letter, upright).path) << letter.toStdString();
        EXPECT_EQ(lay("$" + letter + "$").path, lay(letter, italic).path) << letter.toStdString();
        EXPECT_NE(lay("$" + letter + "$").path, lay("$\\mathrm{" + letter + "}$").path);
    }
    // Digits and Greek capitals stand upright even in plain math.
    EXPECT_EQ(lay("$2$").path, lay("2", upright).path);
    EXPECT_EQ(lay("$\\Delta$").path, lay("Δ", upright).path);
    // Lowercase Greek leans like Latin letters unless wrapped in \mathrm.
    EXPECT_EQ(lay("$\\lambda$").path, lay("λ", italic).path);
    EXPECT_EQ(lay("$\\mathrm{\\mu}$").path, lay("μ", upright).path);
}

TEST_F(TextOutlinesTest, MathFontSetChoosesTheFamily) {
    TextStyle serif_text = style();
    serif_text.family = QStringLiteral("DejaVu Serif");
    serif_text.italic = true;
    // The DejaVuSerif set draws math letters exactly as italic DejaVu Serif text, and unlike the
    // default sans set.
    EXPECT_EQ(lay("$x$", style(MathFontSet::DejaVuSerif)).path, lay("x", serif_text).path);
    EXPECT_NE(lay("$x$", style(MathFontSet::DejaVuSerif)).path, lay("$x$").path);
}

TEST_F(TextOutlinesTest, WidthsAddUp) {
    const auto w = [&](const QString& text) { return lay(text).width; };
    // No room is added where math meets plain text, so the parts' widths simply add up.
    EXPECT_NEAR(w("$E$/V"), w("$E$") + w("/V"), 1e-9);
    EXPECT_NEAR(w("$a b$"), w("$ab$"), 1e-9);  // blanks inside math are ignored

    // Each case: a and b with something between them, the operator drawn (if any) and the
    // room added, in ems.
    const struct {
        const char* text;
        const char* op;
        double extra_em;
    } spacing[] = {
        {"$a\\ b$", "", 1.0 / 3.0},
        {"$a\\,b$", "", 1.0 / 6.0},
        {"$a\\;b$", "", 5.0 / 18.0},
        {"$a\\quad b$", "", 1.0},
        {"$a+b$", "+", 0.4},
        {"$a{+}b$", "+", 0.0},
        {"$a=b$", "=", 0.4},
        {"$a-b$", "-", 0.4},
        {"$a\\times b$", "\\times", 0.4},
        {"$a\\pm b$", "\\pm", 0.4},
        {"$a\\cdot b$", "\\cdot", 0.4},
    };
    const double ab = w("$a$") + w("$b$");
    for (const auto& c : spacing) {
        const QString op = QString::fromUtf8(c.op);
        // An operator laid out alone has nothing before it, so by the unary rule below it gets no
        // room and gives its bare width.
        const double op_width = op.isEmpty() ? 0.0 : w("$" + op + "$");
        // "{+}" expects no extra room: the braces stop the sign from being spaced as an operator.
        EXPECT_NEAR(w(QString::fromUtf8(c.text)), ab + op_width + c.extra_em * kPx, 1e-6) << c.text;
    }
    // A sign with nothing before it is unary: no room around it.
    EXPECT_NEAR(w("$-1$"), w("$-$") + w("$1$"), 1e-9);
    // A sign right after an opening parenthesis also counts as unary.
    EXPECT_NEAR(w("$(-1)$"), w("$($") + w("$-$") + w("$1$") + w("$)$"), 1e-9);
}

TEST_F(TextOutlinesTest, SizeFollowsDpi) {
    const TextOutlines at100 = layout_text("$E$/V vs. Ag$^{+}$", style(), 100.0);
    const TextOutlines at300 = layout_text("$E$/V vs. Ag$^{+}$", style(), 300.0);
    // Width must scale by exactly 3 within a millionth, ink height only within a thousandth.
    EXPECT_NEAR(at300.width, 3.0 * at100.width, 1e-6 * at300.width);
    EXPECT_NEAR(at300.ink.height(), 3.0 * at100.ink.height(), 1e-3 * at300.ink.height());
}

TEST_F(TextOutlinesTest, FractionsAndRootsStackAndEnclose) {
    const TextOutlines frac = lay("$\\frac{a}{b}$");
    EXPECT_FALSE(frac.literal);
    // glyph_text holds only the drawn characters, numerator then denominator, with no markup.
    EXPECT_EQ(frac.glyph_text, QStringLiteral("ab"));
    EXPECT_LT(frac.ink.top(), lay("$a$").ink.top());  // numerator above the line
    EXPECT_GT(frac.ink.bottom(), 0.1 * kPx);          // denominator below the baseline

    const TextOutlines root = lay("$\\sqrt{x}$");
    EXPECT_FALSE(root.literal);
    // The root must be wider than its body by at least 0.4 * kPx (≈6.7 px).
    EXPECT_GT(root.width, lay("$x$").width + 0.4 * kPx);  // room for the sign
    EXPECT_LT(root.ink.top(), lay("$x$").ink.top());      // bar above the body
}

TEST_F(TextOutlinesTest, CheatSheetAndHelpLabelsShowNoMarkup) {
    QStringList labels = testing::cheat_sheet_labels();
    labels << mathtext_help_examples();
    // Every ready-made label and help example must parse as math, draw something, and leave no '$'
    // or backslash among the drawn characters.
    for (const QString& label : labels) {
        const TextOutlines t = lay(label);
        EXPECT_FALSE(t.literal) << label.toStdString();
        EXPECT_FALSE(t.empty()) << label.toStdString();
        EXPECT_FALSE(t.glyph_text.contains(u'$')) << label.toStdString();
        EXPECT_FALSE(t.glyph_text.contains(u'\\')) << label.toStdString();
    }
}

TEST_F(TextOutlinesTest, MarkupResolvesToTheIntendedCharacters) {
    const struct {
        const char* label;
        const char* drawn;
    } cases[] = {
        {"$E_ \\mathrm{vs.}\\ E°' (\\mathrm{Fc}^{+}/\\mathrm{Fc})\\ /\\ \\mathrm{V}$", "Evs.E°′(Fc+/Fc)/V"},
        {"$\\epsilon\\mathrm{/dm}^3\\ \\mathrm{mol}^{-1}$", "ε/dm3mol−1"},
        {"$I\\mathrm{/\\mu}\\mathrm{A}$", "I/μA"},
        {"$\\Delta\\epsilon$", "Δε"},
        {"$T = 25\\,^\\circ\\mathrm{C}\\ \\pm 1\\degree$", "T=25∘C±1°"},
        {"$\\infty \\partial \\AA \\propto \\approx \\leq \\geq \\rightarrow \\prime \\times "
         "\\cdot$",
         "∞∂Å∝≈≤≥→′×⋅"},
        {"Price \\$5", "Price $5"},
        {"cost $5", "cost $5"},
        {"\\$$x$\\$", "$x$"},
        {"$a\\$", "$a$"},
        {"$\\text{a b}\\mathrm{a b}$", "a bab"},
        {"$x^{-1}$ and -1", "x−1 and -1"},
    };
    for (const auto& c : cases) {
        const TextOutlines t = lay(QString::fromUtf8(c.label));
        // An escaped or unmatched dollar counts as ordinary text, so none of these labels falls
        // back to literal.
        EXPECT_FALSE(t.literal) << c.label;
        EXPECT_EQ(t.glyph_text, QString::fromUtf8(c.drawn)) << c.label;
    }
}

TEST_F(TextOutlinesTest, UnicodeMinusSwitchAppliesToPlainText) {
    TextStyle s = style();
    s.unicode_minus = true;
    // With unicode_minus on, plain-text hyphens become U+2212 as well; inside math the minus is
    // U+2212 either way.
    EXPECT_EQ(lay("-0.5 $-1$", s).glyph_text, QStringLiteral("\u22120.5 \u22121"));
    s.unicode_minus = false;
    EXPECT_EQ(lay("-0.5 $-1$", s).glyph_text, QStringLiteral("-0.5 \u22121"));
}

TEST_F(TextOutlinesTest, MalformedMathIsDrawnAsTyped) {
    for (const char* bad :
         {"$x^{2$", "$\\foo{x}$", "$x^$", "$a}$", "$x^2^3$", "$x_1_2$", "$\\frac{a}$", "$\\mathrm{V$ and $y$"}) {
        const QString text = QString::fromUtf8(bad);
        const TextOutlines t = lay(text);
        EXPECT_TRUE(t.literal) << bad;
        EXPECT_EQ(t.glyph_text, text) << bad;
        EXPECT_FALSE(t.empty()) << bad;
    }
}

TEST_F(TextOutlinesTest, AbsurdNestingIsRefused) {
    // 2000 nested braces or roots are refused and drawn as typed, while 20 levels are accepted, so
    // the nesting limit lies between those counts.
    const QString deep = "$" + QString(2000, u'{') + "x" + QString(2000, u'}') + "$";
    EXPECT_TRUE(lay(deep).literal);
    QString roots = "$";
    for (int i = 0; i < 2000; ++i) roots += "\\sqrt";
    EXPECT_TRUE(lay(roots + " x$").literal);
    EXPECT_FALSE(lay("$" + QString(20, u'{') + "x" + QString(20, u'}') + "$").literal);
}

TEST_F(TextOutlinesTest, JapaneseFallsBackToAJapaneseFace) {
    // DejaVu has no kana or kanji; each must still come out as a full-width glyph.
    const TextOutlines jp = lay("電位 $E$/V");
    EXPECT_TRUE(jp.glyph_text.startsWith(QStringLiteral("電位")));
    const TextOutlines kanji = lay("電位");
    EXPECT_FALSE(kanji.empty());
    // Two kanji take one em each: 2 * 16.67 ≈ 33.3 px, within 0.33 px.
    EXPECT_NEAR(kanji.width, 2.0 * kPx, 0.02 * kPx);
    EXPECT_GT(kanji.ink.width(), 1.5 * kPx);
    // Ink right of where "電位" ends shows that the math after the Japanese text is laid out too.
    EXPECT_GT(ink_from(jp.path, kanji.width).width(), 0.0);
}

TEST_F(TextOutlinesTest, LinesStackDownwards) {
    const TextOutlines one = lay("ab");
    const TextOutlines two = lay("ab\ncd");
    // A second line keeps the ascent and extends the descent by a 1.2 em line step: 1.2 * 16.67 =
    // 20 px.
    EXPECT_DOUBLE_EQ(two.ascent, one.ascent);
    EXPECT_NEAR(two.descent, 1.2 * kPx + one.descent, 1e-6);
    EXPECT_EQ(two.glyph_text, QStringLiteral("ab\ncd"));
}

}  // namespace
}  // namespace quorvex::figure::text
