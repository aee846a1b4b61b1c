#include "gui/app/ReadDefaultsDialog.h"

#include <QComboBox>
#include <QFormLayout>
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
    rows->setRange(0, 50);
    bind(rows, defaults.default_header_rows_var);
    form->addRow("ヘッダー行数（0=なし）", rows);
    v->addLayout(form);

    auto* close = new QPushButton("閉じる", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
}

QString mathtext_help_text() {
    return QString::fromUtf8(
        "タイトル・X軸・Y軸のラベルでは、数式部分を $ で囲むと TeX 風の数式で表示できます。\n"
        "\n"
        "・上付き：$x^2$、$10^{-3}$\n"
        "・下付き：$E_{1/2}$、$I_p$\n"
        "・数式の中の文字は既定で斜体になります。\n"
        "\n"
        "例：\n"
        "  加速度  a / m s$^{-2}$  →  $a\\ /\\ \\mathrm{m\\ s^{-2}}$\n"
        "  位相    $\\phi_{\\mathrm{ox}}$\n"
        "\n"
        "注意：\n"
        "・ラベル全体を $...$ にして、立体にしたい部分は \\mathrm{...} で囲んでください。\n"
        "・数式の中で空白を入れるときは \\ （バックスラッシュと空白）と書きます。\n"
        "・＋ の前後に演算子の間隔を入れたくないときは {+} と書きます。\n"
        "\n"
        "ほかの例は「メモ」タブにあります。");
}

}  // namespace quorvex::gui
