#pragma once
// The main window: plot on the left, the tab notebook on the right, the status line below.

#include <QMainWindow>
#include <memory>

#include "core/app/AppState.h"
#include "core/app/Debouncer.h"
#include "gui/app/QtScheduler.h"
#include "gui/app/QtUiServices.h"

class QLabel;
class QSplitter;
class QTabWidget;

namespace quorvex::gui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);

    QTabWidget* notebook() const { return notebook_; }
    QLabel* status_label() const { return status_label_; }
    UiServices& ui() { return ui_; }

private:
    void build_ui();

    AppState& state_;
    QtScheduler scheduler_;
    Debouncer debouncer_{scheduler_};
    QtUiServices ui_;
    QSplitter* paned_ = nullptr;
    QTabWidget* notebook_ = nullptr;
    QLabel* status_label_ = nullptr;
    Subscription status_subscription_;
};

}  // namespace quorvex::gui
