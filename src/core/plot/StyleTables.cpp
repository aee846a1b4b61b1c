/*
 * Converts between the display texts and drawing codes of the line-style and marker tables. The
 * functions of each pair differ only in the fallback they return when nothing matches.
 */
#include "core/plot/StyleTables.h"

#include "core/base/Unicode.h"

namespace quorvex::plot {
namespace {

// Searches linearly and returns the code of the first entry whose text matches exactly, else the
// fallback.
template <std::size_t N>
std::string code_of(const std::array<StyleEntry, N>& table, std::string_view text, std::string_view fallback) {
    for (const auto& e : table)
        if (e.text == text) return std::string(e.code);
    return std::string(fallback);
}

template <std::size_t N>
std::string text_of(const std::array<StyleEntry, N>& table, std::string_view code, std::string_view fallback) {
    for (const auto& e : table)
        if (e.code == code) return std::string(e.text);
    return std::string(fallback);
}

}  // namespace

std::string _ls_text_to_code(std::string_view text) {
    return code_of(kLineStyles, text, "-");
}
std::string _ls_code_to_text(std::string_view code) {
    return text_of(kLineStyles, code, "実線 (-)");
}
std::string _linestyle_text_to_code(std::string_view text) {
    return code_of(kLineStyles, text, "");
}
std::string _linestyle_code_to_text(std::string_view code) {
    return text_of(kLineStyles, code, kInheritText);
}
// Marker texts are trimmed before lookup; line-style texts are matched as given.
std::string _marker_text_to_code(std::string_view text) {
    return code_of(kMarkers, unicode::trim(text), "o");
}
std::string _marker_code_to_text(std::string_view code) {
    return text_of(kMarkers, code, "丸 (o)");
}
std::string _marker_text_to_code_or_inherit(std::string_view text) {
    return code_of(kMarkers, unicode::trim(text), "");
}
std::string _marker_code_to_text_or_inherit(std::string_view code) {
    return text_of(kMarkers, code, kInheritText);
}

// A code is valid when the reverse lookup finds it. The fallback "" cannot pass for a hit, because
// no table text is empty.
bool is_line_code(std::string_view code) {
    return !text_of(kLineStyles, code, "").empty();
}
bool is_marker_code(std::string_view code) {
    return !text_of(kMarkers, code, "").empty();
}

}  // namespace quorvex::plot
