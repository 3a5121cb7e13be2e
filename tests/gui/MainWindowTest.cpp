// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user finds it: layout, menu, toolbar, header strip,
// column widths, drawing, the commands wired to the core, and the prompts.

#include <QAbstractButton>
#include <QAccessible>
#include <QActionGroup>
#include <QFontInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "app/Application.h"
#include "dialogs/Prompts.h"
#include "register/ErrorReport.h"

using namespace valdorinka;
using namespace valdorinka::test;

// Drives a real main window with simulated clicks and triggered actions, then compares what it
// shows and holds with exact expected values. A test of the window builds its own WindowFixture,
// which shows and activates the window and gives it recording prompts, so a message is read back
// from a list and does not block the run. The message box test instead uses the real prompts on a
// plain widget. Menu, toolbar and accessibility tree are flattened into lines of text and compared
// whole, so an added, missing or reordered entry fails. State without a visible sign is read
// through the test seam.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startState();
    void settingsAreReadAtStart();
    void anOversizedSettingsFileGivesTheDefaults();
    void menuStructure();
    void toolBar1();
    void headerStrip();
    void accessibleOrderAndNames();
    // Qt Test does not run a slot ending in _data as a test: it calls it first to fill a table,
    // then runs the slot of the same name once for each row. The two names must therefore stay
    // paired.
    void columnWidths_data();
    void columnWidths();
    void drawing();
    void rowCommands_data();
    void rowCommands();
    void sortFromHeaderButtonAndMenu();
    void sortRefusesIncompleteRow();
    void recalculationAndErrorReport();
    void messageBoxes_data();
    void messageBoxes();
    void errorReportText_data();
    void errorReportText();
    void hungarianTranslations();
};

// Pins the geometry, fonts, cursor and internal state of a window that has been given no file and
// no settings. The values are exact, so a deliberate change of layout has to be made here as well.
void MainWindowTest::startState() {
    WindowFixture window;
    // The focus check below holds only in an active window, so the test stops here when the window
    // system did not activate it in time.
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    TStringGrid& grid = window.Grid1();

    QCOMPARE(form.windowTitle(), QStringLiteral("Valdorinka"));
    QCOMPARE(form.size(), QSize(812, 568));
    QCOMPARE(form.minimumWidth(), 812);
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("ToolBar1"))->height(), 24);
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("ToolBar2"))->height(), 20);
    // The status bar is looked up as a child because QMainWindow::statusBar() creates one when
    // there is none, which would make the check prove nothing.
    QCOMPARE(form.findChild<QStatusBar*>(), nullptr);

    QCOMPARE(grid.model()->rowCount(), 999);
    QCOMPARE(grid.model()->columnCount(), 9);
    // Column 0 holds the row number counted from 1, while rows are addressed from 0: row 998 shows
    // 999.
    QCOMPARE(window.Cell(0, 0), std::string("1"));
    QCOMPARE(window.Cell(0, 998), std::string("999"));
    // The view's row height includes the one-pixel grid line, so a row of 19 pixels leaves 18 for
    // the cell. ColWidth below is already without that line.
    QCOMPARE(grid.rowHeight(0) - 1, 18);
    QCOMPARE(grid.rowHeight(998) - 1, 18);
    QCOMPARE(grid.ColWidth(0), 30);
    QCOMPARE(grid.font().pixelSize(), 13);
    // QFontInfo gives the font that was really found, not the one asked for, so two families are
    // accepted: which one appears depends on the fonts installed. The message prints the family
    // found when neither matches.
    QVERIFY2(
        QStringList({"Courier New", "Liberation Mono"}).contains(QFontInfo(grid.font()).family()),
        qPrintable(QFontInfo(grid.font()).family()));
    QVERIFY(grid.showGrid());
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(grid.verticalScrollBar()->hasTracking());

    QVERIFY(grid.hasFocus());
    // The cursor starts in column 1, the first typed column, as column 0 holds the row numbers.
    QCOMPARE(window.Current(), (CellPos{1, 0}));
    QCOMPARE(grid.TopRow(), 0);
    // Editing is allowed from the start, but no editor is open until the user begins to type or
    // asks for one.
    QVERIFY(grid.EditingEnabled());
    QVERIFY(!grid.EditorMode());
    QVERIFY(!EnterPressed(form));
    QVERIFY(!CellEditor(form).CellEdited);
    QVERIFY(!Files(form).PasswordSet);
    QVERIFY(Files(form).CurrentFileName.empty());
    QCOMPARE(UserSettings(form), Settings{});
    QVERIFY(Item(form, "Igen1")->isChecked());
}

// Writes a settings file with values that differ from the defaults and checks that they reach the
// settings, the Igen/Nem menu pair and the grid's colours.
void MainWindowTest::settingsAreReadAtStart() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("valdorinka.ini"));
    {
        // The inner block closes the stream before the window is built. Otherwise the text could
        // still be in the stream's buffer when the window reads the file.
        std::ofstream ini(QFile::encodeName(path).toStdString());
        ini << "[Settings]\nBackGroundColor=255\nFontColor=16711680\nKamatado=15\nBackup=0\n";
    }
    WindowFixture window(ToPath(path));
    TForm1& form = window.Form();

    // The expected value is spelled as std::uint8_t because QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(UserSettings(form).InterestTaxPercent, std::uint8_t{15});
    QVERIFY(!UserSettings(form).BackupEnabled);
    QVERIFY(Item(form, "Nem1")->isChecked());
    QVERIFY(!Item(form, "Igen1")->isChecked());
    // Colours are stored as one number with red in the lowest byte and blue in the third. So 255
    // is pure red, and 16711680, which is 0xFF0000, is pure blue and not red.
    QCOMPARE(form.StringGrid1()->BackgroundColor(), QColor(255, 0, 0));
    QCOMPARE(form.StringGrid1()->FontColor(), QColor(0, 0, 255));
}

// A settings file past 1 MiB is not read: the defaults hold, and the window
// says so once at start.
void MainWindowTest::anOversizedSettingsFileGivesTheDefaults() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("valdorinka.ini"));
    {
        std::ofstream ini(QFile::encodeName(path).toStdString());
        // Both values are valid and differ from the defaults, so finding the defaults later shows
        // that the file's content was not used.
        ini << "[Settings]\nKamatado=15\nBackup=0\n";
    }
    // Growing the file pads it with zero bytes after the valid text, to 2 MiB, twice the limit. It
    // has to follow the block above, once the stream is closed.
    std::filesystem::resize_file(QFile::encodeName(path).toStdString(), 2 * 1024 * 1024);
    WindowFixture window(ToPath(path));
    TForm1& form = window.Form();
    const std::vector<QString>& messages = window.Prompts().messages;

    QCOMPARE(UserSettings(form).InterestTaxPercent, Settings{}.InterestTaxPercent);
    QVERIFY(UserSettings(form).BackupEnabled);
    // Comparing the whole list, and not just looking for the text, also proves that the message
    // came once and that no other came with it.
    QCOMPARE(QStringList(messages.begin(), messages.end()),
             QStringList{QStringLiteral("A beállításfájl túl nagy (legfeljebb 1 MiB lehet), ezért "
                                        "az alapbeállítások érvényesek: ") +
                         path});
}

namespace {

// One line per menu entry: indentation by depth, then name|caption and the
// entry's particulars.
void DescribeMenu(const QList<QAction*>& actions, int depth, QStringList& lines) {
    // Walks the entries in menu order and goes into a submenu right after its own line, two more
    // spaces deep. Igen1 stands at depth 2 and is unchecked by nobody at start, so it gives "
    // Igen1|Igen|radio|checked".
    for (QAction* action : actions) {
        QStringList fields = {QString(depth * 2, QLatin1Char(' ')) + action->objectName()};
        fields << (action->isSeparator() ? QStringLiteral("-") : Caption(action));
        if (!action->shortcut().isEmpty()) {
            // The portable form is the same on each platform and in each language, so the expected
            // lines can spell out "Ctrl+N".
            fields << action->shortcut().toString(QKeySequence::PortableText);
        }
        if (!action->isEnabled()) {
            fields << QStringLiteral("disabled");
        }
        if (!action->isVisible()) {
            fields << QStringLiteral("hidden");
        }
        if (action->isCheckable()) {
            // Entries in an exclusive group shut each other out and are listed as "radio". Another
            // checkable entry, in no group or in one that is not exclusive, is a "check".
            fields << (action->actionGroup() && action->actionGroup()->isExclusive()
                           ? QStringLiteral("radio")
                           : QStringLiteral("check"));
        }
        if (action->isChecked()) {
            fields << QStringLiteral("checked");
        }
        // An action without the property yields an invalid variant, which converts to 0, so
        // entries without a tag and those with tag 0 both get no field.
        if (const int tag = action->property("Tag").toInt(); tag != 0) {
            fields << QStringLiteral("Tag %1").arg(tag);
        }
        lines << fields.join(QLatin1Char('|'));
        if (action->menu()) {
            DescribeMenu(action->menu()->actions(), depth + 1, lines);
        }
    }
}

}  // namespace

// Compares the full menu tree with the list below. Hidden entries are listed too, so the test also
// fixes which ones exist without being shown; in this list the hidden ones are disabled as well.
void MainWindowTest::menuStructure() {
    WindowFixture window;
    QStringList lines;
    DescribeMenu(window.Form().menuBar()->actions(), 0, lines);
    const QStringList expected = {
        "Fjl1|Fájl",
        "  j1|Új|Ctrl+N",
        "  Megnyits1|Megnyitás...|Ctrl+O",
        "  N1|-",
        "  Ments1|Mentés|Ctrl+S|disabled",
        "  Mentsmsknt1|Mentés másként...|Ctrl+Shift+S",
        "  N6|-",
        "  Exportls1|Exportálás...",
        "  Importls1|Importálás...",
        "  N8|-",
        "  Nyomtats1|Nyomtatás...|Ctrl+P",
        "  ExportlsPDFbe1|Exportálás PDF-be...",
        "  N11|-",
        "  Nemmentettmunkk1|Nem mentett munkák...",
        "  N15|-",
        "  Exportlsnaptrba1|Exportálás naptárba...",
        "  N18|-",
        "  Legutbbifjlok1|Legutóbbi fájlok",
        "    res1|(üres)|disabled",
        "  N2|-",
        "  Kilps1|Kilépés|Alt+F4",
        "Szerkeszts1|Szerkesztés",
        "  Sorduplzsa1|Sor duplázása",
        "  Sorbeszrsa1|Sor beszúrása",
        "  Sortartalmnaktrlse1|Sor tartalmának törlése",
        "  Sortrlse1|Sor törlése",
        "  N3|-",
        "  jraszmols1|Újraszámolás",
        "  N7|-",
        "  Visszavons1|Visszavonás|Ctrl+Z|disabled",
        "  Mgis1|Mégis|Ctrl+Y|disabled",
        "  N16|-",
        "  Megjts1|Megújítás...",
        "  Lejrtakarchivlsa1|Lejártak archiválása|disabled|hidden",
        "Belltsok1|Beállítások",
        "  Httrszn1|Háttérszín...",
        "  Betszn1|Betűszín...",
        "  Kamatad1|Kamatadó...",
        "  Biztonsgimsolat1|Biztonsági másolat",
        "    Igen1|Igen|radio|checked",
        "    Nem1|Nem|radio",
        "  Jelsz1|Jelszó...",
        "  N4|-",
        "  Belltsokmentse1|Beállítások mentése",
        "  N10|-",
        "  Lejrttelek1|Lejáró tételek megnyitáskor|check",
        "Adatok1|Adatok",
        "  Rendezs1|Rendezés",
        "    Megnevezs1|Megnevezés|Tag 1",
        "    Nvrtk1|Névérték|Tag 2",
        "    Kamat1|Kamat|Tag 3",
        "    H1|Hó|Tag 4",
        "    Indul1|Indul|Tag 5",
        "    Lejr1|Lejár|Tag 6",
        "    Hozam1|Hozam|Tag 7",
        "    Kifizets1|Kifizetés|Tag 8",
        "    N12|-|disabled|hidden",
        "    Fajta1|Fajta|disabled|hidden|Tag 9",
        "    Bank1|Bank|disabled|hidden|Tag 10",
        "    Tulajdonos1|Tulajdonos|disabled|hidden|Tag 11",
        "    Ad1|Adó|disabled|hidden|Tag 12",
        "    Megjegyzs1|Megjegyzés|disabled|hidden|Tag 13",
        "  sszests1|Összesítés",
        "  Adottnapikifizets1|Adott napi kifizetés",
        "  Maihozam1|Mai hozam",
        "  N9|-",
        "  Vrhatkifizetsek1|Várható kifizetések...",
        "  N14|-",
        "  rtkadottnapon1|Érték adott napon...",
        "  Advt1|Adóév...",
        "  N13|-",
        "  Bankstulajdonosszerint1|Bank és tulajdonos szerint",
        "  N17|-|disabled|hidden",
        "  Archvum1|Archívum...|disabled|hidden",
        "Sg1|Súgó",
        "  Hasznlat1|Használat|F1",
        "  Napl1|Napló",
        "  N5|-",
        "  Nvjegy1|Névjegy",
    };
    QCOMPARE(lines, expected);
    // No item shows a picture in the menu.
    for (QAction* action : window.Form().findChildren<QAction*>()) {
        QVERIFY2(!action->isIconVisibleInMenu() || action->icon().isNull(),
                 qPrintable(action->objectName()));
    }
}

// Walks the strip's layout from left to right and describes each button and separator as one line,
// checking on the way that the widgets touch.
void MainWindowTest::toolBar1() {
    WindowFixture window;
    QWidget* strip = window.Form().findChild<QWidget*>(QStringLiteral("ToolBar1"));
    QStringList lines;
    // A negative x means that no widget has been seen yet; the first one then sets where the row
    // begins.
    int x = -1;
    for (int i = 0; i < strip->layout()->count(); ++i) {
        // A layout item that is only a spacer or a stretch has no widget, so the pointer can be
        // null here.
        QWidget* widget = strip->layout()->itemAt(i)->widget();
        // The sign of unsaved work stands apart, at the strip's far end.
        if (!widget || widget->objectName() == QLatin1String("UnsavedSign")) {
            continue;
        }
        if (x < 0) {
            x = widget->x();
        }
        // x is where the previous widget ended. The first button stands at 2 and is 23 wide, so
        // the second must be at 25, the separator at 48 and, as that is 8 wide, the next button at
        // 56.
        QCOMPARE(widget->x(), x);  // no gaps
        x += widget->width();
        // Without a focus policy a click leaves the keyboard focus where it was, so a command acts
        // on the grid's current cell and typing can go on.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        if (auto* button = qobject_cast<QToolButton*>(widget)) {
            QVERIFY(button->autoRaise());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->accessibleName(), button->toolTip());
            lines << QStringLiteral("%1|%2|%3|%4x%5%6")
                         .arg(button->objectName(), button->toolTip())
                         .arg(button->defaultAction()->property("ImageIndex").toInt())
                         .arg(button->width())
                         .arg(button->height())
                         .arg(button->isEnabled() ? "" : "|disabled");
        } else {
            lines
                << QStringLiteral("%1|separator|%2").arg(widget->objectName()).arg(widget->width());
        }
    }
    QCOMPARE(strip->layout()->itemAt(0)->widget()->x(), 2);
    const QStringList expected = {
        "ToolButton1|Megnyitás|0|23x22",
        "ToolButton2|Mentés|1|23x22|disabled",
        "ToolButton3|separator|8",
        "ToolButton12|Sor duplázása|8|23x22",
        "ToolButton4|Sor beszúrása|2|23x22",
        "ToolButton5|Sor tartalmának törlése|3|23x22",
        "ToolButton6|Sor törlése|4|23x22",
        "ToolButton7|Újraszámolás|5|23x22",
        "ToolButton8|separator|8",
        "ToolButton10|Összesítés|6|23x22",
        "ToolButton11|Adott napi kifizetés|9|23x22",
        "ToolButton13|Mai hozam|7|23x22",
    };
    QCOMPARE(lines, expected);
    // A toolbar button and its menu item run one action.
    auto* save = window.Form().findChild<QToolButton*>(QStringLiteral("ToolButton2"));
    // Sharing one action means that enabling or disabling it changes the button and the menu item
    // together, with no second state to keep in step.
    QCOMPARE(save->defaultAction(), Item(window.Form(), "Ments1"));
}

namespace {

// The buttons of the accessibility tree under `node`, depth first in the
// tree's own order: "name|x" for each, x on the screen.
void AccessibleButtons(QAccessibleInterface* node, QStringList& buttons, QStringList& unnamed) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // Skipping an invisible node here also skips all that lies under it, since the recursion
        // comes further down.
        if (!child || child->state().invisible) {
            continue;
        }
        const QAccessible::Role role = child->role();
        if (role == QAccessible::Button || role == QAccessible::PushButton) {
            const QString name = child->text(QAccessible::Name);
            if (name.trimmed().isEmpty()) {
                // An accessible node need not stand for a QObject, so one without it is reported
                // as "?".
                unnamed << (child->object() ? child->object()->objectName() : QStringLiteral("?"));
            }
            buttons << QStringLiteral("%1|%2").arg(name).arg(child->rect().x());
        }
        AccessibleButtons(child, buttons, unnamed);
    }
}

}  // namespace

// A screen reader walks the window's tree: every button has a Hungarian
// name, and the header strip's buttons come left to right, as they stand.
void MainWindowTest::accessibleOrderAndNames() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QStringList all;
    QStringList unnamed;
    // This walk covers the whole window, so an empty result for the unnamed buttons also covers
    // the header strip that is walked again below.
    AccessibleButtons(QAccessible::queryAccessibleInterface(&form), all, unnamed);
    QCOMPARE(unnamed, QStringList());

    QStringList header;
    AccessibleButtons(
        QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(QStringLiteral("ToolBar2"))),
        header, unnamed);
    QStringList names;
    int previousX = -1;
    for (const QString& button : header) {
        names << button.section(QLatin1Char('|'), 0, 0);
        const int x = button.section(QLatin1Char('|'), 1).toInt();
        // The list is in tree order, so strictly growing x positions show that the order read
        // aloud is the order on the screen. The first button must be at 0 or further right.
        QVERIFY2(x > previousX, qPrintable(button));
        previousX = x;
    }
    // The first and last header buttons have no caption, yet a screen reader must have something
    // to say, so they carry the names "Sorszám" and "Üres".
    QCOMPARE(names, (QStringList{"Sorszám", "Megnevezés", "Névérték", "Kamat", "Hó", "Indul",
                                 "Lejár", "Hozam", "Kifizetés", "Üres"}));
    // The header buttons' hints are their descriptions; the whole tree holds
    // them after the toolbar's buttons, in the same order.
    QAccessibleInterface* second = QAccessible::queryAccessibleInterface(form.HeaderButtons()[2]);
    QCOMPARE(second->text(QAccessible::Description),
             QStringLiteral("Rendezés \"Névérték\" szerint"));
    const qsizetype first = all.indexOf(header.front());
    // An index above 0 shows that something comes before the header strip; the line after it
    // requires the strip's buttons to follow one another with nothing between them.
    QVERIFY(first > 0);
    QCOMPARE(all.mid(first, header.size()), header);
    QVERIFY(all.front().startsWith(QStringLiteral("Megnyitás|")));
}

// Checks the ten header buttons: 1 to 8 sort by the column under them, while 0 and 9 only fill the
// space over the row numbers and the scroll bar.
void MainWindowTest::headerStrip() {
    WindowFixture window;
    const auto& buttons = window.Form().HeaderButtons();
    QStringList captions;
    for (int index = 0; index < 10; ++index) {
        QPushButton* button = buttons[static_cast<std::size_t>(index)];
        QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("ToolBar2"));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->isFlat());
        QCOMPARE(button->height(), 19);
        QCOMPARE(button->font().pixelSize(), 13);
        // The two edge buttons are disabled, have no hint and carry tag 0. The others carry their
        // column's number, the same tag as the matching entry of the Rendezés menu.
        const bool edge = index == 0 || index == 9;
        QCOMPARE(button->isEnabled(), !edge);
        QCOMPARE(button->property("Tag").toInt(), edge ? 0 : index);
        QCOMPARE(button->toolTip().isEmpty(), edge);
        captions << button->text();
    }
    QCOMPARE(captions, QStringList({"", "Megnevezés", "Névérték", "Kamat", "Hó", "Indul", "Lejár",
                                    "Hozam", "Kifizetés", ""}));
    // 31 is the 30 pixels of column 0 and its grid line.
    QCOMPARE(buttons[0]->width(), 31);
    QCOMPARE(buttons[9]->width(), 16);
    QCOMPARE(buttons[0]->x(), 2);
    QCOMPARE(buttons[2]->toolTip(), QStringLiteral("Rendezés \"Névérték\" szerint"));

    // A disabled button does nothing when clicked.
    window.PutHolding(3, "A", "1", "1,00", "1", "2024.01.01");
    // Row 3 is filled and the rows above it are empty. A sort would recalculate first, so the
    // maturity in column 6 staying empty shows that neither click started one.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[9], Qt::LeftButton);
    QCOMPARE(window.Cell(1, 3), std::string("A"));
    QCOMPARE(window.Cell(6, 3), std::string());
}

void MainWindowTest::columnWidths_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QList<int>>("widths");
    // The eight widths add up to 745. With 30 for column 0, nine grid lines and 16 for the scroll
    // bar that makes 800, which leaves 12 of the window's 812 pixels for the frame and margins. In
    // the row below, 933 + 30 + 9 + 16 is 988, again 12 less than the window.
    QTest::newRow("minimum 812") << 812 << QList<int>{240, 85, 47, 33, 85, 85, 85, 85};
    QTest::newRow("1000") << 1000 << QList<int>{297, 107, 59, 42, 107, 107, 107, 107};
}

void MainWindowTest::columnWidths() {
    QFETCH(int, windowWidth);
    QFETCH(QList<int>, widths);
    WindowFixture window;
    TForm1& form = window.Form();
    TStringGrid& grid = window.Grid1();
    form.resize(windowWidth, 568);
    // A resize may take effect only once events have been handled, so the width is polled until it
    // arrives, before any column is measured.
    QTRY_COMPARE(form.width(), windowWidth);

    QList<int> columns;
    QList<int> buttons;
    for (int column = 1; column <= 8; ++column) {
        columns << grid.ColWidth(column);
        // A header button covers its column and the grid line, so it is one pixel wider than the
        // column's own width: 241 over a column of 240.
        buttons << form.HeaderButtons()[static_cast<std::size_t>(column)]->width() - 1;
    }
    QCOMPARE(columns, widths);
    QCOMPARE(buttons, widths);
    QCOMPARE(grid.ColWidth(0), 30);

    // The header strip lines up with the grid: each button over its column,
    // the last one over the vertical scroll bar, and the columns fill the
    // grid without a horizontal scroll bar.
    const auto xIn = [&form](QWidget* widget, int x) {
        return widget->mapTo(&form, QPoint(x, 0)).x();
    };
    for (int column = 0; column <= 8; ++column) {
        QPushButton* button = form.HeaderButtons()[static_cast<std::size_t>(column)];
        QCOMPARE(xIn(button, 0), xIn(grid.viewport(), grid.columnViewportPosition(column)));
        QCOMPARE(button->width(), grid.columnWidth(column));
    }
    QScrollBar* bar = grid.verticalScrollBar();
    QCOMPARE(xIn(form.HeaderButtons()[9], 0), xIn(bar, 0));
    QCOMPARE(form.HeaderButtons()[9]->width(), bar->width());
    // The columns including their grid lines fill the viewport exactly: a pixel more would call
    // for a horizontal scroll bar, a pixel less would leave a gap.
    QCOMPARE(grid.horizontalHeader()->length(), grid.viewport()->width());
    QVERIFY(!grid.horizontalScrollBar()->isVisible());
}

// Draws the grid into an image and looks for ink by colour, which tests alignment, clipping and
// overflow without depending on the exact shape of the letters.
void MainWindowTest::drawing() {
    WindowFixture window;
    TStringGrid& grid = window.Grid1();
    // Red on yellow keeps ink and background far apart, at 255 in the green channel alone, so the
    // two can't be confused by the tolerance used below.
    grid.SetColors(RgbColor(255, 255, 0), RgbColor(255, 0, 0));
    window.SetCell(1, 1, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");  // wider than its column
    window.SetCell(3, 1, "12345678901234567890");
    // The cursor is put in row 4, so its highlight does not lie on row 1, where the pixels are
    // examined.
    window.PlaceCursor(5, 4);
    const QImage image = grid.viewport()->grab().toImage();

    // The model takes the row first and the column second, the other way round from SetCell and
    // PlaceCursor above.
    const QRect rowNumber = grid.visualRect(grid.model()->index(1, 0));
    const QRect name = grid.visualRect(grid.model()->index(1, 1));
    const QRect interest = grid.visualRect(grid.model()->index(1, 3));
    const QRect months = grid.visualRect(grid.model()->index(1, 4));
    const QColor red(255, 0, 0);
    // Returns the x positions in the area where at least one pixel is close to the ink colour.
    // They come in growing order, so first() and last() are the left and right ends of the text.
    const auto inked = [&image](const QRect& area, const QColor& ink) {
        QList<int> columns;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                // The three channel differences are added up, so the smoothed edge of a letter
                // still counts. For red ink, (255, 80, 0) differs by 80 and counts, while the
                // yellow background differs by 255 and does not.
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - ink.red()) + qAbs(pixel.green() - ink.green()) +
                        qAbs(pixel.blue() - ink.blue()) <
                    90) {
                    columns << x;
                    break;
                }
            }
        }
        return columns;
    };

    // Column 0: the window-text colour on the button face, whatever the
    // font colour setting; the number ends 3 pixels before the right edge.
    QCOMPARE(image.pixelColor(rowNumber.left() + 3, rowNumber.bottom() - 2),
             grid.palette().color(QPalette::Button));
    const QList<int> digit = inked(rowNumber, grid.palette().color(QPalette::Text));
    QVERIFY(!digit.isEmpty());
    QVERIFY2(digit.last() <= rowNumber.right() - 3 && digit.last() >= rowNumber.right() - 6,
             qPrintable(QString::number(rowNumber.right() - digit.last())));
    QVERIFY(inked(rowNumber, red).isEmpty());

    // Column 1: from left + 2 in the font colour on the background colour,
    // clipped at the cell's edge.
    QCOMPARE(image.pixelColor(name.right() - 1, name.top()), QColor(255, 255, 0));
    const QList<int> nameInk = inked(name, red);
    QVERIFY(!nameInk.isEmpty());
    QVERIFY2(nameInk.first() >= name.left() + 2 && nameInk.first() <= name.left() + 4,
             qPrintable(QString::number(nameInk.first() - name.left())));
    // Ink right up to the edge shows that the long name is cut off there and not shortened before
    // it.
    QVERIFY(nameInk.last() >= name.right() - 2);
    // The other columns end 3 pixels before the right edge; a number too
    // wide for its cell is not cut (its "###" starts well inside the cell);
    // nothing spills into the next cell.
    const QList<int> interestInk = inked(interest, red);
    QVERIFY(!interestInk.isEmpty());
    QVERIFY(interestInk.first() > interest.left() + 1);
    QVERIFY(interestInk.last() <= interest.right() - 3 &&
            interestInk.last() >= interest.right() - 6);
    // The months cell of this row was left empty, so red ink in it could only have come from a
    // neighbour.
    QVERIFY(inked(months, red).isEmpty());
}

// W stands in the last row and shows what happens at the end of the grid. Duplicating or inserting
// at row 0 pushes it off, so row 998 ends up empty. Duplicating row 998 itself has no room below
// and changes nothing. Deleting row 0 moves W up to row 997, and row 998 is empty again.
void MainWindowTest::rowCommands_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<QStringList>("names");  // rows 0 to 3, then row 998
    QTest::newRow("duplicate row 0") << "ToolButton12" << 0 << QStringList{"X", "X", "Y", "Z", ""};
    QTest::newRow("duplicate last row")
        << "ToolButton12" << 998 << QStringList{"X", "Y", "Z", "", "W"};
    QTest::newRow("insert at row 0") << "ToolButton4" << 0 << QStringList{"", "X", "Y", "Z", ""};
    QTest::newRow("clear row 1") << "ToolButton5" << 1 << QStringList{"X", "", "Z", "", "W"};
    QTest::newRow("delete row 0") << "ToolButton6" << 0 << QStringList{"Y", "Z", "", "", ""};
    QTest::newRow("delete last row") << "ToolButton6" << 998 << QStringList{"X", "Y", "Z", "", ""};
}

// Runs one toolbar command on a register of four holdings, at the top and at the very last row.
void MainWindowTest::rowCommands() {
    QFETCH(QString, button);
    QFETCH(int, cursorRow);
    QFETCH(QStringList, names);
    WindowFixture window;
    window.PutHolding(0, "X", "1", "1,00", "1", "2024.01.01");
    window.PutHolding(1, "Y", "2", "2,00", "2", "2024.01.02");
    window.PutHolding(2, "Z", "3", "3,00", "3", "2024.01.03");
    window.PutHolding(998, "W", "4", "4,00", "4", "2024.01.04");
    window.PlaceCursor(1, cursorRow);

    auto* toolButton = window.Form().findChild<QToolButton*>(button);
    QVERIFY(toolButton->isEnabled());
    QTest::mouseClick(toolButton, Qt::LeftButton);

    QStringList actual;
    // Four rows at the top and the last one are enough to see both the shift and the end of the
    // grid.
    for (const int row : {0, 1, 2, 3, 998}) {
        actual << window.CellQ(1, row);
    }
    QCOMPARE(actual, names);
    // The cursor stays in its cell while the content moves under it, and the row numbers stay in
    // place too.
    QCOMPARE(window.Current(), (CellPos{1, cursorRow}));
    QCOMPARE(window.Cell(0, 0), std::string("1"));
    QCOMPARE(window.Cell(0, 998), std::string("999"));
    QVERIFY(window.Grid1().hasFocus());  // the toolbar never takes the focus
    QVERIFY(window.Prompts().messages.empty());
}

// Sorts by two columns from the header, then by one of them from the menu in a second window with
// the same data, and expects the same order.
void MainWindowTest::sortFromHeaderButtonAndMenu() {
    const auto fill = [](WindowFixture& window) {
        window.PutHolding(0, "b", "5", "1,00", "1", "2024.03.01");
        window.PutHolding(1, "c", "7", "1,00", "1", "2024.01.15");
        window.PutHolding(2, "a", "6", "1,00", "1", "2023.06.01");
    };
    const auto names = [](WindowFixture& window) {
        return QStringList{window.CellQ(1, 0), window.CellQ(1, 1), window.CellQ(1, 2)};
    };

    WindowFixture window;
    fill(window);
    // The cursor starts far down, so that finding it at the top afterwards shows that the sort
    // moved it and scrolled the grid back.
    window.PlaceCursor(3, 500);
    QTest::mouseClick(window.Form().HeaderButtons()[2], Qt::LeftButton);  // "Névérték"
    // Face values sort from the largest down: 7, 6, 5 gives c, a, b. The start dates further below
    // sort from the earliest up, 2023.06.01 first, which gives a, c, b.
    QCOMPARE(names(window), QStringList({"c", "a", "b"}));
    QCOMPARE(window.Cell(6, 0), std::string("2024.02.15"));  // recalculated before sorting
    QCOMPARE(window.Current(), (CellPos{1, 0}));
    QCOMPARE(window.Grid1().TopRow(), 0);

    QTest::mouseClick(window.Form().HeaderButtons()[5], Qt::LeftButton);  // "Indul"
    const QStringList byHeader = names(window);
    QCOMPARE(byHeader, QStringList({"a", "c", "b"}));

    WindowFixture other;
    fill(other);
    QAction* indul = Item(other.Form(), "Indul1");
    QVERIFY(indul->isEnabled());
    indul->trigger();
    QCOMPARE(names(other), byHeader);
}

// A row with a name but no other data stops the sort before anything is changed. The holdings
// around it would have changed places, so their names show that they did not.
void MainWindowTest::sortRefusesIncompleteRow() {
    WindowFixture window;
    window.PutHolding(0, "b", "5", "1,00", "1", "2024.03.01");
    window.SetCell(1, 1, "partial");
    window.PutHolding(2, "a", "9", "1,00", "1", "2024.01.15");
    QTest::mouseClick(window.Form().HeaderButtons()[1], Qt::LeftButton);
    // The message counts rows from 1, so the partial row 1 is reported as the second.
    QCOMPARE(window.Prompts().messages,
             std::vector<QString>{QStringLiteral("Hiba a(z) 2. sorban!")});
    QCOMPARE(window.Cell(1, 0), std::string("b"));
    QCOMPARE(window.Cell(1, 2), std::string("a"));
    // The empty maturity in row 0 shows that the check of the rows comes before the recalculation,
    // even for a complete row above the bad one.
    QCOMPARE(window.Cell(6, 0), std::string());
    // The cursor is moved to the refused row, ready for the user to fill it in.
    QCOMPARE(window.Current(), (CellPos{1, 1}));
}

void MainWindowTest::recalculationAndErrorReport() {
    WindowFixture window;
    // The amounts are in the register's own format, with a no-break space between thousands and a
    // comma before the decimals.
    window.PutHolding(0, "A", "100" + kNbsp + "000", "5,25", "12", "2024.01.15");
    window.PutHolding(1, "B", "200" + kNbsp + "000", "1,00", "12a", "2024.01.15");
    auto* button = window.Form().findChild<QToolButton*>(QStringLiteral("ToolButton7"));

    // With the default settings nothing is deducted: 5,25% of 100 000 over 12 months is 5 250, and
    // the payout is 105 250. Row 0 keeps these results although the command then stops at row 1.
    QTest::mouseClick(button, Qt::LeftButton);
    // Row 0 is computed, then the months of row 1 stop the command.
    QCOMPARE(window.Cell(6, 0), std::string("2025.01.15"));
    QCOMPARE(window.Cell(7, 0), "5" + kNbsp + "250");
    QCOMPARE(window.Cell(8, 0), "105" + kNbsp + "250");
    QCOMPARE(window.Cell(6, 1), std::string());
    QCOMPARE(window.Prompts().errors,
             std::vector<QString>{QStringLiteral("'12a' is not a valid integer value.")});

    // The program goes on: with the cell mended the command runs through.
    window.SetCell(4, 1, "12");
    UserSettings(window.Form()).InterestTaxPercent = 15;
    Item(window.Form(), "jraszmols1")->trigger();
    // The count is still one, the report from the first run, so the second run raised no error.
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
    // With 15% tax 5 250 becomes 4 462,5, shown as 4 462. In row 1, 1% of 200 000 is 2 000, less
    // tax 1 700, so the payout is 201 700.
    QCOMPARE(window.Cell(7, 0), "4" + kNbsp + "462");
    QCOMPARE(window.Cell(8, 1), "201" + kNbsp + "700");
}

void MainWindowTest::messageBoxes_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("icon");
    // The carriage return inside the text must reach the box as a line feed, or the message would
    // not break into two lines.
    QTest::newRow("plain, two lines")
        << false << QStringLiteral("A begépelt szöveg túl hosszú,\r30 karakterre lesz rövidítve!")
        << QStringLiteral("A begépelt szöveg túl hosszú,\n30 karakterre lesz rövidítve!")
        << int{QMessageBox::NoIcon};
    QTest::newRow("error report") << true << QStringLiteral("Invalid argument to date encode.")
                                  << QStringLiteral("Invalid argument to date encode.")
                                  << int{QMessageBox::Critical};
}

// Opens a real message box and records what it shows from inside, since the call returns only
// after the box has been closed.
void MainWindowTest::messageBoxes() {
    QFETCH(bool, error);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, icon);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);

    struct Seen {
        QString title, text;
        int icon = -1;
        QStringList buttons;
        bool modal = false;
    } seen;
    // The timer has to be set before the box opens. It fires in the box's own event loop, while
    // the call below is still waiting.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = {box->windowTitle(), box->text(), int{box->icon()}, {}, box->isModal()};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        // Pressing OK ends the box's event loop. Without it the call below would not return and
        // the test would hang.
        box->button(QMessageBox::Ok)->click();
    });
    if (error) {
        prompts.ShowError(std::runtime_error(text.toStdString()));
    } else {
        prompts.ShowMessage(text);
    }
    QCOMPARE(seen.title, QStringLiteral("Valdorinka"));
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(seen.modal);
}

// The report ends in exactly one dot: it is added when missing and not doubled when there.
void MainWindowTest::errorReportText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("report");
    QTest::newRow("a dot is added") << "'12a' is not a valid integer value"
                                    << "'12a' is not a valid integer value.";
    QTest::newRow("an ending dot stays") << "Unable to write to x."
                                         << "Unable to write to x.";
    QTest::newRow("accents survive") << "Érvénytelen fájl"
                                     << "Érvénytelen fájl.";
}

void MainWindowTest::errorReportText() {
    QFETCH(QString, message);
    QFETCH(QString, report);
    // The text goes to UTF-8 and back, so the accented row would fail if a letter were cut or
    // changed on the way.
    QCOMPARE(QString::fromStdString(ErrorReportText(message.toStdString())), report);
}

void MainWindowTest::hungarianTranslations() {
    // The lookups below run after the call has returned, so the translators must outlive it.
    // Without one, translate() gives back the English source text and the comparison fails.
    QVERIFY(InstallHungarianTranslations(*qApp));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Mégse"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Megnyitás"));
}

// Supplies main() with an application object and runs the slots. As the class is declared in a
// .cpp file, its generated meta-object code has to be included here, or the program would not
// link.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
