// SPDX-License-Identifier: GPL-3.0-or-later
// A holding renewed on its maturity day and the archive of matured holdings
// in the window: "Megújítás..." in either form, "Lejártak archiválása" and
// "Archívum..." in our own form, each one step of the history, and the
// archive kept by a save, an open and a restart.

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "GuiTestSupport.h"
#include "datafile/RegisterFile.h"
#include "dialogs/ArchiveDialog.h"
#include "dialogs/RenewalDialog.h"
#include "register/History.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Béta of kThreeHoldings matured on 2024.09.01; Alfa and Gamma run on.
DayNumber Today() {
    // A fixed day instead of the clock: it lies after Béta's maturity and before those of the
    // other two, so the outcome is the same whenever the tests run.
    return EncodeDate(2024, 10, 1);
}

// The names in the archive's own order, with a ";" after each one. An empty archive gives an empty
// string, which is how the tests recognise that an undo has emptied it.
std::string ArchivedNames(TForm1& form) {
    std::string names;
    for (const RowTexts& texts : Files(form).Archived.holdings) {
        // Column numbers start at 1 and the texts of a row at 0, hence the - 1.
        names += texts[ColName - 1] + ";";
    }
    return names;
}

// Reads the first `rows` rows, filled or not. An empty row adds a lone ";", so "Alfa;Gamma;;" over
// three rows means two holdings and then an empty row, which also shows that no gap was left
// between them.
std::string GridNames(WindowFixture& window, int rows) {
    std::string names;
    for (int row = 0; row < rows; ++row) {
        names += window.Cell(ColName, row) + ";";
    }
    return names;
}

// The window over our own form: kThreeHoldings saved as "sajat.vny".
bool SaveAsOurs(WindowFixture& window) {
    // The name and the filter are queued before the command, which takes them as the answers of
    // the file dialog. The name has no extension; the file is opened later as "sajat.vny".
    window.Prompts().saveFileNames.push_back(window.FilePath(QStringLiteral("sajat")));
    window.Prompts().saveFilters.push_back(kRegisterFileSaveFilter);
    // The command having run is not enough: the details must be shown as well, which a register in
    // a data file doesn't do.
    return Trigger(window.Form(), "Mentsmsknt1") && window.Form().Model()->DetailsShown();
}

}  // namespace

// Every test builds its own window and opens the three holdings afresh, so none depends on the
// order of the slots. Menu items are triggered by object name, and the dialogs they open are
// answered by a ModalAnswer set up beforehand.
class ArchiveWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aRenewalIsOneStep_data();
    void aRenewalIsOneStep();
    void aRefusedRateKeepsTheDialogOpen();
    void archivingIsOneStepAndTheFileKeepsIt();
    void theArchiveWindowSortsPutsBackAndExports();
    void aRestartBringsTheArchiveBack();
};

void ArchiveWindowTest::aRenewalIsOneStep_data() {
    QTest::addColumn<bool>("ours");
    QTest::addColumn<bool>("principalOnly");
    QTest::newRow("data file, with interest") << false << false;
    QTest::newRow("our own form, principal only") << true << true;
}

// Renews Béta, checks the new row and the archive, then undoes and redoes the command. Comparing
// the grid and the archive after a single undo is what proves that both changed in one step.
void ArchiveWindowTest::aRenewalIsOneStep() {
    QFETCH(bool, ours);
    QFETCH(bool, principalOnly);
    WindowFixture window({}, Today);
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    if (ours) {
        QVERIFY(SaveAsOurs(window));
    }
    // Taken after the save in our own form, so that it is the state directly before the renewal,
    // which the undo has to restore.
    const Register before = CopyOfRegister(CoreGrid(form));
    // Read now because in our own form Béta's row leaves the grid. A renewal with interest must
    // take this payout as its new face value.
    const std::string oldPayout = window.Cell(ColPayout, 1);
    window.PlaceCursor(ColFaceValue, 1);

    bool archiveNoteShown = false;
    // Must be in place before the command is triggered, since the dialog is modal. A failed
    // QCOMPARE inside the lambda returns from the lambda alone, not from the test, so the note's
    // state is carried out in a variable and compared afterwards.
    ModalAnswer<RenewalDialog> renew([&](RenewalDialog* dialog) {
        archiveNoteShown =
            !dialog->findChild<QLabel*>(QStringLiteral("RenewalNote"))->text().isEmpty();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("RenewalStart"))->text(),
                 QStringLiteral("2024.09.01"));
        auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("RenewalInterestEdit"));
        QCOMPARE(rate->text(), QStringLiteral("3,00"));  // the old rate proposed
        if (principalOnly) {
            dialog->findChild<QComboBox*>(QStringLiteral("RenewalBase"))->setCurrentIndex(1);
        }
        // Without the selection the typed digits would be added to the proposed "3,00" instead of
        // replacing it.
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("4,1"));
        QTest::keyClick(rate, Qt::Key_Return);  // Enter renews
    });
    QVERIFY(Trigger(form, "Megjts1"));
    QVERIFY(renew.answered());
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(archiveNoteShown, ours);

    // The renewal in the next empty row; in our own form the old one is in
    // the archive and the rows below it moved up.
    const int renewed = ours ? 2 : 3;
    // The data file keeps Béta, so the renewal lands in row 3 after the three holdings. In our own
    // form Béta leaves, Gamma moves up to row 1 and the renewal takes row 2; the last ";" is then
    // the empty row 3.
    QCOMPARE(GridNames(window, 4),
             ours ? std::string("Alfa;Gamma;Béta;;") : "Alfa;Béta;Gamma;Béta;");
    QCOMPARE(ArchivedNames(form), ours ? std::string("Béta;") : "");
    // Principal only keeps the face value of 250 000, written with a no-break space between the
    // thousands.
    QCOMPARE(window.Cell(ColFaceValue, renewed), principalOnly ? "250" + kNbsp + "000" : oldPayout);
    QCOMPARE(window.Cell(ColInterest, renewed), std::string("4,10"));
    QCOMPARE(window.Cell(ColMonths, renewed), std::string("6"));
    QCOMPARE(window.Cell(ColStart, renewed), std::string("2024.09.01"));
    // The old maturity is the new start, and the 6 months are kept: 2024.09.01 leads to
    // 2025.03.01.
    QCOMPARE(window.Cell(ColMaturity, renewed), std::string("2025.03.01"));
    QVERIFY(!window.Cell(ColPayout, renewed).empty());
    QCOMPARE(window.Current(), (CellPos{ColName, renewed}));
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Megújítás"));

    const Register after = CopyOfRegister(CoreGrid(form));
    QVERIFY(Trigger(form, "Visszavons1"));
    QVERIFY(CopyOfRegister(CoreGrid(form)) == before);
    QCOMPARE(ArchivedNames(form), std::string());
    QVERIFY(Trigger(form, "Mgis1"));
    QVERIFY(CopyOfRegister(CoreGrid(form)) == after);
    QCOMPARE(ArchivedNames(form), ours ? std::string("Béta;") : "");
}

// The cursor is on Alfa, which hasn't matured yet, and the dialog opens all the same. The refusal
// must leave the register unchanged and add nothing to the history.
void ArchiveWindowTest::aRefusedRateKeepsTheDialogOpen() {
    WindowFixture window({}, Today);
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    const Register before = CopyOfRegister(CoreGrid(form));
    window.PlaceCursor(ColName, 0);
    QString note;
    bool stillOpen = false;
    ModalAnswer<RenewalDialog> renew([&](RenewalDialog* dialog) {
        auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("RenewalInterestEdit"));
        // 120 is above the upper limit of 100, so the button must show the note instead of closing
        // the dialog.
        rate->setText(QStringLiteral("120"));
        dialog->findChild<QPushButton*>(QStringLiteral("RenewButton"))->click();
        note = dialog->findChild<QLabel*>(QStringLiteral("RenewalNote"))->text();
        stillOpen = dialog->isVisible();
        // The refused dialog is still open, so it has to be closed here for the command to end.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(Trigger(form, "Megjts1"));
    QVERIFY(renew.answered());
    QCOMPARE(note, QStringLiteral("Helyes érték csak a 0..100 tartományban!"));
    QVERIFY(stillOpen);
    QVERIFY(CopyOfRegister(CoreGrid(form)) == before);
    QCOMPARE(Item(form, "Visszavons1")->isEnabled(), false);

    // On an empty row there is nothing to renew.
    window.PlaceCursor(ColName, 5);
    // No ModalAnswer waits this time: the command must answer with a message and open no dialog.
    QVERIFY(Trigger(form, "Megjts1"));
    QCOMPARE(window.Prompts().messages,
             std::vector<QString>{QStringLiteral("A kurzor sorában nincs megújítható tétel!")});
}

void ArchiveWindowTest::archivingIsOneStepAndTheFileKeepsIt() {
    WindowFixture window({}, Today);
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    QVERIFY(!Item(form, "Lejrtakarchivlsa1")->isVisible());
    QVERIFY(SaveAsOurs(window));
    QVERIFY(Item(form, "Lejrtakarchivlsa1")->isVisible());
    QVERIFY(Item(form, "Archvum1")->isVisible());

    QVERIFY(Trigger(form, "Lejrtakarchivlsa1"));
    QCOMPARE(window.Prompts().messages,
             std::vector<QString>{QStringLiteral("1 lejárt tétel került az archívumba.")});
    QCOMPARE(GridNames(window, 3), std::string("Alfa;Gamma;;"));
    QCOMPARE(ArchivedNames(form), std::string("Béta;"));
    QCOMPARE(Caption(Item(form, "Visszavons1")),
             QStringLiteral("Visszavonás: Lejártak archiválása"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(GridNames(window, 3), std::string("Alfa;Béta;Gamma;"));
    QCOMPARE(ArchivedNames(form), std::string());
    QVERIFY(Trigger(form, "Mgis1"));
    QCOMPARE(ArchivedNames(form), std::string("Béta;"));

    // Saved with the file, and a data file refuses it.
    QVERIFY(Trigger(form, "Ments1"));
    // Still the one message of the archiving, so the save went through without a word about the
    // archive.
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
    window.Prompts().saveFileNames.push_back(window.FilePath(QStringLiteral("adat.dat")));
    QVERIFY(Trigger(form, "Mentsmsknt1"));
    QVERIFY(window.Prompts().messages.back().contains(QStringLiteral("Archívum")));
    QVERIFY(!QFile::exists(window.FilePath(QStringLiteral("adat.dat"))));

    // A second window reads the saved file, so what it shows can't come from the first one's
    // memory.
    WindowFixture other({}, Today);
    QVERIFY(other.Ready());
    other.Prompts().openFileNames.push_back(window.FilePath(QStringLiteral("sajat.vny")));
    QVERIFY(Trigger(other.Form(), "Megnyits1"));
    QCOMPARE(ArchivedNames(other.Form()), std::string("Béta;"));
    QCOMPARE(GridNames(other, 3), std::string("Alfa;Gamma;;"));
    // Nothing matured is left: nothing moves, and nothing is a step.
    QVERIFY(Trigger(other.Form(), "Lejrtakarchivlsa1"));
    QCOMPARE(other.Prompts().messages, std::vector<QString>{QStringLiteral("Nincs lejárt tétel.")});
    QCOMPARE(Item(other.Form(), "Visszavons1")->isEnabled(), false);
}

// Sorts, puts back and exports within one opening of the archive window, so the export must
// already reflect the holding put back.
void ArchiveWindowTest::theArchiveWindowSortsPutsBackAndExports() {
    WindowFixture window({}, [] { return EncodeDate(2026, 1, 1); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    QVERIFY(SaveAsOurs(window));
    QVERIFY(Trigger(form, "Lejrtakarchivlsa1"));  // all three matured by 2026
    QCOMPARE(ArchivedNames(form), std::string("Alfa;Béta;Gamma;"));
    // Queued before the window opens, because the export button asks for the name while the dialog
    // is still running.
    window.Prompts().exportFileNames.push_back(
        ExportFileChoice{window.FilePath(QStringLiteral("archivum.csv")), ExportForm::CellTextCsv});

    QStringList byFaceValue;
    QString countAfter;
    ModalAnswer<ArchiveDialog> list([&](ArchiveDialog* dialog) {
        auto* view = dialog->findChild<QTableView*>(QStringLiteral("ArchiveList"));
        // A click on "Névérték" sorts by the number, smallest first.
        view->horizontalHeader()->setSortIndicator(ColFaceValue - 1, Qt::AscendingOrder);
        // Reads the lines as the sorted view shows them. The archive itself keeps the order Alfa,
        // Béta, Gamma.
        for (int line = 0; line < view->model()->rowCount(); ++line) {
            byFaceValue << view->model()->index(line, 0).data().toString();
        }
        view->selectRow(1);  // Gamma, 300 000
        dialog->findChild<QPushButton*>(QStringLiteral("ArchivePutBackButton"))->click();
        countAfter = dialog->findChild<QLabel*>(QStringLiteral("ArchiveCount"))->text();
        dialog->findChild<QPushButton*>(QStringLiteral("ArchiveExportButton"))->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(Trigger(form, "Archvum1"));
    QVERIFY(list.answered());
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(byFaceValue, (QStringList{"Béta", "Gamma", "Alfa"}));
    QCOMPARE(countAfter, QStringLiteral("2 archivált tétel"));
    QCOMPARE(ArchivedNames(form), std::string("Alfa;Béta;"));
    // Archiving all three emptied the grid, so the holding put back lands in row 0.
    QCOMPARE(window.Cell(ColName, 0), std::string("Gamma"));
    QCOMPARE(window.Cell(ColMaturity, 0), std::string("2025.05.10"));
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Visszahelyezés"));

    QFile csv(window.FilePath(QStringLiteral("archivum.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(csv.readAll());
    QVERIFY(exported.contains(QStringLiteral("Alfa;")) &&
            exported.contains(QStringLiteral("Béta;")));
    QVERIFY(!exported.contains(QStringLiteral("Gamma")));

    // Gamma must return to its old place in the archive, and row 0 must be empty again.
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(ArchivedNames(form), std::string("Alfa;Béta;Gamma;"));
    QCOMPARE(window.Cell(ColName, 0), std::string());
}

// Archives without saving, closes the window and lets a second one offer the unsaved work. The
// file was saved before the archiving, so the archive can come back only from the folder that both
// windows use.
void ArchiveWindowTest::aRestartBringsTheArchiveBack() {
    // Declared outside the inner block so that the folder outlives the first window; it is removed
    // when the test ends.
    QTemporaryDir state;
    const std::filesystem::path folder = ToPath(state.filePath(QStringLiteral("unsaved")));
    const auto withFolder = [&](TForm1Options& options) {
        options.unsavedWorkFolder = folder;
        // The shortest delay, so that the test needn't wait long for the unsaved work to be
        // written.
        options.unsavedWorkDelay = std::chrono::milliseconds(1);
    };
    Archive archived;
    {
        WindowFixture window({}, Today, withFolder);
        QVERIFY(window.Ready());
        QVERIFY(OpenDataFile(window, kThreeHoldings));
        QVERIFY(SaveAsOurs(window));
        QVERIFY(Trigger(window.Form(), "Lejrtakarchivlsa1"));
        archived = Files(window.Form()).Archived;
        // Only the archive differs from the file once the grid is typed back.
        QVERIFY(Trigger(window.Form(), "Visszavons1"));
        QVERIFY(Trigger(window.Form(), "Mgis1"));
        window.CloseWindow();
    }
    WindowFixture window({}, Today, withFolder);
    QVERIFY(window.Ready());
    // The yes has to be queued before the offer is made, and the question count below shows that
    // it was asked once.
    window.Prompts().yesNoAnswers.push_back(true);
    window.Form().OfferUnsavedWork();
    QCOMPARE(window.Prompts().questions.size(), std::size_t{1});
    // Compares the whole archive, not just the names, with the one copied before the first window
    // closed.
    QVERIFY(Files(window.Form()).Archived == archived);
    QCOMPARE(GridNames(window, 3), std::string("Alfa;Gamma;;"));
}

QTEST_MAIN(ArchiveWindowTest)
#include "ArchiveWindowTest.moc"
