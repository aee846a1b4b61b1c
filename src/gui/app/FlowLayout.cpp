/*
 * A QLayout that places items left to right at their preferred sizes and wraps onto new lines when
 * the width runs out. arrange() is the single placement routine. setGeometry() calls it to
 * position the items, and heightForWidth() calls it as a dry run to measure the height, so both
 * always agree. Gaps come from explicit spacing or from the style.
 */
#include "gui/app/FlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace quorvex::gui {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::gap(Qt::Orientation orientation) const {
    // Explicit spacing wins. Otherwise the style's layout metric is used, and 6 when there is no
    // parent widget or the style gives a negative value.
    if (spacing() >= 0) return spacing();
    const QWidget* owner = parentWidget();
    if (!owner) return 6;
    const auto metric =
        orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing : QStyle::PM_LayoutVerticalSpacing;
    const int value = owner->style()->pixelMetric(metric, nullptr, owner);
    return value >= 0 ? value : 6;
}

int FlowLayout::heightForWidth(int width) const {
    // A zero-height rect with apply set to false measures the height without moving anything.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // Hidden items are skipped. For example, three shown items 50, 60 and 70 wide with a gap
        // of 6 give 50+66+76 = 192.
        width += hint.width() + (shown++ > 0 ? gap(Qt::Horizontal) : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    // The base class stores the rect first, so geometry() reports it.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Items keep their preferred size (never more than the line); each line's items are
// centred on the line's height.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int hgap = gap(Qt::Horizontal), vgap = gap(Qt::Vertical);
    int y = area.y(), line_height = 0;
    QList<std::pair<QLayoutItem*, QSize>> line;
    int line_width = 0;
    const auto place_line = [&] {
        int x = area.x();
        for (const auto& [item, size] : line) {
            if (apply) item->setGeometry(QRect(QPoint(x, y + (line_height - size.height()) / 2), size));
            x += size.width() + hgap;
        }
        y += line_height + vgap;
        line.clear();
        line_width = line_height = 0;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // An item is bounded to the line's width, but its minimum size then wins, so an item wider
        // than the line overflows rather than shrinking below its minimum.
        QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        size = size.expandedTo(item->minimumSize());
        // A line wraps only when it is not empty, so an item too wide for any line sits alone on
        // its own line.
        if (!line.isEmpty() && line_width + hgap + size.width() > area.width()) place_line();
        line_width += (line.isEmpty() ? 0 : hgap) + size.width();
        line_height = std::max(line_height, size.height());
        line.append({item, size});
    }
    if (!line.isEmpty()) place_line();
    const int used = y - area.y() - (y > area.y() ? vgap : 0);
    return used + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace quorvex::gui
