#pragma once
// A figure in a window of its own, with its canvas and navigation strip. Non-blocking;
// several may be open at once. The window owns its figure.

#include <QWidget>
#include <memory>

#include "figure/Figure.h"

namespace quorvex::gui {

class FigureCanvas;
class NavigationToolbar;

class FigureWindow : public QWidget {
    Q_OBJECT
public:
    FigureWindow(const QString& title, double width_in, double height_in, double dpi, QWidget* parent = nullptr);
    ~FigureWindow() override;

    figure::Figure& figure() { return *figure_; }
    figure::Axes& axes() { return figure_->add_axes(); }
    FigureCanvas* canvas() const { return canvas_; }
    NavigationToolbar* toolbar() const { return toolbar_; }
    // Lays the figure out tightly, draws it and makes its view the home view.
    void draw();

private:
    std::unique_ptr<figure::Figure> figure_;
    FigureCanvas* canvas_;
    NavigationToolbar* toolbar_;
};

}  // namespace quorvex::gui
