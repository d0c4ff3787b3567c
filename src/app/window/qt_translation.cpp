/*
 * Loads Qt's German texts from the first folder that has them and installs them on the application
 * object, which must exist before the call.
 */
#include "app/window/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvara::gui {

bool InstallQtGermanTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + "/translations"}) {
        if (translator->load(QStringLiteral("qtbase_de"), folder)) return QCoreApplication::installTranslator(translator);
    }
    // Nothing was loaded, so no idle translator stays with the application.
    delete translator;
    return false;
}

} // namespace kelvara::gui
