#pragma once
// A JobRunner that only records the jobs it is given; the test runs each part when it wants,
// on its own thread, so what happens before, during and after a background job is checked
// without threads or timing.

#include <deque>
#include <functional>

#include "core/app/JobRunner.h"

namespace quorvex::testing {

class StepJobRunner : public JobRunner {
public:
    struct Job {
        JobControl* control;
        std::function<void()> work, tick, done;
    };

    void start(JobControl& control, std::function<void()> work, std::function<void()> tick,
               std::function<void()> done) override {
        jobs.push_back({&control, std::move(work), std::move(tick), std::move(done)});
    }

    // Runs the oldest job's work, one tick and its done, and forgets it.
    void finish_next() {
        Job job = std::move(jobs.front());
        jobs.pop_front();
        job.work();
        if (job.tick) job.tick();
        job.done();
    }

    std::deque<Job> jobs;
};

}  // namespace quorvex::testing
