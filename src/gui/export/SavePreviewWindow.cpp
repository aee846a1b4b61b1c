/*
 * Builds the save preview as a top-level window that deletes itself on close, holding its own
 * figure at the given inches and dpi and a canvas that draws it. The window starts at the figure's
 * pixel size.
 */
#include "gui/export/SavePreviewWindow.h"

#include <QVBoxLayout>
#include <cmath>

#include "gui/plot/FigureCanvas.h"

namespace quorvex::gui {

SavePreviewWindow::SavePreviewWindow(const QString& title, double width_in, double height_in, double dpi,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), figure_(std::make_unique<figure::Figure>(width_in, height_in, dpi)) {
    // Deletion on close is what nulls the dialog's QPointer to this window. For example, 6.4 × 4.8
    // in at 100 dpi opens at 640 × 480.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    canvas_ = new FigureCanvas(*figure_, this);
    v->addWidget(canvas_);
    // The copy fills the window, one figure pixel to one screen pixel.
    resize(static_cast<int>(std::lround(width_in * dpi)), static_cast<int>(std::lround(height_in * dpi)));
}

SavePreviewWindow::~SavePreviewWindow() = default;

}  // namespace quorvex::gui
