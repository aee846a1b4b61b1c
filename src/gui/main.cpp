// quorvex: the desktop application.
//   quorvex [--screenshot FILE.png] [--quit-when-idle]
// The options serve checks of the installed program: save the settled window to a PNG, or
// quit as soon as the window is up and the event loop idle (to time the start-up).

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "core/app/AppState.h"
#include "core/base/Log.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Theme.h"

int main(int argc, char** argv) {
    // The log comes first; without its folder the program cannot start.
    try {
        quorvex::log::configure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    try {
        QApplication app(argc, argv);
        quorvex::gui::apply_theme(app);
        const QStringList args = app.arguments();
        const int shot = args.indexOf("--screenshot");

        quorvex::AppState state;
        quorvex::gui::MainWindow window(state);
        window.show();
        if (shot > 0 && shot + 1 < args.size()) {
            const QString path = args[shot + 1];
            QTimer::singleShot(1500, &window, [&window, path] {
                window.grab().save(path);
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
