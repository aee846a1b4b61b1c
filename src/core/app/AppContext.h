#pragma once
// What every operation component holds: the state it edits, the user-interface services it
// reports through, and the hooks through which it calls operations of other subsystems.

#include <functional>

#include "core/app/AppState.h"
#include "core/app/UiServices.h"

namespace quorvex {

// Calls between subsystems. Until the subsystem that owns one is built, its hook is empty and
// calling it does nothing, so the caller behaves as if the feature were switched off.
struct Hooks {
    std::function<void()> plot;
    std::function<void()> save_image;
    std::function<void()> auto_xy;
    std::function<void()> clear_current_plot;
    std::function<void()> refresh_cv_targets;
    std::function<void()> save_project;
    std::function<void()> load_project;
    std::function<void()> add_selected_to_analysis;
    std::function<void()> add_visible_to_analysis;
    std::function<void()> open_series_style_dialog;

    template <typename... Args>
    static void call(const std::function<void(Args...)>& hook, Args... args) {
        if (hook) hook(args...);
    }
};

struct AppContext {
    AppState& state;
    UiServices& ui;
    Hooks hooks;
};

}  // namespace quorvex
