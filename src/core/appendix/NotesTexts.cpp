/*
 * Builds the two fixed texts of the Notes tab. The tips text is a constant followed by the version
 * line and the licence notice. The cheat sheet walks three sections; each section gets its heading
 * and notes, then its examples. Every example takes the next labels from kLabelCheatSheet through
 * one running index shared across all sections. The order of kExamples must therefore follow the
 * order of kLabelCheatSheet, and a static_assert checks that the totals agree.
 */
#include "core/appendix/NotesTexts.h"

#include <array>
#include <string_view>

#include "core/appendix/LabelCheatSheet.h"

namespace quorvex::appendix {
namespace {

// Ends with "\n"; notes_tips_text adds three more line breaks, which leaves two empty lines before
// the version line.
constexpr std::string_view kTips =
    "【ファイル】\n"
    "・ファイルの設定を変えたら「このファイルの設定を保存」を押してください。\n"
    "・各ファイルは X 列 1 つと Y 列を表示します（後から変更できます）。\n"
    "\u3000同じファイルの Y 列を 2 つ別々に扱うときは、そのファイルを 2 回読み込んでください。\n"
    "・凡例名と右Y軸は、列ごとに「系列スタイル」で設定できます。\n"
    "・「このファイルを表示」のチェックを外すと、そのグラフはすぐに消えます。\n"
    "・基準のずらしは X 式・Y 式で行えます。例：f(x) = x-0.1, f(y) = y+0.1\n"
    "・保存したプロットを読み込めば、似たグラフをすぐに描けます。\n"
    "・画像保存の‘tight’と‘追加余白’で、端の切れを防ぎ余白をそろえられます。\n"
    "・最後に使った画像保存の設定は、グラフのデータと一緒に保存されます。\n"
    "・保存ファイルの拡張子「quorvexz」を zip に変えると、個々のデータファイルを取り出せます。\n"
    "【ラベル・軸】\n"
    "・ラベル中の数式は「$...$」で囲みます（下のラベル集を参照）。\n"
    "【範囲・目盛】\n"
    "・単位の換算は「スケール」の倍率か、ファイルタブの X 式・Y 式で行えます。\n"
    "\u3000例：A→µA は 1000000 倍、符号の反転は -1 倍。\n"
    "・スケール矢印で目盛や範囲を示せます。ピークの強調にも使えます。\n"
    "【スタイル】\n"
    "・スタイルの設定は表示全体に効きます。\n"
    "\u3000個別の線種やマーカーは、ファイルタブの「系列スタイル」で設定します。\n"
    "【解析】\n"
    "・解析タブは、ファイルを加工して保存するための独立した機能です。\n"
    "・ファイルタブと解析タブの間で、データを直接やり取りできます。\n"
    "・プレビューは、ファイルタブで読み込んだデータと重ねて比べられます。\n"
    "・CV データのローパスには、ゼロ位相の 1 次 IIR フィルタがよく合います。\n";

// Has no final line break, because it ends the tips text.
constexpr std::string_view kLicenceNotice =
    "本ソフトウェアはオープンソースソフトウェアを利用しています。\n"
    "詳細は同梱の「Licenses」フォルダをご覧ください。";

// The cheat sheet's sections: a heading, notes before the examples, and the examples, each
// a quantity with the number of labels of kLabelCheatSheet it shows on its line.
constexpr std::array<std::string_view, 3> kHeadings = {
    "軸ラベル例：",
    "軸ラベル例（MathTextを含む）：",
    "軸ラベル例（MathTextをより美しく使う）：",
};
// A non-empty entry ends with "\n" because the example lines follow it directly.
constexpr std::array<std::string_view, 3> kSectionNotes = {
    "",
    "",
    "※ ラベル全体を「$…$」で囲み、立体にしたい部分だけを \\mathrm{…} で囲みます。\n"
    "※ 「$…$」の中に残す空白は、バックスラッシュと空白「\\ 」に置き換えます。\n"
    "※ 「+」は前後に空きの入る演算子として扱われます。「{+}」と書くと避けられます。\n",
};

// section indexes kHeadings and kSectionNotes, and labels is how many consecutive cheat-sheet
// labels this line consumes.
struct Example {
    int section;
    std::string_view quantity;
    std::size_t labels = 1;
};

// The entries must be grouped by ascending section in label order, because the sections are walked
// in turn and each entry advances the shared index. Section 0 uses labels 0–2, section 1 uses 3–15
// (1+5+3+1+1+1+1 = 13) and section 2 uses 16–30.
constexpr Example kExamples[] = {
    {0, "波長"}, {0, "吸光度"}, {0, "透過率"},       {1, "時間"}, {1, "電位"}, {1, "電位"},         {1, "電位"},
    {1, "電位"}, {1, "電位"},   {1, "電流", 3},      {1, "温度"}, {1, "波長"}, {1, "モル吸光係数"}, {1, "波数"},
    {2, "時間"}, {2, "電位"},   {2, "電位"},         {2, "電位"}, {2, "電位"}, {2, "電位"},         {2, "電流", 3},
    {2, "温度"}, {2, "波長"},   {2, "モル吸光係数"}, {2, "波数"}, {2, "CD"},   {2, "CD"},
};

// This is constexpr so that the static_assert can sum the counts at compile time: 3 + 13 + 15 =
// 31.
constexpr std::size_t label_count() {
    std::size_t n = 0;
    for (const auto& e : kExamples) n += e.labels;
    return n;
}
// Only the total is checked, so misplaced entries with the right sum still compile.
static_assert(label_count() == kLabelCheatSheet.size(), "every ready-made label is shown once");

// Has no final line break, because it ends the cheat sheet.
constexpr std::string_view kFunctions =
    "関数：x, y, i(0始), N(総数), pi, e, sin, cos, tan, asin, acos, atan, atan2, sinh, cosh, tanh, exp, log, "
    "log10, sqrt, abs, min, max, pow";

// Writes a leading blank, the quantity and a full-width colon, then the labels joined by a comma
// and an ideographic space. The current entries write three labels on one line and advance next by
// three.
void append_example(std::string& out, const Example& e, std::size_t& next) {
    out += ' ';
    out += e.quantity;
    out += "：";
    for (std::size_t k = 0; k < e.labels; ++k) {
        if (k) out += ",\u3000";
        out += kLabelCheatSheet[next++];
    }
    out += '\n';
}

}  // namespace

std::string notes_tips_text(std::string_view version) {
    std::string out(kTips);
    out += "\n\n\nQuorvex  Version ";
    out += version;
    out += "\n\n";
    out += kLicenceNotice;
    return out;
}

std::string notes_cheat_sheet_text() {
    std::string out;
    std::size_t next = 0;
    // The same index next continues across sections, so section 1 starts at label 3.
    for (std::size_t s = 0; s < kHeadings.size(); ++s) {
        out += kHeadings[s];
        out += '\n';
        out += kSectionNotes[s];
        for (const auto& e : kExamples)
            if (e.section == static_cast<int>(s)) append_example(out, e, next);
        out += " \n";  // the empty line between sections holds one blank
    }
    out += kFunctions;
    return out;
}

}  // namespace quorvex::appendix
