#pragma once
// Runs long work on threads of their own while the window keeps responding: each job's tick
// runs every 50 ms on the window's thread (progress in the status line), a "中止" button in
// the status bar asks the jobs to stop once they have run for the runner's cancel delay, and
// each job's done runs on the window's thread.

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <thread>

#include "core/app/JobRunner.h"

class QPushButton;
class QWidget;

namespace quorvex::gui {

class QtJobRunner : public QObject, public JobRunner {
    Q_OBJECT
public:
    // `anchor`: a widget inside the main window, whose status bar gets the cancel button.
    // The button is offered to jobs that have run for `offer_cancel_after`.
    explicit QtJobRunner(QWidget* anchor, std::chrono::milliseconds offer_cancel_after = {});
    // Jobs still going are cancelled and waited for; their done is not called.
    ~QtJobRunner() override;

    void start(JobControl& control, std::function<void()> work, std::function<void()> tick,
               std::function<void()> done) override;

    // The status bar's cancel button (created at the first job offered it; nullptr before).
    QPushButton* cancel_button() const { return cancel_; }
    bool busy() const { return !jobs_.empty(); }
    void set_offer_cancel_after(std::chrono::milliseconds delay) { offer_after_ = delay; }

private:
    struct Job {
        JobControl* control;
        std::function<void()> tick, done;
        std::chrono::steady_clock::time_point started;
        std::atomic<bool> finished{false};
        std::thread thread;
    };
    void poll();
    void offer_cancel();
    void cancel_all();

    QWidget* anchor_;
    std::chrono::milliseconds offer_after_;
    QPushButton* cancel_ = nullptr;
    QTimer timer_;
    std::list<Job> jobs_;
};

}  // namespace quorvex::gui
