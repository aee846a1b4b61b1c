// quorvex: the desktop application.
//   quorvex [--screenshot FILE.png] [--quit-when-idle] [--size WxH] [--right PIXELS]
//           [--tab INDEX] [--open DATAFILE]... [--recent PROJECT]...
// The options serve checks of the installed program: save the settled window to a PNG, or
// quit as soon as the window is up and the event loop idle (to time the start-up); for the
// picture, the window size, the width of the right pane, the tab shown, data files read
// as if added through "追加", and a recent-projects list, shown opened. A check starts from
// the defaults: it neither uses nor changes the places remembered for the user.

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/app/AppState.h"
#include "core/base/Log.h"
#include "core/base/Memory.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Theme.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowPlaces.h"

namespace {

// The value after `name`, or empty.
QString option(const QStringList& args, const char* name) {
    const int at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// Every value given after a repeatable option.
std::vector<std::string> options(const QStringList& args, const char* name) {
    std::vector<std::string> out;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == name) out.push_back(args[i + 1].toStdString());
    return out;
}

// The check options that arrange the window before the picture is taken.
void arrange_for_check(quorvex::gui::MainWindow& window, const QStringList& args) {
    const QStringList size = option(args, "--size").split('x');
    if (size.size() == 2) window.resize(size[0].toInt(), size[1].toInt());
    if (const auto files = options(args, "--open"); !files.empty()) window.components().files.add_paths(files);
    if (const QString tab = option(args, "--tab"); !tab.isEmpty()) window.notebook()->setCurrentIndex(tab.toInt());
    if (const auto recent = options(args, "--recent"); !recent.empty()) {
        window.context().state.recent_projects_var.set(quorvex::RecentProjects(recent));
        auto* button = window.findChild<QPushButton*>("RecentProjects");
        QTimer::singleShot(1000, button, [button] { button->showMenu(); });
    }
    if (const int right = option(args, "--right").toInt(); right > 0) {
        // After the initial sash placement, which waits for the window's real size.
        QTimer::singleShot(500, &window, [&window, right] {
            const int total = window.paned()->width();
            window.paned()->setSizes({std::max(0, total - right), right});
        });
    }
}

// The window as shown, with the popups open over it (a menu is a window of its own and may
// reach past the window's edge; the picture grows to hold it).
QImage picture_of(QWidget& window) {
    const QPoint origin = window.mapToGlobal(QPoint());
    std::vector<std::pair<QPoint, QPixmap>> popups;
    QRect area(QPoint(), window.size());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || !w->isVisible() || w->windowType() != Qt::Popup) continue;
        popups.emplace_back(w->mapToGlobal(QPoint()) - origin, w->grab());
        area |= QRect(popups.back().first, w->size());
    }
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(-area.topLeft(), window.grab());
    for (const auto& [at, pixmap] : popups) painter.drawPixmap(at - area.topLeft(), pixmap);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    quorvex::keep_freed_memory();
    // The log comes first; without its folder the program cannot start.
    try {
        quorvex::log::configure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    try {
        QApplication app(argc, argv);
        QApplication::setOrganizationName("Quorvex");
        QApplication::setApplicationName("Quorvex");
        quorvex::gui::apply_theme(app);
        quorvex::gui::install_japanese_translations(app);
        const QStringList args = app.arguments();
        const int shot = args.indexOf("--screenshot");

        quorvex::AppState state;
        quorvex::gui::MainWindow window(state);
        const bool check = shot > 0 || args.contains("--quit-when-idle");
        if (!check) new quorvex::gui::WindowPlaces(window);
        arrange_for_check(window, args);
        window.show();
        if (shot > 0 && shot + 1 < args.size()) {
            const QString path = args[shot + 1];
            QTimer::singleShot(1500, &window, [&window, path] {
                picture_of(window).save(path);
                QApplication::quit();
            });
        }
        if (args.contains("--quit-when-idle")) QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        try {
            QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
            if (app) {
                QWidget hidden;
                QMessageBox::critical(&hidden, "起動エラー",
                                      QString::fromStdString(e.what()) + "\n\n詳細はコンソール出力をご確認ください。");
            }
        } catch (...) {
        }
        return 1;
    }
}
