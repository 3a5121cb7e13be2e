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
#include "dialogs/DialogCommands.h"
#include "dialogs/PasswordEntryDialog.h"
#include "dialogs/Prompts.h"
#include "tests/dialogs/RecordingPrompts.h"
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
    // The program's own message boxes; the About box's link opens nothing.
    class PreviewPrompts : public WidgetPrompts {
      public:
        PreviewPrompts() : WidgetPrompts(nullptr) {}
        void OpenUrl(const QUrl&) override {}
    } prompts;

    const std::map<std::string, std::function<void()>> previews = {
        {"totals", [&] { sszests1Click(nullptr, grid, filter, prompts); }},
        {"totals-day", [&] { Adottnapikifizets1Click(nullptr, grid, filter, prompts); }},
        {"totals-failed",
         [&] {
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
        {"error",
         [&] { prompts.ShowError(std::runtime_error("'' is not a valid integer value")); }},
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
