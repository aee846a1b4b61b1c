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
}

void FigureCanvas::draw_idle() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!pending_) return;  // drawn at once meanwhile
        pending_ = false;
        stale_ = true;
        update();
    });
}

void FigureCanvas::draw() {
    pending_ = false;
    stale_ = true;
    repaint();
}

void FigureCanvas::paintEvent(QPaintEvent*) {
    const double ratio = devicePixelRatioF();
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
        try {
            figure::draw_figure(figure_, painter);
            ++draws_;
        } catch (const std::exception& e) {
            log::exception("draw error", e);
        }
        stale_ = false;
    }
    QPainter(this).drawImage(QPointF(0, 0), drawing_);
}

void FigureCanvas::resizeEvent(QResizeEvent* event) {
    const double dpi = figure_.dpi();
    figure_.set_size_inches(event->size().width() / dpi, event->size().height() / dpi);
    stale_ = true;
    QWidget::resizeEvent(event);
}

}  // namespace quorvex::gui
