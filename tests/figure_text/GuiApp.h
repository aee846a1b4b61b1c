#pragma once

#include <QGuiApplication>
#include <QString>

#include <ostream>

namespace quorvex::testing {

// Fonts need a GUI application; the tests run without a display.
inline void ensure_gui_app() {
    static int argc = 1;
    static char name[] = "quorvex-figure-text-tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down among the static destructors crashes.
    new QGuiApplication(argc, argv);
}

}  // namespace quorvex::testing

// Lets test failures show texts readably.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
