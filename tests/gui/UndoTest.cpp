// SPDX-License-Identifier: GPL-3.0-or-later
// "Szerkesztés" → "Visszavonás" and "Mégis": every change of the register's
// cells is a step that is undone and redone exactly, through the menu items
// and their keys; the items name their step; open, new and import begin a
// fresh history, an import's undo brings back the file as well; undo never
// writes a file.

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <map>

#include "GuiTestSupport.h"
#include "register/History.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Both items as the menu shows them: caption, and "off" when disabled.
QString UndoItems(TForm1& form) {
    // One string carries both captions and both enabled states, undo first, so a single comparison
    // checks them all, as in "Visszavonás: Sor törlése | Mégis (off)".
    QStringList shown;
    for (const char* name : {"Visszavons1", "Mgis1"}) {
        const QAction* action = Item(form, name);
        // The + binds tighter than the <<, so the caption and its suffix go into the list as one
        // entry and the join puts a single bar between the two items.
        shown << Caption(action) + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return shown.join(QStringLiteral(" | "));
}

// A window that has opened `reg.dat` with the three holdings, so that its
// history is fresh.
bool OpenThreeHoldings(WindowFixture& window) {
    // The open leaves Alfa, Béta and Gamma in rows 0, 1 and 2. Reading the third name back shows
    // that the rows reached the grid, not merely that the command ran.
    return OpenDataFile(window, kThreeHoldings) && window.Cell(ColName, 2) == "Gamma";
}

// A term of 18 months typed over Béta's, which leaves the computed cells of
// the row out of date; false when the cell did not take it.
bool TypeStaleTerm(WindowFixture& window) {
    window.PlaceCursor(ColMonths, 1);
    window.Type(QStringLiteral("18"));
    window.Key(Qt::Key_Return);
    return window.Cell(ColMonths, 1) == "18";
}

// The cells that differ from `expected`, for a message; empty when none.
QString Differences(const Register& expected, WindowFixture& window) {
    // `before` is the expected text and `after` what the grid holds now. A term of 12 expected in
    // row 1 where the grid has 18 gives a line ending in "12" is "18", the column standing ahead
    // of the row. The tests compare the result with an empty string, so a failure prints the cells
    // at fault.
    const std::vector<CellChange> changed = ChangedCells(expected, CoreGrid(window.Form()));
    QStringList lines;
    for (const CellChange& cell : changed) {
        lines << QStringLiteral("(%1, %2) \"%3\" is \"%4\"")
                     .arg(cell.column)
                     .arg(cell.row)
                     .arg(QString::fromStdString(cell.before))
                     .arg(QString::fromStdString(cell.after));
    }
    return lines.join(QLatin1Char('\n'));
}

// Every item of the menu bar and the undo step its command makes; none for a
// command that changes no cell, or that begins a fresh history (New, Open),
// or that takes a step (undo, redo).
const std::map<QString, QString> kStepOfItem = {
    {"j1", ""},
    {"Megnyits1", ""},
    {"Ments1", ""},
    {"Mentsmsknt1", ""},
    {"Exportls1", "Újraszámolás"},
    {"Importls1", "Importálás"},
    {"Nyomtats1", "Újraszámolás"},
    {"ExportlsPDFbe1", "Újraszámolás"},
    {"Nemmentettmunkk1", ""},
    {"Exportlsnaptrba1", "Újraszámolás"},
    {"Legutbbifjl1", ""},
    {"Kilps1", ""},
    {"Sorduplzsa1", "Sor duplázása"},
    {"Sorbeszrsa1", "Sor beszúrása"},
    {"Sortartalmnaktrlse1", "Sor tartalmának törlése"},
    {"Sortrlse1", "Sor törlése"},
    {"jraszmols1", "Újraszámolás"},
    {"Visszavons1", ""},
    {"Mgis1", ""},
    {"Httrszn1", ""},
    {"Betszn1", ""},
    {"Kamatad1", "Kamatadó"},
    {"Igen1", ""},
    {"Nem1", ""},
    {"Jelsz1", ""},
    {"Belltsokmentse1", ""},
    {"Lejrttelek1", ""},
    {"Megnevezs1", "Rendezés"},
    {"Nvrtk1", "Rendezés"},
    {"Kamat1", "Rendezés"},
    {"H1", "Rendezés"},
    {"Indul1", "Rendezés"},
    {"Lejr1", "Rendezés"},
    {"Hozam1", "Rendezés"},
    {"Kifizets1", "Rendezés"},
    {"Fajta1", "Rendezés"},
    {"Bank1", "Rendezés"},
    {"Tulajdonos1", "Rendezés"},
    {"Ad1", "Rendezés"},
    {"Megjegyzs1", "Rendezés"},
    {"sszests1", ""},
    {"Adottnapikifizets1", ""},
    {"Maihozam1", ""},
    {"Vrhatkifizetsek1", ""},
    {"Bankstulajdonosszerint1", "Újraszámolás"},
    {"rtkadottnapon1", "Újraszámolás"},
    {"Megjts1", "Megújítás"},
    {"Lejrtakarchivlsa1", "Lejártak archiválása"},
    {"Archvum1", ""},
    {"Advt1", "Újraszámolás"},
    {"Hasznlat1", ""},
    {"Napl1", ""},
    {"Nvjegy1", ""},
};

// The names of the items (not the menus or separators) of the menu bar.
void CollectItems(const QList<QAction*>& actions, QStringList& names) {
    // Submenus are followed to any depth, and an action that opens a menu is left out even though
    // its items are taken. The names come in menu order, so a caller that compares them with a
    // sorted list has to sort them first.
    for (QAction* action : actions) {
        if (action->menu()) {
            CollectItems(action->menu()->actions(), names);
        } else if (!action->isSeparator()) {
            names << action->objectName();
        }
    }
}

}  // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data to
// fill the rows of its namesake. Each test builds a WindowFixture of its own, so no history passes
// from one to the next.
class UndoTest : public QObject {
    Q_OBJECT

  private slots:
    void itemsNameTheirStep();
    void eachCommandIsUndoneAndRedone_data();
    void eachCommandIsUndoneAndRedone();
    void taxComesBackWithItsCells();
    void keysUndoAndRedo_data();
    void keysUndoAndRedo();
    void typedCellIsAStep();
    void pendingTextIsAStepOfItsOwn();
    void anUntouchedEditorLeavesTheKeysToTheWindow();
    void openEditorKeepsItsOwnUndo();
    void importIsUndoneWithItsFile();
    void openAndNewStartAFreshHistory();
    void undoWritesNoFile();
    void everyItemIsListed();
    void everyCommandKeepsTheHistoryInStep_data();
    void everyCommandKeepsTheHistoryInStep();
};

// Walks a history of two steps back and forth and reads both captions after each move: the undo
// item names the last step done, the redo item the step that would be done next.
void UndoTest::itemsNameTheirStep() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis (off)"));
    QVERIFY(OpenThreeHoldings(window));
    // The open recalculates the register, yet that is no step: both items stay disabled.
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis (off)"));

    window.PlaceCursor(ColName, 1);
    QVERIFY(Trigger(form, "Sortrlse1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor törlése | Mégis (off)"));
    // The open recalculated already: nothing changes, and nothing is a step.
    QVERIFY(Trigger(form, "jraszmols1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor törlése | Mégis (off)"));
    window.PlaceCursor(ColName, 0);
    QVERIFY(Trigger(form, "Sorduplzsa1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor duplázása | Mégis (off)"));
    // Two steps are done here, the deletion and then the duplication. The first undo leaves one on
    // each side. The second leaves none to undo and two to redo, and the redo item names the
    // deletion because that is the earlier of the two.
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor törlése | Mégis: Sor duplázása"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis: Sor törlése"));
    QVERIFY(Trigger(form, "Mgis1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor törlése | Mégis: Sor duplázása"));
    // A new step drops the steps that could be redone.
    QVERIFY(Trigger(form, "Sortartalmnaktrlse1"));
    // The undone duplication was still waiting to be redone until this command ran, so the redo
    // item going off shows that it was dropped.
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor tartalmának törlése | Mégis (off)"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
}

// `command` is the object name of a menu item, or "header 2" for a click on a header button.
// `step` is what the caption shows after "Visszavonás: " or "Mégis: ".
void UndoTest::eachCommandIsUndoneAndRedone_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("step");
    QTest::newRow("duplicate") << "Sorduplzsa1"
                               << "Sor duplázása";
    QTest::newRow("insert") << "Sorbeszrsa1"
                            << "Sor beszúrása";
    QTest::newRow("clear") << "Sortartalmnaktrlse1"
                           << "Sor tartalmának törlése";
    QTest::newRow("delete") << "Sortrlse1"
                            << "Sor törlése";
    QTest::newRow("sort by a header button") << "header 2"
                                             << "Rendezés";
    QTest::newRow("sort by a menu item") << "Kifizets1"
                                         << "Rendezés";
    QTest::newRow("recalculation") << "jraszmols1"
                                   << "Újraszámolás";
    QTest::newRow("tax") << "Kamatad1"
                         << "Kamatadó";
    QTest::newRow("export's recalculation") << "Exportls1"
                                            << "Újraszámolás";
}

// Copies the register before and after the command; undo has to bring back the first copy and redo
// the second, cell for cell, with the cursor where it stood each time.
void UndoTest::eachCommandIsUndoneAndRedone() {
    QFETCH(QString, command);
    QFETCH(QString, step);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    // Prompts are answered from queues filled ahead, so that the tax and the export commands run
    // through without waiting for a user.
    window.Prompts().texts.push_back(QStringLiteral("25"));  // the new tax
    window.Prompts().exportFileNames.push_back(
        ExportFileChoice{window.FilePath(QStringLiteral("out.csv")), ExportForm::PlainCsv});
    // These two change cells through their recalculation alone. Straight after an open the
    // computed cells are up to date and no step would be made, so a stale term is typed first.
    if (command == "jraszmols1" || command == "Exportls1") {
        QVERIFY(TypeStaleTerm(window));
    }
    // Typing the term may have left the cursor elsewhere. It is set after that and before the
    // command, because this is the position the undo is expected to restore.
    window.PlaceCursor(ColFaceValue, 1);
    // Taken after the stale term, so that typing belongs to the state to return to. `steps` is
    // then 1 for the two recalculating commands and 0 for the others.
    const Register before = CopyOfRegister(CoreGrid(form));
    const std::size_t steps = UndoHistory(form).StepCount();

    if (command == "header 2") {
        QTest::mouseClick(form.HeaderButtons()[2], Qt::LeftButton);
    } else {
        QVERIFY(Trigger(form, command.toLatin1().constData()));
    }
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    const Register after = CopyOfRegister(CoreGrid(form));
    const CellPos cursorAfter = window.Current();
    // A command that changed nothing would let the comparison after the undo pass without proving
    // anything.
    QVERIFY(!Differences(before, window).isEmpty());
    // However many cells the command touched, it has to add exactly one step; a tax change, for
    // one, also alters computed cells but is undone in one go.
    QCOMPARE(UndoHistory(form).StepCount(), steps + 1);
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: ") + step);

    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(Differences(before, window), QString());
    QCOMPARE(window.Current(), (CellPos{ColFaceValue, 1}));
    QCOMPARE(Caption(Item(form, "Mgis1")), QStringLiteral("Mégis: ") + step);
    QVERIFY(Trigger(form, "Mgis1"));
    QCOMPARE(Differences(after, window), QString());
    QCOMPARE(window.Current(), cursorAfter);
}

// The tax rate is not a cell, so comparing cells alone would not show whether undo restored it. A
// recalculation after the undo brings it to light: with 25 still in force the computed cells would
// change again.
void UndoTest::taxComesBackWithItsCells() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    const Register before = CopyOfRegister(CoreGrid(form));
    window.Prompts().texts.push_back(QStringLiteral("25"));
    QVERIFY(Trigger(form, "Kamatad1"));
    QVERIFY(!Differences(before, window).isEmpty());
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(Differences(before, window), QString());
    // The rate in force is the old one again: a recalculation changes
    // nothing, so it is no step.
    const std::size_t steps = UndoHistory(form).StepCount();
    // If this did make a step, it would also drop the undone tax change, and the redo further down
    // would have nothing to redo.
    QVERIFY(Trigger(form, "jraszmols1"));
    QCOMPARE(Differences(before, window), QString());
    QCOMPARE(UndoHistory(form).StepCount(), steps);
    // Redone, the new rate holds again.
    QVERIFY(Trigger(form, "Mgis1"));
    // The same probe in the other direction: recalculating with the redone rate has to leave these
    // cells alone, and the tax change has to remain the last step, with no "Újraszámolás" on top
    // of it.
    const Register redone = CopyOfRegister(CoreGrid(form));
    QVERIFY(Trigger(form, "jraszmols1"));
    QCOMPARE(Differences(redone, window), QString());
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Kamatadó"));
}

// Modifiers and key travel as int because the columns are declared so; the test casts them back to
// Qt's types before pressing the key.
void UndoTest::keysUndoAndRedo_data() {
    QTest::addColumn<int>("redoModifiers");
    QTest::addColumn<int>("redoKey");
    QTest::newRow("Ctrl+Y") << int(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
}

void UndoTest::keysUndoAndRedo() {
    QFETCH(int, redoModifiers);
    QFETCH(int, redoKey);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenThreeHoldings(window));
    window.PlaceCursor(ColName, 0);
    QVERIFY(Trigger(window.Form(), "Sortrlse1"));
    // With Alfa's row gone, Béta moves up to row 0 and Gamma to row 1. That is why row 2 has to be
    // empty once the redo has deleted the row again.
    QCOMPARE(window.Cell(ColName, 0), std::string("Béta"));

    window.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.Cell(ColName, 0), std::string("Alfa"));
    QCOMPARE(window.Cell(ColName, 1), std::string("Béta"));
    window.Key(static_cast<Qt::Key>(redoKey), Qt::KeyboardModifiers(redoModifiers));
    QCOMPARE(window.Cell(ColName, 0), std::string("Béta"));
    QCOMPARE(window.Cell(ColName, 2), std::string());
}

// Follows one typed cell from the Return that records it through undo and redo by key, including
// the cursor and the scrolling.
void UndoTest::typedCellIsAStep() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    const Register before = CopyOfRegister(CoreGrid(form));
    // Row 500 lies far below the three holdings, so after the cursor has gone back to row 0 the
    // undo has to scroll the grid to show the cell again.
    window.PlaceCursor(ColFaceValue, 500);
    window.Type(QStringLiteral("2000000"));
    window.Key(Qt::Key_Return);
    // The cell holds the amount as formatted, not as typed: 2000000 becomes 2 000 000, with
    // no-break spaces between the groups.
    QCOMPARE(window.Cell(ColFaceValue, 500), "2" + kNbsp + "000" + kNbsp + "000");
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Cella módosítása | Mégis (off)"));
    QCOMPARE(UndoHistory(form).StepCount(), std::size_t{1});

    // From elsewhere: the cursor goes back to the cell, which is shown.
    window.PlaceCursor(ColName, 0);
    window.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Differences(before, window), QString());
    QCOMPARE(window.Current(), (CellPos{ColFaceValue, 500}));
    // The visible rows run from TopRow up to, but not including, TopRow plus the visible count.
    // With a top row of 490 and 20 rows visible, 500 passes because it is below 510.
    QVERIFY(window.Grid1().TopRow() <= 500 &&
            500 < window.Grid1().TopRow() + window.Grid1().VisibleRowCount());
    window.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.Cell(ColFaceValue, 500), "2" + kNbsp + "000" + kNbsp + "000");
}

// One command ends up as two steps here: the text still pending in the editor is recorded first,
// then the deletion. Recorded together, one undo would take the typed name away along with the
// deletion.
void UndoTest::pendingTextIsAStepOfItsOwn() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    // Typed over Béta's name, not yet checked, and the editor still open
    // when the row below is deleted.
    window.PlaceCursor(ColName, 1);
    // No Return follows, so the text is not yet a step of its own when the deletion is triggered.
    window.Type(QStringLiteral("Delta"));
    QVERIFY(window.Grid1().EditorMode());
    window.PlaceCursor(ColName, 2);
    QVERIFY(Trigger(form, "Sortrlse1"));
    QCOMPARE(window.Cell(ColName, 1), std::string("Delta"));
    QCOMPARE(window.Cell(ColName, 2), std::string());

    // The first undo brings Gamma back and leaves Delta standing, which shows that the two changes
    // were kept apart.
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(window.Cell(ColName, 1), std::string("Delta"));
    QCOMPARE(window.Cell(ColName, 2), std::string("Gamma"));
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Cella módosítása"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(window.Cell(ColName, 1), std::string("Béta"));
    // Two undos have emptied the history, so nothing beyond the typed name and the deletion was
    // recorded.
    QVERIFY(!Item(form, "Visszavons1")->isEnabled());
}

// An editor opened on a cell and left untouched has nothing of its own to
// undo: Ctrl+Z and Ctrl+Y undo and redo the register's last step.
void UndoTest::anUntouchedEditorLeavesTheKeysToTheWindow() {
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenThreeHoldings(window));
    window.PlaceCursor(ColName, 0);
    // The rows are now Alfa, Alfa, Béta, Gamma. Undo has to give Béta in row 1 and an empty row 3,
    // redo a second Alfa in row 1.
    QVERIFY(Trigger(window.Form(), "Sorduplzsa1"));
    QCOMPARE(window.Cell(ColName, 1), std::string("Alfa"));
    window.PlaceCursor(ColName, 2);
    window.Key(Qt::Key_F2);
    QVERIFY(window.Grid1().EditorMode());
    window.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.Cell(ColName, 1), std::string("Béta"));
    QCOMPARE(window.Cell(ColName, 3), std::string());
    window.PlaceCursor(ColName, 2);
    // The editor is opened afresh so that the redo key, too, is pressed while an untouched editor
    // has the focus.
    window.Key(Qt::Key_F2);
    QVERIFY(window.Grid1().EditorMode());
    window.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.Cell(ColName, 1), std::string("Alfa"));
    // Still the one duplication: opening an editor twice without typing adds no step, and undoing
    // and redoing do not change the count.
    QCOMPARE(UndoHistory(window.Form()).StepCount(), std::size_t{1});
}

// The counterpart of the untouched editor: once text has been typed, the undo and redo keys act on
// that text, and the register's last step stays as it is.
void UndoTest::openEditorKeepsItsOwnUndo() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    window.PlaceCursor(ColName, 0);
    // Clearing Alfa's row gives the register a step that a misdirected Ctrl+Z would undo; row 0
    // being empty at the end shows that it did not.
    QVERIFY(Trigger(form, "Sortartalmnaktrlse1"));
    window.PlaceCursor(ColName, 5);
    window.Type(QStringLiteral("abc"));
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    window.Key(Qt::Key_Z, Qt::ControlModifier);
    // The editor took its own text back; the register's step is still there.
    QVERIFY(window.Grid1().EditorMode());
    QCOMPARE(editor->text(), QString());
    QCOMPARE(window.Cell(ColName, 5), std::string());
    // Its redo keys too.
    window.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    window.Key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(window.Grid1().EditorMode());
    // The cell already reads as the editor's text while the editor is open, but the text is no
    // step yet. The step count and the count of steps done both stay at 1, for the clearing of row
    // 0.
    QCOMPARE(window.Cell(ColName, 5), std::string("abc"));
    QCOMPARE(window.Cell(ColName, 0), std::string());
    QCOMPARE(UndoHistory(form).StepCount(), std::size_t{1});
    QCOMPARE(UndoHistory(form).DoneCount(), std::size_t{1});
}

// An import replaces the history but, unlike an open, can itself be undone, and its step carries
// the file as well as the cells.
void UndoTest::importIsUndoneWithItsFile() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    window.PlaceCursor(ColName, 1);
    // This deletion gives the import an older step to drop. It also makes the register to return
    // to differ from the one in the opened file.
    QVERIFY(Trigger(form, "Sortrlse1"));
    const Register before = CopyOfRegister(CoreGrid(form));
    const QString fileBefore = FileSeen(form);

    const QString csv = window.FilePath(QStringLiteral("in.csv"));
    // The text is UTF-8, spelled in escapes so that its bytes do not depend on how this source is
    // read. A header row is followed by one holding whose last three fields are left blank. The
    // header is not taken for a holding: Omega lands in row 0.
    const QByteArray text = QByteArrayLiteral(
        "Megnevez\xC3\xA9s;N\xC3\xA9v\xC3\xA9rt\xC3\xA9k;Kamat;H\xC3\xB3;Indul;Lej\xC3\xA1r;Hozam;"
        "Kifizet\xC3\xA9s\n"
        "Omega;1000;1,00;3;2025.02.01;;;\n");
    WriteFile(csv, text);
    window.Prompts().importFileNames.push_back(csv);
    QVERIFY(Trigger(form, "Importls1"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(window.Cell(ColName, 0), std::string("Omega"));
    const Register imported = CopyOfRegister(CoreGrid(form));
    const QString fileImported = FileSeen(form);
    // Were the file the same before and after the import, finding it restored by the undo would
    // prove nothing.
    QVERIFY(fileImported != fileBefore);
    // The history holds the import alone.
    QCOMPARE(UndoHistory(form).StepCount(), std::size_t{1});
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Importálás | Mégis (off)"));

    // The undo returns to the register without Béta, as it was just before the import. The
    // deletion itself can no longer be undone, so the undo item is off afterwards.
    QVERIFY(Trigger(form, "Visszavons1"));
    QCOMPARE(Differences(before, window), QString());
    QCOMPARE(FileSeen(form), fileBefore);
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis: Importálás"));
    QVERIFY(Trigger(form, "Mgis1"));
    QCOMPARE(Differences(imported, window), QString());
    QCOMPARE(FileSeen(form), fileImported);
}

void UndoTest::openAndNewStartAFreshHistory() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    window.PlaceCursor(ColName, 0);
    QVERIFY(Trigger(form, "Sortrlse1"));

    // A refused open (not a data file) keeps the history.
    const QString notData = window.FilePath(QStringLiteral("not.dat"));
    WriteFile(notData, kOtherMagic);
    window.Prompts().openFileNames.push_back(notData);
    // The command itself runs, so the trigger succeeds; the refusal shows in the message, and the
    // earlier deletion must still be there to undo.
    QVERIFY(Trigger(form, "Megnyits1"));
    QCOMPARE(window.Prompts().messages, std::vector<QString>{QStringLiteral("Érvénytelen fájl!")});
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás: Sor törlése | Mégis (off)"));

    QVERIFY(OpenThreeHoldings(window));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis (off)"));

    // Deleting and undoing leaves a step on the redo side alone, so the check after the new
    // register shows that this side is emptied too.
    QVERIFY(Trigger(form, "Sortrlse1"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QVERIFY(Trigger(form, "j1"));
    QCOMPARE(UndoItems(form), QStringLiteral("Visszavonás (off) | Mégis (off)"));
    QCOMPARE(window.Cell(ColName, 0), std::string());
}

// Compares the opened file and its folder before and after a run of commands, undos and a redo.
// Each of the checks catches a different kind of write.
void UndoTest::undoWritesNoFile() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    const QString file = window.FilePath(QStringLiteral("reg.dat"));
    const std::vector<char> bytes = ReadBytes(file);
    // The time of the last change would give away a rewrite that left the same bytes.
    const QDateTime modified = QFileInfo(file).lastModified();
    const QString fileBefore = FileSeen(form);
    // The folder's listing would give away a file written next to the opened one under another
    // name.
    const QStringList folderBefore = QDir(window.FilePath(QString())).entryList(QDir::Files);

    window.PlaceCursor(ColName, 0);
    QVERIFY(Trigger(form, "Sortrlse1"));
    QVERIFY(Trigger(form, "Kifizets1"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QVERIFY(Trigger(form, "Visszavons1"));
    QVERIFY(Trigger(form, "Mgis1"));

    QCOMPARE(ReadBytes(file), bytes);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QCOMPARE(QDir(window.FilePath(QString())).entryList(QDir::Files), folderBefore);
    QCOMPARE(FileSeen(form), fileBefore);
}

// Holds the table of steps to the real menu: an item added, renamed or removed without its entry
// fails here, which keeps the table-driven test below complete.
void UndoTest::everyItemIsListed() {
    WindowFixture window;
    // With a file opened, the list of recent files holds its item.
    QVERIFY(OpenThreeHoldings(window));
    QStringList items;
    CollectItems(window.Form().menuBar()->actions(), items);
    QStringList listed;
    // The map yields its names in ascending order, the same order the list's sort uses, so just
    // the menu's names need sorting. A name occurring twice in the menu fails as well, since the
    // map holds it once.
    for (const auto& [name, step] : kStepOfItem) {
        listed << name;
    }
    items.sort();
    QCOMPARE(items, listed);
}

void UndoTest::everyCommandKeepsTheHistoryInStep_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("step");
    for (const auto& [name, step] : kStepOfItem) {
        QTest::newRow(qPrintable(name)) << name << step;
    }
}

// Each item on a register whose computed columns are out of date, every
// question answered: afterwards the register is what the history recorded,
// so no change of the cells escaped a step, and a command that changed cells
// named its step as the menu table says.
void UndoTest::everyCommandKeepsTheHistoryInStep() {
    // One body serves all the commands, so it prepares for whatever any of them may ask before
    // triggering the one under test.
    QFETCH(QString, command);
    QFETCH(QString, step);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenThreeHoldings(window));
    QVERIFY(TypeStaleTerm(window));
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Cella módosítása"));
    // Redo is disabled until something has been undone. Taking back the typed term gives it a step
    // to redo.
    if (command == QLatin1String("Mgis1")) {
        QVERIFY(Trigger(form, "Visszavons1"));
    }
    window.PlaceCursor(ColFaceValue, 1);

    RecordingPrompts& prompts = window.Prompts();
    // Opening gets a different file from the one already open, with two holdings in place of
    // three.
    QVERIFY(QueueDataFile(window, kTwoHoldings));
    prompts.saveFileNames.push_back(window.FilePath(QStringLiteral("saved.dat")));
    prompts.exportFileNames.push_back(
        ExportFileChoice{window.FilePath(QStringLiteral("out.csv")), ExportForm::PlainCsv});
    const QString csv = window.FilePath(QStringLiteral("in.csv"));
    // No header row this time: the file is a single holding.
    WriteFile(csv, QByteArrayLiteral("Omega;1000;1,00;3;2025.02.01;;;\n"));
    prompts.importFileNames.push_back(csv);
    prompts.pdfFileNames.push_back(window.FilePath(QStringLiteral("out.pdf")));
    prompts.calendarFileNames.push_back(window.FilePath(QStringLiteral("out.ics")));
    prompts.colors = {QColor(255, 255, 0)};
    prompts.texts.push_back(QStringLiteral("25"));
    // Closes the dialog a command may open, which would otherwise hold the test up. Many commands
    // open none, so whether it was answered is not checked.
    ModalAnswer<QDialog> closeDialog([](QDialog* dialog) { dialog->reject(); });
    // An item of the details (a sort by one, the archive's): the details
    // shown; for a sort, in an order that every such sort changes (typed
    // text that the sort's step records first).
    if (!Item(form, qPrintable(command))->isVisible()) {
        form.ShowDetails(true);
    }
    // A sort item's Tag is the column it sorts by, so this picks out the sorts by a detail column;
    // the opened holdings do not provide an order that those are sure to change.
    if (Item(form, qPrintable(command))->property("Tag").toInt() >= FirstDetailColumn) {
        // One row per holding, one value per detail column. The taxes 15, 28 and 0, for instance,
        // run neither up nor down. Each row needs as many values as there are columns from
        // FirstDetailColumn to LastDetailColumn, since the loop below indexes by that distance
        // without a check.
        const std::array<std::array<const char*, 5>, 3> details = {{
            {"Kötvény", "OTP", "Zoltán", "15,00", "c"},
            {"Betét", "K&H", "Ágnes", "28,00", "b"},
            {"Állampapír", "MBH", "Béla", "0,00", "a"},
        }};
        for (int row = 0; row < 3; ++row) {
            for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
                window.SetCell(column, row,
                               details[static_cast<std::size_t>(row)]
                                      [static_cast<std::size_t>(column - FirstDetailColumn)]);
            }
        }
    }
    // Taken after all the preparation, so that a difference found later comes from the command and
    // not from the typed term or the details.
    const Register before = CopyOfRegister(CoreGrid(form));

    QVERIFY(Trigger(form, qPrintable(command)));
    QCOMPARE(prompts.errors, std::vector<QString>{});
    // For an item with no step in the table, this and the empty list of errors are all that is
    // asked; such a command may leave the typed term as the last step.
    QVERIFY(UndoHistory(form).InStep(CoreGrid(form)));
    if (!step.isEmpty()) {
        // Without a changed cell there would be no new step, and the caption would fail for a
        // reason that lies in the fixture; the message says so.
        QVERIFY2(!Differences(before, window).isEmpty(), "the fixture changes no cell");
        QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: ") + step);
    }
}

// Supplies main() with a QApplication, which the windows need. The class with Q_OBJECT is defined
// in this source and not in a header, so its moc output has to be included after it.
QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
