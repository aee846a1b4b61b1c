/*
 * Runs a fixed list of jobs on helper threads and on the caller's thread. A shared atomic counter
 * hands out job indices in order. Each job's state moves from Queued to Running to Done by
 * compare-and-swap, so only the thread that wins the swap runs it. wait either runs the job
 * itself, or takes later jobs and then sleeps on the state.
 */
#include "core/base/JobBatch.h"

#include <algorithm>
#include <utility>

namespace quorvex {

JobBatch::JobBatch(std::vector<std::function<void()>> jobs) {
    jobs_.reserve(jobs.size());
    for (auto& work : jobs) {
        jobs_.push_back(std::make_unique<Job>());
        jobs_.back()->work = std::move(work);
    }
    // The caller's own thread is one of the workers.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // There is one helper fewer than there are jobs, because the caller takes one: 8 cores and 3
    // jobs give 2 helpers, and no jobs give none.
    const size_t helpers = std::min(cores - 1, jobs_.size() > 0 ? jobs_.size() - 1 : 0);
    threads_.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { work_through(); });
}

JobBatch::~JobBatch() {
    // Nothing still queued is started any more; running jobs finish.
    next_.store(jobs_.size());
    for (auto& job : jobs_) {
        int queued = Queued;
        // A job still Queued becomes Done, so take refuses it and any waiter sees it finished
        // without running it.
        job->state.compare_exchange_strong(queued, Done);
    }
    for (std::thread& t : threads_) t.join();
}

bool JobBatch::take(size_t i) {
    Job& job = *jobs_[i];
    int queued = Queued;
    if (!job.state.compare_exchange_strong(queued, Running)) return false;
    try {
        job.work();
    } catch (...) {
        job.error = std::current_exception();
    }
    job.state.store(Done);
    job.state.notify_all();
    return true;
}

void JobBatch::work_through() {
    for (size_t i = next_++; i < jobs_.size(); i = next_++) take(i);
}

void JobBatch::wait(size_t i) {
    Job& job = *jobs_[i];
    if (!take(i)) {
        // Another thread has it: help with the queue meanwhile.
        while (job.state.load() != Done) {
            const size_t next = next_++;
            if (next >= jobs_.size()) break;
            take(next);
        }
        // Sleeps until take stores Done and calls notify_all; the loop reloads because wait may
        // return early.
        for (int s = job.state.load(); s != Done; s = job.state.load()) job.state.wait(s);
    }
    // The exchange clears the stored exception, so a second wait on the same job returns normally.
    if (job.error) std::rethrow_exception(std::exchange(job.error, nullptr));
}

}  // namespace quorvex
