// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UnsavedWorkDialog.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/DialogLook.h"

namespace valdorinka {
namespace {

// Lists unsaved work and lets the user restore one entry or delete entries. A table row and its
// element in m_entries share one index, on which restoring and deleting rest, so the two must
// change together. Restoring only notes the id in m_chosen and accepts; deleting goes through the
// m_remove callback and then refills the table. The free functions turn file and time into text
// for the list and for the question that offers a single work.
const QString kNoName = QStringLiteral("Névtelen");

// The values 0, 1 and 2 are the table's column numbers and must follow the order of the headings
// in the constructor.
enum ListColumn { FileColumn, TimeColumn, HoldingsColumn };

}  // namespace

QString UnsavedWorkFileName(const std::filesystem::path& file) {
    if (file.empty()) {
        return kNoName;
    }
#ifdef _WIN32
    // A path is held as wide characters on Windows and as bytes elsewhere, where decodeName
    // applies the encoding of file names.
    return QString::fromStdWString(file.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(file.native()));
#endif
}

QString UnsavedWorkTime(WorkClock::time_point time) {
    // The count is read as seconds since the Unix epoch, so WorkClock must count from there. The
    // text shows local time, to the minute.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch());
    return QDateTime::fromSecsSinceEpoch(seconds.count())
        .toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

QString UnsavedWorkOffer(const std::filesystem::path& file, WorkClock::time_point time) {
    // Both texts go into one arg() call, which fills the places in a single pass. With two chained
    // calls, a "%2" within a file name would be replaced by the time.
    return QStringLiteral(
               "Nem mentett munka maradt meg egy korábbi futásból:\n%1, %2.\n\n"
               "Visszaállítja? (Nem: a Fájl → Nem mentett munkák... listában "
               "megmarad.)")
        .arg(UnsavedWorkFileName(file), UnsavedWorkTime(time));
}

UnsavedWorkDialog::UnsavedWorkDialog(std::vector<UnsavedEntry> entries,
                                     std::function<std::error_code(const std::string& id)> remove,
                                     QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)), m_remove(std::move(remove)) {
    QVBoxLayout* layout = SetUpListWindow(*this, "UnsavedWorkForm",
                                          QStringLiteral("Nem mentett munkák"), QSize(560, 300));

    m_list = AddListTable(
        *this, *layout, "UnsavedWorkList", QStringLiteral("Nem mentett munkák"),
        {QStringLiteral("Fájl"), QStringLiteral("Idő"), QStringLiteral("Tételek")}, {FileColumn});
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("UnsavedWorkNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    m_restore = new QPushButton(QStringLiteral("Visszaállítás"), this);
    m_restore->setObjectName(QStringLiteral("RestoreButton"));
    m_delete = new QPushButton(QStringLiteral("Törlés"), this);
    m_delete->setObjectName(QStringLiteral("DeleteButton"));
    m_close = new QPushButton(QStringLiteral("Bezárás"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* button : {m_restore, m_delete, m_close}) {
        // Otherwise Qt could take one of these as the default button, and Enter in the list would
        // press it.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Position 2 lies after "Törlés", which pushes "Bezárás" to the right edge.
    buttons->insertStretch(2, 1);
    layout->addLayout(buttons);
    setTabOrder(m_list, m_restore);
    setTabOrder(m_restore, m_delete);
    setTabOrder(m_delete, m_close);

    connect(m_restore, &QPushButton::clicked, this, [this] { RestoreCurrent(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { RestoreCurrent(); });
    // Connected before Fill, so that its first selection already reaches the buttons.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    Fill();
    m_list->setFocus();
}

// Writes every row anew from m_entries; setItem deletes the item that it replaces.
void UnsavedWorkDialog::Fill() {
    m_list->setRowCount(static_cast<int>(m_entries.size()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const UnsavedEntry& entry = m_entries[static_cast<std::size_t>(row)];
        m_list->setItem(row, FileColumn,
                        ListItem(UnsavedWorkFileName(entry.summary.currentFileName), true));
        m_list->setItem(row, TimeColumn, ListItem(UnsavedWorkTime(entry.summary.time), true));
        m_list->setItem(row, HoldingsColumn,
                        ListItem(QString::number(entry.summary.holdings), false));
    }
    if (m_entries.empty()) {
        m_note->setText(QStringLiteral("Nincs nem mentett munka."));
    } else if (m_list->currentRow() < 0) {
        // Reached only when no row is current, as at the first filling.
        m_list->selectRow(0);
    }
    // Called directly too, since an empty list may bring no selection change.
    UpdateButtons();
}

// Goes by the selection, not by the current cell, which can exist without one. Gives -1 when
// nothing is selected, and callers must test for that before indexing.
int UnsavedWorkDialog::CurrentEntry() const {
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void UnsavedWorkDialog::UpdateButtons() {
    const bool chosen = CurrentEntry() >= 0;
    m_restore->setEnabled(chosen);
    m_delete->setEnabled(chosen);
}

void UnsavedWorkDialog::RestoreCurrent() {
    const int row = CurrentEntry();
    if (row < 0) {
        return;
    }
    // The id, not the row, is kept, as it still names the work once the list is gone.
    m_chosen = m_entries[static_cast<std::size_t>(row)].id;
    accept();
}

void UnsavedWorkDialog::DeleteCurrent() {
    const int row = CurrentEntry();
    if (row < 0) {
        return;
    }
    const std::string id = m_entries[static_cast<std::size_t>(row)].id;
    // An error_code counts as true when it holds an error. The entry and its row then stay, and
    // the note gives the reason.
    if (const std::error_code error = m_remove(id)) {
        m_note->setText(QStringLiteral("A munka nem törölhető: ") +
                        QString::fromStdString(error.message()));
        return;
    }
    m_entries.erase(m_entries.begin() + row);
    // Cleared before Fill, which writes its own note when the last entry has gone.
    m_note->clear();
    Fill();
    if (!m_entries.empty()) {
        // Selects the entry that moved into the gap, or the new last one. Deleting row 2 of three
        // leaves two entries, and min(2, 1) selects row 1.
        m_list->selectRow(std::min(row, static_cast<int>(m_entries.size()) - 1));
    }
}

void UnsavedWorkDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
