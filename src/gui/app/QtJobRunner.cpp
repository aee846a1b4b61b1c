/*
 * Keeps a list of running jobs, each on its own std::thread, and drives them from a 50 ms timer on
 * the owner's thread. Each poll runs the ticks of unfinished jobs, shows the cancel button once a
 * job is older than the delay, and joins and removes finished jobs before calling their done
 * callbacks. Cancelling only sets each job's cancel flag; the runner never stops a thread itself.
 */
#include "gui/app/QtJobRunner.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <vector>

namespace quorvex::gui {

// As a QObject child of the anchor, the runner is deleted along with the anchor widget.
QtJobRunner::QtJobRunner(QWidget* anchor, std::chrono::milliseconds offer_cancel_after)
    : QObject(anchor), anchor_(anchor), offer_after_(offer_cancel_after) {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

QtJobRunner::~QtJobRunner() {
    // The timer stops first so that no poll runs while the threads are joined; the jobs are then
    // dropped with the list, so no done is called.
    timer_.stop();
    cancel_all();
    for (auto& job : jobs_) job.thread.join();
}

void QtJobRunner::cancel_all() {
    for (auto& job : jobs_) job.control->cancel.store(true);
}

void QtJobRunner::start(JobControl& control, std::function<void()> work, std::function<void()> tick,
                        std::function<void()> done) {
    // A std::list keeps this Job at a fixed address while other jobs are added or erased, which
    // the thread's captured reference relies on.
    Job& job = jobs_.emplace_back();
    job.control = &control;
    job.tick = std::move(tick);
    job.done = std::move(done);
    job.started = std::chrono::steady_clock::now();
    job.thread = std::thread([this, &job, work = std::move(work)] {
        work();
        job.finished.store(true);
        // Finished work is taken up at once rather than at the next tick of the timer.
        QMetaObject::invokeMethod(this, [this] { poll(); }, Qt::QueuedConnection);
    });
    // With a delay of zero or less, such as the default {}, the button is offered as soon as the
    // job starts.
    if (offer_after_.count() <= 0) offer_cancel();
    timer_.start();
}

void QtJobRunner::offer_cancel() {
    if (!cancel_) {
        // Without a QMainWindow above the anchor there is no status bar, so no button is made and
        // the jobs can't be cancelled from the window.
        auto* window = qobject_cast<QMainWindow*>(anchor_->window());
        if (!window) return;
        cancel_ = new QPushButton("中止", window->statusBar());
        window->statusBar()->addPermanentWidget(cancel_);
        connect(cancel_, &QPushButton::clicked, this, [this] { cancel_all(); });
    }
    cancel_->show();
}

void QtJobRunner::poll() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::function<void()>> dones;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (!it->finished.load()) {
            if (now - it->started >= offer_after_) offer_cancel();
            if (it->tick) it->tick();
            ++it;
            continue;
        }
        // The flag is set as the thread's last step, so this join waits at most for the queued
        // call to finish.
        it->thread.join();
        dones.push_back(std::move(it->done));
        it = jobs_.erase(it);
    }
    if (jobs_.empty()) {
        timer_.stop();
        if (cancel_) cancel_->hide();
    }
    // After the list is settled: a done may open a modal dialog (whose event loop polls
    // again) or start another job.
    for (auto& done : dones)
        if (done) done();
}

}  // namespace quorvex::gui
