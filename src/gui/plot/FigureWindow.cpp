/*
 * Builds a separate window holding its own figure, a canvas and a navigation toolbar under it. The
 * window deletes itself on close. draw() lays the figure out, draws it, then resets the toolbar's
 * history.
 */
#include "gui/plot/FigureWindow.h"

#include <QVBoxLayout>

#include "gui/plot/FigureCanvas.h"
#include "gui/plot/NavigationToolbar.h"

namespace quorvex::gui {

FigureWindow::FigureWindow(const QString& title, double width_in, double height_in, double dpi, QWidget* parent)
    : QWidget(parent, Qt::Window), figure_(std::make_unique<figure::Figure>(width_in, height_in, dpi)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    canvas_ = new FigureCanvas(*figure_, this);
    toolbar_ = new NavigationToolbar(canvas_, this);
    v->addWidget(canvas_, 1);
    v->addWidget(toolbar_);
    // The canvas may shrink to a quarter of its first size, overriding its own minimum: 6 × 4 in
    // at 100 dpi gives 150 × 100.
    canvas_->setMinimumSize(static_cast<int>(width_in * dpi * 0.25), static_cast<int>(height_in * dpi * 0.25));
    // The toolbar's height is added so that the canvas starts at the figure's full pixel size.
    resize(static_cast<int>(width_in * dpi), static_cast<int>(height_in * dpi) + toolbar_->sizeHint().height());
}

FigureWindow::~FigureWindow() = default;

void FigureWindow::draw() {
    figure_->auto_layout = true;
    canvas_->draw();
    // Reset after drawing, so the view just drawn becomes the home view.
    toolbar_->reset_history();
}

}  // namespace quorvex::gui
