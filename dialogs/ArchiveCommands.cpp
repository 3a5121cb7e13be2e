// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ArchiveCommands.h"

#include "dialogs/ArchiveDialog.h"
#include "dialogs/RenewalDialog.h"

namespace valdorinka {

std::optional<RenewalProposal> Megjts1Click(QWidget* parent, const Grid& grid, int row,
                                            bool archivesOld, int currentYear) {
    RenewalDialog form(
        RenewalOfferFor(grid, row, archivesOld),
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
