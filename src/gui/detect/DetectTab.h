#pragma once
// The Detect tab ("検出"): the list of drawn series, the run and save buttons, the detection
// options and the results table.

#include <QWidget>

#include "core/detect/DetectController.h"

class QFrame;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace quorvex::gui {

class DetectTab : public QWidget {
    Q_OBJECT
public:
    DetectTab(AppContext& ctx, detect::DetectController& det, QWidget* parent = nullptr);

    QListWidget* series_list() const { return series_list_; }
    QTreeWidget* results_table() const { return results_; }
    // The button with this text, for tests.
    QPushButton* button(const QString& text) const;

private:
    QWidget* build_list_buttons();
    QWidget* build_run_buttons();
    QGroupBox* build_options();
    QGroupBox* build_results();
    void bind_selection();
    // "Max色" / "Min色" with its swatch and "色…" button.
    QWidget* colour_chooser(QWidget* parent, const char* text, Var<std::string>& var, const char* which);
    void fill_table(const std::vector<detect::DetectTableRow>& rows);

    AppContext& ctx_;
    detect::DetectController& det_;
    QListWidget* series_list_ = nullptr;
    QTreeWidget* results_ = nullptr;
};

}  // namespace quorvex::gui
