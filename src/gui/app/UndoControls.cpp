#include "gui/app/UndoControls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <span>

#include "core/history/UndoHistory.h"
#include "gui/app/Theme.h"

namespace quorvex::gui {
namespace {

const QKeySequence kUndoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QKeySequence kRedoKeys[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};

bool is_history_key(const QKeyEvent& e) {
    const QKeySequence pressed(e.keyCombination());
    for (const auto& keys : {std::span<const QKeySequence>(kUndoKeys), std::span<const QKeySequence>(kRedoKeys)})
        for (const auto& k : keys)
            if (k == pressed) return true;
    return false;
}

// Whether the widget edits text of its own, with an undo of its own.
bool is_text_entry(const QObject* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

}  // namespace

UndoControls::UndoControls(history::UndoHistory& history, QWidget* window, QWidget* parent) : QWidget(parent) {
    setObjectName(kObjectName);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // Arrows, so that the footer keeps its room at the smallest window; the tooltip names them.
    const auto make = [&](const char* arrow, const char* name, const char* keys_text, Var<bool>& possible,
                          void (history::UndoHistory::*act)(), std::span<const QKeySequence> keys) {
        auto* b = new QPushButton(arrow, this);
        set_button_style(b, ButtonStyle::ActionQuaternary);
        b->setAccessibleName(name);
        b->setToolTip(QString("%1（%2）").arg(QString(name), QString(keys_text)));
        b->setEnabled(possible.get());
        connect(b, &QPushButton::clicked, this, [&history, act] { (history.*act)(); });
        subscriptions_.push_back(possible.observe([b](bool on) { b->setEnabled(on); }));
        for (const auto& k : keys) {
            auto* shortcut = new QShortcut(k, window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [&history, act] { (history.*act)(); });
        }
        h->addWidget(b);
        return b;
    };
    undo_ = make("↶", "元に戻す", "Ctrl+Z", history.can_undo_var, &history::UndoHistory::undo, kUndoKeys);
    redo_ = make("↷", "やり直し", "Ctrl+Shift+Z / Ctrl+Y", history.can_redo_var, &history::UndoHistory::redo,
                 kRedoKeys);
    qApp->installEventFilter(this);
}

// A shortcut is tried only when the focus widget does not claim the key first; text entries
// claim the standard undo and redo keys themselves, and here also the other ones (Ctrl+Y is
// no standard key on every platform), so that the history never takes an entry's keys.
bool UndoControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && is_text_entry(watched) &&
        is_history_key(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvex::gui
