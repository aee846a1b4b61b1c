#pragma once
// Image export: the settings the save dialog keeps while the program runs (and that project
// files store), and the options that start from their defaults at every opening of the dialog.

#include <string>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::image_export {

inline constexpr const char* kBoundaryTight = "tight（余白を自動調整）";
// The other entry: the whole figure, no cropping.
inline constexpr const char* kBoundaryStandard = "標準（切り抜きなし）";

struct ImageExportSettings {
    Var<bool> save_use_current_size_var{true};
    Var<std::string> save_width_var{"120"};
    Var<std::string> save_height_var{"100"};
    Var<std::string> save_units_var{"mm"};  // "inch", "mm" or "px"
    Var<std::string> save_dpi_var{"300"};
    Var<bool> save_lock_aspect_var{false};
    Var<bool> save_open_after_var{false};
};

inline constexpr SettingField<ImageExportSettings> kImageExportSettingsTable[] = {
    {"save_use_current_size", &ImageExportSettings::save_use_current_size_var},
    {"save_width", &ImageExportSettings::save_width_var},
    {"save_height", &ImageExportSettings::save_height_var},
    {"save_units", &ImageExportSettings::save_units_var},
    {"save_dpi", &ImageExportSettings::save_dpi_var},
    {"save_lock_aspect", &ImageExportSettings::save_lock_aspect_var},
    {"save_open_after", &ImageExportSettings::save_open_after_var},
};

// Options of one save: a value the dialog fills and hands to the save, never kept afterwards.
struct SaveImageOptions {
    std::string boundary = kBoundaryTight;  // an entry starting with "tight" crops to the content
    std::string extra_margin_mm = "2.0";    // margin around the cropped content, text
    bool run_tight_layout = true;
    bool autoscale_x = false;
    bool autoscale_y = false;
    bool keep_visual_text_scale = true;  // WYSIWYG scaling, for px sizes only
};

inline constexpr SettingField<SaveImageOptions> kSaveImageOptionsFields[] = {
    {"boundary", &SaveImageOptions::boundary},
    {"extra_margin_mm", &SaveImageOptions::extra_margin_mm},
    {"run_tight_layout", &SaveImageOptions::run_tight_layout},
    {"autoscale_x", &SaveImageOptions::autoscale_x},
    {"autoscale_y", &SaveImageOptions::autoscale_y},
    {"keep_visual_text_scale", &SaveImageOptions::keep_visual_text_scale},
};

}  // namespace quorvex::image_export
