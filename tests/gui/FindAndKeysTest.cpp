// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar under the grid, the keys of the window (Ctrl+Shift+S, Ctrl+Q,
// F1, F10, Delete) and the menus' access keys.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "GuiTestSupport.h"
#include "app/FindBar.h"
#include "app/MenuAccessKeys.h"
#include "register/History.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

class FindAndKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void findBar();
    void findAgainFromTheGrid();
    void findWhileACellIsEdited();
    void windowKeys_data();
    void windowKeys();
    void deleteEmptiesATypedCell();
    void accessKeyRule();
    void accessKeys();
    void accessKeysOpenMenusAndRunItems();
};

namespace {

FindBar& Bar(TForm1& form) {
    return *form.findChild<FindBar*>(QStringLiteral("FindBar"));
}

bool Shows(TStringGrid& grid, int row) {
    return row >= grid.TopRow() && row < grid.TopRow() + grid.VisibleRowCount();
}

// "alfa" in the names of rows 3 and 600 (in capitals there) and nowhere else;
// a face value in row 3.
void PutNames(WindowFixture& window) {
    window.SetCell(ColName, 0, "Béta");
    window.SetCell(ColName, 3, "Alfa kötvény");
    window.SetCell(ColFaceValue, 3, "1 000");
    window.SetCell(ColName, 600, "ALFA 2");
}

}  // namespace

void FindAndKeysTest::findBar() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    PutNames(window);
    const Register before = CopyOfRegister(CoreGrid(form));
    FindBar& bar = Bar(form);
    QVERIFY(!bar.isVisible());

    window.Key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar.isVisible());
    QCOMPARE(QApplication::focusWidget(), bar.Edit());
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("FindLabel"))->text(),
             QStringLiteral("Keresés:"));
    QCOMPARE(bar.Edit()->accessibleName(), QStringLiteral("Keresés"));
    QVERIFY(bar.y() >= window.Grid1().geometry().bottom());

    // As typed, from the cursor onwards; the cell found stays while it
    // still holds the text.
    window.Type(QStringLiteral("al"));
    QCOMPARE(window.Current(), (CellPos{ColName, 3}));
    window.Type(QStringLiteral("FA"));
    QCOMPARE(window.Current(), (CellPos{ColName, 3}));
    QCOMPARE(bar.Note()->text(), QStringLiteral("4. sor, Megnevezés"));

    window.Key(Qt::Key_Return);
    QCOMPARE(window.Current(), (CellPos{ColName, 600}));
    QVERIFY(Shows(window.Grid1(), 600));
    QCOMPARE(bar.Note()->text(), QStringLiteral("601. sor, Megnevezés"));
    window.Key(Qt::Key_F3);
    QCOMPARE(window.Current(), (CellPos{ColName, 3}));
    QVERIFY(Shows(window.Grid1(), 3));
    window.Key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(window.Current(), (CellPos{ColName, 600}));
    QCOMPARE(QApplication::focusWidget(), bar.Edit());

    // Another column's text.
    bar.Edit()->clear();
    window.Type(QStringLiteral("1 0"));
    QCOMPARE(window.Current(), (CellPos{ColFaceValue, 3}));
    QCOMPARE(bar.Note()->text(), QStringLiteral("4. sor, Névérték"));

    // Accents count: "á" is not "a". The cursor stays where it was.
    bar.Edit()->clear();
    window.Type(QStringLiteral("álfa"));
    QCOMPARE(bar.Note()->text(), QStringLiteral("Nincs találat"));
    QCOMPARE(window.Current(), (CellPos{ColFaceValue, 3}));
    window.Key(Qt::Key_F3);
    QCOMPARE(bar.Note()->text(), QStringLiteral("Nincs találat"));

    window.Key(Qt::Key_Escape);
    QVERIFY(!bar.isVisible());
    QCOMPARE(QApplication::focusWidget(), &window.Grid1());
    QVERIFY(!window.Grid1().EditorMode());

    // Nothing was written, and there is nothing to undo.
    QVERIFY(ChangedCells(before, CoreGrid(form)).empty());
    QVERIFY(!UndoHistory(form).Next(Direction::Undo));
    QVERIFY(!Item(form, "Visszavons1")->isEnabled());
    QVERIFY(window.Prompts().messages.empty());
}

// F3 from the grid searches again for the bar's text, and opens the bar
// for one when there is none yet.
void FindAndKeysTest::findAgainFromTheGrid() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    PutNames(window);
    FindBar& bar = Bar(form);

    window.Key(Qt::Key_F3);
    QVERIFY(bar.isVisible());
    QCOMPARE(QApplication::focusWidget(), bar.Edit());
    QCOMPARE(window.Current(), (CellPos{ColName, 0}));
    window.Type(QStringLiteral("alfa"));
    window.Key(Qt::Key_Escape);
    QCOMPARE(window.Current(), (CellPos{ColName, 3}));

    window.Key(Qt::Key_F3);
    QCOMPARE(window.Current(), (CellPos{ColName, 600}));
    QCOMPARE(QApplication::focusWidget(), &window.Grid1());
    window.Key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(window.Current(), (CellPos{ColName, 3}));

    // Ctrl+F again: the text kept, selected, so that typing replaces it.
    window.Key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(bar.Edit()->selectedText(), QStringLiteral("alfa"));
}

// Text typed into a cell whose editor is open is handed back and checked
// before the search, as a step of its own; the search adds none.
void FindAndKeysTest::findWhileACellIsEdited() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    PutNames(window);
    window.PlaceCursor(ColName, 10);
    window.Type(QStringLiteral("Gamma"));
    QVERIFY(window.Grid1().EditorMode());

    window.Key(Qt::Key_F, Qt::ControlModifier);
    window.Type(QStringLiteral("alfa"));
    QCOMPARE(window.Cell(ColName, 10), std::string("Gamma"));
    QVERIFY(!window.Grid1().EditorMode());
    // From row 10 onwards.
    QCOMPARE(window.Current(), (CellPos{ColName, 600}));
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Cella módosítása"));

    window.Key(Qt::Key_Escape);
    window.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.Cell(ColName, 10), std::string());
    QVERIFY(!Item(form, "Visszavons1")->isEnabled());
}

void FindAndKeysTest::windowKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("seen");
    // Save dialogs asked | the window still shown | the modal window opened.
    QTest::newRow("Ctrl+Shift+S") << int{Qt::Key_S}
                                  << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "1|shown|";
    QTest::newRow("Ctrl+Q") << int{Qt::Key_Q} << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "0|closed|";
    QTest::newRow("Alt+F4") << int{Qt::Key_F4} << Qt::KeyboardModifiers(Qt::AltModifier)
                            << "0|closed|";
    QTest::newRow("F1") << int{Qt::Key_F1} << Qt::KeyboardModifiers() << "0|shown|Form3";
}

void FindAndKeysTest::windowKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, seen);
    WindowFixture window;
    QVERIFY(window.Ready());
    QString opened;
    ModalAnswer<QDialog> answer([&opened](QDialog* dialog) {
        opened = dialog->objectName();
        dialog->reject();
    });
    window.Key(static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(QStringLiteral("%1|%2|%3")
                 .arg(window.Prompts().saveDialogs)
                 .arg(window.Form().isVisible() ? "shown" : "closed")
                 .arg(opened),
             seen);
}

void FindAndKeysTest::deleteEmptiesATypedCell() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    window.PutHolding(0, "Alfa", "100" + kNbsp + "000", "5,00", "12", "2024.01.15");
    QVERIFY(Trigger(form, "jraszmols1"));
    const std::string maturity = window.Cell(ColMaturity, 0);
    QVERIFY(!maturity.empty());

    // Typed cells: emptied, one step each, undone by Ctrl+Z.
    const QString recalculated = QStringLiteral("Visszavonás: Újraszámolás");
    QCOMPARE(Caption(Item(form, "Visszavons1")), recalculated);
    for (const int column : {ColName, ColStart}) {
        const std::string text = window.Cell(column, 0);
        window.PlaceCursor(column, 0);
        window.Key(Qt::Key_Delete);
        QCOMPARE(window.Cell(column, 0), std::string());
        QCOMPARE(Caption(Item(form, "Visszavons1")),
                 QStringLiteral("Visszavonás: Cella módosítása"));
        window.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.Cell(column, 0), text);
        QCOMPARE(Caption(Item(form, "Visszavons1")), recalculated);
    }

    // A computed cell stays, with no step and no message.
    window.PlaceCursor(ColMaturity, 0);
    window.Key(Qt::Key_Delete);
    QCOMPARE(window.Cell(ColMaturity, 0), maturity);
    QCOMPARE(Caption(Item(form, "Visszavons1")), recalculated);
    QVERIFY(window.Prompts().messages.empty());

    // In the open editor Delete is the editor's: the character after the
    // caret goes, the rest of the cell stays.
    window.PlaceCursor(ColName, 0);
    window.Key(Qt::Key_F2);
    QVERIFY(window.Grid1().EditorMode());
    window.Key(Qt::Key_Home);
    window.Key(Qt::Key_Delete);
    window.Key(Qt::Key_Return);
    QCOMPARE(window.Cell(ColName, 0), std::string("lfa"));
}

// Letters are taken whatever their case: a word's first letter where it is
// free, else a later one, a-z before an accented letter; none when every
// letter is taken. A caption's own "&" is doubled.
void FindAndKeysTest::accessKeyRule() {
    QCOMPARE(WithAccessKeys(
                 {"Mentés", "Mentés másként...", "Új", "Ab", "Ab", "Ab", "Bank & tulajdonos"}),
             QStringList({"&Mentés", "M&entés másként...", "Ú&j", "&Ab", "A&b", "Ab",
                          "Bank && &tulajdonos"}));
    QCOMPARE(WithAccessKeys({"J", "Új"}), QStringList({"&J", "&Új"}));
}

// Every menu and item has an access key, none shared within its menu, and
// the accessible name of each is its caption.
void FindAndKeysTest::accessKeys() {
    WindowFixture window;
    QVERIFY(window.Ready());
    // The details' items shown as well: they must not share a key either.
    window.Form().ShowDetails(true);
    QList<QWidget*> menus = {window.Form().menuBar()};
    QStringList visited;
    while (!menus.isEmpty()) {
        QWidget* menu = menus.takeFirst();
        visited << menu->objectName();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(accessible);
        QSet<QString> keys;
        int child = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                ++child;
                continue;
            }
            const QString text = action->text();
            const QString key = QKeySequence::mnemonic(text).toString(QKeySequence::PortableText);
            QVERIFY2(!key.isEmpty(), qPrintable(text));
            QCOMPARE(text.count(QLatin1Char('&')), 1);
            QVERIFY2(!keys.contains(key), qPrintable(text + QStringLiteral(" ") + key));
            keys.insert(key);
            QAccessibleInterface* item = accessible->child(child++);
            QVERIFY(item);
            QCOMPARE(item->text(QAccessible::Name), Caption(action));
            if (QMenu* submenu = action->menu()) {
                QCOMPARE(submenu->accessibleName(), Caption(action));
                menus << submenu;
            }
        }
    }
    QCOMPARE(visited, QStringList({"MainMenu1", "Fjl1", "Szerkeszts1", "Belltsok1", "Adatok1",
                                   "Sg1", "Legutbbifjlok1", "Biztonsgimsolat1", "Rendezs1"}));
}

// Alt and a menu's letter opens it, the item's letter runs it; F10 opens the
// first menu.
void FindAndKeysTest::accessKeysOpenMenusAndRunItems() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    const auto letter = [](const QAction* action) {
        return static_cast<Qt::Key>(QKeySequence::mnemonic(action->text())[0].key());
    };
    auto* settings = form.findChild<QMenu*>(QStringLiteral("Belltsok1"));
    window.Key(letter(settings->menuAction()), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(settings));
    QTest::keyClick(settings, letter(Item(form, "Httrszn1")));
    QTRY_COMPARE(window.Prompts().colorsOffered.size(), std::size_t{1});
    QVERIFY(!QApplication::activePopupWidget());

    window.Key(Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(),
                 static_cast<QWidget*>(form.findChild<QMenu*>(QStringLiteral("Fjl1"))));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

QTEST_MAIN(FindAndKeysTest)
#include "FindAndKeysTest.moc"
