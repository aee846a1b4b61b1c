/*
 * Builds the help shown for math notation in labels, together with the list of example labels that
 * help contains. Two constant tables of caption and label pairs feed both functions.
 * mathtext_help_text puts each table's lines between fixed passages of prose.
 * mathtext_help_examples returns only the labels, the script table first and then the mixed one.
 * Nothing is cached, so each call builds its strings again.
 */
#include "figure/text/MathTextHelp.h"

namespace quorvex::figure::text {

namespace {

// One table feeds both the help text and the list of its examples, so they cannot drift.
struct Example {
    // Text put before the label on its help line, in UTF-8.
    const char* caption;
    // The label itself as a user would type it, in UTF-8; it is shown in the help and also
    // returned by mathtext_help_examples.
    const char* label;
};

constexpr Example kScriptExamples[] = {
    {"上付き：", "$\\mathrm{cm}^{-1}$"},
    {"下付き：", "$E_{1/2}$"},
};

constexpr Example kMixedExamples[] = {
    {"加速度：", "$a\\ /\\ \\mathrm{m\\ s}^{-2}$"},
    {"位相：", "$\\phi_{\\mathrm{s}}\\ /\\ \\mathrm{rad}$"},
};

// Gives one line per entry in [begin, end): two spaces, the caption, the label and a newline. For
// example, {"下付き：", "$E_{1/2}$"} becomes "  下付き：$E_{1/2}$\n". An empty range gives an empty
// string.
QString example_lines(const Example* begin, const Example* end) {
    QString text;
    for (const Example* e = begin; e != end; ++e) {
        text += QStringLiteral("  ") + QString::fromUtf8(e->caption) + QString::fromUtf8(e->label) + u'\n';
    }
    return text;
}

}  // namespace

QString mathtext_help_title() {
    return QStringLiteral("ラベルの数式記法（MathText）");
}

QString mathtext_help_text() {
    QString text = QStringLiteral(
        "タイトル・X軸ラベル・Y軸ラベルでは、$ と $ で囲んだ部分が TeX "
        "風の数式として表示されます。\n"
        "\n"
        "■ 上付き文字は ^、下付き文字は _ で書きます（2文字以上は { } で囲みます）。\n");
    text += example_lines(std::begin(kScriptExamples), std::end(kScriptExamples));
    text += QStringLiteral(
        "\n"
        "■ 数式の中の英字は、既定で斜体（イタリック）になります。\n"
        "\n"
        "■ 組み合わせの例\n");
    text += example_lines(std::begin(kMixedExamples), std::end(kMixedExamples));
    text += QStringLiteral(
        "\n"
        "※ ラベル全体を $…$ で囲み、立てて表示したい部分だけを \\mathrm{…} で囲むときれいです。\n"
        "※ $…$ の中の空白は無視されます。空白を入れたいときは「\\ "
        "」（バックスラッシュ＋空白）と書きます。\n"
        "※ + は演算子として前後に空きが入ります。空きを入れたくないときは {+} と書きます。\n"
        "\n"
        "よく使うラベルの例は「メモ」タブにあります。");
    return text;
}

QStringList mathtext_help_examples() {
    QStringList examples;
    // The lambda is generic, so each array is passed with its own size. Calling it in the same
    // table order as the help text keeps the list in the order the text shows it.
    const auto add = [&](const auto& table) {
        for (const Example& e : table) examples << QString::fromUtf8(e.label);
    };
    add(kScriptExamples);
    add(kMixedExamples);
    return examples;
}

}  // namespace quorvex::figure::text
