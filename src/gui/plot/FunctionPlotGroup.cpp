/*
 * Builds the group of function-plot controls: enable, expression, colour, label, X range, sample
 * count, axis, line style and width. Each control is bound to a variable in ctx.state.plot.func.
 * The colour pick and the send-to-analysis action are passed on to the controller.
 */
#include "gui/plot/FunctionPlotGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Theme.h"
#include "gui/app/Widgets.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {

FunctionPlotGroup::FunctionPlotGroup(AppContext& ctx, expr::FunctionPlotController& ops, QWidget* parent)
    : QGroupBox("関数プロット（y = f(x)）", parent) {
    setObjectName("function_plot_group");
    auto& f = ctx.state.plot.func;
    auto* v = new QVBoxLayout(this);
    // Each call adds one flowing line of widgets, which wraps when the group is narrow.
    const auto row = [&](std::initializer_list<QWidget*> items) {
        auto* flow = new FlowLayout;
        for (QWidget* w : items) flow->addWidget(w);
        v->addLayout(flow);
    };
    // Built before the rows because one of them places it; it takes 10 to 20000 samples in steps
    // of 10.
    auto* samples = new QSpinBox(this);
    samples->setObjectName("func_samples");
    samples->setRange(10, 20000);
    samples->setSingleStep(10);
    bind(samples, f.func_samples_var);

    row({make_check(this, "有効にする（主図なしでも可）", f.func_enable_var, "func_enable")});
    row({captioned(this, "y =", make_wide_entry(this, 28, 14, f.func_expr_var, "func_expr"))});
    // The swatch and its "色…" button are packed into one widget, so a single caption covers both.
    auto* colour = new QWidget(this);
    auto* ch = new QHBoxLayout(colour);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(make_swatch(colour, f.func_color_var, "func_color"));
    // The controller is captured by reference and must outlive this group.
    ch->addWidget(make_button(colour, "色…", ButtonStyle::Plain, 0, [&ops] { ops._func_pick_color(); }));
    row({captioned(this, "色", colour),
         captioned(this, "凡例ラベル", make_entry(this, 12, f.func_label_var, "func_label"))});
    row({captioned(this, "X最小", make_entry(this, 8, f.func_xmin_var, "func_xmin")),
         captioned(this, "X最大", make_entry(this, 8, f.func_xmax_var, "func_xmax")),
         captioned(this, "分割数", samples)});
    row({captioned(this, "軸", make_choice(this, {"左Y軸", "右Y軸"}, 8, f.func_axis_var, "func_axis")),
         captioned(this, "線種", make_choice(this, line_style_texts(), 14, f.func_ls_var, "func_ls")),
         captioned(this, "太さ", make_spin(this, 0.2, 10.0, 0.2, f.func_lw_var, "func_lw"))});
    // The last row holds only the button that hands the function to analysis.
    row({make_button(this, "解析へ送る", ButtonStyle::ActionSecondary, 0, [&ops] { ops._func_send_to_analysis(); })});
}

}  // namespace quorvex::gui
