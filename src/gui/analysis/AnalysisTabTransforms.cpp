// The Analysis tab's groups for the linear, cross-file, expression, low-pass, segment and
// clip transforms.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "gui/analysis/AnalysisTab.h"
#include "gui/analysis/TabRows.h"

namespace quorvex::gui {
namespace {

using namespace analysis_tab;

// A group laid out as wrapping rows, one per line of the group.
class Rows {
public:
    // The vertical layout is installed on the box with 2 pixels between rows. Each next() appends
    // a new wrapping row at the bottom, so rows appear in the order they are requested.
    explicit Rows(QGroupBox* box) : box_(box), v_(new QVBoxLayout(box)) { v_->setSpacing(2); }
    FlowLayout* next() {
        auto* flow = new FlowLayout;
        v_->addLayout(flow);
        return flow;
    }
    // The output-name entries and the preview button, the last row of every group.
    void outputs(Var<std::string>& x, Var<std::string>& y, std::function<void()> preview) {
        FlowLayout* flow = next();
        add_labelled(flow, box_, "出力X名：", entry(box_, x, 10));
        add_labelled(flow, box_, "出力Y名：", entry(box_, y, 10));
        // The preview callback is moved into the button. Each group's button therefore calls its
        // own controller method.
        flow->addWidget(make_button(box_, "プレビュー", ButtonStyle::ActionPrimary, 0, std::move(preview)));
    }

private:
    QGroupBox* box_;
    QVBoxLayout* v_;
};

// Takes range and step from the named setting, which range_of must know; the double values are
// truncated to int.
QSpinBox* int_spin(QWidget* parent, const char* setting, Var<int>& var) {
    auto* s = new QSpinBox(parent);
    const auto* r = analysis::range_of(setting);
    s->setRange(static_cast<int>(r->lo), static_cast<int>(r->hi));
    s->setSingleStep(static_cast<int>(r->step));
    bind(s, var);
    return s;
}

QLabel* note(QWidget* parent, const char* text) {
    auto* l = new QLabel(text, parent);
    // Grey text marks the label as a hint rather than a control.
    l->setStyleSheet("color: #555555;");
    return l;
}

}  // namespace

// Two rows of constants, then the outputs. The x constants a and b are held in an_axb_ax_var and
// an_axb_bx_var. The y constants c and d are held in an_axb_a_var and an_axb_b_var.
void AnalysisTab::build_linear(QGroupBox* box) {
    auto& s = ctx_.state.analysis.linear;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    add_labelled(flow, box, "[x' = a*x + b] の定数：a=", entry(box, s.an_axb_ax_var, 8));
    add_labelled(flow, box, "b=", entry(box, s.an_axb_bx_var, 8));
    flow = rows.next();
    add_labelled(flow, box, "[y' = c*y + d] の定数：c=", entry(box, s.an_axb_a_var, 8));
    add_labelled(flow, box, "d=", entry(box, s.an_axb_b_var, 8));
    rows.outputs(s.an_outx_name_var, s.an_outy_name_var, [this] { an_._an_preview_axb(); });
}

// The box shows the cross-file titles and selects the entry at index. An index not below the count
// leaves nothing selected.
QComboBox* AnalysisTab::file_picker(QWidget* parent, char which, Var<int>& index) {
    auto* combo = new QComboBox(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    auto& titles = ctx_.state.an_panel.an_cross_titles_var;
    // titles and index are captured by reference, so both settings must outlive the box.
    const auto show = [combo, &titles, &index] {
        QSignalBlocker block(combo);
        combo->clear();
        for (const auto& t : titles.get()) combo->addItem(q(t));
        combo->setCurrentIndex(index.get() < combo->count() ? index.get() : -1);
    };
    // A change to either the titles or the index rebuilds the whole list. The signal blocker
    // inside show keeps this rebuild quiet.
    follow(combo, titles, [show](const auto&) { show(); });
    follow(combo, index, [show](int) { show(); });
    // activated is emitted for the user's choices, not for the programmatic rebuilds above. The
    // controller receives 'A' or 'B' with the chosen title text.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [this, combo, which](int) { an_._an_on_pick_cross_file(which, to_std(combo->currentText())); });
    return combo;
}

// Rows for file A and its X and Y columns, file B and its columns, the operation a·Y(A) op b·Y(B),
// and the alignment choice, followed by the outputs.
void AnalysisTab::build_cross(QGroupBox* box) {
    auto& sel = ctx_.state.analysis.selection;
    auto& panel = ctx_.state.an_panel;
    auto& s = ctx_.state.analysis.cross;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    add_labelled(flow, box, "ファイルA：", file_picker(box, 'A', sel.an_cross_fileA_idx_var));
    // Both A pickers list the names in an_cross_columnsA_var; the B pickers below use the B list.
    add_labelled(flow, box, "X(A)：", column_picker(box, panel.an_cross_columnsA_var, sel.an_cross_xA_var));
    add_labelled(flow, box, "Y(A)：", column_picker(box, panel.an_cross_columnsA_var, sel.an_cross_yA_var));
    flow = rows.next();
    add_labelled(flow, box, "ファイルB：", file_picker(box, 'B', sel.an_cross_fileB_idx_var));
    add_labelled(flow, box, "X(B)：", column_picker(box, panel.an_cross_columnsB_var, sel.an_cross_xB_var));
    add_labelled(flow, box, "Y(B)：", column_picker(box, panel.an_cross_columnsB_var, sel.an_cross_yB_var));
    flow = rows.next();
    add_labelled(flow, box, "演算：Y(AB) = 係数a", entry(box, s.an_cross_yA_factor_var, 6));
    flow->addWidget(new QLabel("× Y(A)", box));
    flow->addWidget(picker(box, analysis::kCrossOps, s.an_cross_op_var));
    add_labelled(flow, box, "係数b", entry(box, s.an_cross_yB_factor_var, 6));
    flow->addWidget(new QLabel("× Y(B)", box));
    flow = rows.next();
    flow->addWidget(new QLabel("整列：", box));
    add_radios(flow, box, analysis::kCrossAligns, s.an_cross_align_var);
    rows.outputs(s.an_cross_outx_name_var, s.an_cross_outy_name_var, [this] { an_._an_preview_cross(); });
}

// Two expression entries, a note row pointing to the memo for available functions, and the
// outputs.
void AnalysisTab::build_expr(QGroupBox* box) {
    auto& s = ctx_.state.analysis.expr;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    add_labelled(flow, box, "X式：", entry(box, s.an_expr_x_expr_var, 24));
    add_labelled(flow, box, "Y式：", entry(box, s.an_expr_y_expr_var, 24));
    rows.next()->addWidget(note(box, "※ 使用可能な関数はメモを参照"));
    rows.outputs(s.an_expr_outx_name_var, s.an_expr_outy_name_var, [this] { an_._an_preview_expr(); });
}

// Rows in order: method and moving-average window; IIR cutoff with the fc estimate button; a note
// on sampling frequency; Butterworth order; CV mode with scan rate; reset at turns and zero phase;
// then the outputs.
void AnalysisTab::build_lowpass(QGroupBox* box) {
    auto& s = ctx_.state.analysis.lowpass;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    add_labelled(flow, box, "方式：", picker(box, analysis::kLowPassMethods, s.an_lpf_method_var));
    add_labelled(flow, box, "移動平均 窓幅N（奇数推奨）", int_spin(box, "an_lpf_ma_window", s.an_lpf_ma_window_var));
    flow = rows.next();
    add_labelled(flow, box, "IIR/Butter カットオフ周波数 fc（1/単位）", entry(box, s.an_lpf_iir_fc_var, 8));
    flow->addWidget(new QLabel("（Hz）", box));
    // The estimate is left to the controller's _an_estimate_fc.
    flow->addWidget(make_button(box, "fc 推定", ButtonStyle::Plain, 0, [this] { an_._an_estimate_fc(); }));
    rows.next()->addWidget(note(box, "※ Xが秒ならHz。非等間隔はΔXの中央値でサンプリング周波数 fs を推定"));
    flow = rows.next();
    add_labelled(flow, box, "バターワース 次数（偶数）", int_spin(box, "an_lpf_bt_order", s.an_lpf_bt_order_var));
    flow->addWidget(note(box, "※ 推奨: 2 または 4"));
    flow = rows.next();
    auto* cv = new QCheckBox("CVモード（X=電位、Δt≈|ΔE|/v で時間換算）", box);
    bind(cv, s.an_lpf_cv_mode_var);
    flow->addWidget(cv);
    add_labelled(flow, box, "走査速度：v [V/s]", entry(box, s.an_lpf_cv_scanrate_var, 8));
    flow = rows.next();
    auto* split = new QCheckBox("折返しでフィルタ状態をリセット", box);
    bind(split, s.an_lpf_cv_split_at_turn_var);
    flow->addWidget(split);
    auto* zero = new QCheckBox("ゼロ位相フィルタ", box);
    bind(zero, s.an_lpf_zero_phase_var);
    flow->addWidget(zero);
    rows.outputs(s.an_lpf_outx_name_var, s.an_lpf_outy_name_var, [this] { an_._an_preview_lpf(); });
}

// The segment count label has its own first row, followed by start, end and dXmin, then the
// outputs.
void AnalysisTab::build_segdiv(QGroupBox* box) {
    auto& s = ctx_.state.analysis.segdiv;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    auto* count = new QLabel(box);
    bind(count, s.an_segdiv_segcount_var);
    flow->addWidget(count);
    flow = rows.next();
    add_labelled(flow, box, "始まり", entry(box, s.an_segdiv_start_var, 5));
    add_labelled(flow, box, "終わり", entry(box, s.an_segdiv_end_var, 5));
    add_labelled(flow, box, "dXmin", entry(box, s.an_segdiv_dxmin_var, 8));
    rows.outputs(s.an_segdiv_outx_name_var, s.an_segdiv_outy_name_var, [this] { an_._an_preview_segdiv(); });
}

// Rows in order: the clip mode radios; the X range with a button that fills it through
// _an_clip_fill_from_axes; the row range; then the outputs.
void AnalysisTab::build_clip(QGroupBox* box) {
    auto& s = ctx_.state.analysis.clip;
    Rows rows(box);
    FlowLayout* flow = rows.next();
    add_radios(flow, box, analysis::kClipModes, s.an_clip_mode_var);
    flow = rows.next();
    add_labelled(flow, box, "X最小", entry(box, s.an_clip_xmin_var, 10));
    add_labelled(flow, box, "X最大", entry(box, s.an_clip_xmax_var, 10));
    flow->addWidget(
        make_button(box, "現在の表示範囲を使用", ButtonStyle::Plain, 0, [this] { an_._an_clip_fill_from_axes(); }));
    flow = rows.next();
    add_labelled(flow, box, "開始行(1始)", entry(box, s.an_clip_i_start_var, 8));
    add_labelled(flow, box, "終了行", entry(box, s.an_clip_i_end_var, 8));
    rows.outputs(s.an_clip_outx_var, s.an_clip_outy_var, [this] { an_._an_preview_clip(); });
}

}  // namespace quorvex::gui
