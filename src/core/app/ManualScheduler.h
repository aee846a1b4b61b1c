#pragma once
// A scheduler without an event loop: time stands still until advance() moves it. Tests run
// deferred work deterministically with it; the command line simply never advances it.

#include <map>
#include <utility>

#include "core/app/Scheduler.h"

namespace quorvex {

class ManualScheduler : public Scheduler {
public:
    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn) override {
        const TimerId id = next_++;
        timers_.emplace(id, Timer{now_ + delay, std::move(fn)});
        return id;
    }
    void cancel(TimerId id) override { timers_.erase(id); }

    // Runs, in due order, every timer that falls due within the step.
    void advance(std::chrono::milliseconds step) {
        const auto until = now_ + step;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.at <= until && (due == timers_.end() || it->second.at < due->second.at)) due = it;
            if (due == timers_.end()) break;
            now_ = due->second.at;
            auto fn = std::move(due->second.fn);
            timers_.erase(due);
            fn();
        }
        now_ = until;
    }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        std::chrono::milliseconds at;
        std::function<void()> fn;
    };
    TimerId next_ = 1;
    std::chrono::milliseconds now_{0};
    std::map<TimerId, Timer> timers_;
};

}  // namespace quorvex
