// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window that open the secondary windows, the
// password dialog and the settings menu: which window opens over the main
// window with what, the refusals, and the settings as they are used, saved and
// read at the next start.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "dialogs/DialogCommands.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Drives the main window's commands the way a user would and compares what appears with rows of
// expected values. A typical test builds a WindowFixture, fills the register through it, queues
// answers for the prompts, and runs a command by its object name. Where a modal dialog is
// expected, a ModalAnswer is created before the command, because the command does not return until
// the dialog closes; its callback reads the dialog and closes it. Only then are the recorded
// messages and errors, the settings and the grid checked. The settings tests go on to compare the
// saved file and a second window started on the same path.
const QString kNbsp1(QChar(0xA0));

QString Money(const QString& digits) {
    QString text = digits;
    // Lets expected amounts be typed with ordinary spaces. The program's texts group thousands
    // with no-break spaces, so "44 625" with a plain space would not compare equal to a cell.
    text.replace(QLatin1Char(' '), kNbsp1);
    return text;
}

// A total: the money text, a space and "Ft".
QString Total(const QString& digits) {
    // The space before "Ft" is added after the replacement and so stays an ordinary one. Passing
    // "1 750 000 Ft" through Money would turn it into a no-break space and the comparison would
    // fail.
    return Money(digits) + QStringLiteral(" Ft");
}

// A toolbar button by its name, else the menu item; false when disabled.
bool Run(TForm1& form, const QString& name) {
    // The button is looked up first, so one helper serves both ways of giving a command. A name
    // that matches no QToolButton falls through to the menu item.
    if (auto* button = form.findChild<QToolButton*>(name)) {
        // A click on a disabled button is silently ignored by Qt. Returning false makes the
        // caller's QVERIFY fail here and not later, on some missing effect.
        if (!button->isEnabled()) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    return Trigger(form, qPrintable(name));
}

// Three holdings; A and C mature on 2025.01.15, B on 2024.09.01.
void PutSample(WindowFixture& window) {
    // Only the typed-in columns are filled. Yield and maturity stay empty until a recalculation
    // runs, and the tests use that gap. The yields without tax are 52 500 for A, 3 750 for B (half
    // a year) and 20 000 for C, together 76 250.
    window.PutHolding(0, "A", "1" + kNbsp + "000" + kNbsp + "000", "5,25", "12", "2024.01.15");
    window.PutHolding(1, "B", "250" + kNbsp + "000", "3,00", "6", "2024.03.01");
    window.PutHolding(2, "C", "500" + kNbsp + "000", "4,00", "12", "2024.01.15");
}

QStringList Strings(const std::vector<QString>& texts) {
    return QStringList(texts.begin(), texts.end());
}

// What a result window showed: its caption, then its heading and value labels.
struct WindowSeen {
    // Filled inside the dialog callback and compared after the command has returned, when the
    // dialog no longer exists.
    QStringList texts;
    bool overMainWindow = false;
    // The number of errors already recorded while the window was up, which shows whether a report
    // came before the window or after it.
    std::size_t errorsBefore = 0;
};

// The lines "[Settings]" and key=value of a settings file, line ends aside.
QStringList IniLines(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        // A readable marker in place of an empty list, so a failed comparison tells a file that
        // could not be opened from one without content.
        return {QStringLiteral("(no file)")};
    }
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming removes the carriage return that is left when a file with CR LF line ends is
        // split at the line feed, and blank lines between sections drop out.
        if (!line.trimmed().isEmpty()) {
            lines << QString::fromUtf8(line.trimmed());
        }
    }
    return lines;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data is not a test itself: it
// supplies the rows for the slot of the same name, which then runs once per row. Each test builds
// its own WindowFixture, so no state passes from one row to the next.
class MenuCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void resultWindows_data();
    void resultWindows();
    void resultWindowsRefuse_data();
    void resultWindowsRefuse();
    void helpWindows_data();
    void helpWindows();
    void passwordDialog_data();
    void passwordDialog();
    void colours_data();
    void colours();
    void interestTax_data();
    void interestTax();
    void settingsSavedAndReadBack_data();
    void settingsSavedAndReadBack();
    void settingsThatCantBeWritten();
};

void MenuCommandsTest::resultWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<bool>("unreadableYield");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("filter");  // afterwards; it was "1999.01.01"
    QTest::addColumn<QStringList>("errors");
    // All three holdings count: 1 000 000 + 250 000 + 500 000 = 1 750 000, plus the yields of 76
    // 250, gives 1 826 250. The cursor row plays no part in the sum, and the payout date filter
    // ends up empty.
    QTest::newRow("Összesítés from the toolbar")
        << "ToolButton10" << 2 << false
        << QStringList{"Összesítés",       "Mindegyik bejegyzés", "3 db",
                       Total("1 750 000"), Total("76 250"),       Total("1 826 250")}
        << "" << QStringList();
    // The cursor is on C, so the date is C's maturity, 2025.01.15. A matures on the same day and
    // is counted too: 1 500 000 + (52 500 + 20 000) = 1 572 500. That date also becomes the new
    // filter.
    QTest::newRow("Adott napi kifizetés from the menu")
        << "Adottnapikifizets1" << 2 << false << QStringList{"Adott napi kifizetés",
                                                             "2025.01.15 napi kifizetés",
                                                             "2 db",
                                                             Total("1 500 000"),
                                                             Total("72 500"),
                                                             Total("1 572 500")}
        << "2025.01.15" << QStringList();
    // The expected 218 agrees with each yield spread over the days from start to maturity: 52 500
    // / 366 + 3 750 / 184 + 20 000 / 366 is about 218.5. This command leaves the filter as it was.
    QTest::newRow("Mai hozam on a fixed day")
        << "ToolButton13" << 0 << false << QStringList{"Mai hozam", "A mai napra eső hozam: 218 Ft"}
        << "1999.01.01" << QStringList();
    // Reported first, over the main window; the window then opens empty.
    QTest::newRow("Összesítés with a yield that can't be read")
        << "sszests1" << 0 << true
        << QStringList{"Összesítés", "Mindegyik bejegyzés", "", "", "", ""} << ""
        << QStringList{"'12a' is not a valid integer value."};
}

void MenuCommandsTest::resultWindows() {
    QFETCH(QString, command);
    QFETCH(int, cursorRow);
    QFETCH(bool, unreadableYield);
    QFETCH(QStringList, texts);
    QFETCH(QString, filter);
    QFETCH(QStringList, errors);
    // Today is pinned to 2024.07.01, when all three holdings are still running. With the real date
    // the daily yield would change from run to run.
    WindowFixture window({}, [] { return EncodeDate(2024, 7, 1); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    PutSample(window);
    // Computes the yields and maturities that the result windows read; PutSample leaves them
    // empty.
    QVERIFY(Run(form, QStringLiteral("jraszmols1")));
    if (unreadableYield) {
        // Must follow the recalculation, which fills the yield column and would replace the bad
        // text.
        window.SetCell(ColYield, 1, "12a");
    }
    window.PlaceCursor(ColFaceValue, cursorRow);
    // A date that none of the holdings has, so the check at the end can tell a filter that was
    // cleared or set from one left alone.
    PayoutDateFilter(form) = "1999.01.01";

    WindowSeen seen;
    // Runs while the command is still blocked in the modal dialog, so labels, parent and modality
    // have to be read here. Form2, the totals window, has a heading and four values to collect;
    // the other result window has one label.
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        seen.texts << dialog->windowTitle();
        const bool totals = dialog->objectName() == QLatin1String("Form2");
        for (const char* name :
             totals ? std::vector<const char*>{"Label1", "Label3", "Label5", "Label7", "Label9"}
                    : std::vector<const char*>{"Label1"}) {
            seen.texts << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        seen.overMainWindow = dialog->parentWidget() == &form && dialog->isModal();
        seen.errorsBefore = window.Prompts().errors.size();
        // Closes the dialog so that the command started by Run can return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(Run(form, command));
    QVERIFY(answer.answered());
    QCOMPARE(seen.texts, texts);
    QVERIFY(seen.overMainWindow);
    // Equal counts mean that the whole set of errors had been reported before the window appeared
    // and that none followed.
    QCOMPARE(seen.errorsBefore, std::size_t(errors.size()));
    QCOMPARE(Strings(window.Prompts().errors), errors);
    QVERIFY(window.Prompts().messages.empty());
    QCOMPARE(QString::fromStdString(PayoutDateFilter(form)), filter);
    QVERIFY(form.findChildren<QDialog*>().isEmpty());  // destroyed when closed
    // Spot check that showing a result left the register's contents in place.
    QCOMPARE(window.Cell(ColName, 0), std::string("A"));
}

void MenuCommandsTest::resultWindowsRefuse_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("recalculated");
    QTest::addColumn<bool>("partlyFilled");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<QString>("message");
    // Rows are numbered from 1 in the message, so "5." is the row with index 4 that the test fills
    // partly.
    const QString incomplete = QStringLiteral("Hiba a(z) 5. sorban!");
    QTest::newRow("Összesítés, a partly filled row")
        << "ToolButton10" << true << true << 0 << incomplete;
    QTest::newRow("Mai hozam, a partly filled row")
        << "Maihozam1" << true << true << 0 << incomplete;
    QTest::newRow("Adott napi kifizetés, a partly filled row")
        << "ToolButton11" << true << true << 0 << incomplete;
    // Row 10 lies beyond the three holdings, so there is no maturity under the cursor to take as
    // the date.
    QTest::newRow("Adott napi kifizetés on an empty row")
        << "ToolButton11" << true << false << 10 << kNoMaturityMessage;
    // The cursor is on a complete holding, but its maturity cell is only filled by a
    // recalculation, so the refusal is the same as on an empty row.
    QTest::newRow("Adott napi kifizetés before the recalculation")
        << "ToolButton11" << false << false << 0 << kNoMaturityMessage;
}

void MenuCommandsTest::resultWindowsRefuse() {
    QFETCH(QString, command);
    QFETCH(bool, recalculated);
    QFETCH(bool, partlyFilled);
    QFETCH(int, cursorRow);
    QFETCH(QString, message);
    WindowFixture window;
    QVERIFY(window.Ready());
    PutSample(window);
    if (recalculated) {
        QVERIFY(Run(window.Form(), QStringLiteral("ToolButton7")));
    }
    // Done after the recalculation, which would itself report the incomplete row and add a second
    // message. A months cell alone makes row 4 partly filled, while the wholly empty row 3 before
    // it draws no message.
    if (partlyFilled) {
        window.SetCell(ColMonths, 4, "3");
    }
    window.PlaceCursor(ColFaceValue, cursorRow);
    // No dialog is expected. If one opened anyway, this would close it instead of letting the test
    // hang, and answered() would reveal it.
    ModalAnswer<QDialog> answer([](QDialog* dialog) { dialog->reject(); });

    QVERIFY(Run(window.Form(), command));
    QCOMPARE(Strings(window.Prompts().messages), QStringList{message});
    QVERIFY(!answer.answered());
    QVERIFY(window.Prompts().errors.empty());
}

void MenuCommandsTest::helpWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Használat") << "Hasznlat1"
                               << "Form3"
                               << "Használat";
    QTest::newRow("Napló") << "Napl1"
                           << "Form8"
                           << "Napló";
    QTest::newRow("Névjegy") << "Nvjegy1"
                             << "Form4"
                             << "Névjegy";
}

// Each opens modal over the main window, needs no register and closes on Esc.
void MenuCommandsTest::helpWindows() {
    QFETCH(QString, command);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    WindowFixture window;
    QVERIFY(window.Ready());
    // The kind of row that makes the result windows refuse. The help windows have to open
    // regardless and without a message.
    window.SetCell(ColName, 3, "partly filled");
    QStringList seen;
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        seen << dialog->objectName() << dialog->windowTitle();
        QVERIFY(dialog->parentWidget() == &window.Form());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    QVERIFY(Run(window.Form(), command));
    QVERIFY(answer.answered());
    QCOMPARE(seen, QStringList({form, caption}));
    QVERIFY(window.Form().findChildren<QDialog*>().isEmpty());
    QVERIFY(window.Prompts().messages.empty());
}

void MenuCommandsTest::passwordDialog_data() {
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("refused");  // the dialog stays open; "Mégse" then leaves it
    QTest::addColumn<bool>("setAfter");
    QTest::addColumn<QString>("passwordAfter");
    QTest::newRow("two equal entries")
        << false << QStringList{"titok", "titok"} << "Button1"
        << "Jelenlegi állapot: Nincs jelszó" << false << true << "titok";
    // The comparison of the two entries is case-sensitive: "titok" and "Titok" are refused, and
    // both the flag and the old password stay.
    QTest::newRow("entries that differ in case")
        << false << QStringList{"titok", "Titok"} << "Button1"
        << "Jelenlegi állapot: Nincs jelszó" << true << false << "régi";
    // Two empty entries are equal but still refused, so an empty password can't be set this way
    // and the existing one remains in force.
    QTest::newRow("empty entries") << true << QStringList{"", ""} << "Button1"
                                   << "Jelenlegi állapot: Van jelszó" << true << true << "régi";
    // Removing the password only clears the flag. The typed entries are ignored and the stored
    // text remains "régi", so PasswordSet, not the text, tells whether a password applies.
    QTest::newRow("Nincs jelszó") << true << QStringList{"uj", "uj"} << "Button2"
                                  << "Jelenlegi állapot: Van jelszó" << false << false << "régi";
    // Cancelling drops the entries even though they are equal and would have been accepted by
    // Button1.
    QTest::newRow("Mégse") << true << QStringList{"uj", "uj"} << "Button3"
                           << "Jelenlegi állapot: Van jelszó" << false << true << "régi";
}

// "Jelszó..." changes the password state of the window's register; its
// refusal comes through the window's message box and keeps the dialog open.
void MenuCommandsTest::passwordDialog() {
    QFETCH(bool, setBefore);
    QFETCH(QStringList, entries);
    QFETCH(QString, button);
    QFETCH(QString, status);
    QFETCH(bool, refused);
    QFETCH(bool, setAfter);
    QFETCH(QString, passwordAfter);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    Files(form).PasswordSet = setBefore;
    // Given in each row, also where no password is set, so that a text changed by mistake shows up
    // in passwordAfter.
    Files(form).Password = "régi";

    QString statusSeen;
    bool stayedOpen = false;
    QStringList editsAfterRefusal;
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        statusSeen = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        QLineEdit* first = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QLineEdit* second = dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QTest::keyClicks(first, entries.value(0));
        QTest::keyClicks(second, entries.value(1));
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        // Visibility right after the click tells acceptance from refusal. After a refusal the
        // dialog is still modal, so it has to be left through Button3 or the command would never
        // return.
        stayedOpen = dialog->isVisible();
        if (stayedOpen) {
            editsAfterRefusal << first->text() << second->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button3")),
                              Qt::LeftButton);
        }
    });
    QVERIFY(Run(form, QStringLiteral("Jelsz1")));
    QVERIFY(answer.answered());
    QCOMPARE(statusSeen, status);
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(Strings(window.Prompts().messages),
             refused ? QStringList{"Két azonos jelszó megadása szükséges!"} : QStringList());
    if (refused) {
        // A refusal empties both fields, so the next attempt starts from nothing.
        QCOMPARE(editsAfterRefusal, QStringList({"", ""}));
    }
    QCOMPARE(Files(form).PasswordSet, setAfter);
    QCOMPARE(QString::fromStdString(Files(form).Password), passwordAfter);
    QVERIFY(form.findChildren<QDialog*>().isEmpty());
}

void MenuCommandsTest::colours_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QColor>("answer");  // invalid: the dialog is cancelled
    QTest::newRow("background") << "Httrszn1" << QColor(255, 255, 0);
    QTest::newRow("background cancelled") << "Httrszn1" << QColor();
    QTest::newRow("text colour") << "Betszn1" << QColor(0, 0, 255);
    QTest::newRow("text colour cancelled") << "Betszn1" << QColor();
}

// The colour dialog opens on the present colour; a confirmed colour is
// stored by its components and the grid shows it at once.
void MenuCommandsTest::colours() {
    QFETCH(QString, command);
    QFETCH(QColor, answer);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    TStringGrid& grid = window.Grid1();
    const bool background = command == QLatin1String("Httrszn1");
    const QColor before = background ? grid.BackgroundColor() : grid.FontColor();
    // A copy, taken before the command changes the live settings; it is the base for the expected
    // values.
    const Settings settingsBefore = UserSettings(form);
    // The queued answer for the colour prompt. An invalid QColor in the row becomes nullopt, which
    // stands for a cancelled dialog.
    window.Prompts().colors = {answer.isValid() ? std::optional(answer) : std::nullopt};

    QVERIFY(Run(form, command));
    QCOMPARE(window.Prompts().colorsOffered, std::vector<QColor>{before});
    const QColor now = answer.isValid() ? answer : before;
    QCOMPARE(background ? grid.BackgroundColor() : grid.FontColor(), now);
    Settings expected = settingsBefore;
    // Red goes into the lowest byte, then green, then blue: (255, 255, 0) gives 255 + 65280 =
    // 65535, and (0, 0, 255) gives 16711680. After a cancel the stored value must stay untouched,
    // even if it is not in this component form.
    if (answer.isValid()) {
        (background ? expected.BackgroundColor : expected.FontColor) =
            answer.red() | answer.green() << 8 | answer.blue() << 16;
    }
    // Compares the whole settings, so a command that also changed the other colour or an unrelated
    // option would fail here.
    QCOMPARE(UserSettings(form), expected);
    if (background) {
        // Grabbing the viewport renders it anew. No holding is entered in this test, so the middle
        // of the cell in row 3 shows the background and not a digit.
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(3, ColFaceValue));
        QCOMPARE(image.pixelColor(cell.center()), now);
    }
    QVERIFY(window.Prompts().errors.empty());
}

void MenuCommandsTest::interestTax_data() {
    QTest::addColumn<QString>("answer");  // null: Cancel
    QTest::addColumn<bool>("partlyFilled");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("yield");  // of the first holding
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("errors");
    // The rate is 10 before; the register has not been recalculated yet.
    QTest::newRow("15") << "15" << false << 15 << Money("44 625") << QStringList() << QStringList();
    // 50 is the upper limit and still accepted; 51 in the next row is not. Without tax the yield
    // is 1 000 000 * 5.25% = 52 500, so half of it, 26 250, remains.
    QTest::newRow("50") << "50" << false << 50 << Money("26 250") << QStringList() << QStringList();
    // A refused answer keeps the rate of 10 and starts no recalculation, hence the empty yield.
    // The same holds for "abc", but that is reported as an error and not as a message.
    QTest::newRow("51") << "51" << false << 10 << ""
                        << QStringList{"Helyes érték csak a 0..50 tartományban!"} << QStringList();
    QTest::newRow("abc") << "abc" << false << 10 << "" << QStringList()
                         << QStringList{"'abc' is not a valid integer value."};
    // A null QString stands for Cancel. The yield is still computed, with the old rate: 52 500 *
    // 0.90 = 47 250.
    QTest::newRow("Cancel keeps the rate and recalculates")
        << QString() << false << 10 << Money("47 250") << QStringList() << QStringList();
    // The new rate is stored before the recalculation is refused over the incomplete row, so the
    // rate is 15 while the yield stays empty.
    QTest::newRow("15 with a partly filled row")
        << "15" << true << 15 << "" << QStringList{"Hiba a(z) 2. sorban!"} << QStringList();
}

void MenuCommandsTest::interestTax() {
    QFETCH(QString, answer);
    QFETCH(bool, partlyFilled);
    QFETCH(int, rate);
    QFETCH(QString, yield);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, errors);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    UserSettings(form).InterestTaxPercent = 10;
    window.PutHolding(0, "A", "1" + kNbsp + "000" + kNbsp + "000", "5,25", "12", "2024.01.15");
    if (partlyFilled) {
        // A name alone makes the second row incomplete, which the message counts as row 2.
        window.SetCell(ColName, 1, "B");
    }
    window.Prompts().texts = {answer.isNull() ? std::nullopt : std::optional(answer)};

    QVERIFY(Run(form, QStringLiteral("Kamatad1")));
    // One question only: a refused or unreadable answer does not bring the prompt up again.
    QCOMPARE(window.Prompts().textsAsked.size(), std::size_t{1});
    const RecordingPrompts::TextAsked& asked = window.Prompts().textsAsked[0];
    QCOMPARE(QStringList({asked.caption, asked.prompt, asked.text}),
             QStringList({"Kamatadó", "Mértéke (%):", "10"}));
    QCOMPARE(int{UserSettings(form).InterestTaxPercent}, rate);
    QCOMPARE(window.CellQ(ColYield, 0), yield);
    QCOMPARE(Strings(window.Prompts().messages), messages);
    QCOMPARE(Strings(window.Prompts().errors), errors);

    // The rate in force is the one the next recalculation uses.
    if (partlyFilled) {
        // Emptying the name makes the row blank again, so the recalculation now passes and uses
        // the stored 15%: 52 500 * 0.85 = 44 625.
        window.SetCell(ColName, 1, "");
        QVERIFY(Run(form, QStringLiteral("ToolButton7")));
        QCOMPARE(window.CellQ(ColYield, 0), Money("44 625"));
    }
}

void MenuCommandsTest::settingsSavedAndReadBack_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing changed: the defaults") << false;
    QTest::newRow("all four changed") << true;
}

// "Beállítások mentése" writes the four keys; the next start reads them.
void MenuCommandsTest::settingsSavedAndReadBack() {
    QFETCH(bool, changed);
    QTemporaryDir folder;
    const std::filesystem::path path = ToPath(folder.filePath(QStringLiteral("valdorinka.ini")));
    // The expected file for untouched settings, compared line by line and in this order. The
    // option for the list of maturing holdings is left off here and adds no line.
    QStringList expected = {"[Settings]", "BackGroundColor=-2147483643", "FontColor=-2147483640",
                            "Kamatado=0", "Backup=1"};
    Settings saved;
    {
        WindowFixture window(path);
        QVERIFY(window.Ready());
        TForm1& form = window.Form();
        if (changed) {
            // The offered system colour, confirmed, is kept by its components.
            const QColor white = window.Grid1().BackgroundColor();
            // Answers are used in the order of the commands below: the first colour for the
            // background, the second for the text. Swapping the commands would swap the colours.
            window.Prompts().colors = {white, QColor(255, 0, 0)};
            window.Prompts().texts = {QStringLiteral("15")};
            QVERIFY(Run(form, QStringLiteral("Httrszn1")));
            QVERIFY(Run(form, QStringLiteral("Betszn1")));
            QVERIFY(Run(form, QStringLiteral("Kamatad1")));
            QVERIFY(Run(form, QStringLiteral("Nem1")));
            // The background is packed as in colours(): a grid colour of 255, 255, 255 would be
            // written as 16777215. Pure red is 255, as red is the lowest byte, and Nem1 turns the
            // backup off.
            expected = {"[Settings]",
                        QStringLiteral("BackGroundColor=%1")
                            .arg(white.red() | white.green() << 8 | white.blue() << 16),
                        "FontColor=255", "Kamatado=15", "Backup=0"};
        }
        QVERIFY(!std::filesystem::exists(path));  // only the command writes it
        QVERIFY(Run(form, QStringLiteral("Belltsokmentse1")));
        QCOMPARE(IniLines(path), expected);
        QVERIFY(window.Prompts().errors.empty());
        saved = UserSettings(form);
    }

    WindowFixture next(path);
    QVERIFY(next.Ready());
    // The whole settings must survive the round trip, not just the values that were changed.
    QCOMPARE(UserSettings(next.Form()), saved);
    // Nem1 and Igen1 are opposite marks of the one backup setting, so exactly one of them is
    // checked after the start.
    QCOMPARE(Item(next.Form(), "Nem1")->isChecked(), changed);
    QCOMPARE(Item(next.Form(), "Igen1")->isChecked(), !changed);
    if (changed) {
        QCOMPARE(next.Grid1().FontColor(), QColor(255, 0, 0));
    }
}

void MenuCommandsTest::settingsThatCantBeWritten() {
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("program"));
    // "program" is created as an ordinary file. A path that treats it as a folder can't be opened
    // for writing, which brings about the failure without depending on permissions.
    WriteBytes(notAFolder, {'x'});
    const QString ini = notAFolder + QStringLiteral("/valdorinka.ini");
    WindowFixture window(ToPath(ini));
    QVERIFY(window.Ready());
    // Changes one setting from its default, so that the check after the failed save can tell a
    // kept value from a reset one.
    QVERIFY(Run(window.Form(), QStringLiteral("Nem1")));

    QVERIFY(Run(window.Form(), QStringLiteral("Belltsokmentse1")));
    // Exactly one error, so the start with an unreachable settings file reported nothing; only the
    // save does.
    QCOMPARE(Strings(window.Prompts().errors),
             QStringList{QStringLiteral("Unable to write to ") + ini + QLatin1Char('.')});
    QVERIFY(!UserSettings(window.Form()).BackupEnabled);  // kept in memory
    // The file standing in the way must not be replaced or emptied by the attempt to save.
    QCOMPARE(ReadBytes(notAFolder), std::vector<char>{'x'});
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MenuCommandsTest)
#include "MenuCommandsTest.moc"
