/*
 * Draws a Figure into a cached image and repaints the widget from that image. draw_idle and draw
 * mark the image stale, and paintEvent redraws it only when it is stale or the widget's pixel size
 * has changed. The figure is resized in inches to follow the widget. When full drawings have been
 * slow, a queued redraw may be drawn as a draft, and the settle timer then asks for a full drawing
 * once requests stop.
 */
#include "gui/plot/FigureCanvas.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

#include "core/base/Log.h"
#include "figure/Renderer.h"

namespace quorvex::gui {

FigureCanvas::FigureCanvas(figure::Figure& figure, QWidget* parent) : QWidget(parent), figure_(figure) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // After a draft the timer marks the image stale without setting drafts_, so the next paint
        // draws in full.
        if (!draft_) return;
        stale_ = true;
        update();
    });
}

void FigureCanvas::draw_idle() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // draw() clears pending_, so a queued request that it overtook does nothing.
        if (!pending_) return;  // drawn at once meanwhile
        pending_ = false;
        stale_ = true;
        // Drafts are allowed only when the last full drawing was slower than the threshold: 40 ms
        // against the default 16 ms allows them.
        drafts_ = full_drawing_ms_ > draft_after_ms_;
        update();
    });
}

void FigureCanvas::draw() {
    pending_ = false;
    stale_ = true;
    drafts_ = false;
    repaint();
}

void FigureCanvas::paintEvent(QPaintEvent*) {
    const double ratio = devicePixelRatioF();
    // Rounded up to whole device pixels: 301 px at ratio 1.5 gives 451.5, so 452.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (stale_ || drawing_.size() != pixels) {
        drawing_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        drawing_.setDevicePixelRatio(ratio);
        drawing_.fill(Qt::white);
        QPainter painter(&drawing_);
        // The figure is laid out in its own pixels at its dpi; the widget may be a different
        // size for a moment while the window settles, so scale to fit.
        const QSizeF size = figure_.size_px();
        if (size.width() > 0 && size.height() > 0) painter.scale(width() / size.width(), height() / size.height());
        figure::RenderOptions options;
        options.layers = &layers_;
        layers_.drafts = drafts_;
        // Cleared at once, so only this one drawing may be a draft.
        drafts_ = false;
        QElapsedTimer clock;
        clock.start();
        figure::RenderInfo info;
        try {
            info = figure::draw_figure(figure_, painter, options);
            ++draws_;
        } catch (const std::exception& e) {
            // On failure, info keeps its defaults and the white image is still shown; draws_ is
            // not counted.
            log::exception("draw error", e);
        }
        draft_ = info.draft;
        if (draft_)
            settle_.start();
        else if (info.layers_drawn > 0 || layers_.size() == 0)  // not merely kept layers laid down again
            full_drawing_ms_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        stale_ = false;
    }
    QPainter(this).drawImage(QPointF(0, 0), drawing_);
}

void FigureCanvas::resizeEvent(QResizeEvent* event) {
    const double dpi = figure_.dpi();
    // Keeps the figure's pixel size equal to the widget's: 800 × 600 px at 100 dpi becomes 8 × 6
    // in.
    figure_.set_size_inches(event->size().width() / dpi, event->size().height() / dpi);
    stale_ = true;
    QWidget::resizeEvent(event);
}

}  // namespace quorvex::gui
