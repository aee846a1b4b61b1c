#pragma once
// The main window: the graph on the left, the nine-tab notebook on the right with the footer
// buttons below it, and the status line across the bottom. It builds the operation
// components from the composition root with the Qt services, builds the tabs and binds
// widgets to the AppState; it holds no data itself.

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/QtScheduler.h"
#include "gui/app/QtUiServices.h"
#include "gui/plot/QtFigureWindows.h"
#include "plot/AppComponents.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace quorvex::gui {

class AppendixTab;
class FilesTab;
class LabelsAxesTab;
class RangeTicksTab;
class StyleTab;
class SimTab;
class NotesTab;
class FigureCanvas;
class NavigationToolbar;
class QtJobRunner;

inline constexpr int kMinRight = 480;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // ui may be replaced by a scripted fake in tests; nullptr uses the Qt dialogs.
    explicit MainWindow(AppState& state, UiServices* ui = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    plot::AppComponents& components() { return app_; }
    AppContext& context() { return app_.ctx; }
    Debouncer& debouncer() { return app_.debouncer; }
    QTabWidget* notebook() const { return notebook_; }
    QLabel* status_label() const { return status_label_; }
    FilesTab* files_tab() const { return files_tab_; }
    LabelsAxesTab* labels_axes_tab() const { return labels_axes_tab_; }
    RangeTicksTab* range_ticks_tab() const { return range_ticks_tab_; }
    StyleTab* style_tab() const { return style_tab_; }
    AppendixTab* appendix_tab() const { return appendix_tab_; }
    SimTab* sim_tab() const { return sim_tab_; }
    NotesTab* notes_tab() const { return notes_tab_; }
    QSplitter* paned() const { return paned_; }
    FigureCanvas* canvas() const { return canvas_; }
    NavigationToolbar* toolbar() const { return toolbar_; }
    plot::PlotView& plot_view() { return app_.view; }
    plot::PlotComposer& composer() { return app_.composer; }
    plot::AxesUpdater& axes_updater() { return app_.axes; }
    QtFigureWindows& figure_windows() { return windows_; }
    // Runs the reading of large files and the preparation of large graphs.
    QtJobRunner* data_runner() const { return data_runner_; }
    // The left pane; the graph's canvas and toolbar go into its layout.
    QVBoxLayout* plot_pane() const { return plot_pane_; }
    // Content widget of a tab page by its text ("ラベル・軸", ...), to be filled by its subsystem.
    QWidget* tab_content(const QString& text) const;

    void open_manage_dialog();
    void show_mathtext_help();
    void reset_window_size();
    // Width the right pane starts with once the window is shown (546 unless remembered).
    void set_initial_right_width(int width) { initial_right_ = width; }
    // The footer's button with this text.
    QPushButton* footer_button(const QString& text) const;
    // "画像保存": the modal save-image dialog.
    void open_save_image_dialog();
    // Files named on the command line, opened as dropped files are (a project as "プロット読込"
    // loads it, data files as "追加" adds them); added data files are then drawn as "描画"
    // draws. `problems` is shown last on the status line, where the opening cannot cover it.
    void open_at_start(const std::vector<std::string>& paths, std::string problems);

    // Tab builders: each returns the page content of its tab.
    QWidget* build_files_tab(QWidget* parent);
    QWidget* build_labels_axes_tab(QWidget* parent);
    QWidget* build_range_ticks_tab(QWidget* parent);
    QWidget* build_style_tab(QWidget* parent);
    QWidget* build_analysis_tab(QWidget* parent);  // defined with the tab, gui/analysis/AnalysisTab.cpp
    QWidget* build_detect_tab(QWidget* parent);    // defined with the tab, gui/detect/DetectTab.cpp
    QWidget* build_appendix_tab(QWidget* parent);
    QWidget* build_sim_tab(QWidget* parent);
    QWidget* build_notes_tab(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    // Status tips from the controls (a clamped spin box, ...) go to the status line and the
    // log; the stock handling would cover the status line with a temporary message.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_ui();
    QWidget* build_right_pane();
    QWidget* build_footer(QWidget* parent);
    void place_initial_sash();
    void fit_tab_bar();
    void connect_canvas();

    AppState& state_;
    QtScheduler scheduler_;
    std::unique_ptr<UiServices> own_ui_;
    QtFigureWindows windows_{this};
    plot::AppComponents app_;
    FigureCanvas* canvas_ = nullptr;
    NavigationToolbar* toolbar_ = nullptr;
    QtJobRunner* data_runner_ = nullptr;
    QSplitter* paned_ = nullptr;
    QVBoxLayout* plot_pane_ = nullptr;
    QTabWidget* notebook_ = nullptr;
    FilesTab* files_tab_ = nullptr;
    LabelsAxesTab* labels_axes_tab_ = nullptr;
    RangeTicksTab* range_ticks_tab_ = nullptr;
    StyleTab* style_tab_ = nullptr;
    AppendixTab* appendix_tab_ = nullptr;
    SimTab* sim_tab_ = nullptr;
    NotesTab* notes_tab_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* status_label_ = nullptr;
    Subscription status_subscription_;
    bool sash_placed_ = false;
    int initial_right_ = 546;
    int full_tabs_width_ = 0;  // the tab bar's width with the theme's full tab padding
    bool _ms_gothic_ok = false;
};

}  // namespace quorvex::gui
