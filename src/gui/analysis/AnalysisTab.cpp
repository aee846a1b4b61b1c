/*
 * Builds the Analysis tab as one column of widgets, from top to bottom: the file action rows, the
 * preview style group, the analysis file list, the shared X and Y column pickers, one group for
 * each entry of kTransformGroups that has a builder, and the output group with the preview text.
 * Controls are tied to settings in the context's state, and buttons call into the analysis
 * controller. The constructor also gives the controller a callback that opens the column filter
 * dialog. It then installs an application-wide wheel filter for the preview text. The text and
 * title lookups serve tests.
 */
#include "gui/analysis/AnalysisTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/analysis/AnalysisChoices.h"
#include "gui/analysis/ColumnFilterDialog.h"
#include "gui/analysis/TabRows.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ScrollPage.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

using analysis::AnalysisController;
using namespace analysis_tab;

}  // namespace

// The transform groups in the order of the tab.
const AnalysisTab::TransformGroup AnalysisTab::kTransformGroups[8] = {
    {"シンプルな数式：x' = a*x + b、y' = c*y + d", &AnalysisTab::build_linear},
    {"積分", &AnalysisTab::build_integral},
    {"微分", &AnalysisTab::build_derivative},
    {"別ファイル間のY列の足し算・引き算：y' = a*yA (+/-) b*yB", &AnalysisTab::build_cross},
    {"任意数式変換（x, y を式で変換）", &AnalysisTab::build_expr},
    {"ローパスフィルタ（CV対応）", &AnalysisTab::build_lowpass},
    {"折り返しでセグメントに分割して抽出", &AnalysisTab::build_segdiv},
    {"範囲抽出（クリップ）", &AnalysisTab::build_clip},
};

namespace {

// Creates an empty titled box owned by parent through Qt's parent ownership. The box has no
// layout; the caller or the group's builder installs one.
QGroupBox* group_box(QWidget* parent, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    return box;
}

// Over the preview text a wheel step moves the text while it can move that way; at its end
// the step is left to the page, which scrolls the whole tab.
class PreviewWheel : public QObject {
public:
    // The filter is a child of the text edit, so it is destroyed with it. Qt then drops it from
    // the application's filter list.
    explicit PreviewWheel(QPlainTextEdit* text) : QObject(text), text_(text) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets every other event go on to its normal handlers.
        if (event->type() != QEvent::Wheel) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Only the text edit or a widget inside it, such as its viewport, counts. Wheel events
        // over the rest of the tab are passed on.
        if (!w || !(w == text_ || text_->isAncestorOf(w))) return false;
        // A negative direction moves toward the scroll bar's minimum and a positive one toward its
        // maximum. Any other value matches neither test below, so the event is passed on.
        const int direction = ScrollPage::wheel_direction(static_cast<QWheelEvent*>(event)->angleDelta().y(), true);
        QScrollBar* bar = text_->verticalScrollBar();
        const bool can_move =
            (direction < 0 && bar->value() > bar->minimum()) || (direction > 0 && bar->value() < bar->maximum());
        if (!can_move) return false;
        // One wheel step moves three single steps; with a single step of 20 that is 60. Returning
        // true consumes the event, so the enclosing page does not also scroll.
        bar->setValue(bar->value() + direction * 3 * bar->singleStep());
        return true;
    }

private:
    QPlainTextEdit* text_;
};

}  // namespace

// The tab takes the application's context and analysis controller by reference; both must outlive
// it.
QWidget* MainWindow::build_analysis_tab(QWidget* parent) {
    return new AnalysisTab(app_.ctx, app_.analysis, parent);
}

// The order of the addWidget calls below is the order the sections appear on screen.
AnalysisTab::AnalysisTab(AppContext& ctx, AnalysisController& an, QWidget* parent)
    : QWidget(parent), ctx_(ctx), an_(an) {
    setObjectName("Page");
    auto* v = new QVBoxLayout(this);
    // The scrolling page already keeps the content off its edges.
    v->setContentsMargins(0, 4, 0, 4);
    v->setSpacing(4);
    v->addWidget(build_top_rows());
    v->addWidget(build_style_group());

    // Kept in a member for the files_list accessor.
    files_list_ = new QListWidget(this);
    files_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    files_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list is six rows high, and its scroll bar is always shown so the width does not jump as
    // files are added.
    set_rows(files_list_, 6);
    auto& panel = ctx_.state.an_panel;
    // A row chosen in the list is handed to the controller's choose_file.
    bind_choice_list(files_list_, panel.an_file_names_var, panel.an_list_choice_var,
                     [this](int row) { an_.choose_file(row); });
    v->addWidget(files_list_);
    v->addWidget(build_columns_group());
    for (const auto& g : kTransformGroups) {
        if (!g.build) continue;
        QGroupBox* box = group_box(this, g.title);
        (this->*g.build)(box);
        v->addWidget(box);
    }
    v->addWidget(build_output_group());
    v->addStretch(1);

    // The lambda captures this, so the dialog it opens is parented to the tab and works with the
    // same controller.
    an_.column_filter_dialog = [this](const analysis::ColumnFilterRequest& request) {
        return ColumnFilterDialog::ask(request, an_, this);
    };
    // Must come after build_output_group has created preview_text_; earlier, the filter would be
    // given a null text edit.
    install_preview_wheel();
}

// Returns null when a group title is given but no group has it. findChildren searches recursively,
// so buttons inside nested layouts and rows are found. The first button whose text matches exactly
// wins.
QPushButton* AnalysisTab::button(const QString& text, const QString& group_title) const {
    // The cast gives both branches of the conditional the same type.
    const QWidget* scope = group_title.isEmpty() ? this : static_cast<const QWidget*>(group(group_title));
    if (!scope) return nullptr;
    for (auto* b : scope->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Matches the title exactly and returns the first such box found among all descendants.
QGroupBox* AnalysisTab::group(const QString& title) const {
    for (auto* g : findChildren<QGroupBox*>())
        if (g->title() == title) return g;
    return nullptr;
}

// Two rows of controls. In the first, the file actions sit on the left and the save button is
// pushed right by the stretch. In the second, the header-row count and reload are on the left and
// the scrolling shortcuts are on the right.
QWidget* AnalysisTab::build_top_rows() {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(make_button(box, "追加（解析）", ButtonStyle::Highlight_1, 0, [this] { an_.an_add_files(); }));
    row1->addWidget(make_button(box, "選択削除", ButtonStyle::Plain, 0, [this] { an_.an_remove_selected_files(); }));
    row1->addWidget(make_button(box, "全クリア", ButtonStyle::Plain, 0, [this] { an_.an_clear_files(); }));
    row1->addWidget(make_button(box, "列選択", ButtonStyle::Plain, 0, [this] { an_.an_open_column_filter_dialog(); }));
    row1->addStretch(1);
    row1->addWidget(
        make_button(box, "出力を保存", ButtonStyle::Highlight_2, 0, [this] { an_._an_save_current_preview(); }));
    v->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel("ヘッダー行数", box));
    auto* header_rows = new QSpinBox(box);
    // range_of is dereferenced without a check, so "an_header_rows" must be a name it knows.
    const auto* range = analysis::range_of("an_header_rows");
    // The limits are held as doubles and truncated to int for the spin box.
    header_rows->setRange(static_cast<int>(range->lo), static_cast<int>(range->hi));
    bind(header_rows, ctx_.state.analysis.selection.an_header_rows_var);
    row2->addWidget(header_rows);
    row2->addWidget(make_button(box, "再読込", ButtonStyle::Highlight_1, 0, [this] { an_.an_reload_selected_file(); }));
    row2->addStretch(1);
    // Scrolls the enclosing page to its bottom.
    row2->addWidget(make_button(box, "下へ", ButtonStyle::Plain, 0, [this] { scroll_page_to(1.0); }));
    // Scrolls to half of the page's range.
    row2->addWidget(make_button(box, "任意数式・フィルタ", ButtonStyle::Plain, 0, [this] { scroll_page_to(0.5); }));
    v->addLayout(row2);
    return box;
}

// A FlowLayout lets the style controls wrap onto more lines when the tab is narrow.
QWidget* AnalysisTab::build_style_group() {
    auto& p = ctx_.state.analysis.preview;
    QGroupBox* box = group_box(this, "プレビュー表示スタイル");
    auto* flow = new FlowLayout(box);
    auto* show = new QCheckBox("プレビュー重ね表示", box);
    bind(show, p.an_preview_show_on_main_var);
    flow->addWidget(show);
    flow->addWidget(make_button(box, "色…", ButtonStyle::Plain, 0, [this] { an_._an_pick_preview_color(); }));
    // Captures flow and box by reference; it is only called while this function runs.
    const auto labelled = [&](const char* label, QWidget* control) { add_labelled(flow, box, label, control); };
    // Each spin box takes its range and step from the named setting and shows one decimal. As with
    // the header rows, the setting name must be known to range_of.
    const auto spin = [&](const char* setting, Var<double>& var) {
        auto* s = new QDoubleSpinBox(box);
        const auto* r = analysis::range_of(setting);
        s->setRange(r->lo, r->hi);
        s->setSingleStep(r->step);
        s->setDecimals(1);
        bind(s, var);
        return s;
    };
    labelled("表示形式", picker(box, analysis::kPreviewModes, p.an_preview_mode_var));
    labelled("線種", picker(box, analysis::kPreviewLineStyles, p.an_preview_ls_var));
    labelled("太さ", spin("an_preview_lw", p.an_preview_lw_var));
    labelled("スティック基線", entry(box, p.an_preview_stick_base_var, 6));
    labelled("マーカー", picker(box, analysis::kPreviewMarkers, p.an_preview_marker_var));
    labelled("サイズ", spin("an_preview_ms", p.an_preview_ms_var));
    flow->addWidget(
        make_button(box, "ファイルに送る", ButtonStyle::Highlight_1, 0, [this] { an_._an_send_preview_to_files(); }));
    flow->addWidget(
        make_button(box, "プレビューをクリア", ButtonStyle::Plain, 0, [this] { an_._an_clear_preview_artists(true); }));
    return box;
}

// The X and Y pickers list the names in an_columns_var and are kept in members for the accessors.
QWidget* AnalysisTab::build_columns_group() {
    auto& sel = ctx_.state.analysis.selection;
    auto& panel = ctx_.state.an_panel;
    QGroupBox* box = group_box(this, "単一ファイル内のX列とY列：シンプル、積分、微分、任意数式、ローパス共通");
    auto* flow = new FlowLayout(box);
    flow->addWidget(new QLabel("X列：", box));
    x_combo_ = column_picker(box, panel.an_columns_var, sel.an_x_var);
    flow->addWidget(x_combo_);
    flow->addWidget(new QLabel("Y列：", box));
    y_combo_ = column_picker(box, panel.an_columns_var, sel.an_y_var);
    flow->addWidget(y_combo_);
    auto* count = new QLabel(box);
    // This label follows the segment-division group's segment count, so the count is also visible
    // next to the column pickers.
    bind(count, ctx_.state.analysis.segdiv.an_segdiv_segcount_var);
    flow->addWidget(count);
    return box;
}

// The integral group: output names, method, dx handling, the LSV switch with its scan rate, and a
// preview button that calls _an_preview_intxy.
void AnalysisTab::build_integral(QGroupBox* box) {
    auto& s = ctx_.state.analysis.integral;
    auto* flow = new FlowLayout(box);
    add_labelled(flow, box, "出力X名：", entry(box, s.an_intxy_outx_name_var, 10));
    add_labelled(flow, box, "出力Y名：", entry(box, s.an_intxy_outy_name_var, 10));
    add_labelled(flow, box, "積分法：", picker(box, analysis::kIntMethods, s.an_int_method_var));
    QComboBox* dx = picker(box, analysis::kDxSignModes, s.an_dx_sign_mode_var);
    add_labelled(flow, box, "dx の扱い：", dx);
    auto* lsv = new QCheckBox("LSVモード（X=電位、Δt≈|ΔE|/v で時間換算）", box);
    bind(lsv, s.an_lsv_mode_var);
    // The dx handling means nothing while each step is converted to time.
    follow(dx, s.an_lsv_mode_var, [dx](bool on) { dx->setEnabled(!on); });
    flow->addWidget(lsv);
    add_labelled(flow, box, "走査速度：v [V/s]", entry(box, s.an_lsv_scanrate_var, 8));
    flow->addWidget(make_button(box, "プレビュー", ButtonStyle::ActionPrimary, 0, [this] { an_._an_preview_intxy(); }));
}

// The derivative group: output names, output position and edge handling, and a preview button that
// calls _an_preview_diff.
void AnalysisTab::build_derivative(QGroupBox* box) {
    auto& s = ctx_.state.analysis.derivative;
    auto* flow = new FlowLayout(box);
    add_labelled(flow, box, "出力X名：", entry(box, s.an_diff_outx_name_var, 10));
    add_labelled(flow, box, "出力Y名：", entry(box, s.an_diff_outy_name_var, 10));
    add_labelled(flow, box, "出力位置：", picker(box, analysis::kDiffModes, s.an_diff_mode_var));
    add_labelled(flow, box, "端点処理：", picker(box, analysis::kDiffEdges, s.an_diff_edge_var));
    flow->addWidget(make_button(box, "プレビュー", ButtonStyle::ActionPrimary, 0, [this] { an_._an_preview_diff(); }));
}

// Two parts stacked vertically. The first is a row of format options with the "上へ" button beside
// them. The second is the read-only preview text with its save button.
QWidget* AnalysisTab::build_output_group() {
    auto& sel = ctx_.state.analysis.selection;
    QGroupBox* box = group_box(this, "出力");
    auto* v = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    // Created without a parent; addLayout on the row reparents it.
    auto* flow = new FlowLayout;
    add_labelled(flow, box, "区切り：", picker(box, analysis::kOutDelims, sel.an_out_delim_var));
    add_labelled(flow, box, "文字コード：", picker(box, analysis::kOutEncodings, sel.an_out_enc_var));
    auto* header = new QCheckBox("ヘッダーを付ける", box);
    bind(header, sel.an_out_include_header_var);
    flow->addWidget(header);
    // Stretch factor 1 gives the spare width to the options, so the button stays at the right
    // edge.
    row->addLayout(flow, 1);
    // Top alignment keeps the button level with the first line of options when they wrap.
    row->addWidget(make_button(box, "上へ", ButtonStyle::Plain, 0, [this] { scroll_page_to(0.0); }), 0, Qt::AlignTop);
    v->addLayout(row);

    auto* text_row = new QHBoxLayout;
    preview_text_ = new QPlainTextEdit(box);
    preview_text_->setObjectName("txt_an_preview");
    preview_text_->setReadOnly(true);
    // No wrapping keeps each row of the result on one line; wide rows scroll sideways instead.
    preview_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Ten text lines plus 12 pixels for the frame and margins. The fixed height keeps the tab
    // layout from growing with the text.
    preview_text_->setFixedHeight(preview_text_->fontMetrics().lineSpacing() * 10 + 12);
    // The text holds at most the listed rows of a result, never the whole of a long one.
    follow(preview_text_, ctx_.state.an_panel.an_preview_text_var,
           [this](const std::string& text) { preview_text_->setPlainText(q(text)); });
    text_row->addWidget(preview_text_, 1);
    text_row->addWidget(
        make_button(box, "保存", ButtonStyle::Highlight_2, 0, [this] { an_._an_save_current_preview(); }), 0,
        Qt::AlignTop);
    v->addLayout(text_row);
    return box;
}

// Entries appear in the order of the span and are added before bind, so the box already holds them
// when it is tied to the setting.
QComboBox* AnalysisTab::picker(QWidget* parent, std::span<const std::string_view> entries, Var<std::string>& var) {
    auto* combo = new QComboBox(parent);
    for (const auto e : entries) combo->addItem(q(std::string(e)));
    bind(combo, var);
    return combo;
}

// Whenever the name list changes, the box is refilled and the item matching the setting's current
// value is selected. findText returns -1 for a name not in the list, which leaves nothing
// selected. The signal blocker keeps the clear and refill from emitting index changes. var is
// captured by reference and must outlive the box.
QComboBox* AnalysisTab::column_picker(QWidget* parent, Var<std::vector<std::string>>& items, Var<std::string>& var) {
    auto* combo = new QComboBox(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    follow(combo, items, [combo, &var](const std::vector<std::string>& names) {
        QSignalBlocker block(combo);
        combo->clear();
        for (const auto& n : names) combo->addItem(q(n));
        combo->setCurrentIndex(combo->findText(q(var.get())));
    });
    bind(combo, var);
    return combo;
}

// Walks up from the parent to the nearest QScrollArea and does nothing if there is none. For a
// range of 0 to 1000, a fraction of 0.5 gives 500; the product is truncated toward zero.
void AnalysisTab::scroll_page_to(double fraction) {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            QScrollBar* bar = area->verticalScrollBar();
            bar->setValue(bar->minimum() + static_cast<int>((bar->maximum() - bar->minimum()) * fraction));
            return;
        }
    }
}

// Installed after the page's own wheel handling, so it sees the wheel first.
void AnalysisTab::install_preview_wheel() {
    // No filter is installed when no application object exists. The filter is allocated with new
    // and owned by preview_text_.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(new PreviewWheel(preview_text_));
}

}  // namespace quorvex::gui
