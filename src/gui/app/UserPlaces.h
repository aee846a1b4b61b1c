#pragma once
// What the program remembers per user between sessions, in the toolkit's settings store under
// the application's organisation and name: the window's geometry and sash, the folder each
// file dialog last chose in, and the recent projects. None of it is part of a project.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace quorvex::gui::places {

QByteArray window_geometry();
void set_window_geometry(const QByteArray& geometry);

// Width of the right pane in pixels; 0 when none is remembered.
int right_pane_width();
void set_right_pane_width(int width);

// The folder the file dialog with this title last chose in; empty when none.
QString last_folder(const QString& dialog_title);
// Remembers the folder of a chosen file (or the chosen folder itself) for that dialog.
void remember_folder(const QString& dialog_title, const QString& chosen);

std::vector<std::string> recent_projects();
void set_recent_projects(const std::vector<std::string>& paths);

}  // namespace quorvex::gui::places
