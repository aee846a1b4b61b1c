// quorvex: the desktop application.
//   quorvex [OPTION...] [FILE...]
// Opens the named files (a project as "プロット読込" loads it, data files as "追加" adds them,
// then drawn); `quorvex --help` lists the options, among them those that serve checks of the
// installed program (see core/app/CommandLine.h).

#include <QApplication>
#include <QIcon>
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
#include <string>
#include <vector>

#include "core/app/AppState.h"
#include "core/app/CommandLine.h"
#include "core/base/Log.h"
#include "core/base/Memory.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Theme.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowPlaces.h"

namespace {

// The check options that arrange the window before the picture is taken.
void arrange_for_check(quorvex::gui::MainWindow& window, const quorvex::WindowCheckOptions& check) {
    if (check.size) window.resize(check.size->first, check.size->second);
    if (!check.open.empty()) window.components().files.add_paths(check.open);
    if (check.tab) window.notebook()->setCurrentIndex(*check.tab);
    if (!check.recent.empty()) {
        window.context().state.recent_projects_var.set(quorvex::RecentProjects(check.recent));
        auto* button = window.findChild<QPushButton*>("RecentProjects");
        QTimer::singleShot(1000, button, [button] { button->showMenu(); });
    }
    if (const int right = check.right; right > 0) {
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
    // Help and version answer at once, with no log, no toolkit and no display.
    if (const auto early = quorvex::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
        early.help || early.version) {
        std::fputs((early.help ? quorvex::usage_text() : quorvex::version_text()).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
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
        // The desktop entry and icon the installed program is known by.
        QGuiApplication::setDesktopFileName(QUORVEX_APP_ID);
        QApplication::setWindowIcon(QIcon::fromTheme(QUORVEX_APP_ID));
        quorvex::gui::apply_theme(app);
        quorvex::gui::install_japanese_translations(app);
        // The toolkit has taken its own options (-platform, -style, ...) out of argv.
        quorvex::CommandLine line = quorvex::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
        const auto files = quorvex::openable_files(line.files, line.problems);
        for (const auto& problem : line.problems) quorvex::log::warning(quorvex::problem_text(problem));

        quorvex::AppState state;
        quorvex::gui::MainWindow window(state);
        if (!line.check.any()) new quorvex::gui::WindowPlaces(window);
        arrange_for_check(window, line.check);
        window.show();
        if (!files.empty() || !line.problems.empty()) {
            // Once the window is up: the boxes an opening may show belong over it.
            QTimer::singleShot(0, &window, [&window, files, problems = quorvex::status_text(line.problems)] {
                window.open_at_start(files, problems);
            });
        }
        if (const QString path = QString::fromStdString(line.check.screenshot); !path.isEmpty()) {
            QTimer::singleShot(1500, &window, [&window, path] {
                picture_of(window).save(path);
                QApplication::quit();
            });
        }
        if (line.check.quit_when_idle) QTimer::singleShot(0, &app, &QApplication::quit);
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
