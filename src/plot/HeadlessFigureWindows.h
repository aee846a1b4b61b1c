#pragma once
// FigureWindows kept in memory: for tests and the command line, which look at (or save) the
// figures instead of showing them.

#include <map>
#include <memory>

#include "plot/FigureWindows.h"

namespace quorvex::plot {

class HeadlessFigureWindows : public FigureWindows {
public:
    Id open(const std::string& title, double width_in, double height_in, double dpi = 100.0) override;
    figure::Figure* figure(Id id) override;
    void draw(Id id) override;
    void close(Id id) override;
    std::vector<Id> open_ids() const override;

    // Title of an open window ("" once closed) and how often it was drawn.
    std::string title(Id id) const;
    int draw_count(Id id) const;

private:
    struct Window {
        std::string title;
        std::unique_ptr<figure::Figure> figure;
        int draws = 0;
    };
    Id next_id_ = 1;
    std::map<Id, Window> windows_;
};

}  // namespace quorvex::plot
