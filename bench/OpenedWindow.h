// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as a user has it when a window benchmark starts: shown,
// with a data file of the given holdings opened or with nothing opened, its
// settings a missing file in a temporary folder.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/MainWindow.h"
#include "datafile/DataFile.h"
#include "datafile/FileState.h"
#include "register/RegisterGrid.h"

namespace valdorinka::bench {

class OpenedWindow {
  public:
    // The window with an empty register, as the program starts.
    OpenedWindow() { Show(); }

    // Writes `holdings` to `fileName` in the temporary folder and opens it.
    OpenedWindow(const RegisterGrid& holdings, const QString& fileName) {
        const QString file = m_folder.filePath(fileName);
        FileState state;
        state.CurrentFileName = QFile::encodeName(file).toStdString();
        RegisterGrid copy = holdings;
        if (SaveDataFile(state, copy, false, 2026) != SaveOutcome::Saved) {
            return;
        }
        Show();
        m_window->OpenFile(file);
        QApplication::processEvents();
    }

    // False when the data file could not be written.
    bool Ready() const { return m_window != nullptr; }
    TForm1& Window() { return *m_window; }

  private:
    void Show() {
        TForm1Options options;
        options.settingsPath =
            QFile::encodeName(m_folder.filePath(QStringLiteral("v.ini"))).toStdString();
        m_window = std::make_unique<TForm1>(std::move(options));
        m_window->show();
        QApplication::processEvents();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<TForm1> m_window;
};

}  // namespace valdorinka::bench
