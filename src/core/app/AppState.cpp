#include "core/app/AppState.h"

#include "core/base/Log.h"

namespace quorvex {

void _log(AppState& state, const std::string& message) {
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
