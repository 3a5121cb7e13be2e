// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands that open the secondary windows, the one place they are
// opened from. Each computes what its window shows before it builds the
// window, then creates the window over `parent`, shows it modally and
// destroys it when it closes (the windows are objects on the command's
// stack, so they are destroyed also when showing them fails). The dialogs'
// results are not used, but the print preview's.
//
// Refusals of the register (a partly filled row, a cursor row without a
// maturity date) are shown as plain messages through `prompts` and open
// nothing. A cell that can't be read while a window's content is computed is
// reported as an error through `prompts` before anything is built; each
// command says whether its window then opens without that content or not at
// all.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/Prompts.h"
#include "register/Archive.h"
#include "register/Calendar.h"
#include "register/Grid.h"
#include "register/Totals.h"

class QPageLayout;

namespace valdorinka {

class PagedDocument;
class UnsavedWorkFolder;

inline constexpr char kNoMaturityMessage[] =
    "Olyan (létező) sorra kell állni, melynek lejárati napjára kérjük az összesítést!";

// "Összesítés": the completeness check, then the totals of all holdings;
// `payoutDateFilter` is emptied. After an error the window opens with its
// value fields empty.
void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter, Prompts& prompts);

// "Adott napi kifizetés": the completeness check, then `payoutDateFilter`
// becomes the cursor row's maturity text and the totals of the holdings
// maturing that day are shown; an empty maturity gives kNoMaturityMessage and
// opens nothing. After an error the window opens with its value fields
// empty.
void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             Prompts& prompts);

// "Mai hozam": the completeness check, then what the running holdings earn
// on `today`. After an error the window opens with its text line empty.
void Maihozam1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today);

// "Adatok" → "Várható kifizetések...": the completeness check, then the
// payouts by month from the month of `today` and the holdings maturing soon.
// After an error nothing opens. A click on a line puts `grid`'s cursor on the
// topmost row of its holdings.
void Vrhatkifizetsek1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today);

// After a file has been opened: the holdings maturing soon after `today`, in
// their small window. Nothing opens when there are none, nor when a cell
// can't be read, which is then told to no one (the payouts window reports it
// when opened).
void ShowMaturingAfterOpen(QWidget* parent, Grid& grid, DayNumber today);

// "Nyomtatás...": the print preview of `document` over a printer set to
// `layout` (a new printer each time: nothing chosen in one preview carries
// over), from which the user prints; its print and page setup dialogs are
// asked through `prompts`. The window is kept over `parent` from one preview
// to the next. True when the pages went to a printer, false when the preview
// was closed.
bool ShowPrintPreview(QWidget* parent, Prompts& prompts, const QPageLayout& layout,
                      const PagedDocument& document);

// "Használat", "Napló" and "Névjegy".
void Hasznlat1Click(QWidget* parent);
void Napl1Click(QWidget* parent);
// The About box hands its web address to the desktop through `prompts`.
void Nvjegy1Click(QWidget* parent, Prompts& prompts, const AboutDetails& details = {});

// "Adatok" → "Bank és tulajdonos szerint": the deposits summed per bank and
// owner against the deposit guarantee at `rate` (the register's); the rate
// and day the user entered last, or `rate`. The caller has recalculated. A
// cell that can't be read is reported and nothing opens.
EuroRate Bankstulajdonosszerint1Click(QWidget* parent, const Grid& grid, Prompts& prompts,
                                      EuroRate rate, DayNumber today, int currentYear);
// "Adatok" → "Érték adott napon...": what every holding is worth on a day,
// today unless the user types another. The caller has recalculated.
void rtkadottnapon1Click(QWidget* parent, const Grid& grid, DayNumber today, int currentYear);
// "Adatok" → "Adóév...": the interest and its tax by the year of payout of
// the grid's holdings and the archive's, at `interestTaxPercent` for the
// holdings without a rate of their own, every year or the one the user
// types; `withRates` (a register of our own form) lists each year's rates
// under it. The caller has recalculated.
void Advt1Click(QWidget* parent, const Grid& grid, const Archive& archive,
                std::uint8_t interestTaxPercent, bool withRates, int currentYear);
// "Fájl" → "Nem mentett munkák...": the kept work of `folder` (none without
// one), of which one can be deleted; the id of the work chosen to be
// restored.
std::optional<std::string> Nemmentettmunkk1Click(QWidget* parent, const UnsavedWorkFolder* folder);
// "Jelszó...": sets or removes the password of the register in memory;
// refusals as plain messages through `prompts`.
void Jelsz1Click(QWidget* parent, FileState& state, Prompts& prompts);

}  // namespace valdorinka
