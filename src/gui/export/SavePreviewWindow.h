#pragma once
// The save preview: a window of its own, above the save dialog that owns it, whose canvas
// shows a figure at the output size at 100 dpi. It owns its figure.

#include <QWidget>
#include <memory>

#include "figure/Figure.h"

namespace quorvex::gui {

class FigureCanvas;

class SavePreviewWindow : public QWidget {
    Q_OBJECT
public:
    SavePreviewWindow(const QString& title, double width_in, double height_in, double dpi, QWidget* parent);
    ~SavePreviewWindow() override;

    figure::Figure& figure() { return *figure_; }
    FigureCanvas* canvas() const { return canvas_; }

private:
    std::unique_ptr<figure::Figure> figure_;
    FigureCanvas* canvas_;
};

}  // namespace quorvex::gui
