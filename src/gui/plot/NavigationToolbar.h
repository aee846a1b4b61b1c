#pragma once
// The navigation strip under a canvas: home, back, forward, pan, zoom to a rectangle, save,
// and the data coordinates under the pointer. It works on every axes of the figure and keeps
// a history of views; the first view is the one of the last full drawing.

#include <QWidget>
#include <functional>
#include <vector>

#include "figure/Figure.h"

class QLabel;
class QRubberBand;
class QToolButton;

namespace quorvex::gui {

class FigureCanvas;

class NavigationToolbar : public QWidget {
    Q_OBJECT
public:
    enum class Mode { None, Pan, Zoom };

    NavigationToolbar(FigureCanvas* canvas, QWidget* parent = nullptr);

    // Called after every full drawing: the current limits become home and the history restarts.
    void reset_history();
    void home();
    void back();
    void forward();
    void set_mode(Mode mode);
    Mode mode() const { return mode_; }
    // The save button runs this (the program's own image-save handler).
    std::function<void()> on_save;

    QString coordinates_text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Limits of one axes, which is named by identity: a redraw between two views may have
    // replaced it, and a view must then pass over it, not touch another axes at its address.
    struct AxisView {
        figure::AxesId axes;
        double x0, x1, y0, y1;
    };
    using View = std::vector<AxisView>;

    View current_view() const;
    void apply_view(const View& view);
    void push_current();
    // Figure pixels of a canvas position, and data values of the main axes there.
    QPointF to_figure(const QPointF& widget_pos) const;
    bool inside_axes(const QPointF& figure_pos) const;
    void update_coordinates(const QPointF& widget_pos);
    void pan_by(const QPointF& from, const QPointF& to);
    void zoom_to(const QPointF& a, const QPointF& b);
    void sync_buttons();

    FigureCanvas* canvas_;
    Mode mode_ = Mode::None;
    std::vector<View> history_;
    std::size_t position_ = 0;
    bool dragging_ = false;
    QPointF press_pos_, last_pos_;
    View press_view_;
    QToolButton* pan_button_ = nullptr;
    QToolButton* zoom_button_ = nullptr;
    QLabel* coords_ = nullptr;
    QRubberBand* band_ = nullptr;
    QPoint band_origin_;
};

}  // namespace quorvex::gui
