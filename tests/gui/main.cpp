// Widget tests need a QApplication; they run offscreen, with the program's theme and the
// toolkit's Japanese texts, as the program starts. What a window remembers per user goes to
// a folder of the test run's own, never to the settings of the user running the tests.
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "gui/app/Theme.h"
#include "gui/app/Translations.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir settings_dir;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settings_dir.path());
    QApplication::setOrganizationName("QuorvexTests");
    QApplication::setApplicationName("quorvex_gui_tests");
    quorvex::gui::apply_theme(app);
    quorvex::gui::install_japanese_translations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
