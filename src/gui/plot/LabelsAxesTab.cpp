/*
 * Builds the Labels/Axes page from the label grid and six framed sections, stacked in a vertical
 * layout. Each control comes from the PlotTabParts helpers, which bind it to a Var in
 * ctx_.state.plot.axes or ctx_.state.plot.range, so editing a control writes the setting. Only two
 * kinds of click call the AxesUpdater directly: the "only bottom/left axes" check and the colour
 * buttons of the zero lines. The mathtext help callback is moved from the constructor into the
 * title row's button.
 */
#include "gui/plot/LabelsAxesTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "figure/text/Fonts.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"
#include "gui/plot/PlotTabParts.h"

namespace quorvex::gui {

LabelsAxesTab::LabelsAxesTab(AppContext& ctx, plot::AxesUpdater& axes, std::function<void()> show_mathtext_help,
                             QWidget* parent)
    : QWidget(parent), ctx_(ctx), axes_(axes) {
    setObjectName("Page");
    // The order of the adds below is the order of the sections from top to bottom. The final
    // stretch keeps them packed at the top when the page is taller than its content.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addLayout(build_label_grid(std::move(show_mathtext_help)));
    v->addWidget(build_tick_direction());
    v->addWidget(build_font_sizes());
    v->addWidget(build_tick_labels());
    v->addWidget(build_tick_sides());
    v->addWidget(build_font_family());
    v->addWidget(build_zero_lines());
    v->addStretch(1);
}

// Texts with their entries, and the switches in two columns between them.
QLayout* LabelsAxesTab::build_label_grid(std::function<void()> show_mathtext_help) {
    auto& a = ctx_.state.plot.axes;
    auto& r = ctx_.state.plot.range;
    auto* g = new QGridLayout;
    // Only column 1 stretches, so the entries take the spare width and the captions in column 0
    // keep their natural width.
    g->setColumnStretch(1, 1);
    // Captures g by reference, so it is used only while this function runs.
    const auto text_row = [&](int row, const char* caption, QWidget* entry) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(entry, row, 1);
    };

    // The title entry and the help button share one cell. The entry has stretch 1 and asks for 28
    // digit widths, shrinking to 16, where the label entries ask for 56 and shrink to 20, because
    // the button sits beside it.
    auto* title_row = new QWidget(this);
    auto* h = new QHBoxLayout(title_row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(make_wide_entry(title_row, 28, 16, a.title_var, "title"), 1);
    h->addWidget(make_button(title_row, "数式記法ヘルプ", ButtonStyle::Plain, 0, std::move(show_mathtext_help)));
    h->addStretch(0);
    text_row(0, "タイトル", title_row);
    text_row(1, "X軸ラベル", make_wide_entry(this, 56, 20, a.xlabel_var, "xlabel"));
    text_row(2, "Y軸ラベル", make_wide_entry(this, 56, 20, a.ylabel_var, "ylabel"));

    // Created before the pair list so that its click can be connected. QCheckBox::clicked fires on
    // a user click but not on setChecked, so a state change made through the binding does not run
    // _apply_only_bottom_left_axes. The click still writes the Var through make_check's binding.
    auto* only_bottom_left = make_check(this, "上X・右Y を消す", a.only_bottom_left_axes_var, "only_bottom_left_axes");
    connect(only_bottom_left, &QCheckBox::clicked, this, [this] { axes_._apply_only_bottom_left_axes(); });
    // Grid row 3 spans both columns, between text rows 0–2 and the right-Y label row 4. A nullptr
    // in a pair leaves its right cell empty.
    g->addWidget(build_check_pairs({
                     {make_check(this, "タイトルを表示", a.title_show_var, "title_show"),
                      make_check(this, "X軸ラベルを表示", a.xlabel_show_var, "xlabel_show")},
                     {make_check(this, "グリッド（major）", a.grid_var, "grid"),
                      make_check(this, "Y軸ラベルを表示", a.ylabel_show_var, "ylabel_show")},
                     {make_check(this, "補助目盛（minor ticks）", a.minor_ticks_var, "minor_ticks"), nullptr},
                     {make_check(this, "補助目盛グリッド（minor）", a.minor_grid_var, "minor_grid"), nullptr},
                     {make_check(this, "X軸 左右反転", r.x_invert_var, "x_invert"),
                      make_check(this, "Y軸 上下反転", r.y_invert_var, "y_invert")},
                     {make_check(this, "凡例を表示", a.legend_var, "legend"), only_bottom_left},
                 }),
                 3, 0, 1, 2);
    text_row(4, "右Y軸ラベル", make_wide_entry(this, 56, 20, a.right_ylabel_var, "right_ylabel"));
    // The right-Y switches get their own box in row 5, under their label entry.
    g->addWidget(build_check_pairs({
                     {make_check(this, "右Y軸 上下反転", r.right_y_invert_var, "right_y_invert"),
                      make_check(this, "右Y軸ラベルを表示", a.right_ylabel_show_var, "right_ylabel_show")},
                 }),
                 5, 0, 1, 2);
    return g;
}

// Two equal columns, so that the pairs above and below the right-label row line up.
QWidget* LabelsAxesTab::build_check_pairs(std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
    // Each given widget is reparented into box, whatever its parent was when it was made. The left
    // widget is dereferenced unconditionally, so it must not be null; only the right one may be.
    // The row index advances even when a row has no right widget.
    auto* box = new QWidget(this);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [left, right] : rows) {
        left->setParent(box);
        g->addWidget(left, row, 0);
        if (right) {
            right->setParent(box);
            g->addWidget(right, row, 1);
        }
        ++row;
    }
    return box;
}

QWidget* LabelsAxesTab::build_tick_direction() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel("目盛の向き", row));
    // The combo is 6 characters wide; the binding links its items to tick_dir_var.
    h->addWidget(make_choice(row, {"外側", "内側"}, 6, ctx_.state.plot.axes.tick_dir_var, "tick_dir"));
    h->addStretch(1);
    return row;
}

QWidget* LabelsAxesTab::build_font_sizes() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "フォントサイズ");
    auto* flow = new FlowLayout(frame);
    // Each size spin spans 6.0 to 36.0 in steps of 0.5, with one decimal place (set in make_spin).
    // The FlowLayout wraps the captioned cells when the pane is narrow.
    const auto add = [&](const char* caption, Var<double>& var, const char* name) {
        flow->addWidget(captioned(frame, caption, make_spin(frame, 6.0, 36.0, 0.5, var, name)));
    };
    add("軸ラベルのサイズ", a.axis_label_size_var, "axis_label_size");
    add("目盛ラベルのサイズ", a.tick_label_size_var, "tick_label_size");
    return frame;
}

QWidget* LabelsAxesTab::build_tick_labels() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "目盛ラベルの表示");
    auto* flow = new FlowLayout(frame);
    flow->addWidget(make_check(frame, "X 目盛ラベル", a.xticklabel_show_var, "xticklabel_show"));
    flow->addWidget(make_check(frame, "Y 目盛ラベル", a.yticklabel_show_var, "yticklabel_show"));
    flow->addWidget(make_check(frame, "右Y 目盛ラベル", a.right_yticklabel_show_var, "right_yticklabel_show"));
    return frame;
}

QWidget* LabelsAxesTab::build_tick_sides() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "目盛／線のみ");
    // A vertical layout, one check per line, because these captions are long.
    auto* v = new QVBoxLayout(frame);
    v->addWidget(make_check(frame, "下X の目盛を表示", a.xbottom_ticks_show_var, "xbottom_ticks_show"));
    v->addWidget(make_check(frame, "上X の目盛を表示（下Xに対応）", a.xtop_ticks_show_var, "xtop_ticks_show"));
    v->addWidget(make_check(frame, "左Y の目盛を表示", a.left_y_ticks_show_var, "left_y_ticks_show"));
    v->addWidget(make_check(frame, "右Y の目盛を表示（右Y不使用なら左Yに対応）", a.right_y_ticks_show_var,
                            "right_y_ticks_show"));
    return frame;
}

// The family list is taken once, when the window is built.
QWidget* LabelsAxesTab::build_font_family() {
    auto* frame = make_frame(this, "フォント（全体）");
    auto* v = new QVBoxLayout(frame);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel("フォントファミリ", frame));
    // The automatic entry always comes first, at index 0, ahead of the detected families.
    QStringList families{"自動（推奨）"};
    families << figure::text::_build_representative_font_list();
    h->addWidget(make_choice(frame, families, 28, ctx_.state.plot.axes.font_family_var, "font_family"));
    h->addStretch(1);
    v->addLayout(h);
    auto* note = new QLabel("※ 候補はこのPCに入っている代表的なフォントのみ表示します。", frame);
    note->setWordWrap(true);
    v->addWidget(note);
    return frame;
}

// One row per line: switch, style, width and colour; a row wraps in a narrow pane.
QWidget* LabelsAxesTab::build_zero_lines() {
    auto& a = ctx_.state.plot.axes;
    auto* frame = make_frame(this, "基準線（表示範囲内の x=0 / y=0）");
    auto* v = new QVBoxLayout(frame);
    // Holds references into the settings and a pointer to an AxesUpdater member, so one loop can
    // build both the x=0 and the y=0 rows.
    struct LineVars {
        const char* caption;
        const char* prefix;
        Var<bool>& show;
        Var<std::string>& ls;
        Var<double>& lw;
        Var<std::string>& color;
        void (plot::AxesUpdater::*choose)();
    };
    const LineVars lines[] = {
        {"x=0 縦線を表示", "x0", a.show_x0_var, a.x0_ls_var, a.x0_lw_var, a.x0_color_var,
         &plot::AxesUpdater::choose_x0_color},
        {"y=0 横線を表示", "y0", a.show_y0_var, a.y0_ls_var, a.y0_lw_var, a.y0_color_var,
         &plot::AxesUpdater::choose_y0_color},
    };
    for (const auto& line : lines) {
        // The prefix makes the object names show_x0, x0_ls, x0_lw and x0_color, and the same with
        // y0. Each temporary std::string lives until the end of its full expression, which covers
        // the helper call that receives its c_str().
        const std::string p = line.prefix;
        // Created without a parent; v->addLayout below takes it over.
        auto* flow = new FlowLayout;
        flow->addWidget(make_check(frame, line.caption, line.show, ("show_" + p).c_str()));
        flow->addWidget(
            captioned(frame, "線種", make_choice(frame, line_style_texts(), 12, line.ls, (p + "_ls").c_str())));
        flow->addWidget(captioned(frame, "太さ", make_spin(frame, 0.5, 6.0, 0.5, line.lw, (p + "_lw").c_str())));
        // captioned returns a cell with a QHBoxLayout, so the button added to that layout sits to
        // the right of the swatch.
        auto* colour = captioned(frame, "色", make_swatch(frame, line.color, (p + "_color").c_str()));
        colour->layout()->addWidget(
            make_button(colour, "色…", ButtonStyle::Plain, 0, [this, choose = line.choose] { (axes_.*choose)(); }));
        flow->addWidget(colour);
        v->addLayout(flow);
    }
    return frame;
}

}  // namespace quorvex::gui
