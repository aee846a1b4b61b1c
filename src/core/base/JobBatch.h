#pragma once
// A handful of independent jobs spread over the machine's spare cores while the caller goes
// on. Jobs are started in the order given; whoever needs a result first and finds its job
// not yet started runs it on the spot, and while it waits for a job under way it takes on
// the next ones in the queue. A job's exception is thrown again from `wait`.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quorvex {

class JobBatch {
public:
    explicit JobBatch(std::vector<std::function<void()>> jobs);
    ~JobBatch();  // waits for the jobs already started
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    size_t size() const { return jobs_.size(); }
    // Returns once job i has finished, running it here if no thread took it yet.
    void wait(size_t i);

private:
    enum State : int { Queued, Running, Done };
    struct Job {
        std::function<void()> work;
        std::atomic<int> state{Queued};
        std::exception_ptr error;
    };
    // Runs job i if it is still queued; false when someone else has it.
    bool take(size_t i);
    void work_through();

    std::vector<std::unique_ptr<Job>> jobs_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace quorvex
