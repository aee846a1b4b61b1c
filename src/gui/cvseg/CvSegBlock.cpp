/*
 * Builds the CV segmentation group box as four stacked parts: a wrapping settings row, the rule
 * box with its hide switch, the target-file list with its two select buttons and the segment
 * count, and the bulk-colour row. Plain settings are bound to fields of ctx_.state.cvseg, while
 * the rule text and the target selection go through the controller cvseg_, whose variables are
 * followed back into the widgets. The rule text reaches the controller's variable on every edit
 * and is committed only when the box loses focus, through the event filter. The constructor calls
 * the controller's target-list refresh last, after build_targets has bound the list widget.
 */
#include "gui/cvseg/CvSegBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

// A caption and its control, kept together when the row wraps.
QWidget* labelled(QWidget* parent, const QString& caption, QWidget* control) {
    // The control is moved into the pair so caption and control form one item of a FlowLayout, and
    // wrap to the next line together; zero margins keep the pair flush with unlabelled items.
    auto* pair = new QWidget(parent);
    auto* h = new QHBoxLayout(pair);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(caption, pair));
    control->setParent(pair);
    h->addWidget(control);
    return pair;
}

}  // namespace

CvSegBlock::CvSegBlock(AppContext& ctx, cvseg::CvSegController& cvseg, QWidget* parent)
    : QGroupBox("CVセグメント（折り返し点で分割して描画）", parent), ctx_(ctx), cvseg_(cvseg) {
    setObjectName("cvseg_block");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 6);
    v->setSpacing(4);
    v->addWidget(build_settings_row());
    v->addWidget(build_rules());
    v->addWidget(build_targets());
    v->addWidget(build_bulk_row());
    // Runs after every part is built, so the list widget is already tied to target_labels_var and
    // target_rows_var.
    cvseg_._cvseg_refresh_target_list();
}

// Linear search over every QPushButton below this block; returns the first whose text matches
// exactly, or nullptr when none does. If two buttons share a caption, the one findChildren reports
// first wins.
QPushButton* CvSegBlock::button(const QString& text) const {
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QWidget* CvSegBlock::build_settings_row() {
    cvseg::CvSegSettings& s = ctx_.state.cvseg;
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* enable = new QCheckBox("セグメント化を有効にする", row);
    bind(enable, s.cvseg_enable_var);
    flow->addWidget(enable);
    auto* dxmin = new QLineEdit(row);
    dxmin->setObjectName("cvseg_dxmin");
    set_char_width(dxmin, 8);
    bind(dxmin, s.cvseg_dxmin_var);
    flow->addWidget(labelled(row, "dXmin", dxmin));
    auto* legend = new QComboBox(row);
    legend->setObjectName("cvseg_legend_mode");
    legend->addItems({"代表のみ", "各セグメント", "なし"});
    bind(legend, s.cvseg_legend_mode_var);
    flow->addWidget(labelled(row, "凡例", legend));
    return row;
}

QWidget* CvSegBlock::build_rules() {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(new QLabel("ルール（範囲: 色, 線種, 太さ, マーカー, サイズ）", box));
    rules_box_ = new QPlainTextEdit(box);
    rules_box_->setObjectName("cvseg_rules");
    rules_box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    rules_box_->setTabChangesFocus(true);
    // Five lines of text above the horizontal scroll bar that long lines bring.
    const QFontMetrics fm(rules_box_->font());
    // Fixed height from the font: for example a line spacing of 15 gives 75, plus 2 for a 1-pixel
    // frame, 8 for a 4-pixel document margin and 15 for the scroll bar, so 100 pixels. The box
    // never grows with its text.
    rules_box_->setFixedHeight(fm.lineSpacing() * 5 + 2 * rules_box_->frameWidth() +
                               static_cast<int>(2 * rules_box_->document()->documentMargin()) +
                               rules_box_->horizontalScrollBar()->sizeHint().height());
    // The comparison skips setPlainText when the text already matches, so an echo of the box's own
    // edit does not reset the cursor or emit textChanged again.
    follow(rules_box_, cvseg_.rules_box_var, [this](const std::string& text) {
        if (to_std(rules_box_->toPlainText()) != text) rules_box_->setPlainText(q(text));
    });
    // Every keystroke writes the whole text to rules_box_var; parsing into the rules waits for
    // commit_rules_box on focus loss.
    connect(rules_box_, &QPlainTextEdit::textChanged, this,
            [this] { cvseg_.rules_box_var.set(to_std(rules_box_->toPlainText())); });
    rules_box_->installEventFilter(this);
    v->addWidget(rules_box_);
    auto* hide = new QCheckBox("未指定セグメントを非表示", box);
    bind(hide, ctx_.state.cvseg.cvseg_hide_unspecified_var);
    v->addWidget(hide);
    return box;
}

// Commits on FocusOut only, and always hands the event on, so the rule box still handles its own
// focus change.
bool CvSegBlock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rules_box_ && event->type() == QEvent::FocusOut) cvseg_.commit_rules_box();
    return QGroupBox::eventFilter(watched, event);
}

QWidget* CvSegBlock::build_targets() {
    auto* group = new QGroupBox("CV対象ファイル（複数選択）", this);
    auto* g = new QVBoxLayout(group);
    g->setContentsMargins(6, 4, 6, 6);
    g->setSpacing(4);
    target_list_ = new QListWidget(group);
    target_list_->setObjectName("cvseg_target_list");
    target_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    set_rows(target_list_, 5);
    bind_items(target_list_, cvseg_.target_labels_var);
    // The blocker keeps the selection changes made here from emitting itemSelectionChanged and
    // feeding back into set_target_rows. Rows outside the list are ignored: with 5 items, rows {0,
    // 7} select only row 0.
    follow(target_list_, cvseg_.target_rows_var, [this](const std::vector<int>& rows) {
        QSignalBlocker block(target_list_);
        target_list_->clearSelection();
        for (int r : rows)
            if (r >= 0 && r < target_list_->count()) target_list_->item(r)->setSelected(true);
    });
    // Rows are gathered by scanning the list, so the controller always receives them in ascending
    // order.
    connect(target_list_, &QListWidget::itemSelectionChanged, this, [this] {
        std::vector<int> rows;
        for (int r = 0; r < target_list_->count(); ++r)
            if (target_list_->item(r)->isSelected()) rows.push_back(r);
        cvseg_.set_target_rows(std::move(rows));
    });
    g->addWidget(target_list_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_button(group, "全て選択", ButtonStyle::Plain, 0, [this] { cvseg_.select_all(); }));
    buttons->addWidget(make_button(group, "選択解除", ButtonStyle::Plain, 0, [this] { cvseg_.clear_selection(); }));
    buttons->addStretch(1);
    g->addLayout(buttons);
    auto* count = new QLabel(group);
    count->setObjectName("cvseg_segcount");
    bind(count, ctx_.state.cvseg.cvseg_segcount_var);
    g->addWidget(count);
    return group;
}

QWidget* CvSegBlock::build_bulk_row() {
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new QLabel("対象範囲", row));
    auto* range = new QLineEdit(row);
    range->setObjectName("cvseg_range");
    set_char_width(range, 12);
    bind(range, ctx_.state.cvseg.cvseg_range_var);
    flow->addWidget(range);
    flow->addWidget(
        make_button(row, "色指定 → ルールに追記", ButtonStyle::Plain, 0, [this] { cvseg_._cv_bulk_apply_color(); }));
    return row;
}

}  // namespace quorvex::gui
