/*
 * Sizes controls in characters, taking the width of the digit '0' in each widget's own font plus
 * 16 pixels, and lists in font line heights plus frame. make_button uses a button that asks for a
 * width in characters when chars is positive, and a plain button otherwise.
 */
#include "gui/app/Widgets.h"

#include <QListWidget>
#include <QPushButton>

#include "figure/text/Fonts.h"

namespace quorvex::gui {
namespace {

int char_width(const QWidget* widget, int chars) {
    // For example, with '0' 7 pixels wide, 8 characters give 7 * 8 + 16 = 72 pixels.
    return widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16;
}

// A button that asks for `chars` digits of width where there is room and gives it up, down
// to its own text, where the pane is narrow.
class CharWidthButton : public QPushButton {
public:
    CharWidthButton(const QString& text, int chars, QWidget* parent) : QPushButton(text, parent), chars_(chars) {
        // Preferred horizontally lets a layout shrink the button below sizeHint, down to
        // minimumSizeHint.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }
    QSize sizeHint() const override {
        const QSize own = QPushButton::sizeHint();
        return {std::max(own.width(), char_width(this, chars_)), own.height()};
    }
    // The plain button's own hint, so it never gets narrower than its text.
    QSize minimumSizeHint() const override { return QPushButton::sizeHint(); }

private:
    int chars_;
};

}  // namespace

void apply_small_font(QWidget* widget) {
    QFont font = widget->font();
    // Families are tried in order: the named one first, then the default family from the font
    // settings.
    font.setFamilies({QStringLiteral("MS Gothic"), figure::text::font_settings().default_family});
    font.setPointSize(9);
    widget->setFont(font);
}

void set_char_width(QWidget* widget, int chars) {
    widget->setMinimumWidth(char_width(widget, chars));
}

void set_rows(QListWidget* list, int rows, int min_rows) {
    // For example, with a frame width of 1 and a 15-pixel line, rows 10 and min_rows 2 give a
    // maximum of 156 and a minimum of 38 pixels.
    const int frame = 2 * list->frameWidth() + 6;
    list->setMaximumHeight(list->fontMetrics().height() * rows + frame);
    // std::min keeps the minimum from exceeding the maximum when min_rows is greater than rows.
    list->setMinimumHeight(list->fontMetrics().height() * std::min(rows, min_rows) + frame);
}

QPushButton* make_button(QWidget* parent, const QString& text, ButtonStyle style, int chars,
                         std::function<void()> action) {
    QPushButton* b = chars > 0 ? new CharWidthButton(text, chars, parent) : new QPushButton(text, parent);
    set_button_style(b, style);
    // The parent is the connection's context, so the slot goes away with the parent; an empty
    // action makes the click do nothing.
    QObject::connect(b, &QPushButton::clicked, parent, [action = std::move(action)] {
        if (action) action();
    });
    return b;
}

}  // namespace quorvex::gui
