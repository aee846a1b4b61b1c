/*
 * Turns a typed formula or element symbol into a result block of labelled lines, or into the text
 * of a dialog. mw_block trims the input first. One or two letters are looked up as an element
 * symbol before being read as a formula, and any other input is parsed as a formula; exceptions
 * are caught and turned into a Failed outcome. _ap_calc_mw either shows a dialog or appends the
 * block to the result text. _ap_calc_mw_run checks the access word first and calls _ap_calc_mw
 * only when the input is something else.
 */
#include "core/appendix/MolecularWeight.h"

#include <cmath>
#include <vector>

#include "core/appendix/Elements.h"
#include "core/appendix/Formula.h"
#include "core/base/Error.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::appendix {
namespace {

// Puts "\n" between lines and none after the last, so {"a", "b"} gives "a\nb" and an empty list
// gives an empty string.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Infinite or NaN values print as "-"; others use 6 significant digits.
std::string value_or_dash(double v) {
    return std::isfinite(v) ? format_general(v, 6) : "-";
}

std::string element_block(const Element& e) {
    return join_lines({
        "===== Element =====",
        "元素記号：" + std::string(e.symbol),
        "元素名\u3000：" + std::string(e.name),
        "原子番号：" + std::to_string(e.number),
        "原子量\u3000：" + value_or_dash(e.mass),
        "密度\u3000\u3000：" + value_or_dash(e.density),
        "共有結合半径：" + value_or_dash(e.covalent_radius),
    });
}

// The short block heads the composition with "質量分率 %"; the full one names the counts.
std::string formula_block(const Formula& f, const std::string& heading) {
    // The heading comes after an empty line, followed by one line per element with its percentage
    // to 4 decimals (a fraction of 0.25 prints "25.0000 %").
    std::vector<std::string> lines{
        "===== Chemical Formula =====",
        f.text() + " の分子量：" + format_fixed(f.molar_mass(), 4),
        "",
        heading,
    };
    for (const auto& [element, fraction] : f.mass_fractions())
        lines.push_back(std::string(element->symbol) + ": " + format_fixed(fraction * 100.0, 4) + " %");
    return join_lines(lines);
}

// True only for one or two ASCII letters: "Fe" passes, while "C2" and "NaCl" do not.
bool short_letters_only(std::string_view s) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

MwOutcome mw_block(std::string_view formula_text) {
    const std::string s(unicode::trim(formula_text));
    if (s.empty()) return {MwOutcome::Kind::NeedInput, "分子式（または元素記号）を入力してください。"};
    try {
        if (short_letters_only(s)) {
            // An input that is not a known symbol falls through to the formula parser with the
            // short heading.
            if (const Element* e = element_by_symbol(s)) return {MwOutcome::Kind::Block, element_block(*e)};
            return {MwOutcome::Kind::Block, formula_block(Formula::parse(s), "== 組成（質量分率 %）==")};
        }
        const Formula f = Formula::parse(s);
        return {MwOutcome::Kind::Block, formula_block(f, "== " + f.counts_text() + " の組成 ==")};
    } catch (const std::exception& e) {
        return {MwOutcome::Kind::Failed, "計算に失敗しました。\n\n入力：" + s + "\n\n" + e.what()};
    }
}

void _ap_calc_mw(AppendixSettings& s, UiServices& ui) {
    const MwOutcome out = mw_block(s.ap_formula_var.get());
    switch (out.kind) {
        case MwOutcome::Kind::NeedInput:
            ui.show_info(std::string(kMwDialogTitle), out.text);
            return;
        case MwOutcome::Kind::Failed:
            ui.show_error(std::string(kMwDialogTitle), out.text);
            return;
        case MwOutcome::Kind::Block:
            // Keeps the existing results and adds an empty line after the block, so successive
            // blocks stay separated.
            s.ap_result_text.set(s.ap_result_text.get() + out.text + "\n\n");
            return;
    }
}

void _ap_calc_mw_run(AppendixSettings& s, UiServices& ui) {
    const std::string& word = s.ap_g16_access_word_var.get();
    // The word is compared with the trimmed field, and an empty word never matches; on a match the
    // frame is shown and no calculation runs.
    if (!word.empty() && unicode::trim(s.ap_formula_var.get()) == word) {
        s.ap_g16_frame_shown.set(true);
        return;
    }
    // The flag is only written when the frame is currently shown.
    if (s.ap_g16_frame_shown.get()) s.ap_g16_frame_shown.set(false);
    _ap_calc_mw(s, ui);
}

}  // namespace quorvex::appendix
