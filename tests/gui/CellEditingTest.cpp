// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the grid, keystroke by keystroke: when the editor opens and
// closes, what reaches the cell and when the cell is checked.

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "GuiTestSupport.h"

// Sends real keys and mouse presses to a whole window and compares cell texts, current cell,
// editor state and recorded messages. The tests follow a two-stage path: each change in the editor
// hands the raw text back to the cell and marks that cell in CellEditor, and a later Enter or move
// of the current cell checks it, which rewrites or empties the text and clears the mark.
// EnterPressed is the second piece of shared state: while Enter is the last key, a hand-back is
// checked at once. Each test builds its own WindowFixture, so nothing carries over. The
// declaration here lets the navigation table hold CellPos values.
Q_DECLARE_METATYPE(valdorinka::CellPos)

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

const QString kRefused = QStringLiteral("A cella tartalma nem módosítható!");
// Also the reply to interest that can't be read as a number: "abc" gets the same message as "101".
const QString kInterestRange = QStringLiteral("Helyes érték csak a 0..100 tartományban!");
const QString kMonthsRange = QStringLiteral("Helyes érték csak a 0..255 tartományban!");
const QString kInvalidDate = QStringLiteral("Érvénytelen Dátum!");
// Compared character for character, the bare \r between the two lines included.
const QString kNameTooLong =
    QStringLiteral("A begépelt szöveg túl hosszú,\r30 karakterre lesz rövidítve!");

// Gives a braced list the type of the recorded messages. A bare {} can't be a branch of ?:, so the
// tests that expect either no message or one need this call on both sides.
std::vector<QString> Messages(std::initializer_list<QString> texts) {
    return texts;
}

}  // namespace

// QTest runs the private slots in the order declared here. A slot ending in _data fills a table
// first, and its namesake then runs once for each row.
class CellEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void typingHandsBackEveryChangeAndEnterChecks();
    void typingReplacesTheCellText();
    void enterTwice_data();
    void enterTwice();
    void f2PutsTheCaretAtTheEnd();
    void escapeKeepsTheEditorAndText();
    void editorKeysMoveTheCaret();
    void movingByKeyboardChecks_data();
    void movingByKeyboardChecks();
    void pressOnAnotherCellChecks();
    void pressOnTheCurrentCellReopensChecked_data();
    void pressOnTheCurrentCellReopensChecked();
    void pressOnARowNumberHandsBackWithoutCheck();
    void enterThenMouseChecksOnce();
    void pasteAfterEnterIsCheckedAtOnce();
    void commandWhileTypingReadsTheRawText();
    void computedCellsRefuse_data();
    void computedCellsRefuse();
    void checkOfEachColumn_data();
    void checkOfEachColumn();
    void dateMask();
    void navigation_data();
    void navigation();
    void pageKeys();
};

// Separates the two stages on one cell: seven digits reach it unformatted while the editor is
// open, and Enter then groups them with no-break spaces.
void CellEditingTest::typingHandsBackEveryChangeAndEnterChecks() {
    WindowFixture window;
    QVERIFY(window.Ready());
    window.PlaceCursor(2, 0);

    window.Type(QStringLiteral("1"));
    QVERIFY(window.Grid1().EditorMode());
    QCOMPARE(window.Cell(2, 0), std::string("1"));
    window.Type(QStringLiteral("000000"));
    QCOMPARE(window.Cell(2, 0), std::string("1000000"));  // as typed, not yet checked
    // The mark carries the cell's own column and row, so that the later check finds the cell even
    // after the current cell has moved on.
    QVERIFY(CellEditor(window.Form()).CellEdited);
    QCOMPARE(CellEditor(window.Form()).EditedCol, std::uint16_t{2});
    QCOMPARE(CellEditor(window.Form()).EditedRow, std::uint16_t{0});
    QVERIFY(!EnterPressed(window.Form()));

    window.Key(Qt::Key_Return);
    // Still set after the check is done. Later hand-backs depend on this, as
    // enterThenMouseChecksOnce shows.
    QVERIFY(EnterPressed(window.Form()));
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.Cell(2, 0), "1" + kNbsp + "000" + kNbsp + "000");
    QVERIFY(!CellEditor(window.Form()).CellEdited);
    QCOMPARE(window.Current(), (CellPos{2, 0}));  // Enter never moves the cell
    QVERIFY(window.Grid1().hasFocus());
    QVERIFY(window.Prompts().messages.empty());
}

// A character typed on a closed editor opens it with the old text selected, so "New" replaces "Old
// name" instead of being added to it.
void CellEditingTest::typingReplacesTheCellText() {
    WindowFixture window;
    window.SetCell(1, 4, "Old name");
    window.PlaceCursor(1, 4);
    window.Type(QStringLiteral("New"));
    QCOMPARE(window.Grid1().InplaceEditor()->text(), QStringLiteral("New"));
    QCOMPARE(window.Cell(1, 4), std::string("New"));
    // Backspace on a closed editor opens it and deletes the selected text.
    window.Key(Qt::Key_Return);
    window.Key(Qt::Key_Backspace);
    QVERIFY(window.Grid1().EditorMode());
    // With the caret merely at the end, Backspace would have left "Ne".
    QCOMPARE(window.Cell(1, 4), std::string());
}

// The texts in "before" are put into the cell directly, not typed, so these rows show what opening
// and closing the editor does by itself.
void CellEditingTest::enterTwice_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    // Nobody changes the text, yet closing the editor formats it.
    QTest::newRow("unchecked face value")
        << 2 << "1000000" << QString::fromStdString("1" + kNbsp + "000" + kNbsp + "000") << "";
    QTest::newRow("empty interest is never checked") << 3 << ""
                                                     << ""
                                                     << "";
    // The date mask makes the difference from the row above: closing the untouched editor hands
    // back blanks and dots, not an empty text, and that fails as a date.
    QTest::newRow("empty start date hands back blanks") << 5 << ""
                                                        << "" << kInvalidDate;
}

// The first Enter opens the editor with everything selected, the second closes it and has the cell
// checked. The current cell stays where it was.
void CellEditingTest::enterTwice() {
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, message);
    WindowFixture window;
    window.SetCell(column, 3, before.toStdString());
    window.PlaceCursor(column, 3);

    window.Key(Qt::Key_Return);
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    // displayText() counts the mask's blanks as well. An empty date shows the ten characters
    // ____.__.__, while text() would leave the blanks out and give a shorter length.
    QCOMPARE(editor->selectionLength(), editor->displayText().size());  // all of it
    window.Key(Qt::Key_Enter);  // the keypad's Enter counts as Enter
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.CellQ(column, 3), after);
    QCOMPARE(window.Prompts().messages, message.isEmpty() ? Messages({}) : Messages({message}));
    QCOMPARE(window.Current(), (CellPos{column, 3}));
}

// Unlike a typed character, F2 selects nothing: the caret stands after "Abc" at position 3 and "d"
// is appended. The test relies on the window starting at column 1, row 0, since it places no
// cursor.
void CellEditingTest::f2PutsTheCaretAtTheEnd() {
    WindowFixture window;
    window.SetCell(1, 0, "Abc");
    window.Key(Qt::Key_F2);
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(editor->cursorPosition(), 3);
    window.Type(QStringLiteral("d"));
    QCOMPARE(window.Cell(1, 0), std::string("Abcd"));
}

// Escape doesn't cancel. "Abc" was already overwritten by the first hand-back, and the cell
// remains marked, so its check is still to come.
void CellEditingTest::escapeKeepsTheEditorAndText() {
    WindowFixture window;
    window.SetCell(1, 0, "Abc");
    window.Type(QStringLiteral("xy"));
    window.Key(Qt::Key_Escape);
    QVERIFY(window.Grid1().EditorMode());
    QCOMPARE(window.Grid1().InplaceEditor()->text(), QStringLiteral("xy"));
    QCOMPARE(window.Cell(1, 0), std::string("xy"));
    QVERIFY(CellEditor(window.Form()).CellEdited);
}

// While the editor is open, Home, End, Left and Right belong to its text, with or without Ctrl,
// and the current cell stays put. Up and Down go to the grid instead.
void CellEditingTest::editorKeysMoveTheCaret() {
    WindowFixture window;
    window.PlaceCursor(3, 2);
    window.Type(QStringLiteral("12345"));
    QLineEdit* editor = window.Grid1().InplaceEditor();
    window.Key(Qt::Key_Home);
    QCOMPARE(editor->cursorPosition(), 0);
    window.Key(Qt::Key_Right);
    QCOMPARE(editor->cursorPosition(), 1);
    window.Key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(editor->cursorPosition(), 5);
    window.Key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(editor->cursorPosition(), 0);
    // The caret is already at 0, so this Left has nowhere to go in the text. It must not spill
    // over into a move to column 2, which the comparison of the current cell below confirms.
    window.Key(Qt::Key_Left);
    window.Key(Qt::Key_End);
    QCOMPARE(editor->cursorPosition(), 5);
    QVERIFY(window.Grid1().EditorMode());
    QCOMPARE(window.Current(), (CellPos{3, 2}));
    // Up on the first row has nowhere to go: the editor stays open.
    window.PlaceCursor(3, 0);
    window.Type(QStringLiteral("7"));
    window.Key(Qt::Key_Up);
    QVERIFY(window.Grid1().EditorMode());
    QCOMPARE(window.Cell(3, 0), std::string("7"));
}

// Each row starts from column 3, row 5 and names the cell that the key should reach.
void CellEditingTest::movingByKeyboardChecks_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("Tab") << int{Qt::Key_Tab} << 0 << 4 << 5;
    QTest::newRow("Shift+Tab") << int{Qt::Key_Tab} << int{Qt::ShiftModifier} << 2 << 5;
    QTest::newRow("Down") << int{Qt::Key_Down} << 0 << 3 << 6;
    QTest::newRow("Up") << int{Qt::Key_Up} << 0 << 3 << 4;
    // The target depends on the window's height, which isn't known before a window exists. The -1
    // tells the test to work the row out itself.
    QTest::newRow("Page Down") << int{Qt::Key_PageDown} << 0 << 3 << -1;
}

// One key has to do three things: close the editor, move the current cell and check the cell that
// was left, so that "5.25" becomes "5,25".
void CellEditingTest::movingByKeyboardChecks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, column);
    QFETCH(int, row);
    WindowFixture window;
    // A page is the number of visible rows: with 20 of them the key would lead from row 5 to row
    // 25.
    if (row < 0) {
        row = 5 + window.Grid1().VisibleRowCount();
    }
    window.PlaceCursor(3, 5);
    window.Type(QStringLiteral("5.25"));
    QCOMPARE(window.Cell(3, 5), std::string("5.25"));

    window.Key(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!EnterPressed(window.Form()));
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.Current(), (CellPos{column, row}));
    QCOMPARE(window.Cell(3, 5), std::string("5,25"));
    QVERIFY(!CellEditor(window.Form()).CellEdited);
    QVERIFY(window.Grid1().hasFocus());
}

// Press and release are sent apart to show that the check belongs to the press. The callback reads
// the cell while the message is up, when it still holds "256"; it is emptied afterwards.
void CellEditingTest::pressOnAnotherCellChecks() {
    WindowFixture window;
    std::vector<std::string> cellWhileShown;
    window.Prompts().onMessage = [&](const QString&) {
        cellWhileShown.push_back(window.Cell(4, 2));
    };
    window.PlaceCursor(4, 2);
    window.Type(QStringLiteral("256"));
    window.Press(1, 7);
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.Current(), (CellPos{1, 7}));
    QCOMPARE(window.Prompts().messages, Messages({kMonthsRange}));
    QCOMPARE(cellWhileShown, std::vector<std::string>{"256"});  // the box comes first
    QCOMPARE(window.Cell(4, 2), std::string());
    // The release must not check a second time, hence the count of one below.
    window.Release(1, 7);
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
}

// Covers both routes of a press on the cell being edited: through the editor's own widget and
// through the grid beneath it.
void CellEditingTest::pressOnTheCurrentCellReopensChecked_data() {
    QTest::addColumn<bool>("onEditor");  // else on the grid, as on the cell's grid line
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("message");
    const QString money = QString::fromStdString("7" + kNbsp + "654" + kNbsp + "321");
    QTest::newRow("face value, on the editor") << true << 2 << "7654321" << money << "";
    QTest::newRow("face value, on the grid line") << false << 2 << "7654321" << money << "";
    QTest::newRow("interest, on the editor") << true << 3 << "5.5"
                                             << "5,50"
                                             << "";
    // A refused value leaves both the cell and the reopened editor empty, so "checked" is an empty
    // text here.
    QTest::newRow("months refused, on the editor") << true << 4 << "256"
                                                   << "" << kMonthsRange;
}

// The editor closes and hands back, reopens on the same cell, and the check
// that follows reaches the reopened editor.
void CellEditingTest::pressOnTheCurrentCellReopensChecked() {
    QFETCH(bool, onEditor);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, checked);
    QFETCH(QString, message);
    WindowFixture window;
    QVERIFY(window.Ready());
    QString cellWhileShown;
    window.Prompts().onMessage = [&](const QString&) { cellWhileShown = window.CellQ(column, 6); };
    window.PlaceCursor(column, 6);
    window.Type(typed);
    // A QPointer turns null when its widget is destroyed. A plain pointer could equal the new
    // editor's if the memory were used again, and the comparison below would then fail by chance.
    const QPointer<QLineEdit> typedInto = window.Grid1().InplaceEditor();
    QVERIFY(typedInto);
    if (onEditor) {
        QTest::mousePress(typedInto, Qt::LeftButton, {}, typedInto->rect().center());
    } else {
        window.Press(column, 6);
    }
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    QVERIFY(editor != typedInto);  // closed and opened again
    QCOMPARE(window.Current(), (CellPos{column, 6}));
    QCOMPARE(window.CellQ(column, 6), checked);
    // The check runs after the editor has reopened, so its result must be written to the editor
    // too. Otherwise the editor would still show the raw text and could hand it back.
    QCOMPARE(editor->text(), checked);
    QCOMPARE(editor->selectedText(), checked);
    QVERIFY(!CellEditor(window.Form()).CellEdited);
    QCOMPARE(window.Prompts().messages, message.isEmpty() ? Messages({}) : Messages({message}));
    if (!message.isEmpty()) {
        QCOMPARE(cellWhileShown, typed);  // the box comes before the cell is emptied
    }
    // Sent to the new editor, since the one that took the press has been closed. The release must
    // neither replace the editor again nor bring a second message.
    QTest::mouseRelease(editor, Qt::LeftButton, {}, editor->rect().center());
    QCOMPARE(window.Grid1().InplaceEditor(), editor);
    QCOMPARE(window.Prompts().messages.size(), message.isEmpty() ? 0u : 1u);
}

// Column 0 holds the row numbers and can't become the current cell. The press closes the editor,
// but as nothing moves, the cell stays raw and marked until the click on column 3, row 9 moves
// away and has it checked.
void CellEditingTest::pressOnARowNumberHandsBackWithoutCheck() {
    WindowFixture window;
    window.PlaceCursor(2, 0);
    window.Type(QStringLiteral("1234567"));
    window.Click(0, 0);
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.Cell(2, 0), std::string("1234567"));
    QVERIFY(CellEditor(window.Form()).CellEdited);
    QCOMPARE(window.Current(), (CellPos{2, 0}));
    window.Click(3, 9);
    QCOMPARE(window.Cell(2, 0), "1" + kNbsp + "234" + kNbsp + "567");
    QCOMPARE(window.Current(), (CellPos{3, 9}));
}

// Two checks could meet here: one at the hand-back, because Enter is the last key, and one for the
// move to another cell. The first clears the mark, so the message about "abc" appears once.
void CellEditingTest::enterThenMouseChecksOnce() {
    WindowFixture window;
    window.SetCell(3, 0, "abc");  // left unchecked
    window.PlaceCursor(3, 0);
    window.Key(Qt::Key_Return);  // opens the editor; Enter is the last key
    window.Click(1, 5);          // the hand-back is checked at once, the click finds nothing
    QCOMPARE(window.Prompts().messages, Messages({kInterestRange}));
    QCOMPARE(window.Cell(3, 0), std::string());
    // A mouse click doesn't count as a key, so the state left by Enter outlives it.
    QVERIFY(EnterPressed(window.Form()));
}

// Text that arrives without a keystroke leaves Enter as the last key, so this hand-back is checked
// in the middle of editing. Typed digits end that state first, which is why they stay raw.
void CellEditingTest::pasteAfterEnterIsCheckedAtOnce() {
    WindowFixture window;
    window.PlaceCursor(2, 1);
    window.Key(Qt::Key_Return);
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    // Calling insert() changes the text without a key event. QTest::keyClicks would clear the
    // Enter state and the check would wait.
    editor->insert(QStringLiteral("1000000"));  // as a paste from the editor's menu does
    const QString normalised = QString::fromStdString("1" + kNbsp + "000" + kNbsp + "000");
    QCOMPARE(window.CellQ(2, 1), normalised);
    QVERIFY(window.Grid1().EditorMode());
    // The editor has to follow the cell, or its next hand-back would undo the grouping.
    QCOMPARE(editor->text(), normalised);
}

// A toolbar command neither closes the editor nor checks the cell, so the calculation meets
// whatever has been typed so far: first "12x", which it can't read, then "12".
void CellEditingTest::commandWhileTypingReadsTheRawText() {
    WindowFixture window;
    window.PutHolding(3, "A", "", "5,25", "12", "2024.01.15");
    window.PlaceCursor(2, 3);
    window.Type(QStringLiteral("12x"));
    auto* recalculate = window.Form().findChild<QToolButton*>(QStringLiteral("ToolButton7"));
    QTest::mouseClick(recalculate, Qt::LeftButton);
    QCOMPARE(window.Prompts().errors,
             std::vector<QString>{QStringLiteral("'12x' is not a valid integer value.")});
    QVERIFY(window.Grid1().EditorMode());  // the toolbar leaves the editor open

    window.Key(Qt::Key_Backspace);
    QTest::mouseClick(recalculate, Qt::LeftButton);
    // 5,25 % of 12 over twelve months is about 0.63, and 12.63 is rounded to 13.
    QCOMPARE(window.Cell(8, 3), std::string("13"));  // computed from the raw "12"
    QCOMPARE(window.Cell(2, 3), std::string("12"));
    window.Key(Qt::Key_Down);  // the next move checks the cell
    QCOMPARE(window.Cell(2, 3), std::string("12"));
    QVERIFY(!CellEditor(window.Form()).CellEdited);
    // Still the one error from "12x": neither the second calculation nor the check added another.
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
}

void CellEditingTest::computedCellsRefuse_data() {
    QTest::addColumn<QString>("attempt");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("F2") << "f2";
    QTest::newRow("typed character") << "type";
    QTest::newRow("press on the current cell") << "press";
}

// Follows one sequence of attempts on columns 6 and 7 and counts the refusals. A refusal turns
// editing off, and while it is off further attempts by key are ignored without a message; choosing
// a cell turns it on again.
void CellEditingTest::computedCellsRefuse() {
    QFETCH(QString, attempt);
    WindowFixture window;
    for (const int column : {6, 7}) {
        window.SetCell(column, 3, "52" + kNbsp + "500");
    }
    // Choosing a computed cell is allowed and brings no message. A second click on the same cell
    // is what counts as an attempt to edit.
    window.Click(7, 3);
    QCOMPARE(window.Current(), (CellPos{7, 3}));
    QVERIFY(window.Prompts().messages.empty());

    const bool byPress = attempt == "press";
    const auto tryToEdit = [&] {
        if (attempt == "enter") {
            window.Key(Qt::Key_Return);
        } else if (attempt == "f2") {
            window.Key(Qt::Key_F2);
        } else if (attempt == "type") {
            window.Type(QStringLiteral("9"));
        } else {
            // Reads the current cell at the time of the call, because the attempts are repeated
            // after the test has moved to column 6 and back to column 7.
            window.Click(window.Current().column, window.Current().row);
        }
    };
    const auto refusals = [&] { return window.Prompts().messages.size(); };
    tryToEdit();
    QCOMPARE(window.Prompts().messages, Messages({kRefused}));
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(window.Cell(7, 3), "52" + kNbsp + "500");
    QVERIFY(!CellEditor(window.Form()).CellEdited);
    // Editing stays off until a cell is chosen again; a press on the cell
    // is itself such a choice.
    QCOMPARE(window.Grid1().EditingEnabled(), byPress);
    tryToEdit();
    // By key the second attempt is ignored and the count stays at 1. By mouse the click chose the
    // cell again, so it is refused again and the count is 2. From here on each attempt adds one in
    // both cases.
    QCOMPARE(refusals(), std::size_t{byPress ? 2u : 1u});

    // With editing off a press moves the cell and its release chooses it.
    window.Press(6, 3);
    QCOMPARE(window.Current(), (CellPos{6, 3}));
    // After a refused key editing is still off at this point; after a refused click it was already
    // on again.
    QCOMPARE(window.Grid1().EditingEnabled(), byPress);
    window.Release(6, 3);
    QVERIFY(window.Grid1().EditingEnabled());
    tryToEdit();
    QCOMPARE(refusals(), std::size_t{byPress ? 3u : 2u});

    // A move by the keyboard chooses a cell as well.
    window.Key(Qt::Key_Right);
    QVERIFY(window.Grid1().EditingEnabled());
    tryToEdit();
    QCOMPARE(refusals(), std::size_t{byPress ? 4u : 3u});
    QCOMPARE(window.Cell(6, 3), "52" + kNbsp + "500");
    QCOMPARE(window.Cell(7, 3), "52" + kNbsp + "500");

    // Nothing is refused in the typed columns.
    window.Key(Qt::Key_Home);
    window.Type(QStringLiteral("x"));
    QVERIFY(window.Grid1().EditorMode());
}

// One or more typed texts for each column from 1 to 5, with the message expected and the text left
// in the cell.
void CellEditingTest::checkOfEachColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cell");
    const QString longName = QStringLiteral("Nemzeti Takarék Állampapír 2029 sorozat");
    QTest::newRow("name trimmed") << 1 << QStringLiteral("  Magyar Állampapír Plusz  ") << ""
                                  << QStringLiteral("Magyar Állampapír Plusz");
    // The limit counts characters, not the bytes of the cell's UTF-8 text, where each accented
    // letter takes two. The 39 characters are cut to "Nemzeti Takarék Állampapír 202".
    QTest::newRow("name cut to 30") << 1 << longName << kNameTooLong << longName.left(30).trimmed();
    QTest::newRow("face value with spaces")
        << 2 << "1 234 567"
        << "" << QString::fromStdString("1" + kNbsp + "234" + kNbsp + "567");
    // An unreadable face value becomes 0 without any message, whereas unreadable interest is
    // reported and emptied.
    QTest::newRow("face value unreadable") << 2 << "12x"
                                           << ""
                                           << "0";
    QTest::newRow("interest, point") << 3 << "5.25"
                                     << ""
                                     << "5,25";
    // 5,125 lies exactly between two results and goes to the even last digit, 5,12. Rounding
    // halves up would give 5,13.
    QTest::newRow("interest, halves to even") << 3 << "5,125"
                                              << ""
                                              << "5,12";
    QTest::newRow("interest out of range") << 3 << "101" << kInterestRange << "";
    QTest::newRow("months, leading zero") << 4 << "012"
                                          << ""
                                          << "12";
    QTest::newRow("months out of range") << 4 << "256" << kMonthsRange << "";
    // Digits are enough, as the mask supplies the dots.
    QTest::newRow("date") << 5 << "20240115"
                          << ""
                          << "2024.01.15";
    // 2024 is a leap year, but its February still ends on the 29th.
    QTest::newRow("date that does not exist") << 5 << "20240230" << kInvalidDate << "";
}

void CellEditingTest::checkOfEachColumn() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, cell);
    WindowFixture window;
    QString cellWhileShown;
    window.Prompts().onMessage = [&](const QString&) { cellWhileShown = window.CellQ(column, 0); };
    window.PlaceCursor(column, 0);
    window.Type(typed);
    // Taken before Enter, because the cell may differ from what was typed: the mask turns
    // "20240230" into "2024.02.30". The message must find this text, not the typed one, in the
    // cell.
    const QString handedBack = window.CellQ(column, 0);
    window.Key(Qt::Key_Return);
    QCOMPARE(window.CellQ(column, 0), cell);
    QCOMPARE(window.Prompts().messages, message.isEmpty() ? Messages({}) : Messages({message}));
    if (!message.isEmpty()) {
        QCOMPARE(cellWhileShown, handedBack);
    }
}

// Follows the date editor's two forms of the same text: "_" marks an empty place on the screen,
// and a space stands for it in the cell. The dots are fixed, so a handed-back date has ten
// characters however few digits are typed.
void CellEditingTest::dateMask() {
    WindowFixture window;
    window.PlaceCursor(5, 0);
    window.Key(Qt::Key_Return);
    QLineEdit* editor = window.Grid1().InplaceEditor();
    QVERIFY(editor);
    QCOMPARE(editor->displayText(), QStringLiteral("____.__.__"));
    QCOMPARE(window.Cell(5, 0), std::string());  // nothing handed back yet

    window.Type(QStringLiteral("2"));
    // One digit fills the first of the year's four places; the other seven places are handed back
    // as spaces.
    QCOMPARE(window.Cell(5, 0), std::string("2   .  .  "));
    window.Type(QStringLiteral("x.0240115"));  // letters and dots are not taken
    QCOMPARE(editor->displayText(), QStringLiteral("2024.01.15"));
    QCOMPARE(window.Cell(5, 0), std::string("2024.01.15"));
    window.Key(Qt::Key_Backspace);
    // Backspace blanks the last place instead of shortening the text.
    QCOMPARE(window.Cell(5, 0), std::string("2024.01.1 "));
    window.Type(QStringLiteral("5"));
    window.Key(Qt::Key_Return);
    QCOMPARE(window.Cell(5, 0), std::string("2024.01.15"));
    QVERIFY(window.Prompts().messages.empty());

    // The dots stay when everything is deleted.
    window.Key(Qt::Key_Return);
    // Fetched again because the earlier Enter closed the editor that the pointer referred to.
    editor = window.Grid1().InplaceEditor();
    QVERIFY(editor->hasSelectedText());
    window.Key(Qt::Key_Delete);
    QCOMPARE(editor->displayText(), QStringLiteral("____.__.__"));
    // Not the same as the empty cell at the start of the test: once touched, the editor hands back
    // its blanks and dots.
    QCOMPARE(window.Cell(5, 0), std::string("    .  .  "));

    // A partly typed date whose digits still read as a date stays as handed back.
    window.Type(QStringLiteral("20241"));
    window.Key(Qt::Key_Right);  // over the blank and the fixed dot
    window.Type(QStringLiteral("1"));
    QCOMPARE(editor->displayText(), QStringLiteral("2024.1_.1_"));
    window.Key(Qt::Key_Return);
    // The check accepts the date but doesn't rewrite it to 2024.01.01, so code that reads such
    // cells has to cope with blanks inside them.
    QCOMPARE(window.Cell(5, 0), std::string("2024.1 .1 "));
    QVERIFY(window.Prompts().messages.empty());
    // The editor opens on such a text with the blanks marked again.
    window.Key(Qt::Key_Return);
    QCOMPARE(window.Grid1().InplaceEditor()->displayText(), QStringLiteral("2024.1_.1_"));

    // Other columns have no mask.
    window.Key(Qt::Key_Return);
    // Works as a move to column 4 because the Enter before it closed the editor; in an open editor
    // Left would move the caret.
    window.Key(Qt::Key_Left);
    window.Key(Qt::Key_Return);
    QVERIFY(window.Grid1().InplaceEditor());
    QCOMPARE(window.Current(), (CellPos{4, 0}));
    QVERIFY(window.Grid1().InplaceEditor()->inputMask().isEmpty());
}

// The cells run over columns 1 to 8 and rows 0 to 998. Tab goes round at the ends of a row and of
// the whole grid, while the arrow keys stop at the edges.
void CellEditingTest::navigation_data() {
    QTest::addColumn<CellPos>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<CellPos>("to");
    const int none = 0;
    const int shift = int{Qt::ShiftModifier};
    const int control = int{Qt::ControlModifier};
    QTest::newRow("Tab within the row")
        << CellPos{3, 5} << int{Qt::Key_Tab} << none << CellPos{4, 5};
    QTest::newRow("Tab at the row's end")
        << CellPos{8, 0} << int{Qt::Key_Tab} << none << CellPos{1, 1};
    QTest::newRow("Tab from the last cell")
        << CellPos{8, 998} << int{Qt::Key_Tab} << none << CellPos{1, 0};
    QTest::newRow("Shift+Tab at the row's start")
        << CellPos{1, 1} << int{Qt::Key_Tab} << shift << CellPos{8, 0};
    QTest::newRow("Shift+Tab from the first cell")
        << CellPos{1, 0} << int{Qt::Key_Tab} << shift << CellPos{8, 998};
    // Qt commonly reports Shift+Tab as a key of its own, Key_Backtab, so both forms must lead to
    // the same cell.
    QTest::newRow("Backtab") << CellPos{1, 1} << int{Qt::Key_Backtab} << shift << CellPos{8, 0};
    QTest::newRow("Home") << CellPos{5, 7} << int{Qt::Key_Home} << none << CellPos{1, 7};
    QTest::newRow("End") << CellPos{2, 7} << int{Qt::Key_End} << none << CellPos{8, 7};
    QTest::newRow("Ctrl+Home") << CellPos{5, 7} << int{Qt::Key_Home} << control << CellPos{1, 0};
    QTest::newRow("Ctrl+End") << CellPos{5, 7} << int{Qt::Key_End} << control << CellPos{8, 998};
    QTest::newRow("Down") << CellPos{4, 0} << int{Qt::Key_Down} << none << CellPos{4, 1};
    QTest::newRow("Left stops at column 1")
        << CellPos{1, 7} << int{Qt::Key_Left} << none << CellPos{1, 7};
    QTest::newRow("Right stops at column 8")
        << CellPos{8, 7} << int{Qt::Key_Right} << none << CellPos{8, 7};
    QTest::newRow("Up stops at row 0") << CellPos{4, 0} << int{Qt::Key_Up} << none << CellPos{4, 0};
    QTest::newRow("Down stops at the last row")
        << CellPos{4, 998} << int{Qt::Key_Down} << none << CellPos{4, 998};
}

// Besides the target cell, each row shows whether the key triggered a check, by means of a marked
// cell elsewhere in the grid.
void CellEditingTest::navigation() {
    QFETCH(CellPos, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(CellPos, to);
    WindowFixture window;
    window.PlaceCursor(from.column, from.row);
    // A cell left unchecked: a move of the current cell checks it, a key
    // that moves nothing does not.
    window.SetCell(2, 500, "1000000");
    // Marks the cell by hand, as if it had been typed into. Row 500 is far from every start and
    // target in the table, so a change there can come from the check alone.
    CellEditor(window.Form()) = {true, 2, 500};

    window.Key(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.Current(), to);
    QVERIFY(!window.Grid1().EditorMode());
    const bool moved = !(to == from);
    QCOMPARE(window.Cell(2, 500),
             moved ? "1" + kNbsp + "000" + kNbsp + "000" : std::string("1000000"));
    const QRect visible = window.Grid1().viewport()->rect();
    // The grid must scroll along with the current cell; after Ctrl+End, for example, row 998 has
    // to be on the screen.
    QVERIFY(visible.contains(window.Grid1().visualRect(window.Grid1().currentIndex()).center()));
}

// Cell and view move by the same page, so the current cell keeps its place on the screen. With 20
// visible rows, row 2 becomes 22 and the top row 20, and Page Up restores both.
void CellEditingTest::pageKeys() {
    WindowFixture window;
    TStringGrid& grid = window.Grid1();
    const int page = grid.VisibleRowCount();
    // Makes sure that the window is tall enough for a page to be a real jump that keeps row 2 in
    // view at the start.
    QVERIFY(page > 10);
    window.PlaceCursor(4, 2);
    window.Key(Qt::Key_PageDown);
    QCOMPARE(window.Current(), (CellPos{4, 2 + page}));
    QCOMPARE(grid.TopRow(), page);
    window.Key(Qt::Key_PageUp);
    QCOMPARE(window.Current(), (CellPos{4, 2}));
    QCOMPARE(grid.TopRow(), 0);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CellEditingTest)
#include "CellEditingTest.moc"
