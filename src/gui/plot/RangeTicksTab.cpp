/*
 * Builds the Range/Ticks page as a column of four frames and an empty slot, each control bound to
 * a setting of ctx_.state.plot through the PlotTabParts helpers. A control only writes its Var.
 * The effect on the plot comes from calls fired by clicks, Enter or buttons: the AxesUpdater
 * handles limits, tick locators and resets, and the plot hook handles the scale factors. The
 * scale-mode boxes only set the mode text; no call into the updater is made for them here.
 */
#include "gui/plot/RangeTicksTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {
namespace {

// The scale-mode setting keeps the text it was given ("linear" at start, or a choice of the
// box); the box shows the choice that text means: logarithmic when it contains "log".
QComboBox* make_scale_mode_choice(QWidget* parent, Var<std::string>& mode, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems({"線形 (linear)", "対数 (log10)"});
    set_char_width(combo, 12);
    // The index is set under a QSignalBlocker, so showing the Var's text emits nothing and cannot
    // feed back into the Var; "linear" gives index 0, "対数 (log10)" gives 1.
    follow(combo, mode, [combo](const std::string& text) {
        QSignalBlocker block(combo);
        combo->setCurrentIndex(text.find("log") != std::string::npos ? 1 : 0);
    });
    // Qt emits activated only on a user's choice, so the Var receives the full item text, e.g. "対数
    // (log10)", and index changes made in code never write back.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, &mode](int) { mode.set(to_std(combo->currentText())); });
    return combo;
}

}  // namespace

RangeTicksTab::RangeTicksTab(AppContext& ctx, plot::AxesUpdater& axes, QWidget* parent)
    : QWidget(parent), ctx_(ctx), axes_(axes) {
    setObjectName("Page");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(build_limits());
    v->addWidget(build_tick_intervals());
    v->addWidget(build_scale_modes());
    v->addWidget(build_scale_factors());
    // The scale-arrow editor (its own subsystem) puts its frame here.
    scale_arrow_slot_ = make_slot(this, "scale_arrow_slot");
    v->addWidget(scale_arrow_slot_);
    // The stretch takes the spare height, so the frames stay packed at the top of the page.
    v->addStretch(1);
}

QWidget* RangeTicksTab::build_limits() {
    auto& r = ctx_.state.plot.range;
    auto* frame = make_frame(this, "軸の範囲（極限値）");
    auto* g = new QGridLayout(frame);
    // Columns 0 to 4 hold the controls; the empty column 5 takes the spare width, so the controls
    // keep their size on the left.
    g->setColumnStretch(5, 1);
    // The same apply action is wired to both auto boxes, Enter in all four entries, the "適用"
    // button and the no-margin box.
    const auto apply = [this] { axes_.apply_axis_limits(); };
    // Object names are built from the axis letter: "x" gives "x_auto", "xmin" and "xmax".
    const auto axis_row = [&](int row, const char* caption, Var<bool>& auto_on, Var<std::string>& lo,
                              Var<std::string>& hi, const std::string& axis) {
        auto* box = make_check(frame, caption, auto_on, (axis + "_auto").c_str());
        // Either box re-applies both axes.
        connect(box, &QCheckBox::clicked, this, apply);
        g->addWidget(box, row, 0);
        g->addWidget(new QLabel("最小", frame), row, 1);
        // Each limit entry is 12 digits wide where there is room and shrinks to 7 in a narrow
        // pane.
        auto* lo_entry = make_wide_entry(frame, 12, 7, lo, (axis + "min").c_str());
        g->addWidget(lo_entry, row, 2);
        g->addWidget(new QLabel("最大", frame), row, 3);
        auto* hi_entry = make_wide_entry(frame, 12, 7, hi, (axis + "max").c_str());
        g->addWidget(hi_entry, row, 4);
        for (auto* e : {lo_entry, hi_entry}) connect(e, &QLineEdit::returnPressed, this, apply);
    };
    axis_row(0, "X 自動（オートスケール）", r.x_auto_var, r.xmin_var, r.xmax_var, "x");
    axis_row(1, "Y 自動（オートスケール）", r.y_auto_var, r.ymin_var, r.ymax_var, "y");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make_button(frame, "適用", ButtonStyle::Plain, 0, apply));
    buttons->addWidget(make_button(frame, "現在の範囲を読込", ButtonStyle::Plain, 0,
                                   [this] { axes_.load_current_limits_to_entries(); }));
    buttons->addWidget(
        make_button(frame, "データに合わせる", ButtonStyle::Plain, 0, [this] { axes_.reset_axis_limits_to_data(); }));
    buttons->addStretch(1);
    // The button row sits in grid row 2 and spans all six columns, below the two axis rows.
    g->addLayout(buttons, 2, 0, 1, 6);

    // Ticking or unticking the no-margin box re-applies the limits at once, like the auto boxes.
    auto* no_margin = make_check(frame, "余白をなくす（自動スケール時）", r.no_margin_mode_var, "no_margin_mode");
    connect(no_margin, &QCheckBox::clicked, this, apply);
    g->addWidget(no_margin, 3, 0, 1, 6);
    return frame;
}

QWidget* RangeTicksTab::build_tick_intervals() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "目盛の間隔（空欄＝自動）");
    auto* v = new QVBoxLayout(frame);
    auto* g = new QGridLayout;
    g->setColumnStretch(4, 1);
    // Enter in any interval entry and the button below all call update_tick_locators with true.
    const auto apply = [this] { axes_.update_tick_locators(true); };
    const auto entry = [&](int row, int col, const char* caption, Var<std::string>& var, const char* name) {
        g->addWidget(new QLabel(caption, frame), row, col);
        // The entry's Enter handler is the apply action, so each interval takes effect on Enter
        // without the button.
        g->addWidget(make_entry(frame, 10, var, name, apply), row, col + 1);
    };
    entry(0, 0, "X 主目盛間隔", a.x_major_interval_var, "x_major_interval");
    entry(0, 2, "X 補助目盛間隔", a.x_minor_interval_var, "x_minor_interval");
    entry(1, 0, "Y 主目盛間隔", a.y_major_interval_var, "y_major_interval");
    entry(1, 2, "Y 補助目盛間隔", a.y_minor_interval_var, "y_minor_interval");
    v->addLayout(g);
    // Aligned left, so the button keeps its own width instead of filling the frame.
    v->addWidget(make_button(frame, "目盛間隔を適用", ButtonStyle::Plain, 0, apply), 0, Qt::AlignLeft);
    auto* hint = new QLabel("ヒント：片方の補助目盛を消したいときは主目盛間隔＝補助目盛間隔とする", frame);
    hint->setWordWrap(true);
    v->addWidget(hint);
    return frame;
}

QWidget* RangeTicksTab::build_scale_modes() {
    auto& r = ctx_.state.plot.range;
    auto* frame = make_frame(this, "軸スケール（表示）");
    auto* flow = new FlowLayout(frame);
    flow->addWidget(
        captioned(frame, "X スケール", make_scale_mode_choice(frame, r.x_axis_scale_mode_var, "x_axis_scale_mode")));
    flow->addWidget(
        captioned(frame, "Y スケール", make_scale_mode_choice(frame, r.y_axis_scale_mode_var, "y_axis_scale_mode")));
    flow->addWidget(
        make_button(frame, "linearにリセット", ButtonStyle::Plain, 0, [this] { axes_.reset_axis_scale_modes(); }));
    return frame;
}

QWidget* RangeTicksTab::build_scale_factors() {
    auto& r = ctx_.state.plot.range;
    auto* frame = make_frame(this, "スケール（単位変換・全ファイル共通)");
    auto* v = new QVBoxLayout(frame);
    auto* flow = new FlowLayout;
    Hooks& hooks = ctx_.hooks;
    // The factor entries redraw through the plot hook on Enter rather than through the
    // AxesUpdater; hooks refers into ctx_, which the tab holds by reference.
    const auto plot = [&hooks] { hooks.plot(); };
    flow->addWidget(captioned(frame, "X 倍率", make_entry(frame, 14, r.x_scale_var, "x_scale", plot)));
    flow->addWidget(captioned(frame, "Y 倍率", make_entry(frame, 14, r.y_scale_var, "y_scale", plot)));
    flow->addWidget(
        make_button(frame, "倍率を 1.0 にリセット", ButtonStyle::Plain, 0, [this] { axes_.reset_scale_factors(); }));
    v->addLayout(flow);
    // The example follows from 1 A being 10^6 µA, so the factor is 1000000.
    auto* note = new QLabel("※ 例：A → µA は 倍率 = 1000000", frame);
    note->setWordWrap(true);
    v->addWidget(note);
    return frame;
}

}  // namespace quorvex::gui
