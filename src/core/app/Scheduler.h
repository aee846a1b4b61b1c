#pragma once
// Event-loop timers behind an interface, so debounced work runs deterministically in tests.

#include <chrono>
#include <cstdint>
#include <functional>

namespace quorvex {

class Scheduler {
public:
    using TimerId = std::uint64_t;
    virtual ~Scheduler() = default;
    // Runs fn once after the delay, on the event loop; returns an id for cancel().
    virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;
};

}  // namespace quorvex
