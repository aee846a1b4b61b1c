/*
 * Keeps each figure window opened through the plot::FigureWindows service under an id handed out
 * from 1 upward. Ids are never reused, since next_id_ only grows. Each window is held by a
 * QPointer, so a window destroyed elsewhere reads as null. Every call looks the window up by id
 * first; for an unknown or vanished id, figure() returns null, and draw() and close() touch no
 * window.
 */
#include "gui/plot/QtFigureWindows.h"

namespace quorvex::gui {

QtFigureWindows::~QtFigureWindows() {
    for (auto& [id, window] : windows_)
        if (window) window->close();
}

plot::FigureWindows::Id QtFigureWindows::open(const std::string& title, double width_in, double height_in, double dpi) {
    auto* window = new FigureWindow(QString::fromStdString(title), width_in, height_in, dpi, parent_);
    window->show();
    const Id id = next_id_++;
    windows_.emplace(id, window);
    return id;
}

FigureWindow* QtFigureWindows::window(Id id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.data();
}

figure::Figure* QtFigureWindows::figure(Id id) {
    FigureWindow* w = window(id);
    return w ? &w->figure() : nullptr;
}

void QtFigureWindows::draw(Id id) {
    if (FigureWindow* w = window(id)) w->draw();
}

void QtFigureWindows::close(Id id) {
    if (FigureWindow* w = window(id)) w->close();
    // The entry is erased even when its window was already gone, so the id drops out of open_ids
    // either way.
    windows_.erase(id);
}

std::vector<plot::FigureWindows::Id> QtFigureWindows::open_ids() const {
    std::vector<Id> out;
    for (const auto& [id, window] : windows_)
        if (window) out.push_back(id);
    return out;
}

}  // namespace quorvex::gui
