#pragma once
// What the simulator's operations ask of their surroundings: a place to draw (the main graph
// or a separate window, provided by the plot layer) and a way to run long simulations away
// from the window's thread (a thread in the window, the caller's own thread elsewhere).

#include <functional>
#include <string>
#include <vector>

#include "core/app/JobRunner.h"
#include "core/sim/SimResult.h"

namespace quorvex::sim {

struct SimSeries {
    std::vector<double> xs, ys;
    std::string color;  // "#rrggbb"
    double width = 1.2;
    bool round_markers = false;  // round markers of size 2
    std::string label;
};

// A single point at x = 0 drawn over everything, unclipped (surface concentrations).
struct SimPoint {
    double y = 0.0;
    std::string color;
    std::string label;
};

struct SimPlot {
    std::string title, xlabel, ylabel;
    std::vector<SimSeries> series;
    std::vector<SimPoint> surface_points;  // the left x-limit is brought down to 0 for them
};

class SimPlotSink {
public:
    virtual ~SimPlotSink() = default;
    // Draws the plot: into a new separate window when `popup`, else onto the cleared main
    // axes with title and labels forced visible. Legend when the main graph's switch is on.
    virtual void draw(const SimPlot& plot, bool popup) = 0;
};

using SimRunner = JobRunner;

}  // namespace quorvex::sim
