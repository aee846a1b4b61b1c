#include "core/base/JobBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace quorvex {
namespace {

// Every job runs exactly once, whichever order the results are waited for in, and a waiter
// finds the job's work done.
TEST(JobBatch, RunsEveryJobOnceInAnyOrderOfWaiting) {
    constexpr int kJobs = 40;
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<int> results(kJobs, 0);
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < kJobs; ++i)
        jobs.emplace_back([&, i] {
            ++runs[static_cast<size_t>(i)];
            std::this_thread::yield();
            results[static_cast<size_t>(i)] = i * i;
        });
    JobBatch batch(std::move(jobs));
    for (int i = kJobs - 1; i >= 0; i -= 2) {
        batch.wait(static_cast<size_t>(i));
        EXPECT_EQ(results[static_cast<size_t>(i)], i * i);
    }
    for (int i = 0; i < kJobs; ++i) batch.wait(static_cast<size_t>(i));
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << i;
        EXPECT_EQ(results[static_cast<size_t>(i)], i * i);
    }
}

// A failing job's exception comes out of waiting for it; the other jobs are unaffected.
TEST(JobBatch, AFailureIsThrownToWhoeverWaits) {
    std::atomic<int> ran{0};
    JobBatch batch({[&] { ++ran; }, [] { throw std::runtime_error("bad column"); }, [&] { ++ran; }});
    EXPECT_THROW(batch.wait(1), std::runtime_error);
    batch.wait(0);
    batch.wait(2);
    EXPECT_EQ(ran.load(), 2);
}

}  // namespace
}  // namespace quorvex
