#pragma once
// Keyed one-shot timers: a new call under a key replaces the pending one, so a burst of
// calls within the delay runs the work once.

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "core/app/Scheduler.h"

namespace quorvex {

class Debouncer {
public:
    explicit Debouncer(Scheduler& scheduler) : scheduler_(scheduler) {}

    void _debounce(const std::string& key, std::function<void()> fn,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(150));

    bool pending(const std::string& key) const { return _debounce_handles.contains(key); }

private:
    Scheduler& scheduler_;
    std::map<std::string, Scheduler::TimerId> _debounce_handles;
};

}  // namespace quorvex
