/*
 * Builds the application's main window. The left side of a splitter holds the figure canvas and
 * its navigation toolbar. The right side holds a notebook whose pages come from the kTabs table
 * through member-function builders, plus a footer of action buttons. Construction has a fixed
 * order. The UI services are created inside app_'s initializer, and the widgets are built next.
 * The canvas hooks, drop handler, button keys and job runner are connected after that, and the
 * undo history session starts last. The status line follows state.status_var, and status-tip
 * events are logged instead of shown. The tab bar switches to compact padding when the notebook is
 * too narrow, and the splitter's initial position is set only once the window has a real width.
 */
#include "gui/app/MainWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/Log.h"
#include "core/data/DroppedFiles.h"
#include "figure/text/Fonts.h"
#include "figure/text/MathTextHelp.h"
#include "gui/app/ButtonKeys.h"
#include "gui/app/DropHandler.h"
#include "gui/app/QtJobRunner.h"
#include "gui/app/ReadDefaultsDialog.h"
#include "gui/app/ScrollPage.h"
#include "gui/app/Theme.h"
#include "gui/app/UndoControls.h"
#include "gui/appendix/AppendixTab.h"
#include "gui/appendix/NotesTab.h"
#include "gui/cvseg/CvSegBlock.h"
#include "gui/data/FilesTab.h"
#include "gui/export/SaveImageDialog.h"
#include "gui/plot/FigureCanvas.h"
#include "gui/plot/FunctionPlotGroup.h"
#include "gui/plot/LabelsAxesTab.h"
#include "gui/plot/NavigationToolbar.h"
#include "gui/plot/RangeTicksTab.h"
#include "gui/plot/RegressionFrame.h"
#include "gui/plot/ScaleArrowEditor.h"
#include "gui/plot/SeriesStyleDialog.h"
#include "gui/plot/StyleTab.h"
#include "gui/sim/SimTab.h"

namespace quorvex::gui {
namespace {

// A page whose builder is null stays empty until its subsystem fills it.
struct TabSpec {
    // The label text is also the key that tab_content looks pages up by.
    const char* text;
    bool scrollable;
    bool natural;  // wheel direction of a scrollable page
    // The builder receives the scroll page's content widget for scrollable tabs and the notebook
    // otherwise.
    QWidget* (MainWindow::*build)(QWidget* parent);
};

// The notebook's tabs, in order. Scrollable pages use the natural wheel direction except Notes.
constexpr TabSpec kTabs[] = {
    {"ファイル", false, false, &MainWindow::build_files_tab},
    {"ラベル・軸", true, true, &MainWindow::build_labels_axes_tab},
    {"範囲・目盛", true, true, &MainWindow::build_range_ticks_tab},
    {"スタイル", true, true, &MainWindow::build_style_tab},
    {"検出", false, false, &MainWindow::build_detect_tab},
    {"解析", true, true, &MainWindow::build_analysis_tab},
    {"メモ", true, false, &MainWindow::build_notes_tab},
    {"付録", false, false, &MainWindow::build_appendix_tab},
    {"シム", true, true, &MainWindow::build_sim_tab},
};

// When services are given, own is left unset. Otherwise, QtUiServices are created and own keeps
// them, and their status messages go to status_var. open_save_image_dialog tests own_ui_ to tell
// the two cases apart.
UiServices& make_ui(MainWindow* window, UiServices* given, std::unique_ptr<UiServices>& own, AppState& state) {
    if (given) return *given;
    own = std::make_unique<QtUiServices>(window, [&state](const std::string& text) { state.status_var.set(text); });
    return *own;
}

}  // namespace

MainWindow::MainWindow(AppState& state, UiServices* ui, QWidget* parent)
    : QMainWindow(parent), state_(state), app_(state, {make_ui(this, ui, own_ui_, state), scheduler_, windows_}) {
    setWindowTitle(QString("Quorvex %1  with Kelvara").arg(kAppVersion));
    resize(1200, 680);
    setMinimumSize(1050, 595);
    // The result is kept so that a missing font can be reported once the window is running.
    _ms_gothic_ok = figure::text::set_ms_gothic_font();
    build_ui();
    connect_canvas();
    // Files dropped anywhere on the window go to the files controller.
    new DropHandler(this, [this](const std::vector<std::string>& paths) { app_.files.open_dropped(paths); });
    // This must come after build_ui, because the keys look up the footer and files-tab buttons by
    // their labels.
    install_button_keys(*this);
    // Large files are read, and large graphs prepared, away from the window's thread; a read
    // that takes more than a second can be cancelled.
    data_runner_ = new QtJobRunner(this, std::chrono::seconds(1));
    app_.files.set_runner(data_runner_);
    app_.composer.set_runner(data_runner_);
    app_.ctx.hooks.open_series_style_dialog = [this] { open_series_style_dialog(app_.ctx, this); };
    // The session starts only after every widget has been built and bound, so the initial values
    // do not become an undo step.
    app_.history.begin_session();  // building the widgets is no step
    if (!_ms_gothic_ok) {
        // The warning is deferred by 100 ms, so it is shown from the event loop rather than from
        // inside the constructor.
        QTimer::singleShot(100, this, [this] {
            app_.ctx.ui.show_warning("フォント",
                                     "MS Gothic が見つかりませんでした。既定フォントで表示します。\n"
                                     "（Windows以外、または最小構成の環境だと発生することがあります）");
        });
    }
}

// The main graph draws on the canvas; the toolbar's save button is the image-save operation.
void MainWindow::connect_canvas() {
    // request_redraw draws when the canvas is idle. draw_now draws at once and then resets the
    // toolbar's history.
    app_.view.request_redraw = [this] { canvas_->draw_idle(); };
    app_.view.draw_now = [this] {
        canvas_->draw();
        toolbar_->reset_history();
    };
    // The toolbar, the footer button and Ctrl+S all go through hooks.save_figure, which opens the
    // save-image dialog.
    toolbar_->on_save = [this] { app_.ctx.hooks.save_figure(); };
    app_.ctx.hooks.save_figure = [this] { open_save_image_dialog(); };
}

// The dialog's own file dialogs and messages belong to it, unless the window was given
// scripted services.
void MainWindow::open_save_image_dialog() {
    // Passing nullptr lets the dialog use its own file dialogs; given services are passed on so
    // scripted runs stay scripted.
    SaveImageDialog dialog(app_, own_ui_ ? nullptr : &app_.ctx.ui, this);
    dialog.exec();
}

void MainWindow::open_at_start(const std::vector<std::string>& paths, std::string problems) {
    // The files are plotted after opening only if at least one dropped path sorts as a data file.
    // Any start-up problems are put on the status line once opening is done.
    const bool draw = !sort_dropped_files(paths).data_files.empty();
    app_.files.open_dropped(paths, [this, draw, problems = std::move(problems)] {
        if (draw) app_.ctx.hooks.plot();
        if (!problems.empty()) state_.status_var.set(problems);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::build_ui() {
    paned_ = new QSplitter(Qt::Horizontal, this);
    // Neither pane can be dragged down to zero width.
    paned_->setChildrenCollapsible(false);
    auto* left = new QWidget(paned_);
    plot_pane_ = new QVBoxLayout(left);
    plot_pane_->setContentsMargins(0, 0, 0, 0);
    canvas_ = new FigureCanvas(app_.figure, left);
    plot_pane_->addWidget(canvas_, 1);
    toolbar_ = new NavigationToolbar(canvas_, left);
    plot_pane_->addWidget(toolbar_);
    paned_->addWidget(left);
    paned_->addWidget(build_right_pane());
    // When the window is resized, the extra width is shared 5:3 between the plot and the right
    // pane.
    paned_->setStretchFactor(0, 5);
    paned_->setStretchFactor(1, 3);
    setCentralWidget(paned_);

    // The label starts from the current status text, and the subscription below keeps it updated.
    status_label_ = new QLabel(QString::fromStdString(state_.status_var.get()), this);
    status_label_->setObjectName("StatusLine");
    status_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_label_->setContentsMargins(6, 2, 6, 2);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(status_label_, 1);
    // The subscription is held as a member, so updates stop when the window is destroyed.
    status_subscription_ = state_.status_var.observe(
        [this](const std::string& text) { status_label_->setText(QString::fromStdString(text)); });
}

QWidget* MainWindow::build_right_pane() {
    auto* right = new QWidget(paned_);
    right->setMinimumWidth(kMinRight);
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    notebook_ = new QTabWidget(right);
    for (const auto& tab : kTabs) {
        QWidget* page = nullptr;
        if (tab.scrollable) {
            auto* scroll = new ScrollPage(tab.natural, notebook_);
            // A scrollable page places the built widget inside its content layout; a scrollable
            // tab without a builder stays an empty scroll page.
            if (tab.build) scroll->content()->layout()->addWidget((this->*tab.build)(scroll->content()));
            page = scroll;
        } else if (tab.build) {
            page = (this->*tab.build)(notebook_);
        } else {
            page = new QWidget(notebook_);
            page->setObjectName("Page");
            new QVBoxLayout(page);
        }
        notebook_->addTab(page, tab.text);
    }
    // The filter catches the notebook's resizes, so fit_tab_bar can switch the tab padding.
    notebook_->installEventFilter(this);
    v->addWidget(notebook_, 1);
    v->addWidget(build_footer(right));
    return right;
}

QWidget* MainWindow::build_files_tab(QWidget* parent) {
    files_tab_ = new FilesTab(
        app_.ctx, app_.files, [this] { open_manage_dialog(); }, [this] { app_.ctx.hooks.clear_current_plot(); },
        parent);
    return files_tab_;
}

QWidget* MainWindow::build_labels_axes_tab(QWidget* parent) {
    labels_axes_tab_ = new LabelsAxesTab(
        app_.ctx, app_.axes, [this] { show_mathtext_help(); }, parent);
    return labels_axes_tab_;
}

QWidget* MainWindow::build_range_ticks_tab(QWidget* parent) {
    range_ticks_tab_ = new RangeTicksTab(app_.ctx, app_.axes, parent);
    range_ticks_tab_->scale_arrow_slot()->layout()->addWidget(new ScaleArrowEditor(app_.ctx, app_.scale_arrows));
    return range_ticks_tab_;
}

QWidget* MainWindow::build_style_tab(QWidget* parent) {
    style_tab_ = new StyleTab(app_.ctx, parent);
    auto* regression = new RegressionFrame(app_.ctx);
    style_tab_->regression_slot()->layout()->addWidget(regression);
    // The composer's report lines are joined with newlines; for example, ["a", "b"] becomes
    // "a\nb".
    app_.composer.hooks.refill_fit_report = [regression](const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
        regression->_update_fit_report_text(text);
    };
    style_tab_->function_plot_slot()->layout()->addWidget(new FunctionPlotGroup(app_.ctx, app_.function_plot));
    QWidget* cvseg = style_tab_->cvseg_slot();
    cvseg->layout()->addWidget(new CvSegBlock(app_.ctx, app_.cvseg, cvseg));
    return style_tab_;
}

QWidget* MainWindow::build_appendix_tab(QWidget* parent) {
    appendix_tab_ = new AppendixTab(app_.ctx, app_.appendix, parent);
    return appendix_tab_;
}

QWidget* MainWindow::build_sim_tab(QWidget* parent) {
    sim_tab_ = new SimTab(app_.ctx, app_.sim, parent);
    return sim_tab_;
}

// The Notes page scrolls with the wheel alone, and its memo area takes the height left.
QWidget* MainWindow::build_notes_tab(QWidget* parent) {
    // The loop finds the nearest enclosing scroll area and turns its vertical scroll bar off.
    for (QWidget* w = parent; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            break;
        }
    }
    // Clearing the content layout's alignment lets the notes widget take the full height instead
    // of being packed to one edge.
    parent->layout()->setAlignment(Qt::Alignment());
    notes_tab_ = new NotesTab(state_.notes, parent);
    return notes_tab_;
}

QWidget* MainWindow::build_footer(QWidget* parent) {
    auto* footer = footer_ = new QWidget(parent);
    footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* h = new QHBoxLayout(footer);
    // At least 44 pixels high, and more if the buttons ask for it: a fixed minimum on the
    // widget would let a short window squeeze the buttons below their text.
    const QMargins margins = h->contentsMargins();
    // The strut keeps the footer at least 44 pixels high, margins included; for example, margins
    // of 11 at top and bottom give a strut of 22.
    h->addStrut(std::max(0, 44 - margins.top() - margins.bottom()));
    const auto add = [&](const char* text, ButtonStyle style, int stretch, std::function<void()> action) {
        auto* b = new QPushButton(text, footer);
        set_button_style(b, style);
        // Buttons given a stretch expand to share the extra width; the others keep their preferred
        // width.
        b->setSizePolicy(stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        h->addWidget(b, stretch);
    };
    Hooks& hooks = app_.ctx.hooks;
    // The hooks are captured by reference and looked up at each click, so hooks assigned later,
    // such as save_figure in connect_canvas, take effect.
    add("描画", ButtonStyle::ActionPrimary, 1, [&hooks] { hooks.plot(); });
    add("画像保存", ButtonStyle::ActionSecondary, 1, [&hooks] { hooks.save_figure(); });
    add("オートXY", ButtonStyle::ActionQuaternary, 0, [&hooks] { hooks.reset_axis_limits_to_data(); });
    h->addWidget(new UndoControls(app_.history, this, footer));
    h->addStretch(0);
    add("最小", ButtonStyle::ActionQuaternary, 0, [this] {
        showNormal();
        // 1050 by 595 is the window's minimum size, so this shrinks the window as far as it
        // allows.
        resize(1050, 595);
    });
    add("標準", ButtonStyle::ActionQuaternary, 0, [this] { reset_window_size(); });
    return footer;
}

QPushButton* MainWindow::footer_button(const QString& text) const {
    // The button is found by its label, and null is returned when no button matches;
    // install_button_keys depends on the labels used in build_footer.
    for (auto* b : footer_->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QWidget* MainWindow::tab_content(const QString& text) const {
    for (int i = 0; i < notebook_->count(); ++i) {
        if (notebook_->tabText(i) != text) continue;
        QWidget* page = notebook_->widget(i);
        // A scroll page is looked through to its content, so callers get the widget the builder
        // filled.
        if (auto* scroll = qobject_cast<ScrollPage*>(page)) return scroll->content();
        return page;
    }
    return nullptr;
}

void MainWindow::open_manage_dialog() {
    ReadDefaultsDialog dialog(state_.read_defaults, this);
    dialog.exec();
}

void MainWindow::show_mathtext_help() {
    app_.ctx.ui.show_info(figure::text::mathtext_help_title().toStdString(),
                          figure::text::mathtext_help_text().toStdString());
}

void MainWindow::reset_window_size() {
    try {
        if (isFullScreen()) showNormal();
        if (isMaximized()) showNormal();
        resize(1200, 680);
        // Pending events are processed so the restore and the resize take effect before the method
        // returns.
        QApplication::processEvents();
    } catch (const std::exception& e) {
        log::exception("reset_window_size error", e);
    }
}

bool MainWindow::event(QEvent* event) {
    // Every status tip is consumed here, so QMainWindow never puts it in its status bar. Non-empty
    // tips are logged; empty ones, sent when the pointer leaves a widget, are dropped.
    if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (!tip.isEmpty()) _log(state_, tip.toStdString());
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event still reaches the base filter, so the notebook handles its resize normally.
    if (watched == notebook_ && event->type() == QEvent::Resize) fit_tab_bar();
    return QMainWindow::eventFilter(watched, event);
}

// All nine tabs stay in sight: where the pane is too narrow for the theme's tab padding, the
// tabs draw with less of it rather than hiding some behind scroll arrows.
void MainWindow::fit_tab_bar() {
    QTabBar* bar = notebook_->tabBar();
    // The full-padding width is measured once, while the normal style still applies, and then
    // cached.
    if (full_tabs_width_ == 0) {
        bar->ensurePolished();
        full_tabs_width_ = bar->sizeHint().width();
    }
    // Compact padding is used whenever the full tabs are wider than the notebook.
    const bool compact = full_tabs_width_ > notebook_->width();
    // The tab bar is repolished only when the state actually changes, which avoids a restyle on
    // every resize.
    if (notebook_->property("compactTabs").toBool() == compact) return;
    notebook_->setProperty("compactTabs", compact);
    // Unpolishing and then polishing makes the style sheet re-evaluate its selectors on the
    // compactTabs property.
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);
    bar->updateGeometry();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The sash is placed from the event loop after the first show, and only once.
    if (!sash_placed_) QTimer::singleShot(0, this, [this] { place_initial_sash(); });
}

// The right pane starts 546 pixels wide (or as wide as remembered) once the window has its
// real size.
void MainWindow::place_initial_sash() {
    const int total = paned_->width();
    // A width of 1 or less means the splitter has not been laid out yet, so the method tries again
    // 10 ms later.
    if (total <= 1) {
        QTimer::singleShot(10, this, [this] { place_initial_sash(); });
        return;
    }
    sash_placed_ = true;
    // The right pane gets at least kMinRight and at most the total width. For example, with a
    // total of 1200, initial_right_ at 546 and a 5-pixel handle, the sizes are 649 and 546.
    const int right = std::min(total, std::max(initial_right_, kMinRight));
    paned_->setSizes({std::max(0, total - paned_->handleWidth() - right), right});
}

}  // namespace quorvex::gui
