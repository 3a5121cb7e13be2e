// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/Application.h"
#include "app/MainWindow.h"

// Starts the program: the QApplication must exist before the window, which is shown before the
// arguments are handled.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    valdorinka::InitApplication(application);
    valdorinka::TForm1 Form1;
    Form1.show();
    valdorinka::OpenFileFromArguments(Form1, QCoreApplication::arguments());
    return application.exec();
}
