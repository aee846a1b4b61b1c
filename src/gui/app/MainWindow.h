#pragma once
// The main window: the graph on the left, the nine-tab notebook on the right with the footer
// buttons below it, and the status line across the bottom. It creates the operation
// components, builds the tabs and binds widgets to the AppState; it holds no data itself.

#include <QMainWindow>
#include <memory>

#include "core/app/AppContext.h"
#include "core/app/Debouncer.h"
#include "core/data/FilesController.h"
#include "figure/Figure.h"
#include "plot/AxesUpdater.h"
#include "plot/PlotComposer.h"
#include "plot/PlotView.h"
#include "gui/app/QtScheduler.h"
#include "gui/app/QtUiServices.h"

class QLabel;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace quorvex::gui {

class FilesTab;
class FigureCanvas;
class NavigationToolbar;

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
    FigureCanvas* canvas() const { return canvas_; }
    NavigationToolbar* toolbar() const { return toolbar_; }
    plot::PlotView& plot_view() { return view_; }
    plot::PlotComposer& composer() { return composer_; }
    plot::AxesUpdater& axes_updater() { return axes_; }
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
    void connect_plot();

    AppState& state_;
    QtScheduler scheduler_;
    Debouncer debouncer_{scheduler_};
    std::unique_ptr<UiServices> own_ui_;
    AppContext ctx_;
    FilesController files_{ctx_};
    figure::Figure figure_{8.8, 5.6, 100.0};
    plot::PlotView view_{figure_};
    plot::AxesUpdater axes_{ctx_, view_};
    plot::PlotComposer composer_{ctx_, view_, axes_};
    std::vector<Subscription> plot_subscriptions_;
    FigureCanvas* canvas_ = nullptr;
    NavigationToolbar* toolbar_ = nullptr;
    QSplitter* paned_ = nullptr;
    QVBoxLayout* plot_pane_ = nullptr;
    QTabWidget* notebook_ = nullptr;
    FilesTab* files_tab_ = nullptr;
    QLabel* status_label_ = nullptr;
    Subscription status_subscription_;
    bool sash_placed_ = false;
    bool _ms_gothic_ok = false;
};

}  // namespace quorvex::gui
