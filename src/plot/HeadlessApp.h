#pragma once
// The whole application without a window, for the command line and the benchmarks: messages
// are recorded (and may be echoed), dialogs answer from queues or cancel, timers wait until
// advanced, separate figure windows stay in memory.

#include "core/app/HeadlessUiServices.h"
#include "core/app/ManualScheduler.h"
#include "plot/AppComponents.h"
#include "plot/HeadlessFigureWindows.h"

namespace quorvex::plot {

struct HeadlessApp {
    AppState state;
    HeadlessUiServices ui;
    ManualScheduler scheduler;
    HeadlessFigureWindows windows;
    AppComponents app{state, {ui, scheduler, windows}};
};

}  // namespace quorvex::plot
