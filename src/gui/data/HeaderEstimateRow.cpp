/*
 * Builds a row of an estimate label and a reload button that follows sel_header_estimate_var: a
 * negative estimate hides the whole row and empties the label, while zero or more shows it. The
 * button calls reload_with_header_estimate through a captured reference, so files must outlive the
 * row.
 */
#include "gui/data/HeaderEstimateRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/data/FilesController.h"
#include "core/data/FilesPanel.h"
#include "gui/app/Bind.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {

QWidget* make_header_estimate_row(QWidget* parent, FilesPanel& panel, FilesController& files) {
    auto* box = new QWidget(parent);
    box->setObjectName("header_estimate");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(box);
    row->addWidget(label);
    row->addWidget(make_button(box, "推定値で再読込", ButtonStyle::Highlight_1, 0,
                               [&files] { files.reload_with_header_estimate(); }));
    follow(box, panel.sel_header_estimate_var, [box, label](int estimate) {
        // For example an estimate of 3 reads "推定: 3 行", and 0 still shows the row.
        label->setText(estimate >= 0 ? QString("推定: %1 行").arg(estimate) : QString());
        box->setVisible(estimate >= 0);
    });
    return box;
}

}  // namespace quorvex::gui
