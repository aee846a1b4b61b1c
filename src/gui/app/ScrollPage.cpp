#include "gui/app/ScrollPage.h"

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
}

int ScrollPage::wheel_direction(int delta, bool natural) {
    const int steps = delta == 0 ? 0 : static_cast<int>(std::nearbyint(delta / 120.0));
    return natural ? -steps : steps;
}

void ScrollPage::wheelEvent(QWheelEvent* event) {
    const int direction = wheel_direction(event->angleDelta().y(), natural_);
    QScrollBar* bar = verticalScrollBar();
    const bool at_top = bar->value() <= bar->minimum();
    const bool at_bottom = bar->value() >= bar->maximum();
    if (direction == 0 || (direction < 0 && at_top) || (direction > 0 && at_bottom)) {
        event->accept();
        return;
    }
    bar->setValue(bar->value() + direction * bar->singleStep());
    event->accept();
}

}  // namespace quorvex::gui
