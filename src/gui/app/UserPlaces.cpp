/*
 * Reads and writes the per-user values through default-constructed QSettings, so each call uses
 * the store of the application's organisation and name. Nothing is cached here; every getter
 * returns what the store holds at that moment.
 */
#include "gui/app/UserPlaces.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace quorvex::gui::places {
namespace {

constexpr const char* kGeometry = "window/geometry";
constexpr const char* kRightPane = "window/right_pane_width";
constexpr const char* kRecent = "recent_projects";

// Titles contain "/" (a group separator to the store), so each becomes one key of its own.
QString folder_key(const QString& dialog_title) {
    // Percent-encoding turns "/" into "%2F" and non-ASCII characters into UTF-8 escapes, so a
    // title with a slash stays one key under file_dialogs/, and the encoded text is plain ASCII
    // that fromLatin1 keeps as it is.
    return "file_dialogs/" + QString::fromLatin1(QUrl::toPercentEncoding(dialog_title));
}

}  // namespace

QByteArray window_geometry() {
    return QSettings().value(kGeometry).toByteArray();
}

void set_window_geometry(const QByteArray& geometry) {
    QSettings().setValue(kGeometry, geometry);
}

int right_pane_width() {
    // toInt yields 0 both when the key is missing and when the stored value is not a number.
    return QSettings().value(kRightPane, 0).toInt();
}

void set_right_pane_width(int width) {
    QSettings().setValue(kRightPane, width);
}

QString last_folder(const QString& dialog_title) {
    return QSettings().value(folder_key(dialog_title)).toString();
}

void remember_folder(const QString& dialog_title, const QString& chosen) {
    // An empty path leaves the folder already remembered for that dialog unchanged.
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    // For a file the absolute path of its parent folder is stored; for a folder, the folder's own
    // absolute path. A relative path resolves against the current directory.
    QSettings().setValue(folder_key(dialog_title), info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

std::vector<std::string> recent_projects() {
    std::vector<std::string> out;
    for (const QString& p : QSettings().value(kRecent).toStringList()) out.push_back(p.toStdString());
    return out;
}

void set_recent_projects(const std::vector<std::string>& paths) {
    QStringList list;
    for (const auto& p : paths) list << QString::fromStdString(p);
    QSettings().setValue(kRecent, list);
}

}  // namespace quorvex::gui::places
