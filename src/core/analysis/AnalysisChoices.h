#pragma once
// What the Analysis tab's pickers and spin boxes can hold. The tab fills its controls from
// these lists and the command line refuses any other value, so both agree on what a setting
// may be.

#include <array>
#include <span>
#include <string_view>

namespace quorvex::analysis {

inline constexpr std::array<std::string_view, 2> kOutDelims = {"csv", "tsv"};
inline constexpr std::array<std::string_view, 3> kOutEncodings = {"utf-8", "utf-8-sig", "cp932"};
inline constexpr std::array<std::string_view, 3> kPreviewModes = {"ライン", "マーカー", "スティック"};
inline constexpr std::array<std::string_view, 5> kPreviewLineStyles = {"なし (None)", "実線 (-)", "破線 (--)",
                                                                       "点線 (:)", "一点鎖線 (-.)"};
inline constexpr std::array<std::string_view, 8> kPreviewMarkers = {"なし (None)", "丸 (o)", "四角 (s)", "三角 (^)",
                                                                    "ダイヤ (D)",  "× (x)",  "＋ (+)",   "星 (*)"};
inline constexpr std::array<std::string_view, 2> kIntMethods = {"台形則（推奨）", "矩形則（右端）"};
inline constexpr std::array<std::string_view, 2> kDxSignModes = {"符号付き（∫y dx）", "|dx|（面積）"};
inline constexpr std::array<std::string_view, 2> kDiffModes = {"点ごと（n点）", "区間の中点（n-1点）"};
inline constexpr std::array<std::string_view, 2> kDiffEdges = {"前進/後退", "最近の傾きコピー"};
inline constexpr std::array<std::string_view, 2> kCrossOps = {"+", "-"};
inline constexpr std::array<std::string_view, 3> kLowPassMethods = {"移動平均", "一次IIR（RC）", "バターワース"};

// A setting chosen by radio buttons: the stored value and the button's text.
struct RadioEntry {
    std::string_view value;
    std::string_view text;
};
inline constexpr std::array<RadioEntry, 2> kCrossAligns = {{{"x", "X一致（完全一致）"}, {"index", "行番号（CVなど）"}}};
inline constexpr std::array<RadioEntry, 2> kClipModes = {{{"x", "X範囲"}, {"index", "インデックス範囲"}}};
inline constexpr std::array<std::string_view, 2> kXOrIndex = {"x", "index"};

// A read-only picker: the setting (name without "_var") and its entries.
struct ChoiceList {
    std::string_view setting;
    std::span<const std::string_view> entries;
};

inline constexpr ChoiceList kChoiceLists[] = {
    {"an_out_delim", kOutDelims},           {"an_out_enc", kOutEncodings},
    {"an_preview_mode", kPreviewModes},     {"an_preview_ls", kPreviewLineStyles},
    {"an_preview_marker", kPreviewMarkers}, {"an_int_method", kIntMethods},
    {"an_dx_sign_mode", kDxSignModes},      {"an_diff_mode", kDiffModes},
    {"an_diff_edge", kDiffEdges},           {"an_cross_op", kCrossOps},
    {"an_cross_align", kXOrIndex},          {"an_clip_mode", kXOrIndex},
    {"an_lpf_method", kLowPassMethods},
};

// A spin box: the setting, its range and step.
struct NumberRange {
    std::string_view setting;
    double lo, hi, step;
};

inline constexpr NumberRange kNumberRanges[] = {
    {"an_header_rows", 0, 50, 1},    {"an_preview_lw", 0.2, 10.0, 0.2}, {"an_preview_ms", 0.0, 36.0, 0.5},
    {"an_lpf_ma_window", 1, 999, 2}, {"an_lpf_bt_order", 2, 12, 2},
};

// The entries of a picker setting, or an empty span when the setting is no picker.
inline std::span<const std::string_view> choices_of(std::string_view setting) {
    for (const auto& c : kChoiceLists)
        if (c.setting == setting) return c.entries;
    return {};
}

inline const NumberRange* range_of(std::string_view setting) {
    for (const auto& r : kNumberRanges)
        if (r.setting == setting) return &r;
    return nullptr;
}

}  // namespace quorvex::analysis
