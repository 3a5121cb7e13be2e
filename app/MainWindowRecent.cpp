// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window keeps of itself between runs, in the state folder: the
// files opened and saved last, listed in "Fájl" → "Legutóbbi fájlok", and the
// window's size, place and maximised state. And the drop of a file on the
// window, which opens or imports it as the menu's commands do.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <vector>

#include "app/MainWindow.h"
#include "app/MenuAccessKeys.h"
#include "app/PathNames.h"
#include "files/WindowPlace.h"
#include "spreadsheet/Workbook.h"

namespace valdorinka {
namespace {

// The files of the state folder.
const char* const kRecentFilesName = "recent";
const char* const kWindowPlaceName = "window";

const QString kNoRecentFiles = QStringLiteral("(üres)");
const QString kRecentFileGone = QStringLiteral("A fájl nem található: %1");

PlaceRect ToPlace(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// An item's caption: its number as the key (1 to 9, then 0), and the path,
// whose ampersands are shown as such.
QString RecentFileCaption(std::size_t index, const std::filesystem::path& file) {
    const QString number = QString::number(index + 1);
    QString name = FromPath(file);
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return number.left(number.size() - 1) + QLatin1Char('&') + number.right(1) + QLatin1Char(' ') +
           name;
}

// The first file of a drop, where it is a local one.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty() ||
        !data->urls().constFirst().isLocalFile()) {
        return std::nullopt;
    }
    return data->urls().constFirst().toLocalFile();
}

// A CSV or a workbook, which a drop imports; any other file it opens.
bool IsImportName(const std::filesystem::path& file) {
    return IsWorkbookName(file) ||
           FromPath(file.extension()).compare(QStringLiteral(".csv"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TForm1::StartKeptState(TForm1Options& options) {
    m_stateFolder = std::move(options.stateFolder);
    m_recentMenu = findChild<QMenu*>(QStringLiteral("Legutbbifjlok1"));
    if (!m_stateFolder.empty()) {
        m_recentFiles = ReadRecentFiles(m_stateFolder / kRecentFilesName);
        RestoreWindowPlace();
    }
    ShowRecentFiles();
}

void TForm1::NoteRecentFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) {
        absolute = file;
    }
    ChangeRecentFiles(
        [&absolute](RecentFileList list) { return WithRecentFile(std::move(list), absolute); });
}

void TForm1::ChangeRecentFiles(const std::function<RecentFileList(RecentFileList)>& change) {
    // Read again first: another window of the program may have changed the
    // list since this one read it.
    const std::filesystem::path file = m_stateFolder / kRecentFilesName;
    if (!m_stateFolder.empty()) {
        m_recentFiles = ReadRecentFiles(file);
    }
    m_recentFiles = change(std::move(m_recentFiles));
    if (!m_stateFolder.empty()) {
        // A list that can't be written is only shorter at the next start;
        // the open or save that it follows has succeeded.
        static_cast<void>(WriteRecentFiles(file, m_recentFiles));
    }
    ShowRecentFiles();
}

void TForm1::ShowRecentFiles() {
    m_recentMenu->clear();
    if (m_recentFiles.empty()) {
        // With an access key as every item has, though it can't be chosen.
        QAction* none = m_recentMenu->addAction(WithAccessKeys({kNoRecentFiles}).constFirst());
        none->setObjectName(QStringLiteral("res1"));
        none->setEnabled(false);
        return;
    }
    for (std::size_t index = 0; index < m_recentFiles.size(); ++index) {
        const std::filesystem::path file = m_recentFiles[index];
        QAction* item = m_recentMenu->addAction(RecentFileCaption(index, file));
        item->setObjectName(QStringLiteral("Legutbbifjl%1").arg(index + 1));
        connect(item, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
    }
}

void TForm1::OpenRecentFile(const std::filesystem::path& file) {
    if (FileExists(file)) {
        OpenFile(FromPath(file));
        return;
    }
    RunCommand([this, &file] { m_prompts->ShowMessage(kRecentFileGone.arg(FromPath(file))); });
    ChangeRecentFiles(
        [&file](RecentFileList list) { return WithoutRecentFile(std::move(list), file); });
}

void TForm1::RestoreWindowPlace() {
    const std::optional<WindowPlace> place = ReadWindowPlace(m_stateFolder / kWindowPlaceName);
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!place || !primary) {
        return;
    }
    std::vector<PlaceRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(ToPlace(screen->availableGeometry()));
    }
    const PlaceRect fitted =
        FitOnScreens(place->rect, screens, ToPlace(primary->availableGeometry()), minimumWidth());
    setGeometry(fitted.x, fitted.y, fitted.width, fitted.height);
    if (place->maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TForm1::KeepWindowPlace() {
    if (m_stateFolder.empty()) {
        return;
    }
    // A place that can't be written leaves the next start at the last one.
    static_cast<void>(WriteWindowPlace(m_stateFolder / kWindowPlaceName,
                                       {ToPlace(normalGeometry()), isMaximized()}));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QString> name = DroppedFile(event->mimeData());
    if (!name) {
        return;
    }
    event->acceptProposedAction();
    // Once the drop has ended, so that a password prompt or a message does not
    // stand inside the drag's own event handling.
    const QString file = *name;
    QTimer::singleShot(0, this, [this, file] {
        if (IsImportName(ToPath(file))) {
            RunStep("Importálás", StepSides::File, [this, &file] { ImportFile(file); });
        } else {
            OpenFile(file);
        }
    });
}

}  // namespace valdorinka
