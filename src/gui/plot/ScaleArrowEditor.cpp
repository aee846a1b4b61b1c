/*
 * Builds the scale-arrow group box from ctx.state.plot.arrows. Three wrapping rows edit the fields
 * of one arrow, and below them a list with three buttons holds the arrows. The fields only write
 * their Vars. Adding, removing, applying the fields to the chosen arrow, picking a colour and
 * choosing a list row all go to the ScaleArrowController. The lambdas capture that controller by
 * reference, so ops must outlive this widget.
 */
#include "gui/plot/ScaleArrowEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Theme.h"
#include "gui/app/Widgets.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {

ScaleArrowEditor::ScaleArrowEditor(AppContext& ctx, plot::ScaleArrowController& ops, QWidget* parent)
    : QGroupBox("スケール矢印（ピーク位置の強調にも）", parent) {
    setObjectName("scale_arrow_editor");
    auto& e = ctx.state.plot.arrows;
    auto* v = new QVBoxLayout(this);
    const auto row = [&](std::initializer_list<QWidget*> items) {
        auto* flow = new FlowLayout;
        for (QWidget* w : items) flow->addWidget(w);
        v->addLayout(flow);
    };
    // Spin boxes stepping by 1 or more show no decimals, so a label size in 6 to 30 reads "12"
    // rather than "12.0"; finer steps keep make_spin's one decimal.
    const auto whole_spin = [&](double lo, double hi, double step, Var<double>& var, const char* name) {
        auto* spin = make_spin(this, lo, hi, step, var, name);
        if (step >= 1.0) spin->setDecimals(0);
        return spin;
    };
    row({make_check(this, "表示する", e.scale_arrow_enable_var, "scale_arrow_enable"),
         captioned(this, "ラベル", make_entry(this, 15, e.scale_arrow_label_var, "scale_arrow_label")),
         captioned(this, "文字サイズ", whole_spin(6, 30, 1, e.scale_arrow_label_size_var, "scale_arrow_label_size")),
         captioned(this, "配置",
                   make_choice(this, {"auto", "left", "right", "top", "bottom"}, 7, e.scale_arrow_label_pos_var,
                               "scale_arrow_label_pos"))});
    // The swatch and its button share one widget, so captioned treats them as a single control and
    // they wrap together.
    auto* colour = new QWidget(this);
    auto* ch = new QHBoxLayout(colour);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(make_swatch(colour, e.scale_arrow_color_var, "scale_arrow_color"));
    // The button only asks the controller; the swatch follows scale_arrow_color_var, whatever the
    // controller stores there.
    ch->addWidget(make_button(colour, "色…", ButtonStyle::Plain, 0, [&ops] { ops.choose_scale_arrow_color(); }));
    row({captioned(this, "位置 X (Y)", make_entry(this, 8, e.scale_arrow_x_var, "scale_arrow_x")),
         captioned(this, "Y1 (X1)", make_entry(this, 8, e.scale_arrow_y1_var, "scale_arrow_y1")),
         captioned(this, "Y2 (X2)", make_entry(this, 8, e.scale_arrow_y2_var, "scale_arrow_y2")),
         captioned(this, "色", colour)});
    row({captioned(this, "矢印",
                   make_choice(this, {"両端", "始点のみ", "終点のみ", "なし"}, 8, e.scale_arrow_style_var,
                               "scale_arrow_style")),
         captioned(this, "向き",
                   make_choice(this, {"縦", "横"}, 4, e.scale_arrow_orientation_var, "scale_arrow_orientation")),
         captioned(this, "先端サイズ", whole_spin(4, 30, 1, e.scale_arrow_head_size_var, "scale_arrow_head_size")),
         captioned(this, "太さ", make_spin(this, 0.5, 6.0, 0.5, e.scale_arrow_lw_var, "scale_arrow_lw"))});

    auto* list_row = new QHBoxLayout;
    list_row->addWidget(new QLabel("リスト", this), 0, Qt::AlignTop);
    list_ = new QListWidget(this);
    list_->setObjectName("scale_arrow_list");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list is 30 digits wide and six rows tall; with the scroll bar always on, the width does
    // not jump when rows are added.
    set_char_width(list_, 30);
    set_rows(list_, 6);
    // Ties the list to scale_arrow_lines_var and scale_arrow_choice_var through bind_choice_list,
    // passing a chosen row's index r to ops.choose.
    bind_choice_list(list_, e.scale_arrow_lines_var, e.scale_arrow_choice_var, [&ops](int r) { ops.choose(r); });
    list_row->addWidget(list_);
    auto* buttons = new QVBoxLayout;
    // The three buttons act through the controller alone; this widget keeps no arrow data of its
    // own.
    buttons->addWidget(
        make_button(this, "リストに追加", ButtonStyle::Plain, 0, [&ops] { ops._add_scale_arrow_from_legacy_ui(); }));
    buttons->addWidget(make_button(this, "削除", ButtonStyle::Plain, 0, [&ops] { ops._remove_scale_arrow(); }));
    buttons->addWidget(
        make_button(this, "変更を反映", ButtonStyle::Plain, 0, [&ops] { ops._apply_scale_arrow_ui_to_selected(); }));
    // The stretch keeps the buttons at the top beside the list.
    buttons->addStretch(1);
    list_row->addLayout(buttons);
    // The trailing stretch keeps the list and buttons at the left edge.
    list_row->addStretch(1);
    v->addLayout(list_row);
}

}  // namespace quorvex::gui
