// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows of a holding's renewal and of the archive of matured holdings,
// opened over the main window.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "register/Archive.h"
#include "register/Grid.h"

namespace valdorinka {

// "Szerkesztés" → "Megújítás...": the renewal of holding `row` (recalculated
// by the caller) as the user accepts it; nullopt when cancelled.
// `archivesOld` tells that the old holding will go into the archive.
std::optional<RenewalProposal> Megjts1Click(QWidget* parent, const Grid& grid, int row,
                                            bool archivesOld, int currentYear);

// "Adatok" → "Archívum...": the archive listed; `putBack` puts a holding back
// into the grid (true when it went), `exportArchive` exports the archive.
void Archvum1Click(QWidget* parent, const Archive& archive,
                   const std::function<bool(std::size_t)>& putBack,
                   const std::function<void()>& exportArchive, int currentYear);

}  // namespace valdorinka
