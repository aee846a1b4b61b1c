#pragma once
// A machine-readable account of the drawn figure: every axes with its labels, scales, limits,
// ticks as they are drawn, grid, artists and legend. It is read from the figure's artists,
// not from the settings, so it shows what the user sees, and any artist a later subsystem
// adds (overlays, fits, arrows, markers) appears in it without further work.

#include <nlohmann/json.hpp>
#include <string>

#include "figure/Figure.h"

namespace quorvex::plot {

// {"figure": {...}, "axes": [{"role": "main"|"right", ...}], "status": status}. Runs the
// figure's preparation for drawing first (automatic limits, layout), so that the ticks are
// those of the final limits and frame. Absent things (no title, hidden tick labels, a
// field an artist kind does not have) are left out rather than filled in.
nlohmann::ordered_json describe_figure(figure::Figure& figure, const std::string& status);

// One artist alone, as it appears in "artists".
nlohmann::ordered_json describe_artist(const figure::Artist& artist);

}  // namespace quorvex::plot
