// SPDX-License-Identifier: GPL-3.0-or-later
// The kill test's typist: an offscreen main window that keeps its unsaved
// work in a folder and types holdings into its register, one per turn of the
// event loop, until it is killed. It prints "W <holdings>" after each record
// written and "S <holdings>" after a save.
//
//   valdorinka_unsaved_typist FOLDER DATAFILE SAVE_AT PASSWORD ARCHIVE_EVERY
// SAVE_AT: after how many holdings "Mentés másként..." saves DATAFILE (0:
// never); PASSWORD: "-" for an unprotected register; ARCHIVE_EVERY: every
// how many holdings one goes into the archive right after it is typed (0:
// never), in a register of our own form, which DATAFILE then is.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FormFixtures.h"
#include "GuiTestSupport.h"
#include "UnsavedWorkTyping.h"
#include "register/Archive.h"

using namespace valdorinka;
using namespace valdorinka::test;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: FOLDER DATAFILE SAVE_AT PASSWORD ARCHIVE_EVERY\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const QString dataFile = QString::fromLocal8Bit(argv[2]);
    const int saveAt = std::atoi(argv[3]);
    const std::string password = argv[4];
    const int archiveEvery = std::atoi(argv[5]);

    auto prompts = std::make_unique<RecordingPrompts>();
    RecordingPrompts& answers = *prompts;
    TForm1Options options;
    options.prompts = std::move(prompts);
    options.settingsPath = folder.parent_path() / "valdorinka.ini";
    options.unsavedWorkFolder = folder;
    options.unsavedWorkDelay = std::chrono::milliseconds(3);
    options.unsavedWorkWritten = [](const UnsavedState& state) {
        std::printf("W %d\n",
                    HoldingCount(state.cells) + static_cast<int>(state.archive.holdings.size()));
        std::fflush(stdout);
    };
    TForm1 form(std::move(options));
    form.show();
    if (password != "-") {
        Files(form).PasswordSet = true;
        Files(form).Password = password;
    }
    if (archiveEvery > 0) {
        valdorinka::testing::UseCheapKeys(Files(form));
    }

    int typed = 0;
    int archived = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (typed == RowCount) {
            typing.stop();
            return;
        }
        const valdorinka::testing::Holding holding = TypedHolding(typed);
        RegisterModel& model = *form.Model();
        const int row = typed - archived;
        model.SetCellText(ColName, row, holding.name);
        model.SetCellText(ColFaceValue, row, holding.faceValue);
        model.SetCellText(ColInterest, row, holding.interest);
        model.SetCellText(ColMonths, row, holding.months);
        model.SetCellText(ColStart, row, holding.start);
        if (IsArchivedHolding(typed, archiveEvery)) {
            MoveToArchive(CoreGrid(form), Files(form).Archived, row);
            ++archived;
        }
        ++typed;
        if (typed == saveAt) {
            answers.saveFileNames.push_back(dataFile);
            if (archiveEvery > 0) {
                answers.saveFilters.push_back(kRegisterFileSaveFilter);
            }
            Trigger(form, "Mentsmsknt1");
            std::printf("S %d\n", typed);
            std::fflush(stdout);
        }
    });
    typing.start(1);
    return application.exec();
}
