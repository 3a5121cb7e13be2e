// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <utility>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"

namespace {

// --help and --version are answered before QApplication is made, so that
// they need no display; a wrong option is told once Qt has taken its own off.
int AnswerWithoutWindow(const valdorinka::ProgramCommandLine& commandLine) {
    using Action = valdorinka::ProgramCommandLine::Action;
    const QByteArray text = commandLine.text.toLocal8Bit();
    if (commandLine.action == Action::Error) {
        std::fprintf(stderr, "%s\n%s\n", text.constData(), valdorinka::kProgramUsageHint);
        return 2;
    }
    std::fputs(text.constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication sets the C library's locale from the environment
    // (setlocale(LC_ALL, "")), so the system's error messages come in the
    // user's language.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments.append(QString::fromLocal8Bit(argv[i]));
        }
        const valdorinka::ProgramCommandLine early = valdorinka::ParseProgramCommandLine(arguments);
        if (early.action == valdorinka::ProgramCommandLine::Action::Help ||
            early.action == valdorinka::ProgramCommandLine::Action::Version) {
            return AnswerWithoutWindow(early);
        }
    }
    QApplication application(argc, argv);
    const valdorinka::ProgramCommandLine commandLine =
        valdorinka::ParseProgramCommandLine(QCoreApplication::arguments());
    if (commandLine.action != valdorinka::ProgramCommandLine::Action::Run) {
        return AnswerWithoutWindow(commandLine);
    }
    valdorinka::InitApplication(application);
    valdorinka::TForm1Options options;
    valdorinka::SetProgramOptions(options);
    valdorinka::TForm1 Form1(std::move(options));
    Form1.show();
    valdorinka::OpenFileFromArguments(Form1, QCoreApplication::arguments());
    valdorinka::OfferUnsavedWorkAtStart(Form1);
    return application.exec();
}
