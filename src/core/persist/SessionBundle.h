#pragma once
// The settings document of a project file (project.json) and its way back into the
// application: every setting through its observable value, in a fixed order, with the line
// styles and markers stored as their drawing codes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/AppState.h"

namespace quorvex::persist {

using Json = nlohmann::ordered_json;

// The document in its key order, without "created_at"; every dataset's "relpath_in_zip" is
// null until the archive is written.
Json _build_session_bundle(AppState& state);

// Applies a document: labels, visibility switches, axes, image-export options, scale arrows,
// zero lines, style, read defaults and memo, in this order. A section is applied only when it
// is there and not empty; inside it a missing key keeps the current value (a few get a fixed
// one, see kBundleKeys). The arrow list is replaced by "scale_arrows", or the older single
// record "scale_arrow", or emptied. The first value of the wrong type throws quorvex::Error
// naming its key; the settings applied before it stay. "datasets" is not read here.
void _apply_session_bundle(AppState& state, const Json& bundle);

// A dataset's entry of the document ("relpath_in_zip" null).
Json dataset_to_json(const Dataset& ds);
// A dataset from its entry, without headers and rows; `where` names it in errors
// ("datasets[2]"). Style overrides of unusable types are dropped, as drawing would ignore them.
Dataset dataset_from_json(const Json& entry, const std::string& where);

// One `KEY=VALUE` of the command line: KEY a dotted path of document keys (list positions
// count from 0), VALUE read as JSON when it parses as JSON, else as text.
struct SettingOverride {
    std::string path;
    Json value;
};
// Throws quorvex::Error for a text without "=" or with an empty key.
SettingOverride parse_setting_override(std::string_view text);
// Throws quorvex::Error "unknown key: {path}" unless the path names a setting of the document.
void check_setting_override(AppState& state, const SettingOverride& override_);
// The current document with each value put at its path, applied with _apply_session_bundle:
// a value goes through the same conversions and fails the same way as one read from a file.
void apply_setting_overrides(AppState& state, std::span<const SettingOverride> overrides);

}  // namespace quorvex::persist
