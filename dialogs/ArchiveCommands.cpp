// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ArchiveCommands.h"

#include "dialogs/ArchiveDialog.h"
#include "dialogs/RenewalDialog.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"

namespace valdorinka {

std::optional<RenewalProposal> Megjts1Click(QWidget* parent, const Grid& grid, int row,
                                            bool archivesOld, int currentYear) {
    const auto cell = [&grid, row](int column) { return FromUtf8(grid.Cell(column, row)); };
    const RenewalOffer offer{.name = cell(ColName),
                             .start = cell(ColMaturity),
                             .months = cell(ColMonths),
                             .payout = cell(ColPayout),
                             .faceValue = cell(ColFaceValue),
                             .interest = cell(ColInterest),
                             .archivesOld = archivesOld};
    RenewalDialog form(
        offer,
        [&grid, row, currentYear](RenewalBase base, const std::string& interest) {
            return ProposeRenewal(grid, row, base, interest, currentYear);
        },
        parent);
    form.exec();
    return form.Accepted();
}

void Archvum1Click(QWidget* parent, const Archive& archive,
                   const std::function<bool(std::size_t)>& putBack,
                   const std::function<void()>& exportArchive, int currentYear) {
    ArchiveDialog form(archive, putBack, exportArchive, currentYear, parent);
    form.exec();
}

}  // namespace valdorinka
