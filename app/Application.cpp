#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/Pictures.h"

namespace valdorinka {

void InitApplication(QApplication& application) {
    // The name alone, no display name: the platform would append a display
    // name to every window caption ("Valdorinka - a.dat — Valdorinka").
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setWindowIcon(ApplicationIcon());
    // The standard dialogs follow the default locale (month names, number
    // fields); the register's own formats are fixed and never read it.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    InstallHungarianTranslations(application);
}

bool InstallHungarianTranslations(QApplication& application) {
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    const QStringList folders = {
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&application);
        if (translator->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace valdorinka
