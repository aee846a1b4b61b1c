#include "gui/app/Widgets.h"

#include <QListWidget>
#include <QPushButton>

namespace quorvex::gui {

void set_char_width(QWidget* widget, int chars) {
    widget->setMinimumWidth(widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
}

void set_rows(QListWidget* list, int rows) {
    list->setFixedHeight(list->fontMetrics().height() * rows + 2 * list->frameWidth() + 6);
}

QPushButton* make_button(QWidget* parent, const QString& text, ButtonStyle style, int chars,
                         std::function<void()> action) {
    auto* b = new QPushButton(text, parent);
    set_button_style(b, style);
    if (chars > 0) set_char_width(b, chars);
    QObject::connect(b, &QPushButton::clicked, parent, [action = std::move(action)] {
        if (action) action();
    });
    return b;
}

}  // namespace quorvex::gui
