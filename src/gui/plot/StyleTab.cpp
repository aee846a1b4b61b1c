/*
 * Builds the Style page: the series style rows at the top, then a frame of spine and tick sizes,
 * then three empty named slots that other frames fill, with a stretch below. Every control comes
 * from a PlotTabParts helper bound to a Var of ctx_.state.plot. No handlers are connected here, so
 * the page only writes those Vars.
 */
#include "gui/plot/StyleTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/app/FlowLayout.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {

StyleTab::StyleTab(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Page");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(build_series_style());
    v->addWidget(build_frame_and_ticks());
    // Filled by the regression overlay ("回帰（最小二乗）"), the function plot and the CV segments.
    regression_slot_ = make_slot(this, "regression_slot");
    function_plot_slot_ = make_slot(this, "function_plot_slot");
    cvseg_slot_ = make_slot(this, "cvseg_slot");
    // The slots go in that order, each taking no room until a frame fills it.
    for (QWidget* slot : {regression_slot_, function_plot_slot_, cvseg_slot_}) v->addWidget(slot);
    // The stretch holds spare height below the slots, so filled slots stay packed under the
    // frames.
    v->addStretch(1);
}

// Drawing type with the markers switch, then line style and width, then marker and size.
QWidget* StyleTab::build_series_style() {
    auto& s = ctx_.state.plot.series;
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    // The box has no margins, so its rows line up with the frames of the page.
    v->setContentsMargins(0, 0, 0, 0);
    // Each row is a FlowLayout, so a caption and its control wrap as one item in a narrow pane.
    const auto row = [&](std::initializer_list<QWidget*> items) {
        auto* flow = new FlowLayout;
        for (QWidget* w : items) flow->addWidget(w);
        v->addLayout(flow);
    };
    row({captioned(box, "描画タイプ", make_choice(box, {"折れ線", "散布図"}, 12, s.plot_type_var, "plot_type")),
         make_check(box, "折れ線のマーカーを表示（全体）", s.markers_enabled_var, "markers_enabled")});
    row({captioned(box, "線種", make_choice(box, line_style_texts(), 18, s.linestyle_var, "linestyle")),
         captioned(box, "太さ", make_spin(box, 0.2, 10.0, 0.2, s.linewidth_var, "linewidth"))});
    row({captioned(box, "マーカー", make_choice(box, marker_texts(), 16, s.marker_var, "marker")),
         captioned(box, "サイズ", make_spin(box, 0.0, 36.0, 0.5, s.markersize_var, "markersize"))});
    return box;
}

QWidget* StyleTab::build_frame_and_ticks() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "枠・目盛（簡易）");
    auto* g = new QGridLayout(frame);
    // Columns 0 to 3 hold two caption and spin pairs; the empty column 4 takes the spare width.
    g->setColumnStretch(4, 1);
    // Each call places the caption at (row, col) and its spin box at (row, col + 1).
    const auto add = [&](int row, int col, const char* caption, double lo, double hi, double step, Var<double>& var,
                         const char* name) {
        g->addWidget(new QLabel(caption, frame), row, col);
        g->addWidget(make_spin(frame, lo, hi, step, var, name), row, col + 1);
    };
    // The spine width has a row to itself, leaving columns 2 and 3 of row 0 empty.
    add(0, 0, "枠の太さ（spines）", 0.2, 10.0, 0.1, a.spine_lw_var, "spine_lw");
    add(1, 0, "主目盛の長さ", 0.0, 30.0, 0.5, a.tick_major_length_var, "tick_major_length");
    add(1, 2, "主目盛の太さ", 0.2, 6.0, 0.1, a.tick_major_width_var, "tick_major_width");
    add(2, 0, "補助目盛の長さ", 0.0, 30.0, 0.5, a.tick_minor_length_var, "tick_minor_length");
    add(2, 2, "補助目盛の太さ", 0.2, 6.0, 0.1, a.tick_minor_width_var, "tick_minor_width");
    return frame;
}

}  // namespace quorvex::gui
