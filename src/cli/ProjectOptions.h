#pragma once
// Options the commands that build a graph share: --set KEY=VALUE (a project.json setting) and
// the --x / --y column choices.

#include <vector>

#include "cli/Command.h"
#include "core/app/AppState.h"
#include "core/persist/SessionBundle.h"

namespace quorvex::cli {

// The --set values, in order; throws UsageError for one without "=".
std::vector<persist::SettingOverride> setting_overrides(const Args& args);

// Applies the --set values as values loaded from a project file would be. A key the document
// does not have is a UsageError; a value of the wrong type throws quorvex::Error.
void apply_setting_overrides(AppState& state, const std::vector<persist::SettingOverride>& overrides);

// --x COL and --y COL... for every dataset: the X column and the Y columns it is drawn with.
// A column a file does not have throws quorvex::Error naming both.
void apply_column_options(const Args& args, std::vector<Dataset>& datasets);

}  // namespace quorvex::cli
