/*
 * Runs the caller's work on a std::thread while a 50 ms QTimer on the owning thread watches for
 * its end. Each timer tick calls tick until the worker sets finished_, then joins the worker,
 * hides the cancel button and calls done.
 */
#include "gui/sim/QtSimRunner.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace quorvex::gui {

QtSimRunner::QtSimRunner(QWidget* anchor) : QObject(anchor), anchor_(anchor) {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

QtSimRunner::~QtSimRunner() {
    timer_.stop();
    if (thread_.joinable()) {
        if (control_) control_->cancel.store(true);
        thread_.join();
    }
}

void QtSimRunner::start(sim::RunControl& control, std::function<void()> work, std::function<void()> tick,
                        std::function<void()> done) {
    // A previous worker that has finished but was not yet polled is joined here, because assigning
    // to a joinable std::thread would terminate the program.
    if (thread_.joinable()) thread_.join();
    control_ = &control;
    tick_ = std::move(tick);
    done_ = std::move(done);
    finished_.store(false);
    // The button is made once, at the first run, and only when the anchor's window is a
    // QMainWindow; otherwise runs go ahead without one.
    if (!cancel_) {
        if (auto* window = qobject_cast<QMainWindow*>(anchor_->window())) {
            cancel_ = new QPushButton("中止", window->statusBar());
            window->statusBar()->addPermanentWidget(cancel_);
            connect(cancel_, &QPushButton::clicked, this, [this] {
                if (control_) control_->cancel.store(true);
            });
        }
    }
    if (cancel_) cancel_->show();
    thread_ = std::thread([this, work = std::move(work)] {
        work();
        finished_.store(true);
    });
    timer_.start();
}

void QtSimRunner::poll() {
    if (!finished_.load()) {
        if (tick_) tick_();
        return;
    }
    timer_.stop();
    thread_.join();
    if (cancel_) cancel_->hide();
    control_ = nullptr;
    // done_ is moved out and both callbacks are cleared before done runs, so done may call start
    // again without its new callbacks being wiped afterwards.
    auto done = std::move(done_);
    tick_ = nullptr;
    done_ = nullptr;
    if (done) done();
}

}  // namespace quorvex::gui
