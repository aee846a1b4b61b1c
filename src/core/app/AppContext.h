#pragma once
// What every operation component holds: the state it edits, the user-interface services it
// reports through, and the hooks through which it calls operations of later subsystems.

#include "core/app/AppState.h"
#include "core/app/Hooks.h"
#include "core/app/UiServices.h"

namespace quorvex {

struct AppContext {
    AppState& state;
    UiServices& ui;
    Hooks hooks;
};

}  // namespace quorvex
