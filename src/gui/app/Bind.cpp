/*
 * Binds widgets to Vars in both directions. Each bind uses follow to push the Var's value into the
 * widget under a QSignalBlocker, so the write does not come back as an edit. It also connects the
 * widget's user-change signal to set the Var, skipping values that are already equal. Spin boxes
 * also get a RangeClamp, which acts as their line edit's validator and as an event filter. It lets
 * an out-of-range number be typed, clamps it when the entry is committed, and reports the clamp
 * through report_status. Choice lists combine an items binding, a second items observer and a
 * choice binding.
 */
#include "gui/app/Bind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTimer>
#include <QValidator>
#include <optional>
#include <type_traits>

#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

// The number typed into a spin box, its prefix and suffix taken off; absent when the text
// is no number (yet).
template <typename Spin>
std::optional<double> typed_number(const Spin* spin, QString text) {
    // Only a prefix or suffix that is actually present is removed. For example, with suffix " mm",
    // the text "12 mm" becomes "12" before trimming and parsing.
    if (!spin->prefix().isEmpty() && text.startsWith(spin->prefix())) text.remove(0, spin->prefix().size());
    if (!spin->suffix().isEmpty() && text.endsWith(spin->suffix())) text.chop(spin->suffix().size());
    text = text.trimmed();
    bool ok = false;
    double v = 0.0;
    // A QSpinBox parses as an integer, so "2.5" fails and gives nullopt. Both kinds parse with the
    // spin box's locale, including its decimal separator.
    if constexpr (std::is_same_v<Spin, QSpinBox>)
        v = spin->locale().toInt(text, &ok);
    else
        v = spin->locale().toDouble(text, &ok);
    if (ok) return v;
    return std::nullopt;
}

template <typename Spin>
QString limit_text(const Spin* spin, double limit) {
    // The limit is shown as the spin box would show it: a plain integer, or the locale's format
    // with the box's number of decimals.
    if constexpr (std::is_same_v<Spin, QSpinBox>)
        return QString::number(static_cast<int>(limit));
    else
        return spin->locale().toString(limit, 'f', spin->decimals());
}

// The stock validator drops a keystroke that takes the number out of range, so 99 typed into
// 0..50 silently became 9. This one lets such a number stand until the entry is committed
// (Return, or the focus leaving), and the commit brings it to the limit it passed, with a
// word in the status line.
template <typename Spin>
class RangeClamp : public QValidator {
public:
    // The spin box is the QObject parent, so the validator is deleted with it. The validator is
    // installed on the inner line edit, and the event filter is installed on the spin box itself.
    explicit RangeClamp(Spin* spin) : QValidator(spin), spin_(spin) {
        if (auto* edit = spin->template findChild<QLineEdit*>()) edit->setValidator(this);
        spin->installEventFilter(this);
    }

    State validate(QString& input, int& pos) const override {
        // The spin box's own validation decides first; any Acceptable or Intermediate result it
        // gives is kept unchanged.
        const State state = static_cast<const QAbstractSpinBox*>(spin_)->validate(input, pos);
        if (state != Invalid) return state;
        const QString t = input.trimmed();
        // Text the spin box rejects is still kept as Intermediate if it is a lone sign or parses
        // as a number, such as 99 in 0..50. Other text, such as letters, stays Invalid and the
        // keystroke is dropped.
        return t == "-" || t == "+" || typed_number(spin_, input) ? Intermediate : Invalid;
    }
    void fixup(QString& input) const override { static_cast<const QAbstractSpinBox*>(spin_)->fixup(input); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        // Losing focus, or pressing Return or Enter, counts as committing the entry.
        const bool commit = type == QEvent::FocusOut ||
                            (type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        if (watched == spin_ && commit) clamp();
        // Returning false lets the spin box handle the event as well. The filter runs before the
        // spin box's own handling, so the spin box then commits an already clamped value.
        return false;
    }

private:
    void clamp() {
        const auto typed = typed_number(spin_, spin_->text());
        // Text that is unparsable or in range is left to the spin box's normal handling.
        if (!typed || (*typed >= spin_->minimum() && *typed <= spin_->maximum())) return;
        const bool over = *typed > spin_->maximum();
        // For example, with a range of 0..50, typing 99 sets over to true and the limit to 50;
        // typing -3 takes the minimum, 0.
        const double limit = over ? spin_->maximum() : spin_->minimum();
        // The typed text is captured before setValue replaces it, so the status message can name
        // what the user entered.
        const QString typed_text = spin_->cleanText();
        // setValue emits valueChanged, so the bound Var receives the clamped value through the
        // normal connection.
        spin_->setValue(static_cast<decltype(spin_->value())>(limit));
        report_status(spin_, QString("入力値 %1 は範囲外のため、%2 %3 にしました。")
                                 .arg(typed_text, over ? "上限" : "下限", limit_text(spin_, limit)));
    }

    Spin* spin_;
};

}  // namespace

// Climbs to the top-level widget and delivers the tip synchronously. A dialog created with the
// main window as its parent leads up to the window, whose event() logs the text.
void report_status(QWidget* from, const QString& text) {
    QWidget* top = from;
    while (top->parentWidget()) top = top->parentWidget();
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(top, &tip);
}

void bind(QLineEdit* edit, Var<std::string>& var) {
    follow(edit, var, [edit](const std::string& v) {
        // The comparison skips setText when the change came from this edit's own typing, so the
        // text and cursor are not reset.
        if (edit->text() != q(v)) {
            QSignalBlocker block(edit);
            edit->setText(q(v));
        }
    });
    // textEdited fires only for user edits and not for setText, so values pushed from the Var are
    // not written back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&var](const QString& t) { var.set(t.toStdString()); });
}

void bind(QComboBox* combo, Var<std::string>& var) {
    follow(combo, var, [combo](const std::string& v) {
        // If the text is already current, nothing is done. Otherwise, a matching item is selected.
        // If there is no match, an editable combo shows the text and a read-only one shows no item
        // (index -1).
        if (combo->currentText() == q(v)) return;
        QSignalBlocker block(combo);
        const int i = combo->findText(q(v));
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(q(v));
        else
            combo->setCurrentIndex(-1);
    });
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [&var](const QString& t) {
        // currentTextChanged also fires for programmatic changes, so the comparison avoids setting
        // the Var to the value it already holds.
        if (var.get() != t.toStdString()) var.set(t.toStdString());
    });
}

void bind(QSpinBox* spin, Var<int>& var) {
    // The clamp is parented to the spin box, so it lives exactly as long as the spin box.
    new RangeClamp<QSpinBox>(spin);
    follow(spin, var, [spin](int v) {
        if (spin->value() != v) {
            QSignalBlocker block(spin);
            spin->setValue(v);
        }
    });
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [&var](int v) {
        if (var.get() != v) var.set(v);
    });
}

void bind(QDoubleSpinBox* spin, Var<double>& var) {
    new RangeClamp<QDoubleSpinBox>(spin);
    follow(spin, var, [spin](double v) {
        if (spin->value() != v) {
            QSignalBlocker block(spin);
            spin->setValue(v);
        }
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [&var](double v) {
        // The comparison is exact; any difference in the double is written to the Var.
        if (var.get() != v) var.set(v);
    });
}

void bind(QCheckBox* box, Var<bool>& var) {
    follow(box, var, [box](bool v) {
        if (box->isChecked() != v) {
            QSignalBlocker block(box);
            box->setChecked(v);
        }
    });
    QObject::connect(box, &QCheckBox::toggled, box, [&var](bool v) {
        if (var.get() != v) var.set(v);
    });
}

void bind(QLabel* label, Var<std::string>& var) {
    // A label is bound one way only; it has no user edits to write back.
    follow(label, var, [label](const std::string& v) { label->setText(q(v)); });
}

void bind_items(QListWidget* list, Var<std::vector<std::string>>& items) {
    follow(list, items, [list](const std::vector<std::string>& rows) {
        // Blocking signals keeps clear() and the refill from emitting row changes, so a refill
        // never reaches on_pick in bind_choice_list.
        QSignalBlocker block(list);
        list->clear();
        for (const auto& r : rows) list->addItem(q(r));
    });
}

void scroll_to_current(QListWidget* list) {
    // Deferred: the list does not scroll while a mouse press is choosing the row, and a list
    // being refilled has not laid out its rows yet.
    QTimer::singleShot(0, list, [list] {
        // If there is no current row by the time the deferred call runs, nothing is scrolled.
        if (QListWidgetItem* item = list->currentItem()) list->scrollToItem(item);
    });
}

void bind_choice_list(QListWidget* list, Var<std::vector<std::string>>& items, Var<int>& choice,
                      std::function<void(int)> on_pick) {
    const auto show_choice = [list](int chosen) {
        // Signals are blocked so that showing the choice never calls on_pick. The list's selection
        // only displays the Var.
        QSignalBlocker block(list);
        // A choice outside 0..count-1, including -1, clears the selection instead of setting a
        // row.
        if (chosen >= 0 && chosen < list->count()) {
            list->setCurrentRow(chosen);
            scroll_to_current(list);
        } else {
            list->clearSelection();
        }
    };
    bind_items(list, items);
    // Refilling the rows drops the selection, so each change of items also reapplies the current
    // choice.
    new SubscriptionHolder(list, items.observe([&choice, show_choice](const auto&) { show_choice(choice.get()); }));
    follow(list, choice, show_choice);
    // Only the user's row changes get here, because every programmatic change above is made under
    // a signal blocker.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [on_pick = std::move(on_pick)](int row) {
        if (on_pick) on_pick(row);
    });
}

}  // namespace quorvex::gui
