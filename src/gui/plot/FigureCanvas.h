#pragma once
// A widget that shows a Figure: the figure takes the widget's size, redraws are either
// requested (coalesced on the event loop) or done at once. Between redraws the widget shows
// the last drawing again (when uncovered, or under a zoom band being dragged) without drawing
// the figure: whoever changes the figure asks for a redraw.

#include <QImage>
#include <QWidget>

#include "figure/Figure.h"

namespace quorvex::gui {

class FigureCanvas : public QWidget {
    Q_OBJECT
public:
    FigureCanvas(figure::Figure& figure, QWidget* parent = nullptr);

    figure::Figure& figure() { return figure_; }
    // Deferred redraw: many requests before the event loop runs give one drawing.
    void draw_idle();
    // Redraws before returning.
    void draw();
    int draw_count() const { return draws_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    figure::Figure& figure_;
    QImage drawing_;     // the last drawing of the figure, at the widget's size
    bool stale_ = true;  // a redraw was asked for since `drawing_` was made
    bool pending_ = false;
    int draws_ = 0;
};

}  // namespace quorvex::gui
