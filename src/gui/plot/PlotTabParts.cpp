/*
 * Helpers that build the plot tabs' settings controls. Each one creates a Qt widget under the
 * given parent, sets its object name, sizes it in character widths, and links it to a Var through
 * bind or follow from Bind.h. captioned, make_frame and make_slot are layout helpers; captioned
 * moves the control into its own row cell. The line-style and marker lists are the text fields of
 * the StyleTables entries, in table order.
 */
#include "gui/plot/PlotTabParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "core/plot/StyleTables.h"
#include "gui/app/Bind.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

template <std::size_t N>
QStringList texts_of(const std::array<plot::StyleEntry, N>& table) {
    QStringList out;
    // Uses the entry's data and size, so the text needs no terminating null.
    for (const auto& e : table) out << QString::fromUtf8(e.text.data(), static_cast<qsizetype>(e.text.size()));
    return out;
}

int digit_width(const QWidget* w, int chars) {
    // Width of the digit 0 times chars, plus 16 pixels. Example: with a 7 px digit, 20 chars gives
    // 156.
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16;
}

// An entry that asks for its full width where there is room and gives it up in a narrow pane.
class WideEntry : public QLineEdit {
public:
    WideEntry(int chars, int min_chars, QWidget* parent) : QLineEdit(parent), chars_(chars), min_chars_(min_chars) {
        // Expanding but capped at chars digit widths. sizeHint asks for the full width, and
        // minimumSizeHint lets the entry shrink to min_chars. The cap uses the font at
        // construction, while the hints read the font each time they are called.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMaximumWidth(digit_width(this, chars_));
    }
    QSize sizeHint() const override { return {digit_width(this, chars_), QLineEdit::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {digit_width(this, min_chars_), QLineEdit::minimumSizeHint().height()};
    }

private:
    int chars_, min_chars_;
};

}  // namespace

QStringList line_style_texts() {
    return texts_of(plot::kLineStyles);
}

QStringList marker_texts() {
    return texts_of(plot::kMarkers);
}

QCheckBox* make_check(QWidget* parent, const QString& text, Var<bool>& var, const char* name) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    bind(box, var);
    return box;
}

QComboBox* make_choice(QWidget* parent, const QStringList& items, int chars, Var<std::string>& var, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    set_char_width(combo, chars);
    bind(combo, var);
    return combo;
}

QLineEdit* make_entry(QWidget* parent, int chars, Var<std::string>& var, const char* name,
                      std::function<void()> on_enter) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    set_char_width(edit, chars);
    // Pins the maximum to the minimum that set_char_width just produced, so the entry has a fixed
    // width.
    edit->setMaximumWidth(edit->minimumWidth());
    bind(edit, var);
    // on_enter is optional. It is moved into the lambda, and using edit as the connection context
    // ends the connection with the widget.
    if (on_enter) QObject::connect(edit, &QLineEdit::returnPressed, edit, [fn = std::move(on_enter)] { fn(); });
    return edit;
}

QLineEdit* make_wide_entry(QWidget* parent, int chars, int min_chars, Var<std::string>& var, const char* name) {
    QLineEdit* edit = new WideEntry(chars, min_chars, parent);
    edit->setObjectName(name);
    bind(edit, var);
    return edit;
}

QDoubleSpinBox* make_spin(QWidget* parent, double lo, double hi, double step, Var<double>& var, const char* name) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    // Every spin shows one decimal place, whatever its step.
    spin->setDecimals(1);
    spin->setRange(lo, hi);
    spin->setSingleStep(step);
    bind(spin, var);
    return spin;
}

QFrame* make_swatch(QWidget* parent, Var<std::string>& color, const char* name) {
    auto* swatch = new QFrame(parent);
    swatch->setObjectName(name);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Two digit widths wide and the font height plus 4 high. setAutoFillBackground makes the
    // Window colour set below actually paint.
    swatch->setFixedSize(digit_width(swatch, 2), swatch->fontMetrics().height() + 4);
    swatch->setAutoFillBackground(true);
    follow(swatch, color, [swatch](const std::string& c) {
        QPalette pal = swatch->palette();
        const QColor chosen(q(c));
        // A string that is not a valid colour falls back to the parent's Window colour, so the
        // swatch looks empty. parentWidget() is read each time the callback runs; after captioned
        // has moved the swatch, that parent is the caption cell.
        pal.setColor(QPalette::Window,
                     chosen.isValid() ? chosen : swatch->parentWidget()->palette().color(QPalette::Window));
        swatch->setPalette(pal);
    });
    return swatch;
}

QWidget* captioned(QWidget* parent, const QString& caption, QWidget* control) {
    auto* cell = new QWidget(parent);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(caption, cell));
    // Reparents the control into the cell. Callers may add more widgets to the cell's QHBoxLayout
    // afterwards.
    control->setParent(cell);
    h->addWidget(control);
    return cell;
}

QGroupBox* make_frame(QWidget* parent, const QString& title) {
    return new QGroupBox(title, parent);
}

// An empty named container with a margin-less vertical layout, ready to be filled later.
QWidget* make_slot(QWidget* parent, const char* name) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(name);
    auto* v = new QVBoxLayout(slot);
    v->setContentsMargins(0, 0, 0, 0);
    return slot;
}

}  // namespace quorvex::gui
