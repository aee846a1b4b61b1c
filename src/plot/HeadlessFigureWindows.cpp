/*
 * Keeps every opened figure in an ordered map keyed by an increasing id, so open_ids lists windows
 * oldest first. Closing erases the entry, after which figure returns nullptr, title returns an
 * empty string and draw_count returns 0.
 */
#include "plot/HeadlessFigureWindows.h"

namespace quorvex::plot {

FigureWindows::Id HeadlessFigureWindows::open(const std::string& title, double width_in, double height_in, double dpi) {
    // Ids start at 1 and are never given out again after a close.
    const Id id = next_id_++;
    windows_.emplace(id, Window{title, std::make_unique<figure::Figure>(width_in, height_in, dpi), 0});
    return id;
}

figure::Figure* HeadlessFigureWindows::figure(Id id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.figure.get();
}

void HeadlessFigureWindows::draw(Id id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    // Nothing is rendered; a draw only turns on automatic layout and is counted.
    it->second.figure->auto_layout = true;
    ++it->second.draws;
}

void HeadlessFigureWindows::close(Id id) {
    // Closing an unknown or already closed id does nothing.
    windows_.erase(id);
}

std::vector<FigureWindows::Id> HeadlessFigureWindows::open_ids() const {
    std::vector<Id> out;
    for (const auto& [id, window] : windows_) out.push_back(id);
    return out;
}

std::string HeadlessFigureWindows::title(Id id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? std::string() : it->second.title;
}

int HeadlessFigureWindows::draw_count(Id id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? 0 : it->second.draws;
}

}  // namespace quorvex::plot
