// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands of the main window: New, Open, Save, Save As and Exit
// from the menu, the shortcuts and the toolbar, with the caption, the Save
// state and the password state they leave, their refusals and their errors;
// and one road through the whole program as a user takes it.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <sstream>

#include "GuiTestSupport.h"
#include "cli/Cli.h"
#include "datafile/LockFile.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PasswordEntryDialog.h"
#include "dialogs/TotalsDialog.h"
#include "tests/dialogs/ModalAnswer.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Runs a command the way a user reaches it; false when it is disabled there.
bool Run(WindowFixture& window, const QString& via, const char* action,
         const char* button = nullptr, QKeyCombination keys = {}) {
    TForm1& form = window.Form();
    if (via == QLatin1String("toolbar")) {
        auto* toolButton = form.findChild<QToolButton*>(QString::fromLatin1(button));
        // A missing button counts like a disabled one, so a wrong object name makes the caller's
        // QVERIFY fail instead of crashing.
        if (!toolButton || !toolButton->isEnabled()) {
            return false;
        }
        QTest::mouseClick(toolButton, Qt::LeftButton);
        return true;
    }
    if (via == QLatin1String("shortcut")) {
        // The key of a disabled item would have no effect and give no sign of it, so the state is
        // asked first.
        if (!Item(form, action)->isEnabled()) {
            return false;
        }
        // The offscreen platform has no window manager to give the window
        // back its activation when a modal dialog closes.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form)) {
            return false;
        }
        // The key goes to the widget with the focus, as a real one would, and Qt finds the
        // shortcut from there. An open cell editor therefore gets it first, which is the case in
        // newEmptiesEverything.
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        return true;
    }
    // Any other value of `via` means the menu. This road uses neither `button` nor `keys`, so
    // menu-only callers leave them out.
    return Trigger(form, action);
}

// The answer to the file dialog has to be in Prompts().openFileNames before the call. The result
// tells only that the command could be started; whether the file was taken shows in Shown, the
// messages and the errors.
bool Open(WindowFixture& window, const QString& via = QStringLiteral("menu")) {
    return Run(window, via, "Megnyits1", "ToolButton1", Qt::CTRL | Qt::Key_O);
}
bool Save(WindowFixture& window, const QString& via = QStringLiteral("menu")) {
    return Run(window, via, "Ments1", "ToolButton2", Qt::CTRL | Qt::Key_S);
}
// Tested through the menu alone, so no button or shortcut is passed.
bool SaveAs(WindowFixture& window) {
    return Run(window, QStringLiteral("menu"), "Mentsmsknt1");
}

// What the window shows of the current file.
struct FileShown {
    QString caption;
    std::filesystem::path current;
    bool saveItem = false;
    bool saveButton = false;
    // Comparing the four values together lets one QCOMPARE catch a state that changed only in
    // part, such as a new caption over the old file name.
    friend bool operator==(const FileShown&, const FileShown&) = default;
};

// Reads the four from separate places: the window title, the form's file state, the menu item and
// the toolbar button. They have to agree after each command.
FileShown Shown(WindowFixture& window) {
    TForm1& form = window.Form();
    return {form.windowTitle(), Files(form).CurrentFileName, Item(form, "Ments1")->isEnabled(),
            form.findChild<QToolButton*>(QStringLiteral("ToolButton2"))->isEnabled()};
}

// The state expected once a file is current: for /tmp/x/secret.dat the caption is "Valdorinka -
// secret.dat", and Save is enabled in both places. The state without a name is written out in
// newEmptiesEverything.
FileShown ShownFor(const QString& file) {
    return {QStringLiteral("Valdorinka - ") + QFileInfo(file).fileName(), ToPath(file), true, true};
}

// QCOMPARE finds this by argument lookup and prints its text when two states differ. The text must
// come from qstrdup, since Qt Test frees it with delete[].
char* toString(const FileShown& shown) {
    return qstrdup(QStringLiteral("caption \"%1\", file \"%2\", Save item %3, Save button %4")
                       .arg(shown.caption, QString::fromStdString(shown.current.string()))
                       .arg(shown.saveItem)
                       .arg(shown.saveButton)
                       .toUtf8());
}

// Every filled cell of columns 1 to 8 as "row,column=text".
QStringList FilledCells(WindowFixture& window) {
    QStringList cells;
    // Goes through the whole grid instead of stopping at the first empty row, so a stray cell far
    // down is found too. The number column is left out because it is filled even in an empty
    // register.
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            if (!window.Cell(column, row).empty()) {
                // Alfa in the first row gives "0,1=Alfa". The cell's text is put in last, so a
                // percent sign with a digit in it is not taken for a place to fill.
                cells << QStringLiteral("%1,%2=%3")
                             .arg(row)
                             .arg(column)
                             .arg(window.CellQ(column, row));
            }
        }
    }
    return cells;
}

QStringList Names(WindowFixture& window) {
    QStringList names;
    // Stops at the first empty name, so a holding below a gap does not show up. Tests that care
    // about lower rows look at the cell itself or use FilledCells.
    for (int row = 0; !window.Cell(ColName, row).empty(); ++row) {
        names << window.CellQ(ColName, row);
    }
    return names;
}

QStringList Names(const std::optional<std::vector<std::string>>& names) {
    QStringList list;
    // A file that can't be read (nullopt) gives an empty list, the same as one without holdings.
    // Where the difference matters, the optional itself is compared.
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        list << QString::fromStdString(name);
    }
    return list;
}

QStringList FilesIn(const QString& folder) {
    // Hidden files are included because a lock's name begins with a dot. Tests compare the whole
    // list, so a leftover temporary file, lock or copy makes them fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The name of the lock file beside `file` while a window holds it.
QString LockOf(const QString& file) {
    // For reg.dat this is ".reg.dat.vdk-lock". It takes a bare file name, not a path.
    return QStringLiteral(".") + file + QStringLiteral(".vdk-lock");
}

bool CheckBytesAllZero(const QString& file) {
    // The bytes looked at are the twenty from offset 10 to 29, which are zero in a file saved
    // without a password. The size is tested first to keep the iterators inside the data, so a
    // shorter file counts as not zero.
    const std::vector<char> bytes = ReadBytes(file);
    return bytes.size() >= 30 &&
           std::all_of(bytes.begin() + 10, bytes.begin() + 30, [](char b) { return b == 0; });
}

// What the test puts on the disk before opening it. The data rows carry it as an int, and
// openAdoptsTheFile casts it back.
enum class Content { Holdings, Protected, Empty };

}  // namespace

// Each slot builds its own window, puts the answers to the coming dialogs into Prompts(), runs a
// command and then compares what the window shows, the files in the folder, and the messages and
// errors. A slot with a _data twin runs once for each of its rows. The counters, messages and
// errors in Prompts() add up over a window's life, so a later check in the same slot counts the
// earlier ones too: two opens give openDialogs 2.
class FileCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void newEmptiesEverything();
    void openAdoptsTheFile_data();
    void openAdoptsTheFile();
    void openChangesNothing_data();
    void openChangesNothing();
    void openWithALateMaturityCompletes();
    void saveAsNamesTheFile_data();
    void saveAsNamesTheFile();
    void saveAsWithPartlyFilledRow();
    void saveAsThatFailsKeepsTheName_data();
    void saveAsThatFailsKeepsTheName();
    void saveAndBackup_data();
    void saveAndBackup();
    void saveWithoutBackupTellsWhy_data();
    void saveWithoutBackupTellsWhy();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void anotherWritersVersionIsKept_data();
    void anotherWritersVersionIsKept();
    void endToEnd();
    void windowHoldsTheLockOfItsFile_data();
    void windowHoldsTheLockOfItsFile();
    void liveLockOfAnotherHolderIsNamedAndKept();
    void staleLockIsTakenOverWithoutAWord_data();
    void staleLockIsTakenOverWithoutAWord();
};

// New after a protected file: an empty register without a name, and the
// next Save As writes the file unprotected.
void FileCommandsTest::newEmptiesEverything() {
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString secret = window.FilePath(QStringLiteral("secret.dat"));
    // The third argument protects the file with that password, so opening it needs the one queued
    // below.
    QVERIFY(WriteDataFile(secret, kTwoHoldings, "titok"));
    window.Prompts().openFileNames = {secret};
    window.Prompts().passwords = {"titok"};
    QVERIFY(Open(window));
    QCOMPARE(Shown(window), ShownFor(secret));
    QVERIFY(Files(window.Form()).PasswordSet);
    // Typing, the editor still open: what was typed goes with the register.
    window.PlaceCursor(3, 1);
    window.Type(QStringLiteral("9"));
    // Without an open editor here, the check after New that it is closed would prove nothing.
    QVERIFY(window.Grid1().EditorMode());

    QVERIFY(Run(window, QStringLiteral("shortcut"), "j1", nullptr, Qt::CTRL | Qt::Key_N));
    QVERIFY(!window.Grid1().EditorMode());
    QCOMPARE(FilledCells(window), QStringList());
    // Row numbers count from 1 and are not part of the data, so they must outlast New.
    QCOMPARE(window.Cell(0, 998), std::string("999"));
    QCOMPARE(window.Current(), (CellPos{1, 0}));
    // Without a file the caption is the bare program name, the path is empty, and Save is disabled
    // in the menu and on the toolbar.
    QCOMPARE(Shown(window), (FileShown{QStringLiteral("Valdorinka"), {}, false, false}));
    QVERIFY(!Files(window.Form()).PasswordSet);
    QCOMPARE(Files(window.Form()).Password, std::string("titok"));  // kept, unused

    window.PutHolding(0, "Új", "1", "1,00", "1", "2024.01.01");
    const QString fresh = window.FilePath(QStringLiteral("fresh.dat"));
    window.Prompts().saveFileNames = {fresh};
    QVERIFY(SaveAs(window));
    // PasswordSet alone decides about protection: "titok" is still in memory, yet the new file has
    // zero check bytes and its names can be read without a password.
    QVERIFY(CheckBytesAllZero(fresh));
    QCOMPARE(Names(NamesInFile(fresh)), QStringList{QStringLiteral("Új")});
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

void FileCommandsTest::openAdoptsTheFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("password");  // the prompt's answer; null: no prompt
    QTest::addColumn<bool>("passwordSet");
    QTest::addColumn<QString>("passwordAfter");
    QTest::addColumn<QStringList>("names");
    const QStringList both = {QStringLiteral("Alfa"), QStringLiteral("Béta")};
    // The window starts protected with the password "előző".
    QTest::newRow("unprotected, toolbar") << "portfolio.dat" << int(Content::Holdings) << "toolbar"
                                          << QString() << false << "előző" << both;
    // The right answer replaces the earlier password, so a following save would protect the file
    // with the one it was opened with.
    QTest::newRow("protected, right password, Ctrl+O")
        << "secret.dat" << int(Content::Protected) << "shortcut"
        << "titok" << true << "titok" << both;
    QTest::newRow("another extension, chosen under all files")
        << "portfolio.txt" << int(Content::Holdings) << "menu" << QString() << false << "előző"
        << both;
    // An empty file counts as an empty register and not as an error. It takes the name and leaves
    // the protection as it was, unlike the unprotected files above, which clear it.
    QTest::newRow("0-byte file: empty, password state kept")
        << "empty.dat" << int(Content::Empty) << "menu" << QString() << true << "előző"
        << QStringList();
}

void FileCommandsTest::openAdoptsTheFile() {
    QFETCH(QString, file);
    QFETCH(int, content);
    QFETCH(QString, via);
    QFETCH(QString, password);
    QFETCH(bool, passwordSet);
    QFETCH(QString, passwordAfter);
    QFETCH(QStringList, names);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(file);
    switch (static_cast<Content>(content)) {
        case Content::Holdings:
            QVERIFY(WriteDataFile(path, kTwoHoldings));
            break;
        case Content::Protected:
            QVERIFY(WriteDataFile(path, kTwoHoldings, "titok"));
            break;
        case Content::Empty:
            WriteBytes(path, {});
            break;
    }
    // Set straight on the form, so the state before the open differs from the one most rows
    // expect, and a flag left untouched is noticed.
    Files(window.Form()).PasswordSet = true;
    Files(window.Form()).Password = "előző";
    // Put in row 5, below the two holdings of the file. An open that only wrote over the first
    // rows would leave it standing, and the check of that cell would fail.
    window.PutHolding(5, "Régi", "1", "1,00", "1", "2024.01.01");
    window.Prompts().openFileNames = {path};
    // A null string means no prompt is expected, so no answer is queued, and the count below has
    // to be 0.
    if (!password.isNull()) {
        window.Prompts().passwords = {password.toStdString()};
    }

    QVERIFY(Open(window, via));
    QCOMPARE(window.Prompts().openDialogs, 1);
    QCOMPARE(window.Prompts().passwordPrompts, password.isNull() ? 0 : 1);
    QCOMPARE(Names(window), names);
    QCOMPARE(window.Cell(ColName, 5), std::string());
    if (!names.isEmpty()) {
        // Read, then recalculated.
        QCOMPARE(window.Cell(ColFaceValue, 0), kTwoHoldings[0].faceValue);
        // 2024.01.15 and 12 months make 2025.01.15. The maturity and the payout are calculated
        // columns, so they show that the recalculation ran after the reading.
        QCOMPARE(window.Cell(ColMaturity, 0), std::string("2025.01.15"));
        QCOMPARE(window.Cell(ColPayout, 1), "253" + kNbsp + "750");
    }
    QCOMPARE(Shown(window), ShownFor(path));
    QCOMPARE(Files(window.Form()).PasswordSet, passwordSet);
    QCOMPARE(QString::fromStdString(Files(window.Form()).Password), passwordAfter);
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

// `kind` says what the test creates under the chosen name; "nothing" creates nothing. A refusal
// shows up either in `messages` or in `error`, and the cancelled dialogs, the absent file and the
// folder in neither.
void FileCommandsTest::openChangesNothing_data() {
    QTest::addColumn<QString>("chosen");  // null: the dialog is cancelled
    QTest::addColumn<QString>("kind");    // what the chosen name holds
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("error");  // %1: the chosen file's path
    // Ten letters and 31 zero bytes make 41, a record's full length, so the file is refused for
    // its letters and not for being too short.
    QByteArray lowerMagic("valdorinka");
    lowerMagic.append(31, '\0');
    const QString truncated =
        QStringLiteral("A fájl nem olvasható: %1: a fájl végén 41 bájtnál rövidebb darab áll.");
    const QString salvageable = QStringLiteral(
        "A fájl nem olvasható: %1: a fájl végén 41 bájtnál rövidebb darab áll; az ép tételek a "
        "\"valdorinka-cli export --salvage\" paranccsal menthetők ki.");

    QTest::newRow("dialog cancelled")
        << QString() << "" << QByteArray() << QString() << 0 << QStringList() << QString();
    QTest::newRow("no such file") << "missing.dat"
                                  << "nothing" << QByteArray() << QString() << 0 << QStringList()
                                  << QString();
    QTest::newRow("a folder") << "folder.dat"
                              << "folder" << QByteArray() << QString() << 0 << QStringList()
                              << QString();
    QTest::newRow("wrong magic") << "other.dat"
                                 << "bytes" << kOtherMagic << QString() << 0
                                 << QStringList{"Érvénytelen fájl!"} << QString();
    QTest::newRow("magic in lower case")
        << "lower.dat"
        << "bytes" << lowerMagic << QString() << 0 << QStringList{"Érvénytelen fájl!"} << QString();
    // A wrong password is told in a message, while Cancel in the next row ends the open without a
    // word. In both the prompt comes up once, with no second try.
    QTest::newRow("wrong password")
        << "secret.dat"
        << "protected" << QByteArray() << "rossz" << 1 << QStringList{"Hibás jelszó!"} << QString();
    QTest::newRow("Mégse on the password prompt")
        << "secret.dat"
        << "protected" << QByteArray() << QString() << 1 << QStringList() << QString();
    // Twenty bytes, less than one record of 41. No whole record stands before the piece, so the
    // text does not offer to salvage anything.
    QTest::newRow("shorter than a record")
        << "short.dat"
        << "bytes" << QByteArray(20, 'V') << QString() << 0 << QStringList() << truncated;
    // The file gets five extra bytes after whole records. These can still be rescued, so the error
    // also names the command that does it.
    QTest::newRow("a trailing piece after the records")
        << "tail.dat"
        << "tail" << QByteArray() << QString() << 0 << QStringList() << salvageable;
#ifndef _WIN32
    // Opened without waiting for a writer, and refused before it is read.
    QTest::newRow("a FIFO") << "fifo.dat"
                            << "fifo" << QByteArray() << QString() << 0 << QStringList()
                            << QStringLiteral("A fájl nem olvasható: %1: nem közönséges fájl.");
#endif
}

// The window holds an unprotected file; a refused or failed open leaves the
// register, the file, the caption, Save and the password state as they were.
void FileCommandsTest::openChangesNothing() {
    QFETCH(QString, chosen);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, password);
    QFETCH(int, prompts);
    QFETCH(QStringList, messages);
    QFETCH(QString, error);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString before = window.FilePath(QStringLiteral("before.dat"));
    // One known holding, opened the normal way, gives the window a register, a name and a Save
    // state that a failed open could damage.
    QVERIFY(WriteDataFile(before, {{"Előző", "7", "1,00", "1", "2024.01.01"}}));
    window.Prompts().openFileNames = {before};
    QVERIFY(Open(window));
    QCOMPARE(Shown(window), ShownFor(before));
    const QStringList cells = FilledCells(window);
    // One holding fills the eight columns from 1 to 8, calculated ones included. This makes sure
    // the snapshot is not empty, or the comparison after the open would mean little.
    QCOMPARE(cells.size(), 8);

    const QString path = chosen.isNull() ? QString() : window.FilePath(chosen);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("bytes")) {
        WriteFile(path, bytes);
    } else if (kind == QLatin1String("protected")) {
        QVERIFY(WriteDataFile(path, kTwoHoldings, "titok"));
    } else if (kind == QLatin1String("fifo")) {
#ifndef _WIN32
        // mkfifo returns 0 on success. Nobody ever writes to this pipe, so an open that waited for
        // a writer would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else if (kind == QLatin1String("tail")) {
        QVERIFY(WriteDataFile(path, kTwoHoldings));
        std::vector<char> file = ReadBytes(path);
        // Five bytes cannot make up a record, so the length is no longer a multiple of 41.
        file.insert(file.end(), 5, '\0');
        WriteBytes(path, file);
    }
    // A nullopt in the list plays the user who cancels the dialog. The assignment replaces the
    // answers of the first open.
    window.Prompts().openFileNames = {chosen.isNull() ? std::nullopt : std::optional(path)};
    // In the row where the password prompt is cancelled nothing is queued, and the prompt without
    // an answer counts as cancelled.
    if (!password.isNull()) {
        window.Prompts().passwords = {password.toStdString()};
    }

    QVERIFY(Open(window, QStringLiteral("toolbar")));
    // One dialog for before.dat and one for the file under test.
    QCOMPARE(window.Prompts().openDialogs, 2);
    QCOMPARE(window.Prompts().passwordPrompts, prompts);
    QCOMPARE(QStringList(window.Prompts().messages.begin(), window.Prompts().messages.end()),
             messages);
    QCOMPARE(QStringList(window.Prompts().errors.begin(), window.Prompts().errors.end()),
             error.isNull() ? QStringList() : QStringList{error.arg(path)});
    QCOMPARE(FilledCells(window), cells);
    QCOMPARE(Shown(window), ShownFor(before));
    QVERIFY(!Files(window.Form()).PasswordSet);
    // The wrong password typed in one of the rows must not be kept either.
    QCOMPARE(Files(window.Form()).Password, std::string());
}

// A file whose second holding matures past 9999 opens like any other (the
// holdings, the caption, Save); the recalculation's error follows, and the
// mended row saves to the file that was opened.
void FileCommandsTest::openWithALateMaturityCompletes() {
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString late = window.FilePath(QStringLiteral("late.dat"));
    // The late holding stands in the middle, so finding Béta in the third row shows that the file
    // was read to its end.
    QVERIFY(WriteDataFile(
        late, {kTwoHoldings[0], {"Késő", "100", "1,00", "1", "9999.12.01"}, kTwoHoldings[1]}));
    window.Prompts().openFileNames = {late};
    QVERIFY(Open(window));
    // 9999.12.01 and one month would be the first day of the year 10000, which a date with a
    // four-digit year can't hold.
    QCOMPARE(QStringList(window.Prompts().errors.begin(), window.Prompts().errors.end()),
             QStringList{QStringLiteral("Invalid argument to date encode.")});
    QCOMPARE(Shown(window), ShownFor(late));
    QCOMPARE(window.CellQ(ColMaturity, 0), QStringLiteral("2025.01.15"));
    QCOMPARE(window.CellQ(ColName, 1), QStringLiteral("Késő"));
    QCOMPARE(window.CellQ(ColName, 2), QStringLiteral("Béta"));

    // Now the sum is 9999.12.01, still within the range, so the row can be calculated.
    window.SetCell(ColStart, 1, "9999.11.01");
    QVERIFY(Save(window));
    // Still the one error from the first open: neither the save nor the second open adds another.
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
    window.Prompts().openFileNames = {late};
    QVERIFY(Open(window));
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
    QCOMPARE(window.CellQ(ColMaturity, 1), QStringLiteral("9999.12.01"));
}

// The last extension of the chosen name gives way to .dat, and a name without one gets it:
// "archive.tar.gz" becomes "archive.tar.dat". A dot in a folder's name is not an extension, so
// "my.folder/report" keeps its folder.
void FileCommandsTest::saveAsNamesTheFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("report.txt saves report.dat") << "report.txt"
                                                 << "report.dat";
    QTest::newRow("no extension") << "report"
                                  << "report.dat";
    QTest::newRow(".dat stays") << "report.dat"
                                << "report.dat";
    QTest::newRow("only the last extension") << "archive.tar.gz"
                                             << "archive.tar.dat";
    QTest::newRow("a dot in the folder") << "my.folder/report"
                                         << "my.folder/report.dat";
}

void FileCommandsTest::saveAsNamesTheFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    WindowFixture window;
    QVERIFY(window.Ready());
    // FilePath with an empty name gives the window's folder itself. The subfolder is made for the
    // last row, as a save into an absent folder fails.
    QVERIFY(QDir(window.FilePath({})).mkpath(QStringLiteral("my.folder")));
    // Put in the fifth row, with empty rows above it, to show that these are no partly filled rows
    // and do not stop the save.
    window.PutHolding(4, "Alfa", "1" + kNbsp + "000", "5,25", "12", "2024.01.15");
    window.Prompts().saveFileNames = {window.FilePath(chosen)};

    QVERIFY(SaveAs(window));
    QCOMPARE(window.Prompts().saveDialogs, 1);
    const QString path = window.FilePath(written);
    QCOMPARE(Shown(window), ShownFor(path));
    // One holding makes two records of 41 bytes, 82 in all. The four empty rows above it write
    // nothing.
    QCOMPARE(ReadBytes(path).size(), std::size_t{2 * 41});
    QCOMPARE(Names(NamesInFile(path)), QStringList{QStringLiteral("Alfa")});
    // The name as chosen must not appear on the disk beside the written one; the two are the same
    // only in the row that already ends in .dat.
    QCOMPARE(QFileInfo::exists(window.FilePath(chosen)), chosen == written);
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

// The completeness check refuses: nothing is written, yet the register takes
// the new name, and the next Save writes there.
void FileCommandsTest::saveAsWithPartlyFilledRow() {
    WindowFixture window;
    QVERIFY(window.Ready());
    window.PutHolding(0, "Alfa", "1" + kNbsp + "000", "5,25", "12", "2024.01.15");
    // A name with the other fields empty makes the row partly filled, which the save refuses. An
    // entirely empty row would be passed over.
    window.SetCell(ColName, 1, "Félkész");
    const QString path = window.FilePath(QStringLiteral("report.dat"));
    window.Prompts().saveFileNames = {window.FilePath(QStringLiteral("report.txt"))};

    QVERIFY(SaveAs(window));
    // The message counts rows from 1, so row index 1 is reported as the second, and the cursor
    // goes to its name.
    QCOMPARE(window.Prompts().messages,
             std::vector<QString>{QStringLiteral("Hiba a(z) 2. sorban!")});
    QCOMPARE(window.Current(), (CellPos{1, 1}));
    // Nothing is written, but the register has the name, and holds it.
    QCOMPARE(FilesIn(window.FilePath({})), QStringList{LockOf(QStringLiteral("report.dat"))});
    QCOMPARE(Shown(window), ShownFor(path));

    window.PutHolding(1, "Félkész", "2" + kNbsp + "000", "1,00", "6", "2024.02.01");
    // Save asks for no name: it works only because the refused Save As already gave the register
    // one.
    QVERIFY(Save(window, QStringLiteral("shortcut")));
    QCOMPARE(Names(NamesInFile(path)), QStringList({"Alfa", "Félkész"}));
    QCOMPARE(Shown(window), ShownFor(path));
    // Only the message of the refused save; the second save adds none.
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
    QVERIFY(window.Prompts().errors.empty());
}

// The three rows stop at different points: before a name is chosen, when the file is created, and
// when a cell is converted. Unlike a partly filled row, none of them may change the name.
void FileCommandsTest::saveAsThatFailsKeepsTheName_data() {
    QTest::addColumn<QString>("chosen");  // null: the dialog is cancelled
    QTest::addColumn<QString>("months");  // of the second holding
    QTest::addColumn<QString>("error");   // %1: the path of the file to be written
    QTest::newRow("dialog cancelled") << QString() << "12" << QString();
    QTest::newRow("no such folder") << "missing/report.dat"
                                    << "12"
                                    << "A fájl nem hozható létre: %1: No such file or directory.";
    // The cell is filled, so the row is complete, and it fails only when its text is turned into a
    // number.
    QTest::newRow("a cell that does not convert") << "report.dat"
                                                  << "12a"
                                                  << "'12a' is not a valid integer value.";
}

// A Save As that does not get through leaves the register under its previous
// name, the one the caption shows, and Save writes there.
void FileCommandsTest::saveAsThatFailsKeepsTheName() {
    QFETCH(QString, chosen);
    QFETCH(QString, months);
    QFETCH(QString, error);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString before = window.FilePath(QStringLiteral("before.dat"));
    window.PutHolding(0, "Első", "1" + kNbsp + "000", "5,25", "12", "2024.01.15");
    window.Prompts().saveFileNames = {before};
    // The first Save As succeeds, which gives the register the name and the lock that the second
    // one must not lose.
    QVERIFY(SaveAs(window));
    QCOMPARE(Shown(window), ShownFor(before));

    window.PutHolding(1, "Második", "2" + kNbsp + "000", "1,00", months.toStdString(),
                      "2024.02.01");
    const QString path = chosen.isNull() ? QString() : window.FilePath(chosen);
    window.Prompts().saveFileNames = {chosen.isNull() ? std::nullopt : std::optional(path)};
    QVERIFY(SaveAs(window));
    // The expected text is copied first because replace() changes the string it is called on. The
    // row without a %1 stays as it is.
    QCOMPARE(QStringList(window.Prompts().errors.begin(), window.Prompts().errors.end()),
             error.isNull() ? QStringList() : QStringList{QString(error).replace("%1", path)});
    QCOMPARE(Shown(window), ShownFor(before));
    // The exact list shows that the failed attempt left behind no half-written file, no temporary
    // one and no lock under the new name.
    QCOMPARE(FilesIn(window.FilePath({})),
             (QStringList{LockOf(QStringLiteral("before.dat")), QStringLiteral("before.dat")}));

    // Mends the "12a" of the last row; in the other two the value is 12 already. After that the
    // same register has to save under the old name.
    window.SetCell(ColMonths, 1, "12");
    QVERIFY(Save(window, QStringLiteral("toolbar")));
    QCOMPARE(Names(NamesInFile(before)), QStringList({"Első", "Második"}));
    QCOMPARE(window.Prompts().errors.size(), std::size_t(error.isNull() ? 0 : 1));
    QVERIFY(window.Prompts().messages.empty());
}

// The backup takes the file's name with .bak in place of the extension, so portfolio.txt and
// portfolio.dat share the same one.
void FileCommandsTest::saveAndBackup_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("backupFile");  // null: no copy is kept
    QTest::newRow("backup on") << "portfolio.dat" << true << "toolbar"
                               << "portfolio.bak";
    QTest::newRow("backup off") << "portfolio.dat" << false << "shortcut" << QString();
    QTest::newRow("another extension") << "portfolio.txt" << true << "menu"
                                       << "portfolio.bak";
    // Here the backup would have the very name of the file being saved, so the save goes through
    // with no copy and no message.
    QTest::newRow("a .bak file keeps no copy of itself")
        << "portfolio.bak" << true << "menu" << QString();
}

void FileCommandsTest::saveAndBackup() {
    QFETCH(QString, file);
    QFETCH(bool, backup);
    QFETCH(QString, via);
    QFETCH(QString, backupFile);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    const QString path = window.FilePath(file);
    QVERIFY(WriteDataFile(path, {{"Régi", "7", "1,00", "1", "2024.01.01"}}));
    // "Nem", then "Igen" again where the copy is wanted.
    QVERIFY(Run(window, QStringLiteral("menu"), "Nem1"));
    // "Nem1" runs first in either case, so "Igen1" really has to switch the setting back on
    // instead of finding it on already.
    if (backup) {
        QVERIFY(Run(window, QStringLiteral("menu"), "Igen1"));
    }
    QCOMPARE(UserSettings(form).BackupEnabled, backup);
    // The two menu items exclude each other, and their marks have to follow the setting.
    QCOMPARE(Item(form, "Igen1")->isChecked(), backup);
    QCOMPARE(Item(form, "Nem1")->isChecked(), !backup);
    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    window.PutHolding(1, "Új", "8", "2,00", "2", "2024.02.01");

    QVERIFY(Save(window, via));
    QCOMPARE(Names(NamesInFile(path)), QStringList({"Régi", "Új"}));
    // The lock is part of the list because the window still holds the file after saving. The list
    // is sorted like the one from FilesIn, which goes by name.
    QStringList expected = {file, LockOf(file)};
    if (!backupFile.isNull()) {
        // The backup holds the version before this save: "Régi" without the new "Új".
        QCOMPARE(Names(NamesInFile(window.FilePath(backupFile))), QStringList{"Régi"});
        expected << backupFile;
    }
    expected.sort();
    QCOMPARE(FilesIn(window.FilePath({})), expected);
    QCOMPARE(Shown(window), ShownFor(path));
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

// Run for both commands, since each has to finish its save and then give the note.
void FileCommandsTest::saveWithoutBackupTellsWhy_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Mentés") << false;
    QTest::newRow("Mentés másként") << true;
}

// A backup copy that can't be made (its name is a folder's) leaves the save
// done, and the window tells why in one message once it is over.
void FileCommandsTest::saveWithoutBackupTellsWhy() {
    QFETCH(bool, saveAs);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(QStringLiteral("portfolio.dat"));
    const QString backup = window.FilePath(QStringLiteral("portfolio.bak"));
    QVERIFY(WriteDataFile(path, {{"Régi", "7", "1,00", "1", "2024.01.01"}}));
    QVERIFY(QDir().mkdir(backup));
    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    window.PutHolding(1, "Új", "8", "2,00", "2", "2024.02.01");

    // Used only by the Save As row; a plain Save opens no dialog and leaves the answer unused.
    window.Prompts().saveFileNames = {path};
    QVERIFY(saveAs ? SaveAs(window) : Save(window));
    // The new version is on the disk although the copy failed, so a missing backup does not stop
    // the save.
    QCOMPARE(Names(NamesInFile(path)), QStringList({"Régi", "Új"}));
    QCOMPARE(Shown(window), ShownFor(path));
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
    const QString note = window.Prompts().messages.front();
    // Only the start is compared: the reason after the path comes from the system and may be
    // worded differently on each.
    QVERIFY2(note.startsWith(
                 QStringLiteral("A mentés megtörtént, de biztonsági másolat nem készült: %1: ")
                     .arg(backup)),
             qPrintable(note));
    QVERIFY(window.Prompts().errors.empty());
}

void FileCommandsTest::exitEndsAtOnce_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("Kilépés") << true;
    QTest::newRow("closing the window") << false;
}

// Nothing is asked and nothing is written: neither the changed register nor
// the changed settings.
void FileCommandsTest::exitEndsAtOnce() {
    QFETCH(bool, menu);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(QStringLiteral("before.dat"));
    QVERIFY(WriteDataFile(path, kTwoHoldings));
    const std::vector<char> bytes = ReadBytes(path);
    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    // An unsaved holding and, on the next line, a changed setting give the exit two reasons to ask
    // or to write.
    window.PutHolding(2, "Mentetlen", "8", "2,00", "2", "2024.02.01");
    QVERIFY(Run(window, QStringLiteral("menu"), "Nem1"));

    if (menu) {
        QVERIFY(Run(window, QStringLiteral("menu"), "Kilps1"));
    } else {
        QVERIFY(window.Form().close());
    }
    // The program ends with its last window.
    QVERIFY(!window.Form().isVisible());
    QCOMPARE(ReadBytes(path), bytes);
    // The file is alone in the folder, so the lock went with the closing and no backup was made.
    QCOMPARE(FilesIn(window.FilePath({})), QStringList{QStringLiteral("before.dat")});
    QCOMPARE(window.Prompts().openDialogs, 1);
    QCOMPARE(window.Prompts().saveDialogs, 0);
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

// Holdings typed into the grid, recalculated, saved protected, a new
// register, the file opened again with its password through the real
// password dialog, and the totals.
void FileCommandsTest::endToEnd() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    // Puts the program's own password dialog in place of the queued answers. The file dialogs are
    // still answered from the lists in Prompts().
    window.Prompts().askPassword = [&form] { return AskFilePassword(&form); };
    // Typed as a user might: a decimal point, a missing or a plain space between thousands, a date
    // without dots. The grid has to bring them to its own form, "20240301" to "2024.03.01" and "3"
    // to "3,00".
    const QStringList typed[] = {
        {"Alfa", "1000000", "5.25", "12", "20240115"},
        {"Béta", "250 000", "3", "6", "20240301"},
    };
    for (int row = 0; row < 2; ++row) {
        window.PlaceCursor(ColName, row);
        for (const QString& field : typed[row]) {
            // Enter closes the editor and takes the value over; Tab then moves on to the next
            // field, so the order of the list is the order of the input columns.
            window.Type(field);
            window.Key(Qt::Key_Return);
            window.Key(Qt::Key_Tab);
        }
    }
    QVERIFY(window.Prompts().messages.empty());
    QCOMPARE(window.Cell(ColFaceValue, 0), kTwoHoldings[0].faceValue);
    QCOMPARE(window.Cell(ColInterest, 1), std::string("3,00"));
    QCOMPARE(window.Cell(ColStart, 1), std::string("2024.03.01"));
    // Typing alone does not calculate. The maturity stays empty until the toolbar button below is
    // clicked.
    QCOMPARE(window.Cell(ColMaturity, 0), std::string());

    QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("ToolButton7")), Qt::LeftButton);
    QCOMPARE(window.Cell(ColMaturity, 0), std::string("2025.01.15"));
    // 3% a year on 250 000 for 6 months: 250 000 × 0.03 × 6 / 12 = 3 750.
    QCOMPARE(window.Cell(ColYield, 1), "3" + kNbsp + "750");
    // Taken after the recalculation, so the comparison after reopening covers the calculated
    // columns too.
    const QStringList cells = FilledCells(window);

    // The dialog blocks the command that opens it, so its answer has to be set up first. Both
    // fields get the same password.
    ModalAnswer<TForm6> setPassword([](TForm6* dialog) {
        for (const char* edit : {"Edit1", "Edit2"}) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QString::fromLatin1(edit)), "titok");
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    QVERIFY(Run(window, QStringLiteral("menu"), "Jelsz1"));
    QVERIFY(setPassword.answered());
    QVERIFY(Files(form).PasswordSet);

    const QString path = window.FilePath(QStringLiteral("portfolio.dat"));
    window.Prompts().saveFileNames = {window.FilePath(QStringLiteral("portfolio"))};
    QVERIFY(SaveAs(window));
    QCOMPARE(Shown(window), ShownFor(path));
    // Two signs of protection: the check bytes are not all zero, and reading the names without the
    // password gives nullopt, which is not the same as an empty list.
    QVERIFY(!CheckBytesAllZero(path));
    QCOMPARE(NamesInFile(path), std::nullopt);  // refused without the password

    // New empties the grid, so whatever it shows after the next open must have come from the file.
    QVERIFY(Run(window, QStringLiteral("shortcut"), "j1", nullptr, Qt::CTRL | Qt::Key_N));
    QCOMPARE(FilledCells(window), QStringList());

    // The same password as set above, now entered once in the dialog that guards the opening.
    ModalAnswer<TForm5> enterPassword([](TForm5* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1")), "titok");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window, QStringLiteral("shortcut")));
    QVERIFY(enterPassword.answered());
    QCOMPARE(FilledCells(window), cells);
    QCOMPARE(Shown(window), ShownFor(path));
    QVERIFY(Files(form).PasswordSet);

    QStringList totals;
    // The callback holds `totals` by reference and fills it while the dialog is open; Escape then
    // closes it and lets the click below return.
    ModalAnswer<TForm2> readTotals([&totals](TForm2* dialog) {
        totals << dialog->windowTitle();
        for (const char* label : {"Label1", "Label3", "Label5", "Label7", "Label9"}) {
            totals << dialog->findChild<QLabel*>(QString::fromLatin1(label))->text();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("ToolButton10")), Qt::LeftButton);
    QVERIFY(readTotals.answered());
    const QString nbsp(QChar(0xA0));
    // Face values 1 000 000 + 250 000 = 1 250 000; interest 52 500 + 3 750 = 56 250; together 1
    // 306 250. The groups of three digits are parted by no-break spaces, so a plain space would
    // not match.
    QCOMPARE(totals, QStringList({"Összesítés", "Mindegyik bejegyzés", "2 db",
                                  "1" + nbsp + "250" + nbsp + "000 Ft", "56" + nbsp + "250 Ft",
                                  "1" + nbsp + "306" + nbsp + "250 Ft"}));
    // The prompt is counted although the real dialog answered it. One means that neither saving
    // nor New asked for the password.
    QCOMPARE(window.Prompts().passwordPrompts, 1);
    QVERIFY(window.Prompts().messages.empty());
    QVERIFY(window.Prompts().errors.empty());
}

void FileCommandsTest::anotherWritersVersionIsKept_data() {
    QTest::addColumn<bool>("companion");
    QTest::newRow("another window") << false;
    QTest::newRow("valdorinka-cli import") << true;
}

// A window's save over a file that another window or the companion saved
// since the window opened it keeps that version as a copy beside it and says
// where, in one message; the window's own version is saved all the same.
void FileCommandsTest::anotherWritersVersionIsKept() {
    QFETCH(bool, companion);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(QStringLiteral("reg.dat"));
    // The version both writers start from. "Régi" stays in the window's list and in the kept
    // copy's source, while the second holding tells the versions apart.
    QVERIFY(WriteDataFile(path, {{"Régi", "7", "1,00", "1", "2024.01.01"}}));
    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    window.PutHolding(1, "Saját", "8", "2,00", "2", "2024.02.01");

    if (companion) {
        const QString csv = window.FilePath(QStringLiteral("other.csv"));
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // One CSV line with name, amount, rate, months and start, ended by CRLF. The two escapes
        // are the UTF-8 bytes of é; the second ends at the t because that is no hex digit.
        out.write("Bankbet\xc3\xa9t;800000;4,60;6;2024.03.01\r\n");
        out.close();
        std::istringstream in;
        std::ostringstream stdoutText;
        std::ostringstream stderrText;
        // String streams stand in for the terminal, and the settings path lies in the test's
        // folder, so the run reads and writes nothing of the user's own.
        CliEnvironment environment{.in = in,
                                   .out = stdoutText,
                                   .err = stderrText,
                                   .settingsPath = ToPath(window.FilePath("cli.ini")),
                                   .localToday = LocalToday,
                                   .terminalPrompt = {}};
        // The window holds the file: the companion replaces it only when told to.
        QCOMPARE(RunCli({"import", "--no-backup", "--force", ToPath(csv).string(),
                         ToPath(path).string()},
                        environment),
                 0);
        // Nothing may be reported as an error; comparing the text shows it in the test's output
        // when something is.
        QCOMPARE(QString::fromStdString(stderrText.str()), QString());
        // The input file was needed only for the import and should not stay among the files listed
        // below.
        QVERIFY(QFile::remove(csv));
    } else {
        // Lives only inside this block, so the second window is gone before the first one saves.
        WindowFixture other;
        QVERIFY(other.Ready());
        other.Prompts().openFileNames = {path};
        QVERIFY(Open(other));
        other.PutHolding(1, "Másik", "9", "3,00", "3", "2024.03.01");
        QVERIFY(Save(other));
        // The first window holds the file: the second is told so, once.
        const std::optional<LockHolder> holder = ReadLock(ToPath(path));
        // The lock must still be there after the second window's save, and its holder is the one
        // the message has to name.
        QVERIFY(holder);
        QCOMPARE(other.Prompts().messages,
                 std::vector<QString>{FromUtf8(HeldFileMessage(*holder))});
    }
    // Read between the two saves, as the last chance to see the other version under the file's own
    // name. The kept copy is compared with it.
    const std::optional<std::vector<std::string>> theirs = NamesInFile(path);
    QVERIFY(theirs);

    window.Form().activateWindow();
    QVERIFY(Save(window));
    QCOMPARE(Names(NamesInFile(path)), QStringList({"Régi", "Saját"}));
    const QStringList files = FilesIn(window.FilePath({}));
    // The part of the copy's name after "változat" changes from run to run, so the file is found
    // by its beginning and checked by its ending.
    const QStringList copies = files.filter(QStringLiteral("reg (másik változat "));
    QCOMPARE(copies.size(), 1);
    const QString kept = copies.at(0);
    QVERIFY2(kept.startsWith(QStringLiteral("reg (másik változat ")) &&
                 kept.endsWith(QStringLiteral(").dat")),
             qPrintable(kept));
    QCOMPARE(NamesInFile(window.FilePath(kept)), theirs);
    QCOMPARE(
        window.Prompts().messages,
        std::vector<QString>{FromUtf8(std::string(kOtherVersionKeptMessage)) +
                             QStringLiteral(": ") + window.FilePath(kept) + QStringLiteral(".")});
    QVERIFY(window.Prompts().errors.empty());
    // The next save finds the file as this window left it: no further copy.
    QVERIFY(Save(window));
    // The same list as before: this time the file on the disk is the window's own version. Had the
    // window not noted its own save, a second copy would appear here.
    QCOMPARE(FilesIn(window.FilePath({})), files);
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
}

// The window's lock of the file it opened, as a lock file names it.
std::optional<LockHolder> LockIn(const QString& path) {
    return ReadLock(ToPath(path));
}

QString LockPath(const QString& path) {
    // Goes from a filesystem path to the bytes of its name and on to a QString, so that QFile
    // opens the same file as the program does.
    return QFile::decodeName(QByteArray::fromStdString(LockFileName(ToPath(path)).string()));
}

bool HeldByThisProcess(const QString& path) {
    const std::optional<LockHolder> holder = LockIn(path);
    // Compares the process and the host only. The holder's time is that of the locking and would
    // never equal a holder made now.
    return holder && holder->process == ThisProcessHolder(LockClock::now()).process &&
           holder->host == ThisHost();
}

// Plays another program by writing a lock in the format that ReadLock understands. A QVERIFY that
// fails in here leaves only this function: the test is marked as failed but its caller goes on.
void WriteLockOf(const QString& path, const LockHolder& holder) {
    const std::string text = LockText(holder);
    QFile file(LockPath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text.data(), static_cast<qint64>(text.size())),
             static_cast<qint64>(text.size()));
}

// The ways a window lets a file go. In the rows that go on to another file, the new one must be
// locked as well as the old one freed.
void FileCommandsTest::windowHoldsTheLockOfItsFile_data() {
    QTest::addColumn<QString>("letGo");
    QTest::newRow("Új") << "new";
    QTest::newRow("another file opened") << "open";
    QTest::newRow("window closed") << "close";
    QTest::newRow("window destroyed") << "destroy";
    QTest::newRow("Mentés másként another name") << "saveAs";
}

// A lock beside the file while the register has it, and none left once it
// has let the file go.
void FileCommandsTest::windowHoldsTheLockOfItsFile() {
    QFETCH(QString, letGo);
    // Outside the window's own folder, so that it outlives the window.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("reg.dat"));
    const QString other = folder.filePath(QStringLiteral("masik.dat"));
    QVERIFY(WriteDataFile(path, kTwoHoldings));
    QVERIFY(WriteDataFile(other, kTwoHoldings));
    {
        // The inner block ends the window's life before the last checks, which is what the
        // "destroy" row is about; that row therefore has no branch of its own below.
        WindowFixture window;
        QVERIFY(window.Ready());
        window.Prompts().openFileNames = {path};
        QVERIFY(Open(window));
        // Without this check a window that never locked anything would pass the rest.
        QVERIFY(HeldByThisProcess(path));
        QCOMPARE(FilesIn(folder.path()),
                 (QStringList{LockOf(QStringLiteral("reg.dat")), QStringLiteral("masik.dat"),
                              QStringLiteral("reg.dat")}));

        if (letGo == QLatin1String("new")) {
            QVERIFY(Trigger(window.Form(), "j1"));
        } else if (letGo == QLatin1String("open")) {
            window.Prompts().openFileNames = {other};
            QVERIFY(Open(window));
            QVERIFY(HeldByThisProcess(other));
        } else if (letGo == QLatin1String("close")) {
            QVERIFY(window.Form().close());
        } else if (letGo == QLatin1String("saveAs")) {
            window.Prompts().saveFileNames = {folder.filePath(QStringLiteral("uj.dat"))};
            QVERIFY(SaveAs(window));
            QVERIFY(HeldByThisProcess(folder.filePath(QStringLiteral("uj.dat"))));
        }
        if (letGo != QLatin1String("destroy")) {
            // Asked while the window still exists, so the command itself has to remove the lock
            // and not the destructor. The "destroy" row waits until after the block.
            QCOMPARE(LockIn(path), std::nullopt);
        }
        QVERIFY(window.Prompts().messages.empty());
        QVERIFY(window.Prompts().errors.empty());
    }
    QCOMPARE(LockIn(path), std::nullopt);
    const QStringList left = FilesIn(folder.path());
    // Looks for a lock of any name, so those of masik.dat and uj.dat must have gone with the
    // window too.
    QVERIFY2(std::none_of(left.begin(), left.end(),
                          [](const QString& name) { return name.endsWith(".vdk-lock"); }),
             qPrintable(left.join(", ")));
}

// Another holder's live lock is told once, the open goes on, and the lock
// stays theirs: this window neither takes it over nor removes it.
void FileCommandsTest::liveLockOfAnotherHolderIsNamedAndKept() {
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(QStringLiteral("reg.dat"));
    QVERIFY(WriteDataFile(path, kTwoHoldings));
    // On another host and an hour old, so it counts as live; the lock of 25 hours in the next test
    // does not. The time is cut to whole seconds so that the holder read back can equal this one.
    const LockHolder elsewhere{
        "Kovács Éva", "masik-gep", 77,
        std::chrono::floor<std::chrono::seconds>(LockClock::now()) - std::chrono::hours(1)};
    WriteLockOf(path, elsewhere);

    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    // The open is not refused: the message warns, and the file is loaded and named as usual.
    QCOMPARE(window.Prompts().messages, std::vector<QString>{FromUtf8(HeldFileMessage(elsewhere))});
    QVERIFY(window.Prompts().messages.front().contains(QStringLiteral("Kovács Éva (masik-gep)")));
    QCOMPARE(Shown(window), ShownFor(path));
    QCOMPARE(Names(window).size(), qsizetype(kTwoHoldings.size()));
    QCOMPARE(LockIn(path), elsewhere);

    // Saving and then letting the file go are the two moments when the window might write or
    // delete a lock. The other holder's must come through both unchanged.
    QVERIFY(Save(window));
    QVERIFY(Trigger(window.Form(), "j1"));
    QCOMPARE(LockIn(path), elsewhere);
    QCOMPARE(window.Prompts().messages.size(), std::size_t{1});
    QVERIFY(window.Prompts().errors.empty());
}

// An empty host marks the row that writes plain text instead of a lock. Otherwise the holder is
// put together from the host, the process and the age in hours.
void FileCommandsTest::staleLockIsTakenOverWithoutAWord_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("process");
    QTest::addColumn<int>("hoursAgo");
    // No process has this id: it is above the largest id that systems hand out.
    QTest::newRow("its process is gone")
        << QString::fromStdString(ThisHost()) << qint64{0x7FFFFFF0} << 0;
    // The process number of another machine can't be looked up from here, so the age alone has to
    // make this lock stale.
    QTest::newRow("older than a day") << "masik-gep" << qint64{77} << 25;
    QTest::newRow("not a lock") << QString() << qint64{0} << 0;
}

void FileCommandsTest::staleLockIsTakenOverWithoutAWord() {
    QFETCH(QString, host);
    QFETCH(qint64, process);
    QFETCH(int, hoursAgo);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString path = window.FilePath(QStringLiteral("reg.dat"));
    QVERIFY(WriteDataFile(path, kTwoHoldings));
    if (host.isEmpty()) {
        QFile file(LockPath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Ten characters but eleven bytes, since á takes two in UTF-8. Text that is no lock must
        // not block the file or cause a message.
        QCOMPARE(file.write("valami más"), qint64{11});
    } else {
        // In the row with this host the lock is brand new, so only the vanished process can be the
        // reason to take it over.
        WriteLockOf(path, {"valaki", host.toStdString(), process,
                           LockClock::now() - std::chrono::hours(hoursAgo)});
    }

    window.Prompts().openFileNames = {path};
    QVERIFY(Open(window));
    QVERIFY(window.Prompts().messages.empty());
    QCOMPARE(Shown(window), ShownFor(path));
    // The stale lock is replaced by the window's own and not just ignored. From here on it is
    // treated like any other, so New removes it.
    QVERIFY(HeldByThisProcess(path));
    QVERIFY(Trigger(window.Form(), "j1"));
    QCOMPARE(LockIn(path), std::nullopt);
}

// Runs the slots with a QApplication, in the order they are declared.
QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
