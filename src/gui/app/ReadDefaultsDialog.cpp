/*
 * Builds a modal form whose encoding, separator and header-row widgets are bound to the given
 * ReadDefaults vars. "閉じる" only accepts the dialog, and nothing here copies values back or undoes
 * them.
 */
#include "gui/app/ReadDefaultsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/app/Bind.h"

namespace quorvex::gui {

ReadDefaultsDialog::ReadDefaultsDialog(ReadDefaults& defaults, QWidget* parent) : QDialog(parent) {
    setWindowTitle("読込デフォルト設定");
    setModal(true);
    resize(520, 180);
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    auto* enc = new QComboBox(this);
    // Editable, so an encoding or separator not in the list can be typed.
    enc->setEditable(true);
    enc->addItems({"utf-8", "utf-8-sig", "cp932", "shift_jis", "euc-jp"});
    bind(enc, defaults.default_enc_var);
    form->addRow("文字コード", enc);

    auto* sep = new QComboBox(this);
    sep->setEditable(true);
    sep->addItems({"auto", "comma(,)", "tab(\t)", "space"});
    bind(sep, defaults.default_sep_var);
    form->addRow("区切り", sep);

    auto* rows = new QSpinBox(this);
    // 0 means no header rows, as the row label says; at most 50 rows can be set.
    rows->setRange(0, 50);
    bind(rows, defaults.default_header_rows_var);
    // On, new files get the header-row count estimated from their cells instead.
    auto* estimate = new QCheckBox("自動推定", this);
    bind(estimate, defaults.default_header_auto_var);
    // The spin box is disabled while "自動推定" is on, since its count is then not used.
    follow(rows, defaults.default_header_auto_var, [rows](bool on) { rows->setEnabled(!on); });
    auto* rows_line = new QHBoxLayout;
    rows_line->addWidget(rows);
    rows_line->addWidget(estimate);
    rows_line->addStretch(1);
    form->addRow("ヘッダー行数（0=なし）", rows_line);
    v->addLayout(form);

    auto* close = new QPushButton("閉じる", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace quorvex::gui
