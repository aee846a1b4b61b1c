/*
 * Shows a SeriesStyleEditor in a modal dialog: a header of column titles, then one grid row of
 * widgets per editor row, all inside a scroll area. Data flows both ways through the editor. Each
 * widget signal writes its edit into editor_, and show_row(i) copies the editor's row back into
 * the widgets under signal blockers, so the refresh makes no new edits. Mode switches, the colour
 * choice and the resets call show_row, because they change more than the control that fired. OK
 * calls editor_.ok() before accepting; Cancel calls nothing on the editor.
 */
#include "gui/plot/SeriesStyleDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/NumberFormat.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {

ValueSpinBox::ValueSpinBox(double lo, double hi, QWidget* parent) : QDoubleSpinBox(parent) {
    // Six decimals keep the spin box from rounding a typed value such as 0.125 to the default two
    // decimals; textFromValue still shows it in its shortest form.
    setDecimals(6);
    setRange(lo, hi);
    setSingleStep(0.1);
}

void ValueSpinBox::set_text(const QString& text) {
    // Writing straight into the line edit lets the text be empty for an inherited value, which
    // setValue cannot give; the comparison skips a rewrite, and its textChanged, when nothing
    // differs.
    if (this->text() != text) lineEdit()->setText(text);
}

QString ValueSpinBox::textFromValue(double value) const {
    return q(format_shortest(value));
}

namespace {

using namespace plot;

// A header title and its width in digits.
struct Column {
    const char* title;
    int chars;
};
// Nine titles for grid columns 0 to 8; the reset button in column 9 has none.
constexpr Column kColumns[] = {{"列名", 26},     {"線種", 12},           {"色モード", 16}, {"色", 8}, {"太さ", 16},
                               {"マーカー", 12}, {"マーカーサイズ", 16}, {"凡例名", 20},   {"軸", 10}};

QComboBox* make_combo(QWidget* parent, const QStringList& items, int chars) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    set_char_width(combo, chars);
    // The grid gives columns no more than their minimum once it scrolls sideways; the
    // longest text must still show in full.
    combo->setMinimumWidth(std::max(combo->minimumWidth(), combo->sizeHint().width()));
    return combo;
}

// The inherit text comes first, so index 0 always means inherit and the table's entries follow in
// table order; a three-entry table gives four items.
template <std::size_t N>
QStringList texts_with_inherit(const std::array<StyleEntry, N>& table) {
    QStringList items{QString::fromUtf8(kInheritText.data(), static_cast<int>(kInheritText.size()))};
    for (const auto& e : table) items << QString::fromUtf8(e.text.data(), static_cast<int>(e.text.size()));
    return items;
}

// A string_view need not end in a terminator, so the length is passed explicitly.
QString qv(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A mode combo box beside the spin box it enables, in one cell.
QWidget* pair_cell(QWidget* parent, QComboBox* mode, QWidget* value) {
    auto* cell = new QWidget(parent);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(mode);
    // The value box gets the stretch, so the mode box keeps its width.
    h->addWidget(value, 1);
    return cell;
}

}  // namespace

SeriesStyleDialog::SeriesStyleDialog(SeriesStyleEditor editor, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)) {
    setWindowTitle(qv(kSeriesStyleDialogTitle));
    setModal(true);
    resize(1120, 400);
    auto* v = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // The body follows the scroll area's size until the grid's minimum widths no longer fit; then
    // the area scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* body = new QWidget(scroll);
    auto* grid = new QGridLayout(body);
    build_header(grid);
    rows_.reserve(editor_.rows().size());
    for (std::size_t i = 0; i < editor_.rows().size(); ++i) build_row(grid, i);
    // The header takes row 0 and the editor rows take 1 to n, so the stretch goes on row n + 1 and
    // keeps the rows at the top; three files' columns fill rows 1 to 3 and the stretch sits on row
    // 4.
    grid->setRowStretch(static_cast<int>(editor_.rows().size()) + 1, 1);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);
    v->addWidget(build_buttons());
    // The widgets were created with default contents; show_all fills them from the editor after
    // every row is connected, and its blockers keep that fill from turning into edits.
    show_all();
}

void SeriesStyleDialog::build_header(QGridLayout* grid) {
    int c = 0;
    for (const Column& column : kColumns) {
        auto* label = new QLabel(column.title, grid->parentWidget());
        set_char_width(label, column.chars);
        grid->addWidget(label, 0, c++);
    }
}

void SeriesStyleDialog::build_row(QGridLayout* grid, std::size_t i) {
    QWidget* p = grid->parentWidget();
    // Plus one because grid row 0 is the header.
    const int r = static_cast<int>(i) + 1;
    auto* name = new QLabel(q(editor_.row(i).column), p);
    set_char_width(name, 26);
    // Value-initialised, so every pointer starts null before the widgets are made.
    RowWidgets w{};
    w.linestyle = make_combo(p, texts_with_inherit(kLineStyles), 12);
    w.color_mode = make_combo(p, {qv(kColorInheritText), qv(kColorOverrideText)}, 16);
    w.swatch = new QFrame(p);
    w.swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A square a little larger than the text height, so it lines up with the button beside it.
    w.swatch->setFixedSize(fontMetrics().height() + 6, fontMetrics().height() + 6);
    // Without auto-fill the palette's Window colour set in show_row would not be painted.
    w.swatch->setAutoFillBackground(true);
    w.color_button = new QPushButton("色…", p);
    auto* color_cell = new QWidget(p);
    auto* ch = new QHBoxLayout(color_cell);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(w.swatch);
    ch->addWidget(w.color_button);
    w.width_mode = make_combo(p, {qv(kValueInheritText), qv(kValueSpecifyText)}, 6);
    w.width = new ValueSpinBox(0.1, 20.0, p);
    w.marker = make_combo(p, texts_with_inherit(kMarkers), 12);
    w.size_mode = make_combo(p, {qv(kValueInheritText), qv(kValueSpecifyText)}, 6);
    w.size = new ValueSpinBox(0.1, 36.0, p);
    w.label = new QLineEdit(p);
    set_char_width(w.label, 20);
    w.axis = make_combo(p, {qv(kLeftAxisText), qv(kRightAxisText)}, 10);
    w.reset = new QPushButton("リセット", p);

    grid->addWidget(name, r, 0);
    grid->addWidget(w.linestyle, r, 1);
    grid->addWidget(w.color_mode, r, 2);
    grid->addWidget(color_cell, r, 3);
    grid->addWidget(pair_cell(p, w.width_mode, w.width), r, 4);
    grid->addWidget(w.marker, r, 5);
    grid->addWidget(pair_cell(p, w.size_mode, w.size), r, 6);
    grid->addWidget(w.label, r, 7);
    grid->addWidget(w.axis, r, 8);
    grid->addWidget(w.reset, r, 9);
    // Pushed before connect_row, which reads rows_[i]; rows are built in order, so that is the
    // entry just added.
    rows_.push_back(w);
    connect_row(i);
}

// Every edit goes to the editor; mode switches come back through show_row, since they
// change other controls of the row.
void SeriesStyleDialog::connect_row(std::size_t i) {
    // Each handler captures the index i, not the widgets, and finds its row in the editor by that
    // index.
    const RowWidgets& w = rows_[i];
    connect(w.linestyle, &QComboBox::currentTextChanged, this,
            [this, i](const QString& t) { editor_.edit(i).linestyle_text = to_std(t); });
    // Index 1 is the override item, the second of the two texts.
    connect(w.color_mode, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        editor_.set_color_override(i, index == 1);
        show_row(i);
    });
    connect(w.color_button, &QPushButton::clicked, this, [this, i] {
        // choose_color's result decides whether anything changed; on false the row is not
        // refreshed.
        if (editor_.choose_color(i)) show_row(i);
    });
    connect(w.width_mode, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        editor_.set_width_specified(i, index == 1);
        show_row(i);
    });
    // The text is passed, not the value, so an empty field and the shortest form reach the editor
    // as shown.
    connect(w.width, &QDoubleSpinBox::textChanged, this,
            [this, i](const QString& t) { editor_.edit(i).width = to_std(t); });
    connect(w.marker, &QComboBox::currentTextChanged, this,
            [this, i](const QString& t) { editor_.edit(i).marker_text = to_std(t); });
    connect(w.size_mode, &QComboBox::currentIndexChanged, this, [this, i](int index) {
        editor_.set_size_specified(i, index == 1);
        show_row(i);
    });
    connect(w.size, &QDoubleSpinBox::textChanged, this,
            [this, i](const QString& t) { editor_.edit(i).size = to_std(t); });
    connect(w.label, &QLineEdit::textChanged, this, [this, i](const QString& t) { editor_.edit(i).label = to_std(t); });
    // Index 1 is the right axis.
    connect(w.axis, &QComboBox::currentIndexChanged, this,
            [this, i](int index) { editor_.edit(i).right_axis = index == 1; });
    connect(w.reset, &QPushButton::clicked, this, [this, i] {
        editor_.reset(i);
        show_row(i);
    });
}

QWidget* SeriesStyleDialog::build_buttons() {
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    // Resetting all changes every row, so every row is shown again.
    h->addWidget(make_button(bar, qv(kResetAllText), ButtonStyle::Plain, 0, [this] {
        editor_.reset_all();
        show_all();
    }));
    h->addStretch(1);
    h->addWidget(make_button(bar, "キャンセル", ButtonStyle::Plain, 10, [this] { reject(); }));
    h->addWidget(make_button(bar, "OK", ButtonStyle::ActionPrimary, 10, [this] {
        // The editor's ok() runs before accept(), so its work is done before exec() returns.
        editor_.ok();
        accept();
    }));
    return bar;
}

void SeriesStyleDialog::show_row(std::size_t i) {
    const SeriesStyleRow& row = editor_.row(i);
    const RowWidgets& w = rows_[i];
    // These blockers silence every connected control but the two push buttons, whose clicked
    // signal setEnabled does not emit; they hold until the function returns.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(w.linestyle), QSignalBlocker(w.color_mode), QSignalBlocker(w.width_mode),
        QSignalBlocker(w.width),     QSignalBlocker(w.marker),     QSignalBlocker(w.size_mode),
        QSignalBlocker(w.size),      QSignalBlocker(w.label),      QSignalBlocker(w.axis)};
    // On these non-editable boxes setCurrentText picks the item with that text and leaves the
    // selection as it was when none matches.
    w.linestyle->setCurrentText(q(row.linestyle_text));
    w.color_mode->setCurrentIndex(row.color_override ? 1 : 0);
    w.color_button->setEnabled(row.color_override);
    QPalette pal = w.swatch->palette();
    const QColor color(q(row.color));
    // An unparsable or empty colour text paints the swatch in the dialog's own window colour, so
    // it looks blank.
    pal.setColor(QPalette::Window, color.isValid() ? color : palette().color(QPalette::Window));
    w.swatch->setPalette(pal);
    w.width_mode->setCurrentIndex(row.width_specified ? 1 : 0);
    w.width->setEnabled(row.width_specified);
    w.width->set_text(q(row.width));
    w.marker->setCurrentText(q(row.marker_text));
    w.size_mode->setCurrentIndex(row.size_specified ? 1 : 0);
    w.size->setEnabled(row.size_specified);
    w.size->set_text(q(row.size));
    // Compared first, so an unchanged label is not rewritten.
    if (w.label->text() != q(row.label)) w.label->setText(q(row.label));
    w.axis->setCurrentIndex(row.right_axis ? 1 : 0);
}

void SeriesStyleDialog::show_all() {
    for (std::size_t i = 0; i < rows_.size(); ++i) show_row(i);
}

QPushButton* SeriesStyleDialog::button(const QString& text) const {
    // Returns the first child button whose text matches exactly, e.g. "OK", or null when none
    // does.
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void open_series_style_dialog(AppContext& ctx, QWidget* owner) {
    auto editor = SeriesStyleEditor::for_chosen_file(ctx);
    // An empty result from for_chosen_file opens no dialog.
    if (!editor) return;
    // The editor is moved into the dialog; exec() blocks until the dialog closes, and the dialog
    // is destroyed on return.
    SeriesStyleDialog dialog(std::move(*editor), owner);
    dialog.exec();
}

}  // namespace quorvex::gui
