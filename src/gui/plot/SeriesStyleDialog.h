#pragma once
// "系列スタイル" of the Files tab: a modal grid with one row per column of the chosen file
// (line style, colour, width, marker, marker size, legend name, axis, reset). The widgets
// only show the editor's rows and pass edits to it; every rule lives in SeriesStyleEditor.

#include <QDialog>
#include <QDoubleSpinBox>
#include <vector>

#include "core/plot/SeriesStyleEditor.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace quorvex::gui {

// A spin box whose text may be empty (an inherited value) and that shows a value in its
// shortest form, so a stored 1.25 is neither rounded nor padded with zeros.
class ValueSpinBox : public QDoubleSpinBox {
public:
    ValueSpinBox(double lo, double hi, QWidget* parent);
    void set_text(const QString& text);
    QString textFromValue(double value) const override;
};

class SeriesStyleDialog : public QDialog {
    Q_OBJECT
public:
    struct RowWidgets {
        QComboBox* linestyle;
        QComboBox* color_mode;
        QFrame* swatch;
        QPushButton* color_button;
        QComboBox* width_mode;
        ValueSpinBox* width;
        QComboBox* marker;
        QComboBox* size_mode;
        ValueSpinBox* size;
        QLineEdit* label;
        QComboBox* axis;
        QPushButton* reset;
    };

    SeriesStyleDialog(plot::SeriesStyleEditor editor, QWidget* parent);

    const plot::SeriesStyleEditor& editor() const { return editor_; }
    const RowWidgets& row_widgets(std::size_t i) const { return rows_.at(i); }
    QPushButton* button(const QString& text) const;

private:
    void build_header(QGridLayout* grid);
    void build_row(QGridLayout* grid, std::size_t i);
    void connect_row(std::size_t i);
    QWidget* build_buttons();
    // Shows row i of the editor in its widgets, without echoing the change back.
    void show_row(std::size_t i);
    void show_all();

    plot::SeriesStyleEditor editor_;
    std::vector<RowWidgets> rows_;
};

// The hook's work: the dialog over `owner` for the file chosen in the Files list, or the
// information message that says why there is none.
void open_series_style_dialog(AppContext& ctx, QWidget* owner);

}  // namespace quorvex::gui
