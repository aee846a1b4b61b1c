/*
 * Implements the UI services with Qt's static dialogs, all parented to the given widget. The file
 * dialogs share helpers: the filters are joined into Qt's filter string, the start folder comes
 * from the caller or from places by dialog title, and the chosen folder is remembered under that
 * title. A cancelled dialog gives an empty list or nullopt.
 */
#include "gui/app/QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "gui/app/UserPlaces.h"
#include "gui/app/Widgets.h"

namespace quorvex::gui {
namespace {

QString filter_text(const std::vector<FileFilter>& filters) {
    QStringList parts;
    // Two filters, {"CSV", "*.csv"} and {"All", "*"}, give "CSV (*.csv);;All (*)".
    for (const auto& f : filters) parts << q(f.description) + " (" + q(f.patterns) + ")";
    return parts.join(";;");
}

// The dialog adds the default extension only when the chosen name has none.
std::string with_default_extension(const QString& chosen, const std::string& ext) {
    // The extension is appended as given, so it must include its dot: "out" with ".png" gives
    // "out.png", while "out.jpg" and any name with an empty ext come back unchanged.
    if (ext.empty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen.toStdString();
    return chosen.toStdString() + ext;
}

// Where a dialog opens: the folder the caller names, else the one this dialog last chose in.
QString start_folder(const FileDialogOptions& o) {
    return o.initial_dir.empty() ? places::last_folder(q(o.title)) : q(o.initial_dir);
}

// The folder of what was chosen is remembered for the dialog of this title; a cancelled
// dialog (an empty choice) remembers nothing.
QString remembered(const std::string& title, const QString& chosen) {
    places::remember_folder(q(title), chosen);
    return chosen;
}

}  // namespace

QtUiServices::QtUiServices(QWidget* parent, std::function<void(const std::string&)> status_sink)
    : parent_(parent), status_sink_(std::move(status_sink)) {}

void QtUiServices::show_info(const std::string& title, const std::string& text) {
    QMessageBox::information(parent_, q(title), q(text));
}

void QtUiServices::show_warning(const std::string& title, const std::string& text) {
    QMessageBox::warning(parent_, q(title), q(text));
}

void QtUiServices::show_error(const std::string& title, const std::string& text) {
    QMessageBox::critical(parent_, q(title), q(text));
}

bool QtUiServices::ask_yes_no(const std::string& title, const std::string& text) {
    return QMessageBox::question(parent_, q(title), q(text)) == QMessageBox::Yes;
}

std::vector<std::string> QtUiServices::open_files(const FileDialogOptions& o) {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(parent_, q(o.title), start_folder(o), filter_text(o.filters));
    // Only the first chosen file is passed on, to stand for the folder of the whole selection.
    if (!chosen.isEmpty()) remembered(o.title, chosen.front());
    std::vector<std::string> out;
    for (const auto& p : chosen) out.push_back(p.toStdString());
    return out;
}

std::optional<std::string> QtUiServices::open_file(const FileDialogOptions& o) {
    // On cancel the empty string is still handed to remembered, then turned into nullopt below.
    const QString p = remembered(
        o.title, QFileDialog::getOpenFileName(parent_, q(o.title), start_folder(o), filter_text(o.filters)));
    if (p.isEmpty()) return std::nullopt;
    return p.toStdString();
}

std::optional<std::string> QtUiServices::save_file(const FileDialogOptions& o) {
    QString start = start_folder(o);
    // The proposed name is joined to the start folder: "/data" and "fig.png" give "/data/fig.png".
    // With no folder, the bare name alone is the start.
    if (!o.proposed_name.empty()) start = start.isEmpty() ? q(o.proposed_name) : start + "/" + q(o.proposed_name);
    const QString p =
        remembered(o.title, QFileDialog::getSaveFileName(parent_, q(o.title), start, filter_text(o.filters)));
    if (p.isEmpty()) return std::nullopt;
    return with_default_extension(p, o.default_extension);
}

std::optional<std::string> QtUiServices::choose_directory(const std::string& title) {
    const QString p =
        remembered(title, QFileDialog::getExistingDirectory(parent_, q(title), places::last_folder(q(title))));
    if (p.isEmpty()) return std::nullopt;
    return p.toStdString();
}

std::optional<std::string> QtUiServices::choose_color(const std::string& title, const std::string& initial) {
    // The initial text is parsed as a Qt colour name. A cancel returns an invalid colour, hence
    // nullopt. A chosen colour comes back as "#rrggbb" with any alpha dropped.
    const QColor c = QColorDialog::getColor(QColor(q(initial)), parent_, q(title));
    if (!c.isValid()) return std::nullopt;
    return c.name(QColor::HexRgb).toStdString();
}

void QtUiServices::set_clipboard(const std::string& text) {
    QApplication::clipboard()->setText(q(text));
}

std::string QtUiServices::clipboard() {
    return QApplication::clipboard()->text().toStdString();
}

bool QtUiServices::open_in_viewer(const std::string& path) {
    // The result only says whether the desktop accepted the request to open the local file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(q(path)));
}

void QtUiServices::set_status(const std::string& text) {
    // Without a sink, status texts are dropped.
    if (status_sink_) status_sink_(text);
}

}  // namespace quorvex::gui
