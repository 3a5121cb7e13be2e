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

void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                   const ErrorReport& reportError) {
    if (CheckRowsComplete(grid)) {
        return;
    }
    payoutDateFilter.clear();
    TForm2 form(grid, payoutDateFilter, reportError, parent);
    form.setWindowTitle(QStringLiteral("Összesítés"));
    form.setHeading(QStringLiteral("Mindegyik bejegyzés"));
    form.exec();
}

void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             const ErrorReport& reportError) {
    if (CheckRowsComplete(grid)) {
        return;
    }
    const std::optional<std::string> payoutDay = CursorPayoutDay(grid);
    payoutDateFilter = payoutDay.value_or(std::string());
    if (!payoutDay) {
        grid.ShowMessage(kNoMaturityMessage);
        return;
    }
    TForm2 form(grid, payoutDateFilter, reportError, parent);
    form.setWindowTitle(QStringLiteral("Adott napi kifizetés"));
    form.setHeading(QString::fromStdString(payoutDateFilter) + QStringLiteral(" napi kifizetés"));
    form.exec();
}

namespace {

// `today` empty: the local date when the dialog is created.
void ShowTodaysYield(QWidget* parent, Grid& grid, const ErrorReport& reportError,
                     std::optional<DayNumber> today) {
    if (CheckRowsComplete(grid)) {
        return;
    }
    TForm7 form(grid, today.value_or(LocalToday()), reportError, parent);
    form.exec();
}

}  // namespace

void Maihozam1Click(QWidget* parent, Grid& grid, const ErrorReport& reportError, DayNumber today) {
    ShowTodaysYield(parent, grid, reportError, today);
}

void Maihozam1Click(QWidget* parent, Grid& grid, const ErrorReport& reportError) {
    ShowTodaysYield(parent, grid, reportError, std::nullopt);
}

void Hasznlat1Click(QWidget* parent) {
    TForm3 form(parent);
    form.exec();
}

void Napl1Click(QWidget* parent) {
    TForm8 form(parent);
    form.exec();
}

void Nvjegy1Click(QWidget* parent, const AboutDetails& details, UrlOpener openUrl) {
    TForm4 form(details, std::move(openUrl), parent);
    form.exec();
}

void Jelsz1Click(QWidget* parent, FileState& state, MessageCallback showMessage) {
    TForm6 form(state, std::move(showMessage), parent);
    form.exec();
}

}  // namespace valdorinka
