/*
 * A modal dialog that lists a request's column headers as a multi-select list, with each row
 * preselected from the request. Select-all and clear buttons set every row at once. OK passes the
 * selected row positions to the analysis controller's accept_column_choice and closes the dialog
 * only if the controller accepts them. ask() runs the dialog and returns those positions, or
 * nothing when it is cancelled.
 */
#include "gui/analysis/ColumnFilterDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/Widgets.h"

namespace quorvex::gui {

ColumnFilterDialog::ColumnFilterDialog(const analysis::ColumnFilterRequest& request, analysis::AnalysisController& an,
                                       QWidget* parent)
    : QDialog(parent), an_(an) {
    setWindowTitle("列選択（解析ファイル）");
    resize(420, 420);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("読み込み対象にする列を選んでください（複数可）", this));
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    set_rows(list_, 14);
    for (std::size_t i = 0; i < request.headers.size(); ++i) {
        auto* item = new QListWidgetItem(q(request.headers[i]), list_);
        // request.preselected is indexed by header position, so it needs one flag for each header.
        item->setSelected(request.preselected[i]);
    }
    v->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    const auto select_all = [this](bool on) {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(on);
    };
    buttons->addWidget(make_button(this, "すべて選択", ButtonStyle::Plain, 0, [select_all] { select_all(true); }));
    buttons->addWidget(make_button(this, "選択解除", ButtonStyle::Plain, 0, [select_all] { select_all(false); }));
    // Going back to all columns selects every row, which is the same effect as すべて選択.
    buttons->addWidget(make_button(this, "全列に戻す", ButtonStyle::Plain, 0, [select_all] { select_all(true); }));
    buttons->addStretch(1);
    buttons->addWidget(make_button(this, "OK", ButtonStyle::ActionPrimary, 0, [this] {
        // If the controller refuses the choice, the dialog stays open and the user can change the
        // selection.
        if (an_.accept_column_choice(chosen())) accept();
    }));
    buttons->addWidget(make_button(this, "キャンセル", ButtonStyle::Plain, 0, [this] { reject(); }));
    v->addLayout(buttons);
}

std::vector<std::size_t> ColumnFilterDialog::chosen() const {
    std::vector<std::size_t> out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected()) out.push_back(static_cast<std::size_t>(i));
    return out;
}

std::optional<std::vector<std::size_t>> ColumnFilterDialog::ask(const analysis::ColumnFilterRequest& request,
                                                                analysis::AnalysisController& an, QWidget* parent) {
    ColumnFilterDialog dialog(request, an, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog is still alive here as a local, so its list can still be read after exec() has
    // returned.
    return dialog.chosen();
}

}  // namespace quorvex::gui
