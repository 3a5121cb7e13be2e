// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands of maturity: a holding renewed on its maturity
// day, and the archive of matured holdings (a register of our own form),
// which an archiving fills and out of which a holding goes back.

#include <stdexcept>

#include "app/MainWindow.h"
#include "app/RegisterModel.h"
#include "app/WindowGrid.h"
#include "dialogs/ArchiveCommands.h"
#include "dialogs/Prompts.h"
#include "dialogs/Utf8Text.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

const QString kNoHoldingToRenew = QStringLiteral("A kurzor sorában nincs megújítható tétel!");
const QString kNothingMatured = QStringLiteral("Nincs lejárt tétel.");

}  // namespace

bool TForm1::KeepsArchive() const {
    return m_model->DetailsShown();
}

void TForm1::Megjts1Click() {
    if (!RecalculateForOutput()) {
        return;
    }
    const int row = m_grid->Cursor().row;
    if (!IsHolding(*m_grid, row)) {
        m_prompts->ShowMessage(kNoHoldingToRenew);
        return;
    }
    const bool archive = KeepsArchive();
    const std::optional<RenewalProposal> renewal =
        valdorinka::Megjts1Click(this, *m_grid, row, archive, CurrentYear());
    if (!renewal) {
        return;
    }
    const int at = PutRenewal(*m_grid, archive ? &m_files.Archived : nullptr, row, renewal->texts);
    m_grid->SetCursor({ColName, at});
    Recalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear());
}

void TForm1::Lejrtakarchivlsa1Click() {
    if (!RecalculateForOutput()) {
        return;
    }
    const int moved = ArchiveMatured(*m_grid, m_files.Archived, m_today(), CurrentYear());
    m_prompts->ShowMessage(
        moved == 0 ? kNothingMatured
                   : QStringLiteral("%1 lejárt tétel került az archívumba.").arg(moved));
}

void TForm1::Archvum1Click() {
    const auto putBack = [this](std::size_t index) {
        bool done = false;
        RunStep("Visszahelyezés", StepSides::Archive, [this, index, &done] {
            const int row = RestoreArchived(*m_grid, m_files.Archived, index);
            m_grid->SetCursor({ColName, row});
            m_grid->SetTopRow(row);
            done = true;
        });
        return done;
    };
    const auto exportArchive = [this] {
        RunCommand([this] {
            const std::optional<FileChoice> chosen = m_prompts->AskFile(kExportFileQuestion);
            if (!chosen) {
                return;
            }
            // The archive read as a grid, its holdings in rows 0, 1, ...
            ExportTo(*chosen, ArchiveGrid(m_files.Archived));
        });
    };
    RunCommand([&] {
        valdorinka::Archvum1Click(this, m_files.Archived, putBack, exportArchive, CurrentYear());
    });
}

}  // namespace valdorinka
