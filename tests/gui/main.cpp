// Widget tests need a QApplication; they run offscreen, with the program's theme and the
// toolkit's Japanese texts, as the program starts.
#include <gtest/gtest.h>
#include <QApplication>

#include "gui/app/Theme.h"
#include "gui/app/Translations.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    quorvex::gui::apply_theme(app);
    quorvex::gui::install_japanese_translations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
