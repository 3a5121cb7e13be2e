// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one dialog as the program would, over sample data, for a screenshot:
//   valdorinka_dialog_preview <name>
// Prints the dialog's client geometry ("geometry x y width height") once it
// is shown, so that a script can crop the screenshot, and stays open until
// the dialog is closed.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/ArchiveCommands.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/PasswordEntryDialog.h"
#include "dialogs/PayoutsDialog.h"
#include "dialogs/Prompts.h"
#include "register/Recalculation.h"
#include "tests/dialogs/RecordingPrompts.h"
#include "tests/dialogs/SampleRegister.h"

using namespace valdorinka;

namespace {

// Looks for a modal dialog after 200 ms and arms itself again until there is one, then prints
// once. It has to be called before the dialog opens, since the opening call blocks; the timer then
// fires inside the dialog's own event loop.
void PrintGeometryOfNextModal() {
    QTimer::singleShot(200, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            PrintGeometryOfNextModal();
            return;
        }
        const QRect place = dialog->geometry();
        std::printf("geometry %d %d %d %d\n", place.x(), place.y(), place.width(), place.height());
        // Output to a pipe is buffered, and the program stays in the dialog; without the flush a
        // waiting script would see nothing until it is closed.
        std::fflush(stdout);
    });
}

// A private investor's register for the payouts window: deposits, treasury
// bills and bonds bought over two years, some matured and not yet removed.
void FillPayoutsSample(RegisterGrid& grid) {
    // The fields are texts as they stand in the register: a decimal comma in the interest,
    // no-break spaces between thousands, and dates as year.month.day.
    struct Holding {
        const char* name;
        const char* faceValue;
        const char* interest;
        const char* months;
        const char* start;
    };
    // Seen from 2024.07.01, the day main() uses, the first holding, 6 months from 2023.12.15, is
    // already past its term in June 2024, while the third, 60 months from 2023.03.01, runs into
    // 2028.
    static constexpr Holding kHoldings[] = {
        {"Betét OTP", "500\u00A0000", "6,50", "6", "2023.12.15"},
        {"Kincstárjegy 2024/A", "1\u00A0000\u00A0000", "7,20", "12", "2023.07.10"},
        {"MÁP Plusz", "2\u00A0000\u00A0000", "6,00", "60", "2023.03.01"},
        {"Betét K&H", "300\u00A0000", "5,75", "3", "2024.05.20"},
        {"Bónusz Magyar Állampapír", "1\u00A0500\u00A0000", "6,85", "12", "2023.08.01"},
        {"Diszkont kincstárjegy", "800\u00A0000", "6,40", "6", "2024.02.05"},
        {"Betét Erste", "250\u00A0000", "5,90", "3", "2024.06.03"},
        {"Fix MÁP 2026", "3\u00A0000\u00A0000", "6,20", "24", "2024.01.15"},
        {"Kincstárjegy 2024/B", "600\u00A0000", "7,00", "12", "2023.10.02"},
        {"Betét CIB", "400\u00A0000", "6,10", "6", "2024.03.18"},
        {"Prémium Állampapír", "2\u00A0500\u00A0000", "5,50", "36", "2023.11.20"},
        {"Betét MBH", "350\u00A0000", "6,30", "9", "2023.12.01"},
        {"Kincstárjegy 2025/A", "900\u00A0000", "6,75", "12", "2024.04.08"},
        {"Betét Raiffeisen", "700\u00A0000", "6,00", "6", "2024.01.29"},
        {"Bónusz Állampapír II.", "1\u00A0200\u00A0000", "6,90", "18", "2024.02.12"},
        {"Betét Gránit", "450\u00A0000", "6,60", "4", "2024.03.25"},
        {"Egyéves betét", "1\u00A0100\u00A0000", "6,25", "12", "2023.09.01"},
        {"Fix MÁP 2029", "1\u00A0800\u00A0000", "6,40", "60", "2024.06.10"},
    };
    int row = 0;
    for (const Holding& holding : kHoldings) {
        test::SetRow(grid, row++,
                     {holding.name, holding.faceValue, holding.interest, holding.months,
                      holding.start, "", "", ""});
    }
    // Runs once the last row is in, so that it covers the whole sample.
    Recalculate(grid, 15, 2024);
}

}  // namespace

// Builds the sample data, looks the name up, arms the geometry printer and runs the one preview,
// which returns when its dialog is closed. Exits with 2 for a missing or unknown name and with 0
// otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Valdorinka"));

    RegisterGrid grid;
    test::FillSample(grid);
    grid.SetCursor({ColName, 0});
    std::string filter;
    FileState state;
    RegisterGrid payoutsGrid;
    FillPayoutsSample(payoutsGrid);
    // A fixed day, so that a screenshot comes out the same whenever it is taken.
    const DayNumber today = test::Day(2024, 7, 1);
    // The program's own message boxes; the About box's link opens nothing.
    class PreviewPrompts : public WidgetPrompts {
      public:
        PreviewPrompts() : WidgetPrompts(nullptr) {}
        void OpenUrl(const QUrl&) override {}
    } prompts;

    // Nothing opens while the map is built; only the chosen entry is called. The entries hold
    // references to the locals above, which outlive the call. The map is sorted, so the usage text
    // lists the names in alphabetical order.
    const std::map<std::string, std::function<void()>> previews = {
        {"totals", [&] { sszests1Click(nullptr, grid, filter, prompts); }},
        {"totals-day", [&] { Adottnapikifizets1Click(nullptr, grid, filter, prompts); }},
        {"totals-failed",
         [&] {
             // Emptying one yield leaves the totals with a value they cannot add up. The change
             // harms no other preview, as each run shows only one.
             grid.SetCell(ColYield, 1, "");
             test::RecordingPrompts quiet;  // the window alone, without the report
             sszests1Click(nullptr, grid, filter, quiet);
         }},
        {"yield", [&] { Maihozam1Click(nullptr, grid, prompts, today); }},
        {"usage", [] { Hasznlat1Click(nullptr); }},
        {"changelog", [] { Napl1Click(nullptr); }},
        {"about", [&] { Nvjegy1Click(nullptr, prompts); }},
        {"password-entry", [] { AskFilePassword(nullptr); }},
        {"password", [&] { Jelsz1Click(nullptr, state, prompts); }},
        {"password-set",
         [&] {
             state.PasswordSet = true;
             Jelsz1Click(nullptr, state, prompts);
         }},
        {"message",
         [&] { prompts.ShowMessage(QStringLiteral("Két azonos jelszó megadása szükséges!")); }},
        {"no-maturity", [&] { prompts.ShowMessage(QString::fromUtf8(kNoMaturityMessage)); }},
        {"payouts", [&] { Vrhatkifizetsek1Click(nullptr, payoutsGrid, prompts, today); }},
        {"payouts-60",
         [&] {
             // The window opens on 12 months; the choice moves to 60 once it shows.
             QTimer::singleShot(100, [] {
                 // Does nothing if another dialog, or none, is active by then, and the window
                 // stays on 12 months. At 100 ms it is due before the geometry is first looked for
                 // at 200 ms.
                 if (auto* form = qobject_cast<PayoutsDialog*>(QApplication::activeModalWidget())) {
                     form->ShowMonths(60);
                 }
             });
             // Comes after the timer is set, because it returns only once the window is closed.
             Vrhatkifizetsek1Click(nullptr, payoutsGrid, prompts, today);
         }},
        {"maturing", [&] { ShowMaturingAfterOpen(nullptr, payoutsGrid, today); }},
        {"value", [&] { rtkadottnapon1Click(nullptr, payoutsGrid, today, 2024); }},
        {"renewal", [&] { (void)Megjts1Click(nullptr, payoutsGrid, 0, true, 2024); }},
        {"archive",
         [&] {
             Archive archive;
             // Copies holdings up to the first row without a name. The row limit is tested first,
             // so a full register is not read past its end.
             for (int row = 0; row < RowCount && !payoutsGrid.Cell(ColName, row).empty(); ++row) {
                 archive.holdings.push_back(payoutsGrid.Cells().Row(row));
             }
             Archvum1Click(
                 nullptr, archive, [](std::size_t) { return false; }, [] {}, 2024);
         }},
        {"error",
         [&] { prompts.ShowError(std::runtime_error("'' is not a valid integer value")); }},
    };

    // argv[1] is read only when there is exactly one argument; otherwise the lookup counts as
    // failed and the usage text follows.
    const auto preview = argc == 2 ? previews.find(argv[1]) : previews.end();
    if (preview == previews.end()) {
        // Goes to stderr, which keeps stdout for the geometry line alone.
        std::fprintf(stderr, "usage: valdorinka_dialog_preview <name>; names:");
        for (const auto& [name, show] : previews) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Must come before the preview, which blocks until its dialog is closed.
    PrintGeometryOfNextModal();
    preview->second();
    return 0;
}
