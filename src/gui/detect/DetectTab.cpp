/*
 * Builds the detection tab: a wrapping row of list buttons, the multi-select series list, the run
 * and save buttons, the options group and the results table, stacked top to bottom with only the
 * table taking spare height. MainWindow::build_detect_tab is defined here and builds the tab from
 * app_.ctx and app_.detect. Options are bound to fields of ctx_.state.detect; the series lines,
 * the selection and the table rows come from DetectController variables that the widgets follow.
 * kColumns supplies titles, widths and alignments to both the header and fill_table.
 */
#include "gui/detect/DetectTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "figure/Style.h"
#include "gui/app/Bind.h"
#include "gui/app/FlowLayout.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {

QWidget* MainWindow::build_detect_tab(QWidget* parent) {
    return new DetectTab(app_.ctx, app_.detect, parent);
}

namespace {

// One results column: header text, starting width in pixels, and the horizontal alignment used for
// both header and cells.
struct TableColumn {
    const char* title;
    int width;
    Qt::Alignment align;
};

// Seven columns; fill_table indexes this array by cell position, so each table row must have at
// most seven cells.
constexpr TableColumn kColumns[] = {
    {"軸", 40, Qt::AlignHCenter},     {"系列", 130, Qt::AlignLeft}, {"検出", 40, Qt::AlignHCenter},
    {"タイプ", 40, Qt::AlignHCenter}, {"X", 80, Qt::AlignRight},    {"Y", 80, Qt::AlignRight},
    {"Index", 60, Qt::AlignRight},
};

// A label and its control kept together on one line of a wrapping row.
QWidget* labelled(QWidget* parent, const char* label, QWidget* control) {
    // The control is moved into the cell, which is why callers can create controls with no parent
    // and hand them in here.
    auto* cell = new QWidget(parent);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(label, cell));
    control->setParent(cell);
    h->addWidget(control);
    return cell;
}

QCheckBox* check(QWidget* parent, const char* text, Var<bool>& var) {
    auto* box = new QCheckBox(text, parent);
    bind(box, var);
    return box;
}

QLineEdit* entry(QWidget* parent, Var<std::string>& var, int chars) {
    auto* e = new QLineEdit(parent);
    set_char_width(e, chars);
    bind(e, var);
    return e;
}

// Clicking the watched label toggles the check box, as clicking a check box's own text does.
class ToggleOnClick : public QObject {
public:
    // Parented to the label, so the filter is deleted with it; it installs itself on the label it
    // watches.
    ToggleOnClick(QLabel* label, QCheckBox* box) : QObject(label), box_(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any mouse button released over the label toggles the box, and a disabled box is left
        // alone; the event is still passed on to the label.
        if (event->type() == QEvent::MouseButtonRelease && box_->isEnabled()) box_->toggle();
        return QObject::eventFilter(watched, event);
    }

private:
    QCheckBox* box_;
};

// A check box whose long text wraps in a narrow pane; clicking the text toggles it too.
QWidget* wrapping_check(QWidget* parent, const char* text, Var<bool>& var) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // The check box has no text of its own; the word-wrapping label beside it carries the text and
    // takes all spare width.
    auto* box = check(row, "", var);
    auto* label = new QLabel(text, row);
    label->setWordWrap(true);
    new ToggleOnClick(label, box);
    // Top alignment keeps the box beside the first line when the label wraps onto several.
    h->addWidget(box, 0, Qt::AlignTop);
    h->addWidget(label, 1);
    return row;
}

}  // namespace

DetectTab::DetectTab(AppContext& ctx, detect::DetectController& det, QWidget* parent)
    : QWidget(parent), ctx_(ctx), det_(det) {
    setObjectName("Page");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    v->addWidget(build_list_buttons());
    series_list_ = new QListWidget(this);
    // In MultiSelection each click toggles one row without modifier keys.
    series_list_->setSelectionMode(QAbstractItemView::MultiSelection);
    series_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    set_rows(series_list_, 6);
    bind_items(series_list_, det_.det_series_lines_var);
    // Runs after bind_items, so the follow callback can find the items it selects.
    bind_selection();
    v->addWidget(series_list_);
    v->addWidget(build_run_buttons());
    v->addWidget(build_options());
    // Stretch 1 gives the results group all height left over by the other parts.
    v->addWidget(build_results(), 1);
}

QPushButton* DetectTab::button(const QString& text) const {
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QWidget* DetectTab::build_list_buttons() {
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(
        make_button(row, "シリーズ再取得", ButtonStyle::Highlight_1, 0, [this] { det_._det_refresh_series_list(); }));
    flow->addWidget(make_button(row, "選択すべて", ButtonStyle::Plain, 0, [this] { det_.select_all(); }));
    flow->addWidget(make_button(row, "選択解除", ButtonStyle::Plain, 0, [this] { det_.clear_selection(); }));
    return row;
}

QWidget* DetectTab::build_run_buttons() {
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(make_button(row, "検出を実行", ButtonStyle::Highlight_3, 0, [this] { det_._det_run(); }));
    flow->addWidget(
        make_button(row, "結果をCSV保存", ButtonStyle::Highlight_2, 0, [this] { det_._det_save_results(); }));
    return row;
}

// The list's selection and the controller's follow each other; the widget keeps its
// selection when the focus moves away.
void DetectTab::bind_selection() {
    // The blocker stops reselection from emitting itemSelectionChanged back into set_selection;
    // item(r) returns nullptr for a row outside the list, so such rows are skipped.
    follow(series_list_, det_.det_selection_var, [this](const std::vector<int>& rows) {
        const QSignalBlocker block(series_list_);
        series_list_->clearSelection();
        for (const int r : rows)
            if (auto* item = series_list_->item(r)) item->setSelected(true);
    });
    connect(series_list_, &QListWidget::itemSelectionChanged, this, [this] {
        std::vector<int> rows;
        // Rows come in the order selectedItems returns, which need not be ascending.
        for (const auto* item : series_list_->selectedItems()) rows.push_back(series_list_->row(item));
        det_.set_selection(std::move(rows));
    });
}

QGroupBox* DetectTab::build_options() {
    detect::DetectSettings& s = ctx_.state.detect;
    auto* box = new QGroupBox("検出オプション", this);
    auto* v = new QVBoxLayout(box);
    v->setSpacing(2);
    // Each call appends a new FlowLayout to the group, so rows appear in call order, with the
    // wrapping check box placed between the second and third rows.
    const auto row = [&] {
        auto* flow = new FlowLayout;
        v->addLayout(flow);
        return flow;
    };

    auto* target = new QComboBox;
    target->addItems({"左Y軸", "右Y軸", "両方"});
    bind(target, s.det_target_axis_var);
    FlowLayout* r1 = row();
    r1->addWidget(labelled(box, "対象軸：", target));
    r1->addWidget(check(box, "極大（Max）", s.det_find_max_var));
    r1->addWidget(check(box, "極小（Min）", s.det_find_min_var));
    r1->addWidget(check(box, "現在の表示範囲に限定（x軸）", s.det_only_in_view_var));
    r1->addWidget(check(box, "y軸範囲を限定", s.det_only_in_view_y_var));

    auto* pts = new QSpinBox;
    // The minimum distance in points runs from 1 to 9999.
    pts->setRange(1, 9999);
    bind(pts, s.det_min_pts_var);
    FlowLayout* r2 = row();
    r2->addWidget(labelled(box, "最小プロミネンス", entry(nullptr, s.det_min_prom_var, 8)));
    r2->addWidget(labelled(box, "最小距離（点）", pts));
    r2->addWidget(labelled(box, "最小距離（X単位）", entry(nullptr, s.det_min_dx_var, 8)));

    v->addWidget(wrapping_check(box, "検出前にローパスフィルタを適用（解析タブで設定，検出結果は元データを表示）",
                                s.det_use_lpf_var));

    auto* size = new QDoubleSpinBox;
    // Marker size from 4 to 200 in steps of 2, shown with one decimal.
    size->setRange(4.0, 200.0);
    size->setSingleStep(2.0);
    size->setDecimals(1);
    bind(size, s.det_marker_size_var);
    FlowLayout* r3 = row();
    r3->addWidget(check(box, "検出点を図にマーカー表示", s.det_annotate_var));
    r3->addWidget(labelled(box, "マーカーサイズ", size));
    r3->addWidget(colour_chooser(box, "Max色", s.det_color_max_var, "max"));
    r3->addWidget(colour_chooser(box, "Min色", s.det_color_min_var, "min"));
    return box;
}

// Builds caption, swatch and button; which ("max" or "min") tells _det_pick_color which colour to
// change. It is copied into a std::string so the button's callback holds its own copy of the text.
QWidget* DetectTab::colour_chooser(QWidget* parent, const char* text, Var<std::string>& var, const char* which) {
    auto* cell = new QWidget(parent);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(text, cell));
    auto* swatch = new QFrame(cell);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setFixedSize(fontMetrics().height() * 2, fontMetrics().height() + 4);
    swatch->setAutoFillBackground(true);
    follow(swatch, var, [swatch](const std::string& colour) {
        QPalette pal = swatch->palette();
        const auto c = figure::parse_color(colour);
        // A colour that parse_color cannot read shows the cell's background instead, so the swatch
        // looks blank rather than keeping an old colour.
        pal.setColor(QPalette::Window, c ? *c : swatch->parentWidget()->palette().color(QPalette::Window));
        swatch->setPalette(pal);
    });
    h->addWidget(swatch);
    const std::string w = which;
    h->addWidget(make_button(cell, "色…", ButtonStyle::Plain, 0, [this, w] { det_._det_pick_color(w); }));
    return cell;
}

QGroupBox* DetectTab::build_results() {
    auto* box = new QGroupBox("検出結果（上位800行まで表示）", this);
    auto* v = new QVBoxLayout(box);
    results_ = new QTreeWidget(box);
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    results_->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList titles;
    for (const auto& c : kColumns) titles << c.title;
    results_->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        results_->setColumnWidth(i, kColumns[i].width);
        results_->headerItem()->setTextAlignment(i, kColumns[i].align | Qt::AlignVCenter);
    }
    // With the last section not stretched, every column keeps its set width and a wide table
    // scrolls sideways.
    results_->header()->setStretchLastSection(false);
    // At least four text lines high, so the table stays usable when the tab is short.
    results_->setMinimumHeight(fontMetrics().height() * 4);
    follow(results_, det_.det_table_var, [this](const auto& rows) { fill_table(rows); });
    v->addWidget(results_);
    return box;
}

// clear() removes every old row first; the new items are built in full and added in one
// addTopLevelItems call. An empty vector leaves an empty table.
void DetectTab::fill_table(const std::vector<detect::DetectTableRow>& rows) {
    results_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            item->setText(i, q(row[i]));
            // Cell alignment comes from the column's kColumns entry, so numbers stay right-aligned
            // under their headers.
            item->setTextAlignment(i, kColumns[i].align | Qt::AlignVCenter);
        }
        items.push_back(item);
    }
    results_->addTopLevelItems(items);
}

}  // namespace quorvex::gui
