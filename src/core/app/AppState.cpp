/*
 * Gathers the settings of every part of AppState into one list of named references, looks settings
 * up by name in it, and reports messages to the status line and the log.
 */
#include "core/app/AppState.h"

#include "core/base/Error.h"
#include "core/base/Log.h"

namespace quorvex {

std::vector<SettingRef> all_settings(AppState& state) {
    std::vector<SettingRef> out;
    append_settings(out, state, kAppStateTable);
    append_settings(out, state.read_defaults, kReadDefaultsTable);
    append_settings(out, state.files, kFilesPanelTable);
    plot::append_settings(out, state.plot);
    append_settings(out, state.cvseg, cvseg::kCvSegSettingsTable);
    analysis::append_settings(out, state.analysis);
    append_settings(out, state.detect, detect::kDetectSettingsTable);
    append_settings(out, state.save_image, image_export::kImageExportSettingsTable);
    append_settings(out, state.notes, appendix::kNotesSettingsTable);
    append_settings(out, state.sim, sim::kSimSettingsTable);
    for (const auto& name : state.sim.mechanism.names()) out.push_back(*state.sim.setting(name));
    append_settings(out, state.appendix, appendix::kAppendixSettingsTable);
    return out;
}

SettingRef find_setting(AppState& state, std::string_view name) {
    // So a name written as its member ("status_var") finds the same setting as "status".
    if (name.ends_with("_var")) name.remove_suffix(4);
    // The full list is rebuilt on each lookup.
    for (auto& ref : all_settings(state))
        if (ref.name() == name) return ref;
    // Mechanism parameters of panels not shown yet exist only once asked for.
    if (auto param = state.sim.setting(name)) return *param;
    throw Error("unknown setting: " + std::string(name));
}

void _log(AppState& state, const std::string& message) {
    // Each step has its own try block, so a status line that fails to update still leaves the
    // message in the log.
    try {
        state.status_var.set(message);
    } catch (...) {
    }
    try {
        log::info(message);
    } catch (...) {
    }
}

}  // namespace quorvex
