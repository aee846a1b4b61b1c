#pragma once
// Scale arrows in project files: each arrow as an object with its own keys, the list under
// "scale_arrows", and the older single-arrow form "scale_arrow" still read.

#include <nlohmann/json.hpp>
#include <vector>

#include "core/plot/ScaleArrowSettings.h"

namespace quorvex::plot {

nlohmann::ordered_json scale_arrow_to_json(const ScaleArrow& arrow);

// A stored arrow: missing or unusable fields keep their defaults, except a missing "enable",
// which means the arrow is not drawn.
ScaleArrow scale_arrow_from_json(const nlohmann::json& record);

struct LoadedScaleArrows {
    std::vector<ScaleArrow> arrows;
    bool enable = false;  // the "表示する" switch
};

// From a project document: "scale_arrows" when present, else the single "scale_arrow", else
// no arrows; the switch from "scale_arrow_enable", off when absent.
LoadedScaleArrows scale_arrows_from_project(const nlohmann::json& project);

}  // namespace quorvex::plot
