/*
 * Each schedule makes a single-shot QTimer under a new id. Firing or cancel removes the entry and
 * deletes the timer later; the destructor deletes timers that never fired.
 */
#include "gui/app/QtScheduler.h"

#include <QTimer>

namespace quorvex::gui {

Scheduler::TimerId QtScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> fn) {
    const TimerId id = next_++;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timers_[id] = timer;
    QObject::connect(timer, &QTimer::timeout, [this, id, timer, fn = std::move(fn)] {
        // The entry goes before fn runs, so fn may schedule again, and cancelling its own id then
        // finds nothing.
        timers_.erase(id);
        timer->deleteLater();
        fn();
    });
    timer->start(delay);
    return id;
}

void QtScheduler::cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : timers_) delete timer;
}

}  // namespace quorvex::gui
