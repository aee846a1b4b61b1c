/*
 * Builds the simulation page from five stacked groups whose entries and choices are bound to the
 * shared SimSettings variables, so the page keeps no values of its own. Buttons that start a
 * simulation are made through run_button and collected, and the controller's on_running_changed
 * enables or disables all of them together. The mechanism parameter panel is rebuilt from the core
 * panel layout whenever the mechanism setting is written. A QtJobRunner owned by the tab is handed
 * to the controller as its runner before any button exists.
 */
#include "gui/sim/SimTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sim/SimPanel.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/Widgets.h"
#include "gui/app/QtJobRunner.h"

namespace quorvex::gui {
namespace {

// An entry as wide as `chars` digits where there is room; in a narrow pane it gives up width
// down to three digits rather than push the page wider than the pane.
class CharEntry : public QLineEdit {
public:
    CharEntry(int chars, QWidget* parent) : QLineEdit(parent), chars_(chars) {
        // Fixed vertically so rows keep one height; horizontally the layout may place it anywhere
        // between the two hints below.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {width_for(chars_), QLineEdit::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        // The minimum is three digits at most: chars 8 gives a 3-digit minimum, while chars 2
        // keeps its 2-digit width.
        return {width_for(std::min(chars_, 3)), QLineEdit::minimumSizeHint().height()};
    }

private:
    // Digit widths plus 10 pixels for frame and padding; with a 7-pixel '0', chars 8 gives 7 * 8 +
    // 10 = 66 pixels.
    int width_for(int chars) const { return fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 10; }
    int chars_;
};

// The entry is parented to `parent` and shows and edits var through gui::bind.
QLineEdit* entry(QWidget* parent, Var<std::string>& var, int chars) {
    auto* e = new CharEntry(chars, parent);
    gui::bind(e, var);
    return e;
}

QLabel* grey_label(QWidget* parent, Var<std::string>& var, const char* color) {
    auto* label = new QLabel(parent);
    // `color` is placed as is into the style sheet, so it must be a colour text Qt style sheets
    // accept, such as "#444444".
    label->setStyleSheet(QString("color: %1;").arg(color));
    gui::bind(label, var);
    return label;
}

// The items are added in the given order before binding, so they are already in the combo when
// gui::bind connects it to var.
QComboBox* choice(QWidget* parent, Var<std::string>& var, const std::vector<std::string>& items, int chars) {
    auto* combo = new QComboBox(parent);
    for (const auto& item : items) combo->addItem(q(item));
    set_char_width(combo, chars);
    gui::bind(combo, var);
    return combo;
}

QGridLayout* fields_grid(QWidget* parent) {
    // Passing the parent makes the grid the widget's layout, which is how _rebuild_cv_params later
    // finds it through panel_->layout().
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    return g;
}

// The display-target choices shared by the CV output group and the chronoamperometry buttons.
const std::vector<std::string> kDisplayTargets{"左フレーム", "別ウィンドウ"};

}  // namespace

SimTab::SimTab(AppContext& ctx, sim::SimController& sim, QWidget* parent) : QWidget(parent), ctx_(ctx), sim_(sim) {
    setObjectName("Page");
    // The runner is a child of the tab and is given to the controller before any group is built.
    runner_ = new QtJobRunner(this);
    sim_.set_runner(runner_);
    // QPointer makes the callback do nothing once the tab is destroyed, instead of touching a
    // deleted tab.
    sim_.on_running_changed = [tab = QPointer<SimTab>(this)](bool running) {
        if (!tab) return;
        // Only buttons made by run_button are listed, so "グラフをクリア" stays usable while a run is
        // going.
        for (auto* b : tab->run_buttons_) b->setEnabled(!running);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(build_cv_group());
    layout->addWidget(build_panel_group());
    layout->addWidget(build_output_group());
    layout->addSpacing(6);
    layout->addWidget(build_profile_group());
    layout->addSpacing(10);
    layout->addWidget(build_chrono_group());
    layout->addStretch(1);
}

// The window's components are gone by the time its pages are destroyed: nothing to undo here.
SimTab::~SimTab() = default;

// Searches every descendant button and returns the first match in findChildren order, or nullptr.
// Texts can repeat, as "CSV保存" does in the output and chronoamperometry groups, so only the first
// of those is found.
QPushButton* SimTab::button(const QString& text) const {
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QPushButton* SimTab::run_button(QWidget* parent, const char* text, ButtonStyle style, std::function<void()> action) {
    // Registering the button in run_buttons_ is what lets on_running_changed disable it during a
    // run.
    auto* b = make_button(parent, text, style, 0, std::move(action));
    run_buttons_.push_back(b);
    return b;
}

// Each field takes two columns, the label at an even column and the entry at the odd one after it;
// four fields fill columns 0 to 7.
void SimTab::add_fields(QGridLayout* grid, int row, std::initializer_list<Field> fields, QWidget* parent) {
    int col = 0;
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(f.label, parent), row, col++);
        grid->addWidget(entry(parent, *f.var, f.width), row, col++);
    }
    // The stretch goes on the first column past those in use, so spare width collects there and
    // the fields stay packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
}

QWidget* SimTab::build_cv_group() {
    sim::SimSettings& s = ctx_.state.sim;
    auto* box = new QGroupBox("Cyclic Voltammetry（CV）", this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 6);
    auto* row1 = new FlowLayout;
    row1->addWidget(new QLabel("機構：", box));
    std::vector<std::string> entries;
    // The choices follow the mechanism table's order.
    for (const auto& m : sim::mechanism_table()) entries.push_back(m.entry);
    // Writing simcv_proc_var through this combo is what triggers the panel rebuild set up in
    // build_panel_group.
    auto* mechanism = choice(box, s.simcv_proc_var, entries, 16);
    mechanism->setObjectName("simcv_proc");
    row1->addWidget(mechanism);
    row1->addWidget(new QLabel("(*) Nernst equation, (**) Butler-Volmer equation", box));
    v->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel("反応スキーム：", box));
    auto* scheme = grey_label(box, s.simcv_scheme_var, "#444444");
    scheme->setObjectName("simcv_scheme");
    // Stretch 1 gives the scheme label all the width left in the row, for long reaction schemes.
    row2->addWidget(scheme, 1);
    v->addLayout(row2);
    // A grid with no parent widget; it becomes part of the box when v->addLayout takes it.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    add_fields(g, 0,
               {{"v [V/s]", &s.simcv_v_var, 8},
                {"ΔE [V]", &s.simcv_dE_var, 8},
                {"A [cm²]", &s.simcv_A_var, 8},
                {"T [℃]", &s.simcv_TC_var, 6}},
               box);
    add_fields(g, 1,
               {{"Ei", &s.simcv_Ei_var, 8},
                {"Ef", &s.simcv_Ef_var, 8},
                {"E_low", &s.simcv_Elow_var, 8},
                {"E_high", &s.simcv_Ehigh_var, 8}},
               box);
    add_fields(g, 2,
               {{"方向(+1/-1)", &s.simcv_Edir_var, 6},
                {"cycle", &s.simcv_cycle_var, 6},
                {"t_rest [s]", &s.simcv_trest_var, 6},
                {"D_calc", &s.simcv_Dcalc_var, 8}},
               box);
    v->addLayout(g);
    return box;
}

QWidget* SimTab::build_panel_group() {
    // The same group box is kept in panel_ and refilled in place each time the mechanism changes.
    panel_ = new QGroupBox("機構別パラメータ", this);
    panel_->setObjectName("cv_params");
    // The grid is created now, while still empty, so _rebuild_cv_params always finds a QGridLayout
    // on panel_.
    fields_grid(panel_);
    // Rebuilt now and on every write to the mechanism setting.
    follow(panel_, ctx_.state.sim.simcv_proc_var, [this](const std::string&) { _rebuild_cv_params(); });
    return panel_;
}

void SimTab::_rebuild_cv_params() {
    // _prepare_cv_params gives the mechanism code, from which panel_layout gives the rows of
    // fields to show.
    const int code = sim_._prepare_cv_params();
    auto* grid = static_cast<QGridLayout*>(panel_->layout());
    // Direct child widgets of the box (the labels, entries and checkbox of the previous build) are
    // deleted first, and then whatever items remain in the grid; the grid itself is a layout, not
    // a widget, so it survives.
    for (QWidget* child : panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    while (QLayoutItem* item = grid->takeAt(0)) delete item;
    // Stretches from the previous build are reset; otherwise an old stretch column could keep
    // taking spare width after the number of columns changes.
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
    const sim::PanelLayout layout = sim::panel_layout(code);
    sim::MechanismParams& params = ctx_.state.sim.mechanism;
    // Counts grid columns, two per field, of the widest row: a row of three fields gives 6.
    int columns = 0;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        int col = 0;
        for (const auto& field : layout.rows[r]) {
            auto* label = new QLabel(q(field.label), panel_);
            grid->addWidget(label, static_cast<int>(r), col++);
            // Every setting named by the layout must exist in params, since the result of find is
            // dereferenced as it is.
            auto* e = entry(panel_, *params.find(field.setting), field.width);
            // Naming each entry after its setting lets it be found by that name.
            e->setObjectName(q(field.setting));
            grid->addWidget(e, static_cast<int>(r), col++);
        }
        columns = std::max(columns, col);
    }
    // A non-negative x0_option_row asks for the checkbox, which spans four columns (two fields'
    // width) from column 0, so the stretch column is at least 4.
    if (layout.x0_option_row >= 0) {
        auto* box = new QCheckBox(sim::kX0OptionText, panel_);
        box->setObjectName("process_10_Kelvara");
        gui::bind(box, ctx_.state.sim.process_10_Kelvara_var);
        grid->addWidget(box, layout.x0_option_row, 0, 1, 4, Qt::AlignLeft);
        columns = std::max(columns, 4);
    }
    // One stretch column right after the widest row keeps every row packed to the left.
    grid->setColumnStretch(columns, 1);
}

QWidget* SimTab::build_output_group() {
    auto* box = new QGroupBox("出力", this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 6);
    // Wraps in a narrow pane rather than widen the page.
    auto* row1 = new FlowLayout;
    // Each plot button calls its controller operation; all are run buttons, so they are disabled
    // while a run is going.
    row1->addWidget(run_button(box, "CV (E-I) を描画", ButtonStyle::Highlight_3, [this] { sim_._simcv_plot_ei(); }));
    row1->addWidget(
        run_button(box, "t–E を描画", ButtonStyle::Highlight_3, [this] { sim_._simcv_plot_time_potential(); }));
    row1->addWidget(
        run_button(box, "t–I を描画", ButtonStyle::Highlight_3, [this] { sim_._simcv_plot_time_current(); }));
    row1->addWidget(new QLabel("表示先", box));
    // The chosen target is stored in disp_cv_var.
    row1->addWidget(choice(box, ctx_.state.sim.disp_cv_var, kDisplayTargets, 10));
    v->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(
        run_button(box, "CV (E-I) を解析へ", ButtonStyle::Highlight_1, [this] { sim_._simcv_send_cv_to_analysis(); }));
    row2->addWidget(run_button(box, "CSV保存", ButtonStyle::Highlight_2, [this] { sim_._simcv_save_csv(); }));
    // make_button rather than run_button: clearing the graph is not registered, so it stays
    // enabled during runs.
    row2->addWidget(make_button(box, "グラフをクリア", ButtonStyle::Plain, 0, [this] { sim_.clear_current_plot(); }));
    row2->addStretch(1);
    v->addLayout(row2);
    return box;
}

QWidget* SimTab::build_profile_group() {
    sim::SimSettings& s = ctx_.state.sim;
    auto* box = new QGroupBox("濃度プロファイル", this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 6);
    // A fixed note above the profile inputs.
    v->addWidget(new QLabel("（出力は走査開始を t=0 として表示）", box));
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->addWidget(new QLabel("t [s]", box), 0, 0);
    g->addWidget(entry(box, s.simcv_prof_t_var, 10), 0, 1);
    // The hint labels sit in column 2, which takes the stretch set below, so long hints use the
    // rest of the row.
    g->addWidget(grey_label(box, s.simcv_prof_t_hint_var, "#555"), 0, 2);
    g->addWidget(new QLabel("x [cm]", box), 1, 0);
    g->addWidget(entry(box, s.simcv_prof_x_var, 10), 1, 1);
    g->addWidget(grey_label(box, s.simcv_prof_x_hint_var, "#555"), 1, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    auto* buttons = new FlowLayout;
    buttons->addWidget(run_button(box, "距離プロファイルを描画（t指定）", ButtonStyle::Highlight_3,
                                  [this] { sim_._simcv_plot_profile_distance(); }));
    buttons->addWidget(run_button(box, "時間プロファイルを描画（x指定）", ButtonStyle::Highlight_3,
                                  [this] { sim_._simcv_plot_profile_time(); }));
    buttons->addWidget(run_button(box, "濃度プロファイルをCSV保存", ButtonStyle::Highlight_2,
                                  [this] { sim_._simcv_save_profiles_csv(); }));
    // The two send buttons share one operation and choose the profile by the text "distance" or
    // "time".
    buttons->addWidget(run_button(box, "距離プロファイル（t指定）を解析へ", ButtonStyle::Highlight_1,
                                  [this] { sim_._simcv_send_profile_to_analysis("distance"); }));
    buttons->addWidget(run_button(box, "時間プロファイル（x指定）を解析へ", ButtonStyle::Highlight_1,
                                  [this] { sim_._simcv_send_profile_to_analysis("time"); }));
    v->addLayout(buttons);
    return box;
}

QWidget* SimTab::build_chrono_group() {
    sim::SimSettings& s = ctx_.state.sim;
    auto* box = new QGroupBox("Chronoamperometry（i–t）", this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 4, 6, 6);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("機構", box));
    // These mechanism items are fixed here and do not come from the mechanism table used by the CV
    // group.
    row1->addWidget(choice(box, s.simit_proc_var, {"10: E(*)", "11: E(**)"}, 16));
    row1->addWidget(new QLabel("プログラム", box));
    row1->addWidget(choice(box, s.simit_prog_mode_var, {"単一ステップ", "二重ステップ"}, 12));
    row1->addStretch(1);
    v->addLayout(row1);
    // Rows of their own: the labels differ too much in width to share columns.
    const auto row = [&](std::initializer_list<Field> fields) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        for (const auto& f : fields) {
            h->addWidget(new QLabel(f.label, box));
            h->addWidget(entry(box, *f.var, f.width));
        }
        h->addStretch(1);
        v->addLayout(h);
    };
    row({{"E_hold [V]", &s.simit_E_hold_var, 8},
         {"t_hold [s]", &s.simit_t_hold_var, 8},
         {"dT [s]", &s.simit_dT_var, 8},
         {"t_total [s]", &s.simit_t_total_var, 8}});
    row({{"ステップ1:  E1 [V]", &s.simit_E1_var, 8}, {"t1 [s]", &s.simit_t1_var, 8}});
    // The leading spaces in the label indent step 2 under step 1.
    row({{"   ステップ2:  E2 [V]", &s.simit_E2_var, 8}, {"t2 [s]", &s.simit_t2_var, 8}});
    row({{"A [cm²]", &s.simit_A_var, 8}, {"T [℃]", &s.simit_TC_var, 8}, {"D_calc [cm²/s]", &s.simit_Dcalc_var, 10}});
    row({{" [R1↔O1] n", &s.simit_n1_var, 6}, {"E°[V]", &s.simit_E1std_var, 8}});
    row({{"C_R1,0 [mol/dm³]", &s.simit_CR1_00_var, 10}, {"D_R1 [cm²/s]", &s.simit_DR1_var, 10}});
    row({{"C_O1,0 [mol/dm³]", &s.simit_CO1_00_var, 10}, {"D_O1 [cm²/s]", &s.simit_DO1_var, 10}});
    // The BV group is nested inside the chronoamperometry box, and its fields are laid out by
    // add_fields in a grid of their own.
    auto* bv = new QGroupBox("BV（E(**)のとき）", box);
    auto* bv_grid = new QGridLayout(bv);
    bv_grid->setContentsMargins(6, 4, 6, 6);
    add_fields(bv_grid, 0, {{"k1 [cm/s]", &s.simit_k1_var, 10}, {"α1", &s.simit_alpha1_var, 8}}, bv);
    v->addWidget(bv);
    v->addWidget(build_chrono_buttons(box));
    return box;
}

QWidget* SimTab::build_chrono_buttons(QWidget* parent) {
    // The buttons live in a child widget with a FlowLayout, so they wrap in a narrow pane, and
    // zero margins line them up with the box's other rows.
    auto* row = new QWidget(parent);
    auto* h = new FlowLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(run_button(row, "描画（i–t）", ButtonStyle::Highlight_3, [this] { sim_._simit_plot_it(); }));
    h->addWidget(
        run_button(row, "プロファイル（濃度）", ButtonStyle::Highlight_3, [this] { sim_._simit_plot_profile(); }));
    h->addWidget(run_button(row, "CSV保存", ButtonStyle::Highlight_2, [this] { sim_._simit_save_csv(); }));
    h->addWidget(new QLabel("表示先", row));
    // The chronoamperometry output target is stored in disp_it_var.
    h->addWidget(choice(row, ctx_.state.sim.disp_it_var, kDisplayTargets, 10));
    return row;
}

}  // namespace quorvex::gui
