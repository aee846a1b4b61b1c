#pragma once
// FigureWindows as real top-level windows, each a FigureWindow with its own canvas and
// navigation strip. A window the user closes simply disappears from the service.

#include <QPointer>
#include <map>

#include "gui/plot/FigureWindow.h"
#include "plot/FigureWindows.h"

namespace quorvex::gui {

class QtFigureWindows : public plot::FigureWindows {
public:
    // parent: the main window, so figure windows close with it.
    explicit QtFigureWindows(QWidget* parent) : parent_(parent) {}
    ~QtFigureWindows() override;

    Id open(const std::string& title, double width_in, double height_in, double dpi = 100.0) override;
    figure::Figure* figure(Id id) override;
    void draw(Id id) override;
    void close(Id id) override;
    std::vector<Id> open_ids() const override;

    FigureWindow* window(Id id) const;

private:
    QWidget* parent_;
    Id next_id_ = 1;
    std::map<Id, QPointer<FigureWindow>> windows_;
};

}  // namespace quorvex::gui
