#pragma once
// Where each setting of a project file lives: the document's key path, the setting it holds
// (its name in the settings tables) and how the value is written. The same short key appears
// in several sections ("ls", "lw", "enable", "x"), so the whole path names a setting; the
// table's order is the order in which the keys are written and, section by section, applied.

#include <array>
#include <string_view>

namespace quorvex::persist {

// How a setting's text is written: as it is, or as the drawing code of a line style or marker
// (the settings hold the display texts, project files the codes).
enum class StyleCode { None, LineStyle, Marker };

struct BundleKey {
    std::string_view section;  // dotted path of the object holding the key; "" for the top level
    std::string_view key;
    std::string_view setting;  // name in the settings tables (without "_var")
    StyleCode code = StyleCode::None;
    // JSON text applied when the section is there but lacks the key; null keeps the current value.
    const char* when_missing = nullptr;
};

inline constexpr std::array<BundleKey, 80> kBundleKeys = {{
    {"labels", "title", "title"},
    {"labels", "xlabel", "xlabel"},
    {"labels", "ylabel", "ylabel"},
    {"labels", "right_ylabel", "right_ylabel"},
    {"label_visibility", "title", "title_show"},
    {"label_visibility", "xlabel", "xlabel_show"},
    {"label_visibility", "ylabel", "ylabel_show"},
    {"label_visibility", "right_ylabel", "right_ylabel_show"},
    {"tick_label_visibility", "x", "xticklabel_show"},
    {"tick_label_visibility", "y", "yticklabel_show"},
    {"tick_label_visibility", "right_y", "right_yticklabel_show"},
    {"axes", "legend", "legend"},
    {"axes", "grid_major", "grid"},
    {"axes", "grid_minor", "minor_grid"},
    {"axes", "minor_ticks", "minor_ticks"},
    {"axes", "invert_x", "x_invert"},
    {"axes", "invert_y", "y_invert"},
    {"axes", "invert_right_y", "right_y_invert"},
    {"axes", "tick_dir", "tick_dir"},
    {"axes.tick_sides", "xbottom", "xbottom_ticks_show"},
    {"axes.tick_sides", "xtop", "xtop_ticks_show"},
    {"axes.tick_sides", "yleft", "left_y_ticks_show"},
    {"axes.tick_sides", "yright", "right_y_ticks_show"},
    {"axes.scale_mode", "x", "x_axis_scale_mode"},
    {"axes.scale_mode", "y", "y_axis_scale_mode"},
    {"axes.limits", "x_auto", "x_auto"},
    {"axes.limits", "y_auto", "y_auto"},
    {"axes.limits", "xmin", "xmin"},
    {"axes.limits", "xmax", "xmax"},
    {"axes.limits", "ymin", "ymin"},
    {"axes.limits", "ymax", "ymax"},
    {"axes.limits", "no_margin_mode", "no_margin_mode"},
    {"axes.tick_intervals", "x_major", "x_major_interval"},
    {"axes.tick_intervals", "x_minor", "x_minor_interval"},
    {"axes.tick_intervals", "y_major", "y_major_interval"},
    {"axes.tick_intervals", "y_minor", "y_minor_interval"},
    {"axes.scale_power", "x_scale", "x_scale"},
    {"axes.scale_power", "y_scale", "y_scale"},
    // The arrow list itself is a list of records (see SessionBundle); its switch is off
    // unless the file says otherwise.
    {"", "scale_arrow_enable", "scale_arrow_enable", StyleCode::None, "false"},
    {"zero_lines", "show_x0", "show_x0"},
    {"zero_lines", "show_y0", "show_y0"},
    {"zero_lines.x0", "ls", "x0_ls", StyleCode::LineStyle, "\"-\""},
    {"zero_lines.x0", "lw", "x0_lw"},
    {"zero_lines.x0", "color", "x0_color"},
    {"zero_lines.y0", "ls", "y0_ls", StyleCode::LineStyle, "\"-\""},
    {"zero_lines.y0", "lw", "y0_lw"},
    {"zero_lines.y0", "color", "y0_color"},
    {"style", "plot_type", "plot_type"},
    {"style", "linestyle", "linestyle", StyleCode::LineStyle, "\"-\""},
    {"style", "linewidth", "linewidth"},
    {"style", "marker", "marker", StyleCode::Marker, "\"o\""},
    {"style", "markersize", "markersize"},
    {"style", "markers_enabled", "markers_enabled"},
    {"style", "spine_lw", "spine_lw"},
    {"style", "axis_label_size", "axis_label_size"},
    {"style", "tick_label_size", "tick_label_size"},
    {"style", "font_family", "font_family"},
    {"style.fit", "enable", "fit_enable"},
    {"style.fit", "show_eq", "fit_show_eq"},
    {"style.fit", "type", "fit_type"},
    {"style.fit", "degree", "fit_degree"},
    {"style.fit", "ls", "fit_ls", StyleCode::LineStyle, "\"-\""},
    {"style.fit", "lw", "fit_lw"},
    {"style.cv_segment", "enable", "cvseg_enable"},
    {"style.cv_segment", "dxmin", "cvseg_dxmin"},
    {"style.cv_segment", "legend_mode", "cvseg_legend_mode"},
    {"style.cv_segment", "hide_unspecified", "cvseg_hide_unspecified"},
    {"style.cv_segment", "rules", "cvseg_rules_text"},
    {"style.cv_segment", "target_range", "cvseg_range"},
    {"file_defaults", "default_encoding", "default_enc"},
    {"file_defaults", "default_sep", "default_sep"},
    {"file_defaults", "default_header_rows", "default_header_rows"},
    {"notes", "user_memo", "user_memo", StyleCode::None, "\"\""},
    {"save_image", "use_current_size", "save_use_current_size"},
    {"save_image", "width", "save_width"},
    {"save_image", "height", "save_height"},
    {"save_image", "units", "save_units"},
    {"save_image", "dpi", "save_dpi"},
    {"save_image", "lock_aspect", "save_lock_aspect"},
    {"save_image", "open_after", "save_open_after"},
}};

// Top-level keys in the order they are written; "created_at" comes first in the file but is
// added when saving.
inline constexpr std::array<std::string_view, 14> kDocumentOrder = {
    "schema_version",     "app_version", "labels", "label_visibility", "tick_label_visibility", "axes",  "scale_arrows",
    "scale_arrow_enable", "zero_lines",  "style",  "datasets",         "file_defaults",         "notes", "save_image",
};

// Top-level keys in the order they are applied. The image-export options come before the
// arrows, and the datasets are not settings: loading replaces them itself.
inline constexpr std::array<std::string_view, 11> kApplyOrder = {
    "labels",
    "label_visibility",
    "tick_label_visibility",
    "axes",
    "save_image",
    "scale_arrows",
    "scale_arrow_enable",
    "zero_lines",
    "style",
    "file_defaults",
    "notes",
};

inline constexpr const char* kSchemaVersion = "session-1.2";

}  // namespace quorvex::persist
