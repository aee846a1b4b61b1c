#pragma once
// Two-way binding of widgets to Vars: the widget writes the Var as the user edits, and the
// Var's observers update the widget. The binding lives as long as the widget.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Var.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QString;
class QWidget;

namespace quorvex::gui {

// Keeps a Subscription alive for the lifetime of its parent widget.
class SubscriptionHolder : public QObject {
public:
    SubscriptionHolder(QObject* parent, Subscription sub) : QObject(parent), sub_(std::move(sub)) {}

private:
    Subscription sub_;
};

// Runs fn(value) now and after every set(); stops when owner is destroyed.
template <typename T, typename Fn>
void follow(QObject* owner, Var<T>& var, Fn fn) {
    fn(var.get());
    new SubscriptionHolder(owner, var.observe([fn](const T& v) { fn(v); }));
}

// Shows the text in the status line of the window that holds `from` (or owns its dialog).
void report_status(QWidget* from, const QString& text);

void bind(QLineEdit* edit, Var<std::string>& var);
void bind(QComboBox* combo, Var<std::string>& var);  // editable or read-only: the current text
// Spin boxes take a typed number outside their range and bring it to the nearest limit when
// the entry is committed, naming the limit in the status line.
void bind(QSpinBox* spin, Var<int>& var);
void bind(QDoubleSpinBox* spin, Var<double>& var);
void bind(QCheckBox* box, Var<bool>& var);
void bind(QLabel* label, Var<std::string>& var);

// A list widget showing `items`, one row each.
void bind_items(QListWidget* list, Var<std::vector<std::string>>& items);
// Brings the list's current row into view (once the events being handled are done).
void scroll_to_current(QListWidget* list);
// A single-choice list: its rows follow `items`, its selection follows `choice` (-1: none),
// and a row the user picks goes to `on_pick` (which decides what the choice becomes). The
// chosen row is scrolled into view whenever the choice or the rows change.
void bind_choice_list(QListWidget* list, Var<std::vector<std::string>>& items, Var<int>& choice,
                      std::function<void(int)> on_pick);

}  // namespace quorvex::gui
