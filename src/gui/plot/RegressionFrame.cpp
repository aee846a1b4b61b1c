/*
 * Builds the regression group box from the ctx.state.plot.fit settings: on/off and equation
 * switches, fit type with degree, line style and width, and a report area. The area is filled
 * later through _update_fit_report_text. Each control is bound to its Var. Only the degree spin
 * box is built here by hand and kept as a member, so the fit type can enable it and callers can
 * reach it.
 */
#include "gui/plot/RegressionFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/base/Log.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {

RegressionFrame::RegressionFrame(AppContext& ctx, QWidget* parent) : QGroupBox("回帰（最小二乗）", parent) {
    setObjectName("regression_frame");
    auto& f = ctx.state.plot.fit;
    auto* v = new QVBoxLayout(this);
    // Each row is its own FlowLayout, so a row's items wrap in a narrow pane instead of widening
    // the frame.
    const auto row = [&](std::initializer_list<QWidget*> items) {
        auto* flow = new FlowLayout;
        for (QWidget* w : items) flow->addWidget(w);
        v->addLayout(flow);
    };
    fit_deg_spin_ = new QSpinBox(this);
    fit_deg_spin_->setObjectName("fit_deg_spin");
    // Degrees run 2 to 8; the straight line is chosen as its own fit type, "直線（1次）".
    fit_deg_spin_->setRange(2, 8);
    fit_deg_spin_->setSingleStep(1);
    bind(fit_deg_spin_, f.fit_degree_var);
    row({make_check(this, "回帰を描く", f.fit_enable_var, "fit_enable"),
         make_check(this, "凡例に式と R² を表示", f.fit_show_eq_var, "fit_show_eq")});
    row({captioned(this, "近似タイプ", make_choice(this, {"直線（1次）", "多項式"}, 14, f.fit_type_var, "fit_type")),
         captioned(this, "次数", fit_deg_spin_)});
    row({captioned(this, "線種", make_choice(this, line_style_texts(), 18, f.fit_ls_var, "fit_ls")),
         captioned(this, "太さ", make_spin(this, 0.2, 10.0, 0.2, f.fit_lw_var, "fit_lw"))});
    // The degree only means something for a polynomial; the stored value is kept meanwhile.
    follow(this, f.fit_type_var,
           [spin = fit_deg_spin_](const std::string& type) { spin->setEnabled(type.starts_with("多項式")); });

    txt_fit_report_ = new QPlainTextEdit(this);
    txt_fit_report_->setObjectName("txt_fit_report");
    txt_fit_report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txt_fit_report_->setWordWrapMode(QTextOption::WrapAnywhere);
    txt_fit_report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int line = txt_fit_report_->fontMetrics().lineSpacing();
    // The height fits six text lines plus the frame on both sides and 8 px; e.g. a line spacing of
    // 16 and a frame width of 1 give 96 + 2 + 8 = 106 px.
    txt_fit_report_->setFixedHeight(6 * line + 2 * txt_fit_report_->frameWidth() + 8);
    v->addWidget(txt_fit_report_);
}

void RegressionFrame::_update_fit_report_text(const std::string& text) {
    // Any std::exception from the text conversion or the update is logged with the message and not
    // passed on, so a caller never sees it.
    try {
        txt_fit_report_->setPlainText(q(text));
    } catch (const std::exception& e) {
        log::exception(std::string("fit_report update error: ") + e.what(), e);
    }
}

}  // namespace quorvex::gui
