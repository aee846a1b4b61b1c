#pragma once
// Keys of the main window's most used buttons. A key presses its button, so it does exactly
// what a click does, and the button's tooltip names it ("追加 (Ctrl+O)"). The keys belong to
// the main window: a text entry with the focus keeps every key it uses itself (none of these
// is one of them), and a dialog keeps its own keys.

#include <QKeySequence>

class QAbstractButton;
class QWidget;

namespace quorvex::gui {

class MainWindow;

void add_button_key(QWidget* window, QAbstractButton* button, const QKeySequence& keys);

// Ctrl+O "追加", Ctrl+S "画像保存", Ctrl+Shift+S "プロット保存", F5 "描画".
void install_button_keys(MainWindow& window);

}  // namespace quorvex::gui
