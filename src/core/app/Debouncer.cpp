#include "core/app/Debouncer.h"

namespace quorvex {

void Debouncer::_debounce(const std::string& key, std::function<void()> fn, std::chrono::milliseconds delay) {
    if (auto it = _debounce_handles.find(key); it != _debounce_handles.end()) {
        try {
            scheduler_.cancel(it->second);
        } catch (...) {
            // The timer may already have fired; the new one is scheduled regardless.
        }
    }
    _debounce_handles[key] = scheduler_.schedule(delay, [this, key, fn = std::move(fn)] {
        _debounce_handles.erase(key);
        fn();
    });
}

}  // namespace quorvex
