#pragma once
// Settings of the Detect tab and the record of one detected extremum. None of it is saved in
// project files.

#include <string>
#include <vector>

#include "core/base/SettingsTable.h"
#include "core/base/Var.h"

namespace quorvex::detect {

struct DetectSettings {
    Var<std::string> det_target_axis_var{"両方"};  // "左Y軸", "右Y軸", "両方"
    Var<bool> det_find_max_var{true};
    Var<bool> det_find_min_var{false};
    Var<bool> det_only_in_view_var{true};
    Var<bool> det_only_in_view_y_var{false};
    Var<std::string> det_min_prom_var{"0.0"};
    Var<int> det_min_pts_var{3};
    Var<std::string> det_min_dx_var{"0.0"};
    Var<bool> det_use_lpf_var{false};
    Var<bool> det_annotate_var{true};
    Var<double> det_marker_size_var{24.0};
    Var<std::string> det_color_max_var{"#ff00ff"};
    Var<std::string> det_color_min_var{"#00ff00"};
};

inline constexpr SettingField<DetectSettings> kDetectSettingsTable[] = {
    {"det_target_axis", &DetectSettings::det_target_axis_var},
    {"det_find_max", &DetectSettings::det_find_max_var},
    {"det_find_min", &DetectSettings::det_find_min_var},
    {"det_only_in_view", &DetectSettings::det_only_in_view_var},
    {"det_only_in_view_y", &DetectSettings::det_only_in_view_y_var},
    {"det_min_prom", &DetectSettings::det_min_prom_var},
    {"det_min_pts", &DetectSettings::det_min_pts_var},
    {"det_min_dx", &DetectSettings::det_min_dx_var},
    {"det_use_lpf", &DetectSettings::det_use_lpf_var},
    {"det_annotate", &DetectSettings::det_annotate_var},
    {"det_marker_size", &DetectSettings::det_marker_size_var},
    {"det_color_max", &DetectSettings::det_color_max_var},
    {"det_color_min", &DetectSettings::det_color_min_var},
};

// One detected point of the last run.
struct DetectResult {
    std::string side;       // "left" or "right"
    std::string label;      // series label
    std::string kind;       // "line" or "scatter"
    std::string peak_type;  // "max" or "min"
    double x = 0.0;
    double y = 0.0;  // the unfiltered value
    int index = 0;   // position in the series
};

}  // namespace quorvex::detect
