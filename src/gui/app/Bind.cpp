#include "gui/app/Bind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace quorvex::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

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

}  // namespace quorvex::gui
