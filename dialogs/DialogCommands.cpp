// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogCommands.h"

#include <optional>

#include "dialogs/ChangelogDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/TodaysYieldDialog.h"
#include "dialogs/TotalsDialog.h"
#include "dialogs/UsageHelpDialog.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Totals.h"

namespace valdorinka {

void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter, Prompts& prompts) {
    if (CheckRowsComplete(grid) == RowsCheck::Refused) {
        return;
    }
    payoutDateFilter.clear();
    TForm2 form(grid, payoutDateFilter, prompts, parent);
    form.setWindowTitle(QStringLiteral("Összesítés"));
    form.setHeading(QStringLiteral("Mindegyik bejegyzés"));
    form.exec();
}

void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             Prompts& prompts) {
    if (CheckRowsComplete(grid) == RowsCheck::Refused) {
        return;
    }
    const std::optional<std::string> payoutDay = CursorPayoutDay(grid);
    payoutDateFilter = payoutDay.value_or(std::string());
    if (!payoutDay) {
        grid.ShowMessage(kNoMaturityMessage);
        return;
    }
    TForm2 form(grid, payoutDateFilter, prompts, parent);
    form.setWindowTitle(QStringLiteral("Adott napi kifizetés"));
    form.setHeading(QString::fromStdString(payoutDateFilter) + QStringLiteral(" napi kifizetés"));
    form.exec();
}

void Maihozam1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today) {
    if (CheckRowsComplete(grid) == RowsCheck::Refused) {
        return;
    }
    TForm7 form(grid, today, prompts, parent);
    form.exec();
}

void Hasznlat1Click(QWidget* parent) {
    TForm3 form(parent);
    form.exec();
}

void Napl1Click(QWidget* parent) {
    TForm8 form(parent);
    form.exec();
}

void Nvjegy1Click(QWidget* parent, Prompts& prompts, const AboutDetails& details) {
    TForm4 form(prompts, details, parent);
    form.exec();
}

void Jelsz1Click(QWidget* parent, FileState& state, Prompts& prompts) {
    TForm6 form(state, prompts, parent);
    form.exec();
}

}  // namespace valdorinka
