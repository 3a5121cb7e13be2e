// SPDX-License-Identifier: GPL-3.0-or-later
// The time from "Visszavonás" or "Mégis" to the register on screen, in the
// main window holding 999 holdings. The window opens a data file of them (so
// that its history is fresh), then each of these steps is made, undone and
// redone, every undo and redo timed from the menu item's trigger to the end
// of a synchronous repaint of the window:
// - a sort by each of the eight columns (every row moves),
// - "Sor törlése" on the first row (every row's texts change),
// - "Sor tartalmának törlése" on row 500 (eight cells).
// Also timed: the commands themselves, which now compare the register with
// the one last recorded, and that comparison alone, on a command that
// changes nothing. Prints medians and maxima in milliseconds.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/StringGrid.h"
#include "bench/OpenedWindow.h"
#include "bench/Timing.h"
#include "register/CellFormat.h"
#include "register/RegisterGrid.h"

namespace {

using namespace valdorinka;

// 999 holdings: names with accents and repeats, amounts, rates, terms and
// dates spread wide.
RegisterGrid Holdings() {
    RegisterGrid grid;
    std::minstd_rand draw(4242);
    const std::vector<std::string> names = {"Állampapír", "Betét",        "Kötvény",
                                            "Őszi betét", "Zöld kötvény", "Ügyfélbetét"};
    for (int row = 0; row < RowCount; ++row) {
        grid.SetCell(ColName, row,
                     names[draw() % names.size()] + " " + std::to_string(draw() % 97));
        grid.SetCell(ColFaceValue, row, FormatMoney(5'000 + draw() % 90'000'000));
        grid.SetCell(ColInterest, row, FormatInterest(draw() % 2000));
        grid.SetCell(ColMonths, row, FormatMonths(1 + draw() % 150));
        grid.SetCell(ColStart, row,
                     FormatDate(EncodeDate(2012 + static_cast<int>(draw() % 14), 1 + draw() % 12,
                                           1 + draw() % 28)));
    }
    return grid;
}

using bench::Milliseconds;
using bench::Times;

// A line of figures as this benchmark lays them out.
void Print(const Times& times, const char* what) {
    times.Print(what, 34, 6);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    InitApplication(application);
    bench::OpenedWindow opened(Holdings(), QStringLiteral("holdings.dat"));
    if (!opened.Ready()) {
        std::fprintf(stderr, "the data file was not written\n");
        return 1;
    }
    TForm1& window = opened.Window();

    const auto action = [&](const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    };
    QAction* undo = action("Visszavons1");
    QAction* redo = action("Mgis1");
    QAction* deleteRow = action("Sortrlse1");
    QAction* clearRow = action("Sortartalmnaktrlse1");
    QAction* sorts[] = {action("Megnevezs1"), action("Nvrtk1"),   action("Kamat1"),
                        action("H1"),         action("Indul1"),   action("Lejr1"),
                        action("Hozam1"),     action("Kifizets1")};

    const auto timed = [&](QAction* item, Times* alone) {
        QElapsedTimer timer;
        timer.start();
        item->trigger();
        const double done = Milliseconds(timer);
        window.repaint();
        const double shown = Milliseconds(timer);
        if (alone) {
            alone->Add(done);
        }
        QApplication::processEvents();
        return shown;
    };

    Times sortUndo, sortRedo, sortCommand, deleteUndo, deleteRedo, deleteCommand, clearUndo,
        clearRedo, unchanged, undoAlone;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        for (QAction* sort : sorts) {
            sortCommand.Add(timed(sort, nullptr));
            sortUndo.Add(timed(undo, &undoAlone));
            sortRedo.Add(timed(redo, nullptr));
        }
        window.StringGrid1()->SetCurrent({ColName, 0});
        deleteCommand.Add(timed(deleteRow, nullptr));
        deleteUndo.Add(timed(undo, nullptr));
        deleteRedo.Add(timed(redo, nullptr));
        window.StringGrid1()->SetCurrent({ColName, 500});
        timed(clearRow, nullptr);
        clearUndo.Add(timed(undo, nullptr));
        clearRedo.Add(timed(redo, nullptr));
        // Row 998 is empty after the delete: clearing it changes nothing,
        // so this is the comparison with the recorded register alone.
        window.StringGrid1()->SetCurrent({ColName, LastRow});
        QElapsedTimer timer;
        timer.start();
        clearRow->trigger();
        unchanged.Add(Milliseconds(timer));
    }
    Print(sortUndo, "undo of a sort, on screen");
    Print(sortRedo, "redo of a sort, on screen");
    Print(undoAlone, "undo of a sort, before the repaint");
    Print(sortCommand, "a sort with its record, on screen");
    Print(deleteUndo, "undo of a row delete, on screen");
    Print(deleteRedo, "redo of a row delete, on screen");
    Print(deleteCommand, "a row delete with its record");
    Print(clearUndo, "undo of a row clear, on screen");
    Print(clearRedo, "redo of a row clear, on screen");
    Print(unchanged, "a command that changes nothing");
    return 0;
}
