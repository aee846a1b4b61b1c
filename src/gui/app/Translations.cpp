/*
 * Installs the toolkit's Japanese catalogue, trying the toolkit's translations path first and then
 * a "translations" folder beside the executable.
 */
#include "gui/app/Translations.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/base/Log.h"

namespace quorvex::gui {

bool install_japanese_translations(QApplication& app) {
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Desktop dialogs on Linux follow the session's language, which need not be Japanese.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(QCoreApplication::applicationDirPath()).filePath("translations")};
    // Parented to the application, so an installed translator lives as long as the app; when no
    // folder loads, it is deleted instead.
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        // The first folder holding qtbase_ja.qm wins, and the later folder is not tried.
        if (translator->load("qtbase_ja", folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    log::warning("Qt の日本語翻訳 (qtbase_ja.qm) が見つかりません。標準ダイアログは英語で表示されます。");
    return false;
}

}  // namespace quorvex::gui
