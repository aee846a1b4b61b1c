// quorvex: the desktop application.

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "core/app/AppState.h"
#include "core/base/Log.h"
#include "gui/app/MainWindow.h"

int main(int argc, char** argv) {
    // The log comes first; without its folder the program cannot start.
    try {
        quorvex::log::configure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QApplication app(argc, argv);
    try {
        quorvex::AppState state;
        quorvex::gui::MainWindow window(state);
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        try {
            QMessageBox::critical(nullptr, "起動エラー",
                                  QString::fromStdString(e.what()) + "\n\n詳細はコンソール出力をご確認ください。");
        } catch (...) {
        }
        return 1;
    }
}
