/*
 * Gives the navigation strip vector icons. outline_of builds one stroke path per icon in a 24 x 24
 * box. VectorIconEngine scales that box into the largest square centred in whatever rectangle Qt
 * asks for and paints the path with an open pen. navigation_icon wraps a new engine in a QIcon,
 * which takes ownership of it. Pixmap requests paint through the same code onto a transparent
 * pixmap at the requested device pixel ratio, so each size is drawn fresh rather than scaled from
 * a bitmap.
 */
#include "gui/plot/NavigationIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quorvex::gui {
namespace {

// Shapes are drawn in a 24 x 24 box that is scaled to the requested size.
constexpr double kBox = 24.0;

// moveTo starts a new subpath, so the open chevron a–tip–b does not join the line drawn before it.
void arrow_head(QPainterPath& path, QPointF tip, QPointF a, QPointF b) {
    path.moveTo(a);
    path.lineTo(tip);
    path.lineTo(b);
}

// The path is only ever stroked with NoBrush, so addRect and addEllipse show as outlines. A value
// that matches no case gives an empty path, and nothing is drawn.
QPainterPath outline_of(NavigationIcon which) {
    QPainterPath p;
    switch (which) {
        case NavigationIcon::Home:
            p.moveTo(3, 12);
            p.lineTo(12, 4);
            p.lineTo(21, 12);
            p.moveTo(6, 10);
            p.lineTo(6, 20);
            p.lineTo(18, 20);
            p.lineTo(18, 10);
            // The door, centred at x = 12 and standing on the floor line at y = 20.
            p.addRect(QRectF(10.5, 14, 3, 6));
            break;
        case NavigationIcon::Back:
            p.moveTo(20, 12);
            p.lineTo(5, 12);
            arrow_head(p, {4, 12}, {10, 6}, {10, 18});
            break;
        case NavigationIcon::Forward:
            p.moveTo(4, 12);
            p.lineTo(19, 12);
            arrow_head(p, {20, 12}, {14, 6}, {14, 18});
            break;
        case NavigationIcon::Pan:
            p.moveTo(12, 3);
            p.lineTo(12, 21);
            p.moveTo(3, 12);
            p.lineTo(21, 12);
            // The arrow tips lie 0.5 beyond the cross's arm ends at 3 and 21.
            arrow_head(p, {12, 2.5}, {9, 5.5}, {15, 5.5});
            arrow_head(p, {12, 21.5}, {9, 18.5}, {15, 18.5});
            arrow_head(p, {2.5, 12}, {5.5, 9}, {5.5, 15});
            arrow_head(p, {21.5, 12}, {18.5, 9}, {18.5, 15});
            break;
        case NavigationIcon::Zoom:
            p.addEllipse(QPointF(10, 10), 6, 6);
            // The handle starts just outside the lens, whose rim on the diagonal is at 10 + 6/√2 ≈
            // 14.24.
            p.moveTo(14.5, 14.5);
            p.lineTo(20.5, 20.5);
            p.moveTo(7.5, 10);
            p.lineTo(12.5, 10);
            p.moveTo(10, 7.5);
            p.lineTo(10, 12.5);
            break;
        case NavigationIcon::Save:
            p.moveTo(4, 4);
            p.lineTo(17, 4);
            p.lineTo(20, 7);
            p.lineTo(20, 20);
            p.lineTo(4, 20);
            // Closes back to (4, 4), completing the outline with its clipped corner from (17, 4)
            // to (20, 7).
            p.closeSubpath();
            p.addRect(QRectF(8, 4, 7, 5));
            p.addRect(QRectF(7, 13, 10, 7));
            break;
    }
    return p;
}

class VectorIconEngine : public QIconEngine {
public:
    explicit VectorIconEngine(NavigationIcon which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // save and restore keep the transform, pen and brush changes from leaking into the
        // caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Uses the largest centred square so the shape keeps its aspect ratio. Example: for a 32 x
        // 24 rect, side is 24, the x offset is 4 and the scale is 1.0.
        const double side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / kBox, side / kBox);
        // Normal and Selected both use the dark ink. The State argument is ignored, so a checked
        // button draws the same shape.
        const QColor ink = mode == QIcon::Disabled ? QColor("#a0a0a0")
                           : mode == QIcon::Active ? QColor("#0b3d91")
                                                   : QColor("#303030");
        // The pen is set after the scale, so its width is in box units. At a 20 px icon, 1.8
        // becomes 1.8 × 20 / 24 = 1.5 px.
        QPen pen(ink, which_ == NavigationIcon::Zoom ? 2.0 : 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(outline_of(which_));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Allocates size × scale device pixels, and the device pixel ratio makes the logical size
        // equal to size again. An empty size gives a null pixmap, which is returned at once.
        QPixmap pm(size * scale);
        if (pm.isNull()) return pm;
        // A new QPixmap's contents are undefined, so it is cleared to transparent before the
        // strokes are drawn.
        pm.fill(Qt::transparent);
        pm.setDevicePixelRatio(scale);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // which_ is the engine's only state, so a clone needs nothing more.
    QIconEngine* clone() const override { return new VectorIconEngine(which_); }
    QString key() const override { return QStringLiteral("quorvex-navigation"); }

private:
    NavigationIcon which_;
};

}  // namespace

QIcon navigation_icon(NavigationIcon which) {
    return QIcon(new VectorIconEngine(which));
}

}  // namespace quorvex::gui
