#include "gui/app/Bind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>

#include "gui/app/Widgets.h"

namespace quorvex::gui {

void bind(QLineEdit* edit, Var<std::string>& var) {
    follow(edit, var, [edit](const std::string& v) {
        if (edit->text() != q(v)) {
            QSignalBlocker block(edit);
            edit->setText(q(v));
        }
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&var](const QString& t) { var.set(t.toStdString()); });
}

void bind(QComboBox* combo, Var<std::string>& var) {
    follow(combo, var, [combo](const std::string& v) {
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
        if (var.get() != t.toStdString()) var.set(t.toStdString());
    });
}

void bind(QSpinBox* spin, Var<int>& var) {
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
    follow(spin, var, [spin](double v) {
        if (spin->value() != v) {
            QSignalBlocker block(spin);
            spin->setValue(v);
        }
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [&var](double v) {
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
    follow(label, var, [label](const std::string& v) { label->setText(q(v)); });
}

void bind_items(QListWidget* list, Var<std::vector<std::string>>& items) {
    follow(list, items, [list](const std::vector<std::string>& rows) {
        QSignalBlocker block(list);
        list->clear();
        for (const auto& r : rows) list->addItem(q(r));
    });
}

void bind_choice_list(QListWidget* list, Var<std::vector<std::string>>& items, Var<int>& choice,
                      std::function<void(int)> on_pick) {
    const auto show_choice = [list](int chosen) {
        QSignalBlocker block(list);
        if (chosen >= 0 && chosen < list->count())
            list->setCurrentRow(chosen);
        else
            list->clearSelection();
    };
    bind_items(list, items);
    new SubscriptionHolder(list, items.observe([&choice, show_choice](const auto&) { show_choice(choice.get()); }));
    follow(list, choice, show_choice);
    QObject::connect(list, &QListWidget::currentRowChanged, list, [on_pick = std::move(on_pick)](int row) {
        if (on_pick) on_pick(row);
    });
}

}  // namespace quorvex::gui
