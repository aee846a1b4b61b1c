/*
 * Holds one pending QTimer per id from schedule. Ids start at 1 and rise by one per call, and none
 * is reused.
 */
#pragma once
// Scheduler on Qt's event loop.

#include <QObject>
#include <map>

#include "core/app/Scheduler.h"

class QTimer;

namespace quorvex::gui {

class QtScheduler : public Scheduler {
public:
    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    ~QtScheduler() override;

private:
    TimerId next_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

}  // namespace quorvex::gui
