#pragma once
// The main window: the graph on the left, the nine-tab notebook on the right with the footer
// buttons below it, and the status line across the bottom. It creates the operation
// components, builds the tabs and binds widgets to the AppState; it holds no data itself.

#include <QMainWindow>
#include <memory>

#include "core/app/AppContext.h"
#include "core/app/Debouncer.h"
#include "core/data/FilesController.h"
#include "gui/app/QtScheduler.h"
#include "gui/app/QtUiServices.h"

class QLabel;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace quorvex::gui {

class FilesTab;

inline constexpr int kMinRight = 480;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // ui may be replaced by a scripted fake in tests; nullptr uses the Qt dialogs.
    explicit MainWindow(AppState& state, UiServices* ui = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return ctx_; }
    Debouncer& debouncer() { return debouncer_; }
    QTabWidget* notebook() const { return notebook_; }
    QLabel* status_label() const { return status_label_; }
    FilesTab* files_tab() const { return files_tab_; }
    QSplitter* paned() const { return paned_; }
    // The left pane; the graph's canvas and toolbar go into its layout.
    QVBoxLayout* plot_pane() const { return plot_pane_; }
    // Content widget of a tab page by its text ("ラベル・軸", ...), to be filled by its subsystem.
    QWidget* tab_content(const QString& text) const;

    void open_manage_dialog();
    void show_mathtext_help();
    void reset_window_size();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_ui();
    QWidget* build_right_pane();
    QWidget* build_footer(QWidget* parent);
    void place_initial_sash();

    AppState& state_;
    QtScheduler scheduler_;
    Debouncer debouncer_{scheduler_};
    std::unique_ptr<UiServices> own_ui_;
    AppContext ctx_;
    FilesController files_{ctx_};
    QSplitter* paned_ = nullptr;
    QVBoxLayout* plot_pane_ = nullptr;
    QTabWidget* notebook_ = nullptr;
    FilesTab* files_tab_ = nullptr;
    QLabel* status_label_ = nullptr;
    Subscription status_subscription_;
    bool sash_placed_ = false;
};

}  // namespace quorvex::gui
