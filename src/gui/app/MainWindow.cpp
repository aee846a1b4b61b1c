#include "gui/app/MainWindow.h"

#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvex::gui {

MainWindow::MainWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), ui_(this, [this](const std::string& text) { state_.status_var.set(text); }) {
    setWindowTitle(QString("Quorvex %1  with Kelvara").arg(kAppVersion));
    resize(1200, 680);
    setMinimumSize(1050, 595);
    build_ui();
}

void MainWindow::build_ui() {
    paned_ = new QSplitter(Qt::Horizontal, this);
    auto* plot_pane = new QWidget(paned_);
    auto* right = new QWidget(paned_);
    right->setMinimumWidth(480);
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    notebook_ = new QTabWidget(right);
    right_layout->addWidget(notebook_);
    paned_->addWidget(plot_pane);
    paned_->addWidget(right);
    paned_->setStretchFactor(0, 5);
    paned_->setStretchFactor(1, 3);
    setCentralWidget(paned_);

    status_label_ = new QLabel(QString::fromStdString(state_.status_var.get()), this);
    status_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_label_->setContentsMargins(6, 2, 6, 2);
    statusBar()->addWidget(status_label_, 1);
    status_subscription_ = state_.status_var.observe(
        [this](const std::string& text) { status_label_->setText(QString::fromStdString(text)); });
}

}  // namespace quorvex::gui
