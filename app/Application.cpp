// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "files/StateFolder.h"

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

void OpenFileFromArguments(TForm1& window, const QStringList& arguments) {
    const ProgramCommandLine commandLine = ParseProgramCommandLine(arguments);
    if (commandLine.action != ProgramCommandLine::Action::Run || commandLine.file.isEmpty()) {
        return;
    }
    // Absolute, so that Save writes to the same file wherever the program's
    // working folder is later.
    const QString file = QFileInfo(commandLine.file).absoluteFilePath();
    QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
}

void SetProgramOptions(TForm1Options& options) {
    const std::filesystem::path state = StateFolder();
    if (!state.empty()) {
        options.unsavedWorkFolder = state / "unsaved";
        options.stateFolder = state;
    }
}

void OfferUnsavedWorkAtStart(TForm1& window) {
    QTimer::singleShot(0, &window, [&window] { window.OfferUnsavedWork(); });
}

}  // namespace valdorinka
