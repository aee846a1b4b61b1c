#pragma once
// Runs a long simulation on a thread of its own while the window keeps responding: the
// caller's tick runs every 50 ms on the window's thread (the progress in the status line), a
// "中止" button in the status bar asks the run to stop, and done runs on the window's thread.

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "core/sim/ui/SimOutputs.h"

class QPushButton;
class QWidget;

namespace quorvex::gui {

class QtSimRunner : public QObject, public sim::SimRunner {
    Q_OBJECT
public:
    // `anchor`: a widget inside the main window, whose status bar gets the cancel button.
    explicit QtSimRunner(QWidget* anchor);
    // A run still going is cancelled and waited for; its done is not called.
    ~QtSimRunner() override;

    void start(sim::RunControl& control, std::function<void()> work, std::function<void()> tick,
               std::function<void()> done) override;

    // The status bar's cancel button (created at the first run; nullptr before).
    QPushButton* cancel_button() const { return cancel_; }
    bool busy() const { return thread_.joinable(); }

private:
    void poll();

    QWidget* anchor_;
    QPushButton* cancel_ = nullptr;
    QTimer timer_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    sim::RunControl* control_ = nullptr;
    std::function<void()> tick_, done_;
};

}  // namespace quorvex::gui
