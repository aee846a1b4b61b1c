/*
 * Gives buttons window-wide keyboard shortcuts that click them, and adds the key to each button's
 * tooltip. install_button_keys finds four buttons by their label text. It needs the files tab and
 * the footer to exist already, and the labels must match exactly.
 */
#include "gui/app/ButtonKeys.h"

#include <QPushButton>
#include <QShortcut>

#include "gui/app/MainWindow.h"
#include "gui/data/FilesTab.h"

namespace quorvex::gui {

void add_button_key(QWidget* window, QAbstractButton* button, const QKeySequence& keys) {
    // This replaces any existing tooltip. The native text is platform-formatted, for example
    // "Ctrl+O".
    button->setToolTip(button->text() + " (" + keys.toString(QKeySequence::NativeText) + ")");
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    // The shortcut goes through click(), so it runs the same clicked handlers as a mouse press.
    // Using the button as receiver ends the connection if the button is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

void install_button_keys(MainWindow& window) {
    add_button_key(&window, window.files_tab()->button("追加"), QKeySequence(Qt::CTRL | Qt::Key_O));
    add_button_key(&window, window.footer_button("画像保存"), QKeySequence(Qt::CTRL | Qt::Key_S));
    add_button_key(&window, window.files_tab()->button("プロット保存"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    add_button_key(&window, window.footer_button("描画"), QKeySequence(Qt::Key_F5));
}

}  // namespace quorvex::gui
