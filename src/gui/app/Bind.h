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

void bind(QLineEdit* edit, Var<std::string>& var);
void bind(QComboBox* combo, Var<std::string>& var);  // editable or read-only: the current text
void bind(QSpinBox* spin, Var<int>& var);
void bind(QDoubleSpinBox* spin, Var<double>& var);
void bind(QCheckBox* box, Var<bool>& var);
void bind(QLabel* label, Var<std::string>& var);

// A list widget showing `items`, one row each.
void bind_items(QListWidget* list, Var<std::vector<std::string>>& items);
// A single-choice list: its rows follow `items`, its selection follows `choice` (-1: none),
// and a row the user picks goes to `on_pick` (which decides what the choice becomes).
void bind_choice_list(QListWidget* list, Var<std::vector<std::string>>& items, Var<int>& choice,
                      std::function<void(int)> on_pick);

}  // namespace quorvex::gui
