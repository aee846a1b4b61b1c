#pragma once
// The series-style dialog without its widgets: one row per column that can be styled, the
// mode rules between a row's controls, resetting, and "OK", which turns the rows into the
// file's SeriesStyle records. The dialog only shows the rows and passes edits here, so
// every rule and message is testable without a window.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/AppContext.h"
#include "core/data/Dataset.h"
#include "core/plot/StyleTables.h"

namespace quorvex::plot {

inline constexpr std::string_view kSeriesStyleDialogTitle =
    "系列スタイルの設定（色・線種・太さ・マーカー・マーカーサイズ・凡例名・軸）";
inline constexpr std::string_view kColorInheritText = "継承（ファイル色/自動色）";
inline constexpr std::string_view kColorOverrideText = "上書き（指定色）";
inline constexpr std::string_view kValueInheritText = "継承";
inline constexpr std::string_view kValueSpecifyText = "指定";
inline constexpr std::string_view kLeftAxisText = "（左Y軸）";
inline constexpr std::string_view kRightAxisText = "右Y軸";
inline constexpr std::string_view kResetAllText = "すべて継承に戻す（線種・色・太さ・マーカー・MS・凡例名・軸）";
// Colour a row takes when switched to override with neither its own nor a file colour.
inline constexpr std::string_view kFallbackSeriesColor = "#1f77b4";

// What one row of the dialog holds, as its controls show it: display texts for the combo
// boxes, and the width and size as the text of their spin boxes ("" when inherited).
struct SeriesStyleRow {
    std::string column;
    std::string linestyle_text{kInheritText};
    bool color_override = false;
    std::string color;  // "" when none
    bool width_specified = false;
    std::string width;
    std::string marker_text{kInheritText};
    bool size_specified = false;
    std::string size;
    std::string label;
    bool right_axis = false;

    friend bool operator==(const SeriesStyleRow&, const SeriesStyleRow&) = default;
};

// The row of `column` as its stored style shows it.
SeriesStyleRow row_from_style(const std::string& column, const SeriesStyle& style);
// What "OK" stores for one row: only the keys whose control holds a usable value.
SeriesStyle style_from_row(const SeriesStyleRow& row);

class SeriesStyleEditor {
public:
    // The editor for the file chosen in the Files list; nothing, after the information
    // message that says why, when there is no file, no header or no column to style.
    static std::optional<SeriesStyleEditor> for_chosen_file(AppContext& ctx);

    const std::vector<SeriesStyleRow>& rows() const { return rows_; }
    const SeriesStyleRow& row(std::size_t i) const { return rows_.at(i); }
    std::size_t dataset_index() const { return index_; }

    // Free edits of a row's texts (line style, marker, values, label, axis).
    SeriesStyleRow& edit(std::size_t i) { return rows_.at(i); }
    // Mode switches with what they do to the row's other controls.
    void set_color_override(std::size_t i, bool on);
    void set_width_specified(std::size_t i, bool on);
    void set_size_specified(std::size_t i, bool on);
    // "色…": the colour chooser titled "{col} の色"; false when cancelled.
    bool choose_color(std::size_t i);
    // "リセット" of one row, and the button that resets them all.
    void reset(std::size_t i);
    void reset_all();
    // "OK": the rows replace the file's styles (rows saying nothing left out) and the status
    // line says so. The graph changes at the next drawing.
    void ok();

private:
    SeriesStyleEditor(AppContext& ctx, std::size_t index, std::vector<SeriesStyleRow> rows)
        : ctx_(&ctx), index_(index), rows_(std::move(rows)) {}
    // The file's own colour, else the fallback: where the colour of a row starts.
    std::string file_color() const;

    AppContext* ctx_;
    std::size_t index_;
    std::vector<SeriesStyleRow> rows_;
};

}  // namespace quorvex::plot
