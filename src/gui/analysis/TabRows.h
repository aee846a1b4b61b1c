#pragma once
// Small pieces the Analysis tab's groups are built from: labelled controls that wrap as one
// unit, entries and radio buttons bound to settings.

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <span>
#include <string>

#include "core/analysis/AnalysisChoices.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui::analysis_tab {

// A label and its control kept together on one line of a wrapping row.
inline void add_labelled(FlowLayout* flow, QWidget* box, const char* label, QWidget* control) {
    auto* cell = new QWidget(box);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(label, cell));
    control->setParent(cell);
    h->addWidget(control);
    flow->addWidget(cell);
}

inline QLineEdit* entry(QWidget* parent, Var<std::string>& var, int chars) {
    auto* e = new QLineEdit(parent);
    set_char_width(e, chars);
    bind(e, var);
    return e;
}

// One radio button per entry; the checked one follows the setting and writes its value.
inline void add_radios(FlowLayout* flow, QWidget* box, std::span<const analysis::RadioEntry> entries,
                       Var<std::string>& var) {
    auto* group = new QButtonGroup(box);
    for (const auto& e : entries) {
        auto* b = new QRadioButton(q(std::string(e.text)), box);
        group->addButton(b);
        flow->addWidget(b);
        const std::string value(e.value);
        QObject::connect(b, &QRadioButton::toggled, b, [&var, value](bool on) {
            if (on && var.get() != value) var.set(value);
        });
        follow(b, var, [b, value](const std::string& v) { b->setChecked(v == value); });
    }
}

}  // namespace quorvex::gui::analysis_tab
