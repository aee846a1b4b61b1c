/*
 * Builds the Files tab as the button rows around the files list and the selected-file panel below
 * it, then ties the two lists to state in bind_lists. Buttons call FilesController methods or the
 * hooks in ctx_.hooks; the manage-dialog and clear-plot actions come from the caller as callables
 * and are moved into their buttons. The panel's widgets are bound to fields of ctx_.state.files,
 * and follow callbacks refresh the X choices, enabled state, colour swatch and Y selection
 * whenever those fields change.
 */
#include "gui/data/FilesTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/RecentProjectsButton.h"
#include "gui/app/Theme.h"
#include "gui/app/Widgets.h"
#include "gui/data/HeaderEstimateRow.h"

namespace quorvex::gui {

FilesTab::FilesTab(AppContext& ctx, FilesController& files, std::function<void()> open_manage_dialog,
                   std::function<void()> clear_current_plot, QWidget* parent)
    : QWidget(parent), ctx_(ctx), files_(files) {
    setObjectName("Page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(build_buttons(std::move(open_manage_dialog), std::move(clear_current_plot)));
    layout->addWidget(build_panel());
    layout->addStretch(1);
    // Must come after both builders, since it uses files_list_ and y_list_, which they create.
    bind_lists();
}

// Returns the first push button below the tab whose text matches exactly, or nullptr if there is
// none.
QPushButton* FilesTab::button(const QString& text) const {
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QWidget* FilesTab::build_buttons(std::function<void()> open_manage_dialog, std::function<void()> clear_current_plot) {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // The lambdas below capture this reference, so ctx_ must outlive the buttons that hold them.
    Hooks& hooks = ctx_.hooks;

    auto* row1 = new QHBoxLayout;
    row1->addWidget(make_button(box, "追加", ButtonStyle::Highlight_1, 10, [this] { files_.add_files(); }));
    row1->addWidget(make_button(box, "管理", ButtonStyle::Plain, 10, std::move(open_manage_dialog)));
    row1->addWidget(make_button(box, "選択削除", ButtonStyle::Plain, 10, [this] { files_.remove_selected_files(); }));
    row1->addWidget(make_button(box, "全クリア", ButtonStyle::Plain, 10, [this] { files_.clear_files(); }));
    row1->addStretch(1);
    row1->addWidget(
        make_button(box, "プロット読込", ButtonStyle::Highlight_1, 10, [&hooks] { hooks.load_project_bundle(); }));
    // Choosing an entry passes its path straight to hooks.open_project.
    row1->addWidget(make_recent_projects_button(box, ctx_.state.recent_projects_var,
                                                [&hooks](const std::string& path) { hooks.open_project(path); }));
    row1->addWidget(
        make_button(box, "プロット保存", ButtonStyle::Highlight_2, 10, [&hooks] { hooks.save_project_bundle(); }));
    v->addLayout(row1);

    files_list_ = new QListWidget(box);
    files_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    files_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    set_rows(files_list_, 5);
    v->addWidget(files_list_);

    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel("表示順：", box));
    // The sign gives the direction: -1 moves the selected file up one place, +1 down one.
    row2->addWidget(make_button(box, "▲", ButtonStyle::Plain, 3, [this] { files_.move_selected_file(-1); }));
    row2->addWidget(make_button(box, "▼", ButtonStyle::Plain, 3, [this] { files_.move_selected_file(+1); }));
    row2->addWidget(
        make_button(box, "解析に追加", ButtonStyle::Highlight_1, 0, [&hooks] { hooks.send_selected_to_analysis(); }));
    row2->addWidget(make_button(box, "表示中を解析に追加", ButtonStyle::Highlight_1, 0,
                                [&hooks] { hooks.send_visible_to_analysis(); }));
    row2->addStretch(1);
    row2->addWidget(make_button(box, "グラフをクリア", ButtonStyle::Plain, 0, std::move(clear_current_plot)));
    v->addLayout(row2);
    return box;
}

QWidget* FilesTab::build_panel() {
    FilesPanel& p = ctx_.state.files;
    auto* frame = new QGroupBox("選択ファイルの設定", this);
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 4, 6, 6);
    g->setSpacing(4);
    // Only column 2 takes spare width; the Y list spans columns 1 and 2, so it widens while the
    // style button in column 3 stays at its size.
    g->setColumnStretch(2, 1);

    auto* name = new QLabel(frame);
    bind(name, p.sel_file_name_var);
    g->addWidget(name, 0, 0, 1, 4);

    // The estimate gets a line of its own under the count: the row is full at the smallest window.
    auto* header_cell = new QVBoxLayout;
    header_cell->addLayout(build_header_row(frame));
    // Left alignment keeps the estimate row at its natural width instead of stretching across the
    // cell.
    header_cell->addWidget(make_header_estimate_row(frame, p, files_), 0, Qt::AlignLeft);
    g->addLayout(header_cell, 1, 0, 1, 4);

    g->addWidget(new QLabel("X列：", frame), 2, 0);
    x_combo_ = new QComboBox(frame);
    set_char_width(x_combo_, 24);
    // The blocker keeps clear() and addItem from emitting index changes while the whole choice
    // list is replaced.
    follow(x_combo_, p.sel_x_choices_var, [this](const std::vector<std::string>& choices) {
        QSignalBlocker block(x_combo_);
        x_combo_->clear();
        for (const auto& c : choices) x_combo_->addItem(q(c));
    });
    bind(x_combo_, p.sel_x_combo_var);
    follow(x_combo_, p.sel_x_enabled_var, [this](bool on) { x_combo_->setEnabled(on); });
    g->addWidget(x_combo_, 2, 1, 1, 3, Qt::AlignLeft);

    g->addWidget(new QLabel("Y列：", frame), 3, 0, Qt::AlignTop);
    y_list_ = new QListWidget(frame);
    y_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    y_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    set_rows(y_list_, 5);
    g->addWidget(y_list_, 3, 1, 1, 2);
    Hooks& hooks = ctx_.hooks;
    g->addWidget(
        make_button(frame, "系列スタイル", ButtonStyle::Plain, 0, [&hooks] { hooks.open_series_style_dialog(); }), 3, 3,
        Qt::AlignTop);

    g->addWidget(new QLabel("色：", frame), 4, 0);
    swatch_ = new QFrame(frame);
    swatch_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    set_char_width(swatch_, 8);
    swatch_->setFixedHeight(fontMetrics().height() + 6);
    swatch_->setAutoFillBackground(true);
    // An empty optional shows the tab's own background colour, so the swatch looks blank when the
    // file has no colour set.
    follow(swatch_, p.sel_color_var, [this](const std::optional<std::string>& c) { update_swatch(c); });
    auto* row4 = new QHBoxLayout;
    row4->addWidget(swatch_);
    row4->addWidget(
        make_button(frame, "色を選ぶ", ButtonStyle::Plain, 0, [this] { files_.choose_color_for_selected_file(); }));
    row4->addWidget(
        make_button(frame, "自動色に戻す", ButtonStyle::Plain, 0, [this] { files_.reset_color_for_selected_file(); }));
    row4->addStretch(1);
    g->addLayout(row4, 4, 1, 1, 3);

    auto* show = new QCheckBox("このファイルを表示", frame);
    bind(show, p.sel_file_visible_var);
    // clicked is emitted only for user action, not when code calls setChecked, so the controller
    // hears only real toggles and not the updates bind makes.
    connect(show, &QCheckBox::clicked, this, [this] { files_._on_toggle_selected_file_visible(); });
    auto* markers = new QCheckBox("折れ線のマーカーを表示（全体）", frame);
    // This box is bound to the plot-wide marker setting, not to the selected file.
    bind(markers, ctx_.state.plot.series.markers_enabled_var);
    auto* row5 = new QHBoxLayout;
    row5->addWidget(show);
    row5->addWidget(markers);
    row5->addStretch(1);
    g->addLayout(row5, 5, 0, 1, 4);

    auto* row6 = new QHBoxLayout;
    row6->addWidget(new QLabel("このファイルに適用する式", frame));
    row6->addWidget(new QLabel("（空欄は未使用）", frame));
    row6->addStretch(1);
    g->addLayout(row6, 6, 0, 1, 4);
    g->addLayout(build_expression_rows(frame), 7, 0, 1, 4);

    // Spans all four columns but is left-aligned, so the button keeps its natural width.
    g->addWidget(make_button(frame, "このファイルの設定を保存", ButtonStyle::ActionTertiary, 0,
                             [this] { files_.save_selected_file_settings(); }),
                 8, 0, 1, 4, Qt::AlignLeft);
    return frame;
}

// One row that wraps in a narrow pane; further header-row tools join the spin box here.
QLayout* FilesTab::build_header_row(QWidget* frame) {
    // Created without a parent; build_panel adds it to the header cell, which takes ownership.
    auto* row = new FlowLayout;
    row->addWidget(new QLabel("ヘッダー行数（0=なし）：", frame));
    auto* header_rows = new QSpinBox(frame);
    // 0 means the file has no header row; above 50 the box stops.
    header_rows->setRange(0, 50);
    bind(header_rows, ctx_.state.files.sel_header_rows_var);
    row->addWidget(header_rows);
    row->addWidget(
        make_button(frame, "再読込", ButtonStyle::Highlight_1, 0, [this] { files_.reload_selected_file(); }));
    row->addWidget(new QLabel("自動ヘッダー：col_0, col_1, ...", frame));
    return row;
}

// The X and Y expression entries with "適用" beside both.
QLayout* FilesTab::build_expression_rows(QWidget* frame) {
    FilesPanel& p = ctx_.state.files;
    auto* exprs = new QGridLayout;
    // Each entry takes the label, an object name for lookup and the string setting it edits, at a
    // width of 32 characters.
    const auto add_entry = [&](int row, const char* label, const char* name, Var<std::string>& var) {
        exprs->addWidget(new QLabel(label, frame), row, 0);
        auto* entry = new QLineEdit(frame);
        entry->setObjectName(name);
        set_char_width(entry, 32);
        bind(entry, var);
        exprs->addWidget(entry, row, 1);
    };
    add_entry(0, "X式：f(x)=", "file_x_expr", p.file_x_expr_var);
    add_entry(1, "Y式：f(y)=", "file_y_expr", p.file_y_expr_var);
    auto* apply = make_button(frame, "適用", ButtonStyle::Plain, 0, [this] { files_._apply_file_expr(); });
    // Expanding vertically lets the button, spanning rows 0 and 1, grow to the height of both
    // entries together.
    apply->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    exprs->addWidget(apply, 0, 2, 2, 1);
    return exprs;
}

void FilesTab::bind_lists() {
    FilesPanel& p = ctx_.state.files;
    // The files list shows file_names_var, marks file_choice_var and sends a picked row to
    // choose_file.
    bind_choice_list(files_list_, p.file_names_var, p.file_choice_var, [this](int row) { files_.choose_file(row); });
    // Whatever showed a file in the panel (choosing, moving, re-reading) leaves its row in view.
    follow(files_list_, p.sel_file_name_var, [this](const std::string&) { scroll_to_current(files_list_); });
    bind_items(y_list_, p.sel_y_choices_var);
    // The program may mark several Y columns at once; a click leaves exactly one chosen.
    follow(y_list_, p.sel_y_chosen_var, [this](const std::vector<int>& chosen) {
        QSignalBlocker block(y_list_);
        y_list_->setSelectionMode(QAbstractItemView::MultiSelection);
        y_list_->clearSelection();
        for (int i : chosen)
            if (i >= 0 && i < y_list_->count()) y_list_->item(i)->setSelected(true);
        y_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    });
    // A click always replaces the chosen set with the clicked row alone, whatever the program
    // marked before.
    connect(y_list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ctx_.state.files.sel_y_chosen_var.set({y_list_->row(item)}); });
}

void FilesTab::update_swatch(const std::optional<std::string>& color) {
    QPalette pal = swatch_->palette();
    // QColor parses the setting's colour name; the fallback is the tab's window colour, not the
    // swatch's own.
    pal.setColor(QPalette::Window, color ? QColor(q(*color)) : palette().color(QPalette::Window));
    swatch_->setPalette(pal);
}

}  // namespace quorvex::gui
