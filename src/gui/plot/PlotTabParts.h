#pragma once
// Controls the graph's setting tabs are built from: each is bound to its Var and carries the
// Var's name as object name, so a test or a later frame finds it by the setting it shows.

#include <QStringList>
#include <functional>
#include <string>

#include "core/base/Var.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace quorvex::gui {

// The display texts of the line-style and marker tables, in table order.
QStringList line_style_texts();
QStringList marker_texts();

QCheckBox* make_check(QWidget* parent, const QString& text, Var<bool>& var, const char* name);
// A read-only choice of `items`, at least `chars` digits wide.
QComboBox* make_choice(QWidget* parent, const QStringList& items, int chars, Var<std::string>& var, const char* name);
// A text entry `chars` digits wide; Enter runs `on_enter` when given.
QLineEdit* make_entry(QWidget* parent, int chars, Var<std::string>& var, const char* name,
                      std::function<void()> on_enter = {});
// An entry `chars` digits wide where there is room, down to `min_chars` in a narrow pane.
QLineEdit* make_wide_entry(QWidget* parent, int chars, int min_chars, Var<std::string>& var, const char* name);
// A spin box over lo..hi in steps of `step`, showing one decimal.
QDoubleSpinBox* make_spin(QWidget* parent, double lo, double hi, double step, Var<double>& var, const char* name);
// A small sunken patch painted in the colour the Var holds ("#rrggbb").
QFrame* make_swatch(QWidget* parent, Var<std::string>& color, const char* name);
// A caption with its control, kept together as one item of a row that may wrap.
QWidget* captioned(QWidget* parent, const QString& caption, QWidget* control);
// A labelled frame in the theme's style.
QGroupBox* make_frame(QWidget* parent, const QString& title);
// An empty, named place in a page that a frame built elsewhere fills later; it takes no room
// while empty.
QWidget* make_slot(QWidget* parent, const char* name);

}  // namespace quorvex::gui
