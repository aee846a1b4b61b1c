#pragma once
// Undo and redo in the main window: two small arrow buttons ("元に戻す", "やり直し"), enabled while there is something to
// undo or redo, and the keys Ctrl+Z (undo), Ctrl+Shift+Z and Ctrl+Y (redo). A text entry with
// the focus keeps these keys for its own undo and redo.

#include <QWidget>
#include <vector>

#include "core/base/Var.h"

class QPushButton;

namespace quorvex::history {
class UndoHistory;
}

namespace quorvex::gui {

class UndoControls : public QWidget {
public:
    static constexpr const char* kObjectName = "UndoControls";

    // The shortcuts act anywhere in `window`.
    UndoControls(history::UndoHistory& history, QWidget* window, QWidget* parent);

    QPushButton* undo_button() const { return undo_; }
    QPushButton* redo_button() const { return redo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* undo_;
    QPushButton* redo_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace quorvex::gui
