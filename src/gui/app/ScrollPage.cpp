/*
 * A vertical scroll area that handles the wheel itself. Through an application-wide event filter
 * it catches wheel events aimed at the page or any widget inside it and turns them into whole-step
 * scrolls, so inner controls such as spin boxes don't receive them.
 */
#include "gui/app/ScrollPage.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace quorvex::gui {

ScrollPage::ScrollPage(bool natural, QWidget* parent) : QScrollArea(parent), natural_(natural) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget;
    inner->setObjectName("Page");
    auto* layout = new QVBoxLayout(inner);
    layout->setAlignment(Qt::AlignTop);
    setWidget(inner);
    // The filter is installed only when an application object already exists.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

int ScrollPage::wheel_direction(int delta, bool natural) {
    // One wheel notch is 120 units: 240 gives 2 steps, -360 gives -3, and 60 rounds to 0. Natural
    // scrolling flips the sign.
    const int steps = delta == 0 ? 0 : static_cast<int>(std::nearbyint(delta / 120.0));
    return natural ? -steps : steps;
}

void ScrollPage::scroll_by_wheel(int delta) {
    const int direction = wheel_direction(delta, natural_);
    QScrollBar* bar = verticalScrollBar();
    const bool at_top = bar->value() <= bar->minimum();
    const bool at_bottom = bar->value() >= bar->maximum();
    // At either end, or for a zero step, the bar is left alone, but callers still consume the
    // event.
    if (direction == 0 || (direction < 0 && at_top) || (direction > 0 && at_bottom)) return;
    bar->setValue(bar->value() + direction * bar->singleStep());
}

void ScrollPage::wheelEvent(QWheelEvent* event) {
    scroll_by_wheel(event->angleDelta().y());
    event->accept();
}

bool ScrollPage::eventFilter(QObject* watched, QEvent* event) {
    // Hidden pages ignore the wheel, so only the page on screen scrolls.
    if (event->type() != QEvent::Wheel || !isVisible()) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !(target == this || isAncestorOf(target))) return false;
    scroll_by_wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Returning true stops the event before it reaches the inner widget.
    return true;
}

}  // namespace quorvex::gui
