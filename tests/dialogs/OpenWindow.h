// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opens a secondary window as its command does, over the sample register, and
// looks at it while it is shown.

#include <QDialog>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/ArchiveCommands.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordEntryDialog.h"
#include "dialogs/PrintPreview.h"
#include "register/Recalculation.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/RecordingPrompts.h"
#include "tests/dialogs/SampleRegister.h"

namespace valdorinka::test {

// Three pages, each with its number at the top.
class NumberedPages : public PagedDocument {
  public:
    int PageCount(const QPaintDevice&) const override { return 3; }
    void PaintPage(QPainter& painter, const QPaintDevice& layout, int number) const override {
        painter.drawText(QRectF(0, 0, layout.width(), layout.height()), Qt::AlignTop,
                         QString::number(number));
    }
    void Print(QPrinter&) const override {}
};

// Opens the window `id` (the form's object name; "Form2day" is the totals of
// the day of the first row, "message" and "question" the two message boxes,
// "PrintPreview" the print preview of three pages, "ValueForm" the value on
// 2024.07.01, "TaxYearForm" the lines by year with their rates,
// "GuaranteeForm" the deposits against the guarantee, "RenewalForm" the
// renewal of the first holding, "ArchiveForm" an archive of the first three)
// and runs `inspect` while it is shown; `inspect` closes it or leaves it to be
// closed here. True when the window was shown.
inline bool OpenAndInspect(const QString& id, const std::function<void(QDialog*)>& inspect) {
    RegisterGrid grid;
    FillSample(grid);
    std::string filter;
    FileState state;
    RecordingPrompts prompts;  // errors and messages are kept, not shown
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        inspect(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    if (id == u"Form2") {
        sszests1Click(nullptr, grid, filter, prompts);
    } else if (id == u"Form2day") {
        grid.SetCursor({ColName, 1});
        Adottnapikifizets1Click(nullptr, grid, filter, prompts);
    } else if (id == u"Form3") {
        Hasznlat1Click(nullptr);
    } else if (id == u"Form4") {
        Nvjegy1Click(nullptr, prompts);
    } else if (id == u"Form5") {
        AskFilePassword(nullptr);
    } else if (id == u"Form6") {
        Jelsz1Click(nullptr, state, prompts);
    } else if (id == u"Form7") {
        Maihozam1Click(nullptr, grid, prompts, Day(2024, 7, 1));
    } else if (id == u"Form8") {
        Napl1Click(nullptr);
    } else if (id == u"ValueForm") {
        rtkadottnapon1Click(nullptr, grid, Day(2024, 7, 1), 2024);
    } else if (id == u"TaxYearForm") {
        Advt1Click(nullptr, grid, Archive{}, 15, true, 2024);
    } else if (id == u"RenewalForm") {
        Recalculate(grid, 15, 2024);
        (void)Megjts1Click(nullptr, grid, 0, true, 2024);
    } else if (id == u"ArchiveForm") {
        Archive archive;
        for (int row = 0; row < 3; ++row) {
            archive.holdings.push_back(grid.Cells().Row(row));
        }
        Archvum1Click(
            nullptr, archive, [](std::size_t) { return false; }, [] {}, 2024);
    } else if (id == u"GuaranteeForm") {
        Bankstulajdonosszerint1Click(nullptr, grid, prompts, {}, Day(2024, 7, 1), 2024);
    } else if (id == u"PrintPreview") {
        QPrinter printer;
        const NumberedPages pages;
        PrintPreviewDialog(prompts).Open(printer, pages);
    } else if (id == u"message") {
        ShowBox(nullptr, QMessageBox::Critical, QStringLiteral("Hibás jelszó!"));
    } else if (id == u"question") {
        AskYesNoBox(nullptr, QStringLiteral("Biztosan?"));
    }
    return answer.answered();
}

}  // namespace valdorinka::test
