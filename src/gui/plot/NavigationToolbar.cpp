/*
 * Implements the navigation strip. The constructor adds the buttons and installs the toolbar as an
 * event filter on the canvas, so the canvas's mouse and key events reach eventFilter first. A View
 * is a snapshot of every axes' limits keyed by AxesId. history_ holds views with position_ as the
 * cursor: pan, zoom and home push a view, while back and forward only move the cursor. Pointer
 * positions are converted from canvas pixels to figure pixels before any hit test or limit
 * calculation. For twin axes only the y limits are set.
 */
#include "gui/plot/NavigationToolbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QToolButton>
#include <cmath>

#include "core/base/NumberFormat.h"
#include "gui/plot/FigureCanvas.h"
#include "gui/plot/NavigationIcons.h"

namespace quorvex::gui {
namespace {

using figure::Axis;
using figure::scale_forward;
using figure::scale_inverse;

// Value at a fraction of an axis (0 at the first limit, 1 at the second), in scale space.
double value_at(const Axis& axis, double fraction) {
    // Interpolates linearly in the scale's transformed space, then maps back. With an identity
    // forward map and limits (0, 10), fraction 0.25 gives 2.5. Fractions outside 0..1 extrapolate,
    // and reversed limits work because the fraction is measured from the first limit.
    const auto [v0, v1] = axis.limits();
    const double t0 = scale_forward(axis.scale(), v0), t1 = scale_forward(axis.scale(), v1);
    return scale_inverse(axis.scale(), t0 + (t1 - t0) * fraction);
}

// Limits moved by a fraction of the axis length, keeping their order.
std::pair<double, double> shifted(const Axis& axis, double v0, double v1, double fraction) {
    // Transformed limits that are not finite leave the limits unchanged.
    const double t0 = scale_forward(axis.scale(), v0), t1 = scale_forward(axis.scale(), v1);
    if (!std::isfinite(t0) || !std::isfinite(t1)) return {v0, v1};
    const double d = (t1 - t0) * fraction;
    // d is subtracted, so a drag to the right, which gives a positive fraction, lowers both limits
    // and the content follows the pointer. With identity limits 0..10 and fraction 0.1, the result
    // is (-1, 9).
    return {scale_inverse(axis.scale(), t0 - d), scale_inverse(axis.scale(), t1 - d)};
}

}  // namespace

NavigationToolbar::NavigationToolbar(FigureCanvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(4, 2, 4, 2);
    // Icons by default; a button whose icon cannot be made shows its text instead.
    const auto add = [&](NavigationIcon icon, const QString& text, const QString& tip, auto action,
                         bool checkable = false) {
        auto* b = new QToolButton(this);
        // The text is set even when an icon is drawn, so the text-only fallback and the tooltip
        // have something to show.
        b->setText(text);
        b->setToolTip(tip);
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        const QIcon drawn = navigation_icon(icon);
        if (!drawn.isNull()) {
            b->setIcon(drawn);
            b->setIconSize(QSize(20, 20));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        connect(b, &QToolButton::clicked, this, action);
        h->addWidget(b);
        return b;
    };
    add(NavigationIcon::Home, "ホーム", "元の表示に戻す（h）", [this] { home(); });
    add(NavigationIcon::Back, "◀ 戻る", "前の表示（c）", [this] { back(); });
    add(NavigationIcon::Forward, "進む ▶", "次の表示（v）", [this] { forward(); });
    // Pan and zoom toggle their own mode and clear the other one. A checkable QToolButton flips
    // itself on click, but set_mode then calls sync_buttons, so both buttons end up matching
    // mode_.
    pan_button_ = add(
        NavigationIcon::Pan, "パン", "左ドラッグで移動（p）",
        [this] { set_mode(mode_ == Mode::Pan ? Mode::None : Mode::Pan); }, true);
    zoom_button_ = add(
        NavigationIcon::Zoom, "ズーム", "矩形で拡大（o）",
        [this] { set_mode(mode_ == Mode::Zoom ? Mode::None : Mode::Zoom); }, true);
    add(NavigationIcon::Save, "保存", "画像を保存（Ctrl+S）", [this] {
        if (on_save) on_save();
    });
    h->addStretch(1);
    coords_ = new QLabel(this);
    h->addWidget(coords_);
    // Mouse tracking makes move events arrive with no button held, which the coordinate readout
    // needs. StrongFocus lets the canvas take focus and receive the shortcut keys.
    canvas_->setMouseTracking(true);
    canvas_->setFocusPolicy(Qt::StrongFocus);
    canvas_->installEventFilter(this);
    // The history starts with the limits the canvas has at construction.
    reset_history();
}

NavigationToolbar::View NavigationToolbar::current_view() const {
    View view;
    for (const auto& axes : canvas_->figure().axes()) {
        const auto [x0, x1] = axes->xaxis().limits();
        const auto [y0, y1] = axes->yaxis().limits();
        view.push_back({axes->id(), x0, x1, y0, y1});
    }
    return view;
}

// An entry whose axes id is no longer in the figure is skipped. draw_idle schedules a single
// redraw after all the limits are set.
void NavigationToolbar::apply_view(const View& view) {
    for (const auto& v : view) {
        figure::Axes* axes = canvas_->figure().find_axes(v.axes);
        if (!axes) continue;
        if (!axes->is_twin()) axes->xaxis().set_limits(v.x0, v.x1);
        axes->yaxis().set_limits(v.y0, v.y1);
    }
    canvas_->draw_idle();
}

void NavigationToolbar::reset_history() {
    history_ = {current_view()};
    position_ = 0;
}

void NavigationToolbar::push_current() {
    // Drops the views ahead of the cursor, then appends the current one. Example: with 4 views and
    // position 1, the history is cut to 2, becomes 3, and position is 2.
    history_.resize(position_ + 1);
    history_.push_back(current_view());
    position_ = history_.size() - 1;
}

void NavigationToolbar::home() {
    if (history_.empty()) return;
    // home pushes after applying, so back then returns to the view from before home. reset_history
    // always leaves one entry, so the empty check is only a guard.
    apply_view(history_.front());
    push_current();
}

void NavigationToolbar::back() {
    // position_ is unsigned, so checking 0 before decrementing avoids wrapping around.
    if (position_ == 0) return;
    apply_view(history_[--position_]);
}

void NavigationToolbar::forward() {
    if (position_ + 1 >= history_.size()) return;
    apply_view(history_[++position_]);
}

void NavigationToolbar::set_mode(Mode mode) {
    mode_ = mode;
    sync_buttons();
    canvas_->setCursor(mode == Mode::Pan ? Qt::OpenHandCursor : mode == Mode::Zoom ? Qt::CrossCursor : Qt::ArrowCursor);
}

void NavigationToolbar::sync_buttons() {
    pan_button_->setChecked(mode_ == Mode::Pan);
    zoom_button_->setChecked(mode_ == Mode::Zoom);
}

QPointF NavigationToolbar::to_figure(const QPointF& p) const {
    const QSizeF size = canvas_->figure().size_px();
    // std::max(1, …) avoids dividing by zero when the canvas has no width or height. Example: for
    // a figure 800 px wide on a canvas 400 px wide, x = 100 maps to 200.
    return QPointF(p.x() * size.width() / std::max(1, canvas_->width()),
                   p.y() * size.height() / std::max(1, canvas_->height()));
}

bool NavigationToolbar::inside_axes(const QPointF& f) const {
    return canvas_->figure().axes_box().contains(f);
}

QString NavigationToolbar::coordinates_text() const {
    return coords_->text();
}

void NavigationToolbar::update_coordinates(const QPointF& widget_pos) {
    figure::Figure& fig = canvas_->figure();
    figure::Axes* ax = fig.main_axes();
    const QPointF f = to_figure(widget_pos);
    if (!ax || !inside_axes(f)) {
        coords_->clear();
        return;
    }
    const QRectF box = fig.axes_box();
    // fy counts from the box's bottom because widget y grows downward. Example: for a box with
    // left 100 and width 400, f.x = 300 gives fx = 0.5.
    const double fx = (f.x() - box.left()) / box.width(), fy = (box.bottom() - f.y()) / box.height();
    QString text = QString("x=%1  y=%2")
                       .arg(QString::fromStdString(format_general(value_at(ax->xaxis(), fx), 6)),
                            QString::fromStdString(format_general(value_at(ax->yaxis(), fy), 6)));
    // The twin's value uses the same vertical fraction, read on its own y axis.
    if (figure::Axes* twin = fig.twin_of(*ax))
        text += QString("  右y=%1").arg(QString::fromStdString(format_general(value_at(twin->yaxis(), fy), 6)));
    coords_->setText(text);
}

void NavigationToolbar::pan_by(const QPointF& from, const QPointF& to) {
    const QRectF box = canvas_->figure().axes_box();
    // dy is from minus to, so dragging up gives a positive fraction.
    const double dx = (to.x() - from.x()) / box.width(), dy = (from.y() - to.y()) / box.height();
    // Works from press_view_, the limits at the press, not the current ones. Each move therefore
    // sets the total offset since the press instead of adding step upon step.
    for (const auto& v : press_view_) {
        figure::Axes* axes = canvas_->figure().find_axes(v.axes);
        if (!axes) continue;  // redrawn while dragging
        if (!axes->is_twin()) {
            const auto [x0, x1] = shifted(axes->xaxis(), v.x0, v.x1, dx);
            axes->xaxis().set_limits(x0, x1);
        }
        const auto [y0, y1] = shifted(axes->yaxis(), v.y0, v.y1, dy);
        axes->yaxis().set_limits(y0, y1);
    }
    canvas_->draw_idle();
}

void NavigationToolbar::zoom_to(const QPointF& a, const QPointF& b) {
    const QRectF box = canvas_->figure().axes_box();
    // A click or a sliver is not a zoom: users often press and release by accident.
    if (std::abs(a.x() - b.x()) < 5 || std::abs(a.y() - b.y()) < 5) return;
    const double fx0 = (std::min(a.x(), b.x()) - box.left()) / box.width();
    const double fx1 = (std::max(a.x(), b.x()) - box.left()) / box.width();
    // The lower screen edge, at the larger y, becomes the lower data fraction fy0.
    const double fy0 = (box.bottom() - std::max(a.y(), b.y())) / box.height();
    const double fy1 = (box.bottom() - std::min(a.y(), b.y())) / box.height();
    // Maps each rectangle edge through the current limits. Example: for a box with left 0 and
    // width 400, a drag from x 100 to 300 gives 0.25..0.75, and an identity axis 0..8 becomes
    // 2..6.
    for (const auto& axes : canvas_->figure().axes()) {
        if (!axes->is_twin()) {
            const Axis& x = axes->xaxis();
            const double x0 = value_at(x, fx0), x1 = value_at(x, fx1);
            axes->xaxis().set_limits(x0, x1);
        }
        const Axis& y = axes->yaxis();
        const double y0 = value_at(y, fy0), y1 = value_at(y, fy1);
        axes->yaxis().set_limits(y0, y1);
    }
    push_current();
    canvas_->draw_idle();
}

bool NavigationToolbar::eventFilter(QObject* watched, QEvent* event) {
    // Events for any other object pass through untouched.
    if (watched != canvas_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPointF f = to_figure(e->position());
            // Anything other than a left press inside the axes in Pan or Zoom mode goes on to the
            // canvas.
            if (e->button() != Qt::LeftButton || mode_ == Mode::None || !inside_axes(f)) return false;
            dragging_ = true;
            press_pos_ = last_pos_ = f;
            press_view_ = current_view();
            if (mode_ == Mode::Zoom) {
                // Created once, on first use, as a child of the canvas. band_origin_ is therefore
                // in canvas pixels, while press_pos_ is in figure pixels.
                if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, canvas_);
                band_origin_ = e->position().toPoint();
                band_->setGeometry(QRect(band_origin_, QSize()));
                band_->show();
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The readout is updated on every move, whether or not a drag is under way.
            update_coordinates(e->position());
            if (!dragging_) return false;
            last_pos_ = to_figure(e->position());
            if (mode_ == Mode::Pan) pan_by(press_pos_, last_pos_);
            if (mode_ == Mode::Zoom && band_)
                band_->setGeometry(QRect(band_origin_, e->position().toPoint()).normalized());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Releasing another button during a drag is passed through, and dragging_ stays set.
            if (!dragging_ || e->button() != Qt::LeftButton) return false;
            dragging_ = false;
            if (band_) band_->hide();
            last_pos_ = to_figure(e->position());
            if (mode_ == Mode::Pan) {
                // A final pan to the release point, then one history entry for the whole drag.
                pan_by(press_pos_, last_pos_);
                push_current();
            } else if (mode_ == Mode::Zoom) {
                zoom_to(press_pos_, last_pos_);
            }
            return true;
        }
        case QEvent::Leave:
            // Returns false so the canvas still sees the leave.
            coords_->clear();
            return false;
        case QEvent::KeyPress: {
            // The keys of the common plotting tools' navigation.
            auto* e = static_cast<QKeyEvent*>(event);
            // Checked before the single-key cases.
            if (e->matches(QKeySequence::Save)) {
                if (on_save) on_save();
                return true;
            }
            switch (e->key()) {
                case Qt::Key_H:
                case Qt::Key_R:
                case Qt::Key_Home:
                    home();
                    return true;
                case Qt::Key_C:
                case Qt::Key_Left:
                case Qt::Key_Backspace:
                    back();
                    return true;
                case Qt::Key_V:
                case Qt::Key_Right:
                    forward();
                    return true;
                case Qt::Key_P:
                    set_mode(mode_ == Mode::Pan ? Mode::None : Mode::Pan);
                    return true;
                case Qt::Key_O:
                    set_mode(mode_ == Mode::Zoom ? Mode::None : Mode::Zoom);
                    return true;
                // Escape clears the mode, which also unchecks both buttons and restores the arrow
                // cursor.
                case Qt::Key_Escape:
                    set_mode(Mode::None);
                    return true;
                default:
                    return false;
            }
        }
        default:
            return false;
    }
}

}  // namespace quorvex::gui
