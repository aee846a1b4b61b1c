#pragma once
// Figures in windows of their own, beside the main graph: the save preview, simulation plots
// sent to a separate window, the orbital-level diagram. The plot layer asks for them through
// this service; the window layer shows real windows, tests and the command line keep them in
// memory (HeadlessFigureWindows).

#include <cstdint>
#include <string>
#include <vector>

#include "figure/Figure.h"

namespace quorvex::plot {

class FigureWindows {
public:
    using Id = std::uint64_t;
    virtual ~FigureWindows() = default;

    // Opens a non-blocking window holding a figure of its own (size in inches at dpi).
    virtual Id open(const std::string& title, double width_in, double height_in, double dpi = 100.0) = 0;
    // The window's figure; nullptr once the window is closed, by the program or by the user.
    virtual figure::Figure* figure(Id id) = 0;
    // Lays the figure out and draws it; its current view becomes the window's home view.
    virtual void draw(Id id) = 0;
    virtual void close(Id id) = 0;
    // The windows still open, oldest first.
    virtual std::vector<Id> open_ids() const = 0;
};

}  // namespace quorvex::plot
