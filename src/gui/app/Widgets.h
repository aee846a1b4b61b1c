#pragma once
// Small helpers every tab builds its controls with: text conversion, sizes in characters and
// rows as the layout tables give them, and buttons in the named styles.

#include <QString>
#include <functional>
#include <string>

#include "gui/app/Theme.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace quorvex::gui {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string to_std(const QString& text) {
    return text.toStdString();
}

// Minimum width of a control that holds `chars` digits.
void set_char_width(QWidget* widget, int chars);
// Height of a list showing `rows` lines where there is room, shrinking to `min_rows` lines
// in a short pane.
void set_rows(QListWidget* list, int rows, int min_rows = 2);
// A button in a named style, `chars` wide where there is room and never narrower than its
// text (0: the text's width), running `action` when clicked.
// The small fixed font of the Notes tab's text areas: "MS Gothic" at 9 points, else the
// Japanese family chosen at start (naming it keeps Qt from picking any CJK font it likes).
void apply_small_font(QWidget* widget);

QPushButton* make_button(QWidget* parent, const QString& text, ButtonStyle style, int chars,
                         std::function<void()> action);

}  // namespace quorvex::gui
