#pragma once
// Progress and cancellation of work that may run away from the window's thread: the work
// publishes the fraction it has done and stops at its next check after `cancel` is set, by
// throwing JobCancelled.

#include <atomic>
#include <stdexcept>

namespace quorvex {

struct JobControl {
    std::atomic<bool> cancel{false};
    std::atomic<double> progress{0.0};

    // Throws JobCancelled once cancelling was asked for.
    void check() const;
};

// Thrown by work that stopped because its control asked it to; not a failure to report.
class JobCancelled : public std::runtime_error {
public:
    JobCancelled() : std::runtime_error("cancelled") {}
};

inline void JobControl::check() const {
    if (cancel.load(std::memory_order_relaxed)) throw JobCancelled();
}

}  // namespace quorvex
