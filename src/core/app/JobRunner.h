#pragma once
// A way to run long work away from the caller's thread: a thread in the window, nothing at
// all elsewhere (operations without a runner do their work in place). Operations split such
// work into a pure part that touches no shared state and a part that applies its result.

#include <functional>

#include "core/base/JobControl.h"

namespace quorvex {

class JobRunner {
public:
    virtual ~JobRunner() = default;
    // Runs `work` away from the caller's thread. `tick` is called on the caller's thread now
    // and then while it runs; `done` once on the caller's thread after it ended, whether it
    // finished, failed or was cancelled through `control` (which outlives the run).
    virtual void start(JobControl& control, std::function<void()> work, std::function<void()> tick,
                       std::function<void()> done) = 0;
};

}  // namespace quorvex
