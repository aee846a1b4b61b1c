#pragma once
// A widget that shows a Figure: the figure takes the widget's size, redraws are either
// requested (coalesced on the event loop) or done at once. Between redraws the widget shows
// the last drawing again (when uncovered, or under a zoom band being dragged) without drawing
// the figure: whoever changes the figure asks for a redraw.
//
// Long series are kept as drawn layers, so a redraw draws again only what changed. When a
// full drawing takes longer than a frame, requested redraws (one per pointer move while
// panning) show the series' layers moved to the new view, and the figure is drawn in full
// once the requests pause.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "figure/Figure.h"
#include "figure/LayerCache.h"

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
    // Whether the last drawing showed some series moved rather than drawn afresh.
    bool showing_draft() const { return draft_; }
    // How long the canvas waits after the last requested redraw before drawing a draft in full.
    static constexpr int kSettleMs = 150;
    // Full drawings slower than this (a frame at 60 Hz by default) give way to drafts while
    // redraws keep being requested.
    void set_draft_after_ms(double ms) { draft_after_ms_ = ms; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    figure::Figure& figure_;
    QImage drawing_;     // the last drawing of the figure, at the widget's size
    bool stale_ = true;  // a redraw was asked for since `drawing_` was made
    bool pending_ = false;
    int draws_ = 0;
    figure::LayerCache layers_;
    bool drafts_ = false;           // the coming drawing may be a draft
    bool draft_ = false;            // the last drawing was one
    double full_drawing_ms_ = 0;    // how long the last full drawing took
    double draft_after_ms_ = 16;
    QTimer settle_;                 // draws in full once requests pause
};

}  // namespace quorvex::gui
