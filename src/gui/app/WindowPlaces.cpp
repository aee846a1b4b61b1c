/*
 * Restores the main window's geometry, right pane width and recent-projects list from the user
 * store when constructed, and writes geometry and pane width back when the window gets a Close
 * event. The recent list is saved by an observer on each change.
 */
#include "gui/app/WindowPlaces.h"

#include <QEvent>
#include <QSplitter>

#include "gui/app/MainWindow.h"
#include "gui/app/UserPlaces.h"

namespace quorvex::gui {

WindowPlaces::WindowPlaces(MainWindow& window) : QObject(&window), window_(window) {
    // With nothing stored, the window keeps the size it was given.
    if (const QByteArray geometry = places::window_geometry(); !geometry.isEmpty()) window.restoreGeometry(geometry);
    if (const int right = places::right_pane_width(); right > 0) window.set_initial_right_width(right);
    Var<RecentProjects>& recent = window.context().state.recent_projects_var;
    // The stored list is set before the observer exists.
    recent.set(RecentProjects(places::recent_projects()));
    recent_ = recent.observe([](const RecentProjects& list) { places::set_recent_projects(list.paths()); });
    window.installEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
    // Only the watched window's Close events are acted on; every event is then passed on
    // unchanged.
    if (watched == &window_ && event->type() == QEvent::Close) keep_window();
    return QObject::eventFilter(watched, event);
}

void WindowPlaces::keep_window() {
    places::set_window_geometry(window_.saveGeometry());
    // A pane never laid out has no width worth keeping.
    if (window_.paned()->width() > 1) places::set_right_pane_width(window_.paned()->sizes().value(1));
}

}  // namespace quorvex::gui
