/*
 * Turns stored series styles into dialog rows and back, and holds one file's rows while the dialog
 * is open. for_chosen_file fills the rows with row_from_style. The mode setters, choose_color and
 * the resets edit those rows in place. ok runs style_from_row on every row and replaces the file's
 * whole style map. The editor keeps a pointer to the AppContext and a dataset index, so the
 * context must outlive it, and ok looks the index up again with at().
 */
#include "core/plot/SeriesStyleEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::plot {
namespace {

std::string trimmed(std::string_view s) {
    return std::string(unicode::trim(s));
}

// Accepts exactly '#' followed by six hex digits. "#1f77b4" passes, while "#1f77b" or "red" fail,
// so a row colour in any other form is never stored.
bool is_hex_color(const std::string& s) {
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A spin box's text as a width or size: a number greater than 0. An infinite value passes
// that test but is no width a pen can draw, so it inherits like any unreadable text.
std::optional<double> positive_value(const std::string& text) {
    const auto v = parse_float(trimmed(text));
    if (!v || !std::isfinite(*v) || !(*v > 0)) return std::nullopt;
    return v;
}

// Gives empty text for an absent or non-positive value, so a stored width of 0 shows as inherited.
// Any other value gets the text of format_shortest.
std::string value_text(const std::optional<double>& v) {
    return v && *v > 0 ? format_shortest(*v) : std::string();
}

// True only when the axis, trimmed and lowercased byte by byte, equals "right". " Right " counts,
// "left" or "r" do not, and an absent axis counts as the left one.
bool asks_for_right(const std::optional<std::string>& axis) {
    if (!axis) return false;
    std::string a = trimmed(*axis);
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == "right";
}

}  // namespace

// Each specified flag follows from whether the value text came out non-empty. A stored linewidth
// of 2.5 gives width "2.5" with width_specified set, while an absent one leaves both inherited.
// Unknown line or marker codes show as the inherit text.
SeriesStyleRow row_from_style(const std::string& column, const SeriesStyle& s) {
    SeriesStyleRow row;
    row.column = column;
    row.linestyle_text = _linestyle_code_to_text(s.linestyle.value_or(""));
    row.color_override = s.color && !s.color->empty();
    row.color = row.color_override ? *s.color : std::string();
    row.width = value_text(s.linewidth);
    row.width_specified = !row.width.empty();
    row.marker_text = _marker_code_to_text_or_inherit(s.marker.value_or(""));
    row.size = value_text(s.markersize);
    row.size_specified = !row.size.empty();
    row.label = s.label.value_or("");
    row.right_axis = asks_for_right(s.axis);
    return row;
}

SeriesStyle style_from_row(const SeriesStyleRow& row) {
    SeriesStyle s;
    // The inherit text, and any text that maps to no table code, both leave linestyle unset.
    if (row.linestyle_text != kInheritText) {
        const std::string code = _linestyle_text_to_code(row.linestyle_text);
        if (is_line_code(code)) s.linestyle = code;
    }
    if (row.color_override && is_hex_color(row.color)) s.color = row.color;
    // A specified width that is unreadable, zero, negative or infinite yields nullopt, so the key
    // stays absent and the series inherits.
    if (row.width_specified) s.linewidth = positive_value(row.width);
    // The inherit text is not in the marker table, so it maps to "" and fails is_marker_code.
    // "None" is a real code and is stored.
    if (const std::string code = _marker_text_to_code_or_inherit(row.marker_text); is_marker_code(code))
        s.marker = code;
    if (row.size_specified) s.markersize = positive_value(row.size);
    if (std::string label = trimmed(row.label); !label.empty()) s.label = std::move(label);
    // Only the right axis is written; the left axis is the absence of the key.
    if (row.right_axis) s.axis = "right";
    return s;
}

std::optional<SeriesStyleEditor> SeriesStyleEditor::for_chosen_file(AppContext& ctx) {
    const int chosen = ctx.state.files.file_choice_var.get();
    // The chosen index can be negative or past the dataset list; either case is reported, not
    // used.
    if (chosen < 0 || chosen >= static_cast<int>(ctx.state.datasets.size())) {
        ctx.ui.show_info("情報", "系列スタイルを設定するファイルを選択してください。");
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(chosen);
    const Dataset& ds = ctx.state.datasets[index];
    if (ds.headers.empty()) {
        ctx.ui.show_info("情報", "このファイルのヘッダーがありません。");
        return std::nullopt;
    }
    // Every column but X, not only the chosen Y columns: a style can wait for its column.
    std::vector<SeriesStyleRow> rows;
    for (const auto& column : ds.headers) {
        if (column == ds.x_name) continue;
        // A column without a stored style gets the all-inherit row of a default SeriesStyle.
        const auto stored = ds.series_styles.find(column);
        rows.push_back(row_from_style(column, stored == ds.series_styles.end() ? SeriesStyle{} : stored->second));
    }
    if (rows.empty()) {
        ctx.ui.show_info("情報", "設定可能なY列がありません。");
        return std::nullopt;
    }
    return SeriesStyleEditor(ctx, index, std::move(rows));
}

std::string SeriesStyleEditor::file_color() const {
    const auto& color = ctx_->state.datasets.at(index_).color;
    return color && !color->empty() ? *color : std::string(kFallbackSeriesColor);
}

// Switching on keeps an existing colour and otherwise starts from file_color. Switching off
// forgets the colour, so the next switch on starts from the file colour again.
void SeriesStyleEditor::set_color_override(std::size_t i, bool on) {
    SeriesStyleRow& row = rows_.at(i);
    row.color_override = on;
    if (!on)
        row.color.clear();
    else if (row.color.empty())
        row.color = file_color();
}

void SeriesStyleEditor::set_width_specified(std::size_t i, bool on) {
    SeriesStyleRow& row = rows_.at(i);
    row.width_specified = on;
    if (!on) row.width.clear();
}

void SeriesStyleEditor::set_size_specified(std::size_t i, bool on) {
    SeriesStyleRow& row = rows_.at(i);
    row.size_specified = on;
    if (!on) row.size.clear();
}

// The chooser starts at the row colour, or at file_color when the row has none. A picked colour is
// written even while the override is off, but style_from_row stores it only when color_override is
// set.
bool SeriesStyleEditor::choose_color(std::size_t i) {
    SeriesStyleRow& row = rows_.at(i);
    const auto color = ctx_->ui.choose_color(row.column + " の色", row.color.empty() ? file_color() : row.color);
    if (!color) return false;
    row.color = *color;
    return true;
}

// The replacement row keeps only the column name; every other field takes its inherit default.
void SeriesStyleEditor::reset(std::size_t i) {
    SeriesStyleRow& row = rows_.at(i);
    SeriesStyleRow fresh;
    fresh.column = row.column;
    row = std::move(fresh);
}

void SeriesStyleEditor::reset_all() {
    for (std::size_t i = 0; i < rows_.size(); ++i) reset(i);
}

// The map is rebuilt from the rows alone. A stored style for a column with no row (the X column,
// or one no longer among the headers) is dropped, and a row whose style is empty adds no entry.
void SeriesStyleEditor::ok() {
    std::map<std::string, SeriesStyle> styles;
    for (const auto& row : rows_)
        if (SeriesStyle s = style_from_row(row); !s.empty()) styles[row.column] = std::move(s);
    ctx_->state.datasets.at(index_).series_styles = std::move(styles);
    _log(ctx_->state, "系列スタイルを更新しました。");
}

}  // namespace quorvex::plot
