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
#include <string>

#include "datafile/FileState.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordEntryDialog.h"
#include "tests/dialogs/SampleRegister.h"

using namespace valdorinka;

namespace {

void PrintGeometryOfNextModal() {
    QTimer::singleShot(200, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            PrintGeometryOfNextModal();
            return;
        }
        const QRect place = dialog->geometry();
        std::printf("geometry %d %d %d %d\n", place.x(), place.y(), place.width(), place.height());
        std::fflush(stdout);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Valdorinka"));

    RegisterGrid grid;
    test::FillSample(grid);
    grid.SetCursor({ColName, 0});
    std::string filter;
    FileState state;
    const DayNumber today = test::Day(2024, 7, 1);

    const std::map<std::string, std::function<void()>> previews = {
        {"totals", [&] { sszests1Click(nullptr, grid, filter); }},
        {"totals-day", [&] { Adottnapikifizets1Click(nullptr, grid, filter); }},
        {"totals-failed",
         [&] {
             grid.SetCell(ColYield, 1, "");
             sszests1Click(nullptr, grid, filter, [](const QString&) {});
         }},
        {"yield", [&] { Maihozam1Click(nullptr, grid, {}, today); }},
        {"usage", [] { Hasznlat1Click(nullptr); }},
        {"changelog", [] { Napl1Click(nullptr); }},
        {"about", [] { Nvjegy1Click(nullptr, {}, [](const QUrl&) {}); }},
        {"password-entry", [] { AskFilePassword(nullptr); }},
        {"password", [&] { Jelsz1Click(nullptr, state); }},
        {"password-set",
         [&] {
             state.PasswordSet = true;
             Jelsz1Click(nullptr, state);
         }},
        {"message",
         [] {
             ShowPlainMessage(nullptr, QStringLiteral("Két azonos jelszó megadása szükséges!"));
         }},
        {"no-maturity", [] { ShowPlainMessage(nullptr, QString::fromUtf8(kNoMaturityMessage)); }},
        {"error",
         [] { ShowErrorReport(nullptr, QStringLiteral("'' is not a valid integer value")); }},
    };

    const auto preview = argc == 2 ? previews.find(argv[1]) : previews.end();
    if (preview == previews.end()) {
        std::fprintf(stderr, "usage: valdorinka_dialog_preview <name>; names:");
        for (const auto& [name, show] : previews) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    PrintGeometryOfNextModal();
    preview->second();
    return 0;
}
