// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's unsaved work: the record that it keeps while the register
// differs from its file, the sign in the command strip, the offer at start and
// the list of kept work.

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <utility>

#include "app/MainWindow.h"
#include "app/RegisterModel.h"
#include "app/WindowGrid.h"
#include "datafile/DataFile.h"
#include "datafile/RegisterFile.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/UnsavedWorkDialog.h"
#include "dialogs/Utf8Text.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

const QString kUnsavedSign = QStringLiteral("Nem mentett módosítás");
const QString kUnsavedSignFailed =
    QStringLiteral("Nem mentett módosítás (helyreállító másolat nélkül)");
const QString kDamagedWorkMessage =
    QStringLiteral("A nem mentett munka nem állítható vissza: a helyreállító fájl sérült.");
const QString kWorkGoneMessage = QStringLiteral("A nem mentett munka nem állítható vissza: ");

}  // namespace

void TForm1::StartUnsavedWork(TForm1Options& options) {
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, [this] { NoteChange(); });
    m_unsavedCheck = new QTimer(this);
    m_unsavedCheck->setSingleShot(true);
    m_unsavedCheck->setInterval(0);
    connect(m_unsavedCheck, &QTimer::timeout, this, [this] { CheckUnsavedWork(); });
    m_unsavedWrite = new QTimer(this);
    m_unsavedWrite->setSingleShot(true);
    m_unsavedWrite->setInterval(options.unsavedWorkDelay);
    connect(m_unsavedWrite, &QTimer::timeout, this, [this] { KeepUnsavedWork(); });
    if (options.unsavedWorkFolder.empty()) {
        return;
    }
    m_unsavedFolder = std::make_unique<UnsavedWorkFolder>(std::move(options.unsavedWorkFolder));
    // The record of the register saved goes the moment the saved file is in
    // place, so that no kill after the save leaves it to be offered.
    m_files.Replaced = [this] {
        if (m_unsaved) {
            m_unsaved->DiscardNow();
        }
    };
    m_unsaved = std::make_unique<UnsavedWorkRecord>(
        *m_unsavedFolder, UnsavedWorkRecord::Options{std::move(options.unsavedWorkWritten)});
}

bool TForm1::HasUnsavedWork() const {
    if (m_files.CurrentFileName.empty()) {
        if (!m_files.Archived.Empty()) {
            return true;
        }
        for (int row = 0; row < RowCount; ++row) {
            if (RowHasText(*m_grid, row)) {
                return true;
            }
        }
        return false;
    }
    if (!m_fileCells || m_fileCells->file != m_files.CurrentFileName ||
        m_fileCells->passwordSet != m_files.PasswordSet ||
        (m_files.PasswordSet && m_fileCells->password != m_files.Password) ||
        (m_files.Form == FileForm::RegisterFile &&
         m_fileCells->guaranteeRate != m_files.GuaranteeRate) ||
        m_fileCells->archive != m_files.Archived) {
        return true;
    }
    return !(m_fileCells->cells == m_register);
}

void TForm1::NoteChange() {
    // Many changes of one event (a sort, a load) are looked at once.
    if (m_unsavedCheck) {
        m_unsavedCheck->start();
    }
}

void TForm1::CheckUnsavedWork() {
    const bool unsaved = HasUnsavedWork();
    ShowUnsavedSign(unsaved);
    if (!m_unsaved) {
        return;
    }
    if (unsaved) {
        // Not restarted by every change: typing on writes every delay.
        if (!m_unsavedWrite->isActive()) {
            m_unsavedWrite->start();
        }
    } else {
        m_unsavedWrite->stop();
        if (m_unsaved->HasRecord()) {
            m_unsaved->Discard();
        }
    }
}

void TForm1::ShowUnsavedSign(bool unsaved) {
    if (!m_unsavedSign) {
        return;
    }
    const std::optional<std::string> failure = m_unsaved ? m_unsaved->LastFailure() : std::nullopt;
    const QString text = failure ? kUnsavedSignFailed : kUnsavedSign;
    if (m_unsavedSign->text() != text) {
        m_unsavedSign->setText(text);
        m_unsavedSign->setAccessibleName(text);
    }
    m_unsavedSign->setToolTip(failure ? FromUtf8(*failure) : QString());
    m_unsavedSign->setVisible(unsaved);
}

UnsavedState TForm1::UnsavedStateNow() {
    UnsavedState state;
    state.cells = m_register;
    state.archive = m_files.Archived;
    state.currentFileName = m_files.CurrentFileName;
    state.saveEnabled = m_ments1->isEnabled();
    state.passwordSet = m_files.PasswordSet;
    state.known = m_files.Known;
    state.time = std::chrono::floor<std::chrono::seconds>(WorkClock::now());
#if defined(VALDORINKA_HAVE_SODIUM)
    // A protected register of our own form: its record is sealed under the
    // key its file is (derived here once where the password is new).
    if (state.passwordSet && m_files.Form == FileForm::RegisterFile) {
        state.seal = KeyForSave(m_files);
    }
#endif
    return state;
}

void TForm1::KeepUnsavedWork() {
    if (!m_unsaved || !HasUnsavedWork()) {
        return;
    }
    m_unsaved->Keep(UnsavedStateNow(), m_files.PasswordSet ? m_files.Password : std::string());
    // A failed write shows in the sign once the writer has tried.
    QTimer::singleShot(std::chrono::seconds(1), this, [this] { NoteChange(); });
}

void TForm1::FinishUnsavedWrites() {
    if (m_unsaved) {
        m_unsaved->Flush();
    }
}

void TForm1::RememberFileCells() {
    m_fileCells = FileCells{m_files.CurrentFileName,
                            m_files.PasswordSet,
                            m_files.PasswordSet ? m_files.Password : std::string(),
                            m_files.GuaranteeRate,
                            m_register,
                            m_files.Archived};
    if (m_unsaved) {
        // At once, so that no record of a saved register outlives the save
        // by more than the moment the removal takes.
        m_unsavedWrite->stop();
        m_unsaved->DiscardNow();
    }
    NoteChange();
}

void TForm1::SetAsideUnsavedWork() {
    if (!m_unsaved) {
        return;
    }
    m_unsavedWrite->stop();
    if (HasUnsavedWork()) {
        KeepUnsavedWork();
        m_unsaved->SetAside();
    } else if (m_unsaved->HasRecord()) {
        m_unsaved->Discard();
    }
}

void TForm1::FinishUnsavedWork() {
    if (!m_unsaved) {
        return;
    }
    m_unsavedWrite->stop();
    if (HasUnsavedWork()) {
        m_unsaved->Keep(UnsavedStateNow(), m_files.PasswordSet ? m_files.Password : std::string());
    } else if (m_unsaved->HasRecord()) {
        m_unsaved->Discard();
    }
    // Waits for the writer, then lets the marker go: the record is the next
    // start's to offer.
    m_unsaved.reset();
}

bool TForm1::RestoreUnsavedWork(const std::string& id) {
    if (!m_unsavedFolder || !m_unsaved) {
        return false;
    }
    std::vector<unsigned char> bytes;
    if (const std::error_code error = m_unsavedFolder->ReadRecord(id, bytes)) {
        m_prompts->ShowMessage(kWorkGoneMessage + QString::fromStdString(error.message()));
        return false;
    }
    UnsavedState state;
    std::string password;
    // The password of a register of either form: of our own, of any length.
    const PasswordPrompt askPassword = [this] { return m_prompts->AskLongPassword(); };
    switch (ReadUnsavedRecord(bytes, askPassword, state, password)) {
        case UnsavedRead::Read:
            break;
        case UnsavedRead::Damaged:
            m_prompts->ShowMessage(kDamagedWorkMessage);
            return false;
        case UnsavedRead::WrongPassword:
            m_prompts->ShowMessage(FromUtf8(kWrongPasswordMessage));
            return false;
        case UnsavedRead::Cancelled:
            return false;
    }
    // What the window holds now stays in the list; the restored work is
    // this window's record from here on, never in no file.
    SetAsideUnsavedWork();
    if (const std::error_code error = m_unsaved->Adopt(id)) {
        m_prompts->ShowMessage(kWorkGoneMessage + QString::fromStdString(error.message()));
        return false;
    }
    // Every column as it was, the computed ones too.
    std::vector<RowTexts> rows;
    rows.reserve(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        rows.push_back(state.cells.Row(row));
    }
    ReplaceRegister(*m_grid, std::move(rows));
    if (state.passwordSet) {
        m_files.Password = std::move(password);
    }
    m_files.Known = std::move(state.known);
    m_files.Archived = std::move(state.archive);
    m_fileCells.reset();
    const bool ours = state.currentFileName.extension() == kRegisterFileExtension;
    ShowFile(
        FileSide{std::move(state.currentFileName), state.passwordSet, state.saveEnabled, ours});
    ResetHistory();
    NoteChange();
    return true;
}

void TForm1::OfferUnsavedWork() {
    if (!m_unsavedFolder) {
        return;
    }
    RunCommand([this] {
        m_unsavedFolder->RemoveExpired(WorkClock::now());
        for (const UnsavedEntry& entry : m_unsavedFolder->Orphans()) {
            const bool restore = m_prompts->AskYesNo(
                UnsavedWorkOffer(entry.summary.currentFileName, entry.summary.time));
            if (restore && RestoreUnsavedWork(entry.id)) {
                return;  // the others are offered at a later start
            }
            // "Nem", or a restore that could not be done: kept in the list.
            (void)m_unsavedFolder->MarkOffered(entry.id);
        }
    });
}

void TForm1::Nemmentettmunkk1Click() {
    std::optional<std::string> chosen;
    RunCommand([this, &chosen] {
        chosen = valdorinka::Nemmentettmunkk1Click(this, m_unsavedFolder.get());
    });
    if (chosen) {
        RunCommand([this, &chosen] { RestoreUnsavedWork(*chosen); });
    }
}

}  // namespace valdorinka
