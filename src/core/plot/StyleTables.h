#pragma once
// Line-style and marker tables: the Japanese display texts and the drawing codes, both ways.
// Every control that offers line styles or markers goes through these.

#include <array>
#include <string>
#include <string_view>

namespace quorvex::plot {

struct StyleEntry {
    std::string_view text;
    std::string_view code;
};

inline constexpr std::string_view kInheritText = "（継承）";

inline constexpr std::array<StyleEntry, 4> kLineStyles = {{
    {"実線 (-)", "-"},
    {"破線 (--)", "--"},
    {"点線 (:)", ":"},
    {"一点鎖線 (-.)", "-."},
}};

inline constexpr std::array<StyleEntry, 8> kMarkers = {{
    {"なし (None)", "None"},
    {"丸 (o)", "o"},
    {"四角 (s)", "s"},
    {"三角 (^)", "^"},
    {"ダイヤ (D)", "D"},
    {"× (x)", "x"},
    {"＋ (+)", "+"},
    {"星 (*)", "*"},
}};

// Display text -> line code, "-" for unknown text.
std::string _ls_text_to_code(std::string_view text);
// Line code -> display text, "実線 (-)" for an unknown code.
std::string _ls_code_to_text(std::string_view code);
// Inherit-aware pair of the series-style dialog: "" (inherit) and "（継承）" for unknowns.
std::string _linestyle_text_to_code(std::string_view text);
std::string _linestyle_code_to_text(std::string_view code);
// Display text (trimmed first) -> marker code, "o" for unknown text.
std::string _marker_text_to_code(std::string_view text);
// Marker code -> display text, "丸 (o)" for an unknown code.
std::string _marker_code_to_text(std::string_view code);
// The dialog's own marker pair: "" (inherit) and "（継承）" for unknowns.
std::string _marker_text_to_code_or_inherit(std::string_view text);
std::string _marker_code_to_text_or_inherit(std::string_view code);

bool is_line_code(std::string_view code);
bool is_marker_code(std::string_view code);  // includes "None"

}  // namespace quorvex::plot
