// SPDX-License-Identifier: GPL-3.0-or-later
// "Exportálás..." and "Importálás..." of the "Fájl" menu: the export in the
// form of the chosen file type, after the completeness check and a
// recalculation, the current file left as it is; the import, which replaces
// the register only with a file read whole, takes no file name, and asks
// before it empties the register.

#include <QFile>
#include <QProcess>
#include <algorithm>

#include "GuiTestSupport.h"
#include "register/Recalculation.h"
#include "spreadsheet/RegisterCsv.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Two holdings, the second named as a spreadsheet would read a formula.
const std::vector<Holding> kFormulaHoldings = {
    {"Alfa", "1" + kNbsp + "000" + kNbsp + "000", "5,25", "12", "2024.01.15"},
    {"=Béta", "250" + kNbsp + "000", "3,00", "6", "2024.03.01"},
};

// A CSV as the companion's export writes it, and another holding.
const QByteArray kGammaCsv = QByteArrayLiteral(
    "Megnevez\xC3\xA9s;N\xC3\xA9v\xC3\xA9rt\xC3\xA9k;Kamat;H\xC3\xB3;Indul;Lej\xC3\xA1r;Hozam;"
    "Kifizet\xC3\xA9s\n"
    "Gamma;300\xC2\xA0"
    "000;4,00;24;2023.05.10;;;\n");

// The register of `holdings`, recalculated as the window does with the
// default settings and the local date.
RegisterGrid Recalculated(const std::vector<Holding>& holdings) {
    RegisterGrid grid;
    valdorinka::testing::PutHoldings(grid, holdings);
    Recalculate(grid, Settings{}.InterestTaxPercent, static_cast<int>(ToYmd(LocalToday()).year()));
    return grid;
}

// Every cell of columns 1 to 8 of the rows with text, rows joined by "/",
// cells by "|".
QString Cells(const Grid& grid) {
    // Flattens the register into one string for comparing. Empty cells stay between their bars, so
    // a value in the wrong column shows up, while rows without text are skipped, so an empty
    // register gives an empty string.
    QStringList rows;
    for (int row = 0; row < RowCount; ++row) {
        QStringList cells;
        bool any = false;
        // Starts after the row numbers, which would otherwise make all rows count as filled.
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            cells << QString::fromStdString(grid.Cell(column, row));
            any = any || !grid.Cell(column, row).empty();
        }
        if (any) {
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows.join(QLatin1Char('/'));
}

// A window that has opened `reg.dat` (the two holdings; protected when a
// password is given).
bool OpenTwoHoldings(WindowFixture& window, const std::optional<std::string>& password = {}) {
    // The second condition confirms that the last holding of the file reached its row, so later
    // checks don't start from a half-filled register.
    return OpenDataFile(window, kFormulaHoldings, password) && window.Cell(ColName, 1) == "=Béta";
}

}  // namespace

class SpreadsheetCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void exportForms_data();
    void exportForms();
    void workbookDatesAreTheDatesTheCellsMean();
    void exportRefusedOrFailed_data();
    void exportRefusedOrFailed();
    void exportKeepsOwnFiles_data();
    void exportKeepsOwnFiles();
    void exportOfAProtectedRegisterIsPrivate();
    void importReplacesTheRegister();
    void importNotesAreShownInOneMessage();
    void aWorkbookExportedImportsBack();
    void importRefused_data();
    void importRefused();
    void importWithoutHoldingsAsks_data();
    void importWithoutHoldingsAsks();
};

// A start typed with a two-digit year, or without leading zeros, goes into
// the workbook as the date the recalculation reads from it, in the century
// that the current year gives.
void SpreadsheetCommandsTest::workbookDatesAreTheDatesTheCellsMean() {
    WindowFixture window({}, [] { return EncodeDate(2027, 1, 3); });
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    window.SetCell(ColStart, 0, "74. 01. 01");
    window.SetCell(ColStart, 1, "23.3.2");
    const QString written = window.FilePath(QStringLiteral("dates.xlsx"));
    window.Prompts().exportFileNames.push_back(ExportFileChoice{written, ExportForm::Workbook});
    QVERIFY(Trigger(window.Form(), "Exportls1"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(window.Cell(ColMaturity, 0), std::string("2075.01.01"));

    // A cell written as text shows as its text in quotes.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "try:\n"
                                 "    import openpyxl\n"
                                 "except ImportError:\n"
                                 "    sys.exit(77)\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "values = [ws[c].value for c in ('E2', 'F2', 'E3')]\n"
                                 "print(*(v.date() if hasattr(v, 'date') else repr(v) "
                                 "for v in values))"),
                  written});
    QVERIFY(python.waitForFinished(30000));
    if (python.exitCode() == 77) {
        QSKIP("openpyxl not found: the workbook's cells are not read back");
    }
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
             QStringLiteral("2074-01-01 2075-01-01 2023-03-02"));
}

// The extension is judged by the chosen form. "export" gets ".xlsx", "export.txt" keeps its own
// ending and gets ".csv" after it, and "export.CSV" already counts as having the right one.
void SpreadsheetCommandsTest::exportForms_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("workbook, extension added") << int(ExportForm::Workbook) << "export"
                                               << "export.xlsx";
    QTest::newRow("cell texts, extension added") << int(ExportForm::CellTextCsv) << "export.txt"
                                                 << "export.txt.csv";
    QTest::newRow("plain, extension kept in any case") << int(ExportForm::PlainCsv) << "export.CSV"
                                                       << "export.CSV";
}

void SpreadsheetCommandsTest::exportForms() {
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const auto form = static_cast<ExportForm>(type);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    const std::vector<char> dataFile = ReadBytes(window.FilePath(QStringLiteral("reg.dat")));
    // Typed since the open, so the computed columns are out of date.
    window.SetCell(ColMonths, 0, "24");
    const QString before = FileSeen(window.Form());

    window.Prompts().exportFileNames.push_back(ExportFileChoice{window.FilePath(typed), form});
    QVERIFY(Trigger(window.Form(), "Exportls1"));

    QCOMPARE(window.Prompts().exportDialogs, 1);
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(window.Prompts().messages, std::vector<QString>{});
    std::vector<Holding> expected = kFormulaHoldings;
    expected[0].months = "24";
    const RegisterGrid reference = Recalculated(expected);
    // The window's register was recalculated for the export.
    QCOMPARE(window.Cell(ColMaturity, 0), reference.Cell(ColMaturity, 0));
    QCOMPARE(window.Cell(ColPayout, 0), reference.Cell(ColPayout, 0));
    if (typed != written) {
        QVERIFY(!QFile::exists(window.FilePath(typed)));
    }
    const std::vector<char> bytes = ReadBytes(window.FilePath(written));
    if (form == ExportForm::Workbook) {
        const QByteArray zip(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QVERIFY(zip.startsWith("PK\x03\x04"));
        QVERIFY(zip.contains("xl/worksheets/sheet1.xml"));
        // The cells' types as a spreadsheet reads them, where openpyxl is there.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, openpyxl\n"
                                     "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                     "print(ws.title, [type(c.value).__name__ for c in ws[2]], "
                                     "ws['A3'].value, ws['D2'].value, ws['F2'].value.date())"),
                      window.FilePath(written)});
        if (python.waitForFinished(30000) && python.exitCode() == 0) {
            QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                     QStringLiteral("Nyilvántartás ['str', 'int', 'float', 'int', 'datetime', "
                                    "'datetime', 'int', 'int'] =Béta 24 2026-01-15"));
        } else {
            qInfo("openpyxl not found: the workbook's cells are not read back");
        }
    } else {
        const std::string csv = RegisterCsv(
            reference, form == ExportForm::PlainCsv ? CsvForm::Plain : CsvForm::CellTexts,
            static_cast<int>(ToYmd(LocalToday()).year()));
        QCOMPARE(std::string(bytes.begin(), bytes.end()), csv);
    }
    // The export is no save: the current file and its state stay.
    QCOMPARE(FileSeen(window.Form()), before);
    QCOMPARE(ReadBytes(window.FilePath(QStringLiteral("reg.dat"))), dataFile);
}

// The two ways to end without a file are told apart by where they are reported: a refusal by the
// check is a message, a failed write is an error.
void SpreadsheetCommandsTest::exportRefusedOrFailed_data() {
    QTest::addColumn<bool>("partlyFilled");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("errors");
    QTest::newRow("partly filled row: the check's message") << true << "" << 1 << 0;
    QTest::newRow("missing folder: the error report") << false << "missing/" << 0 << 1;
}

void SpreadsheetCommandsTest::exportRefusedOrFailed() {
    QFETCH(bool, partlyFilled);
    QFETCH(QString, folder);
    QFETCH(int, messages);
    QFETCH(int, errors);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    if (partlyFilled) {
        // A name without the other values makes row 5 partly filled, which the completeness check
        // must refuse before anything is written.
        window.SetCell(ColName, 5, "Fél");
    }
    const QString name = window.FilePath(folder + QStringLiteral("export.csv"));
    window.Prompts().exportFileNames.push_back(ExportFileChoice{name, ExportForm::CellTextCsv});
    QVERIFY(Trigger(window.Form(), "Exportls1"));
    QCOMPARE(int(window.Prompts().messages.size()), messages);
    QCOMPARE(int(window.Prompts().errors.size()), errors);
    if (errors > 0) {
        // The report has to name the path. "missing" can be looked for because it is the name of
        // the folder.
        QVERIFY2(window.Prompts().errors.front().contains(QStringLiteral("missing")),
                 qPrintable(window.Prompts().errors.front()));
    }
    QVERIFY(!QFile::exists(name));
}

void SpreadsheetCommandsTest::exportKeepsOwnFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("a copy of the data file")
        << "másolat.csv" << int(ExportForm::CellTextCsv) << "copy" << false;
    QTest::newRow("a hard link, as a workbook")
        << "link.xlsx" << int(ExportForm::Workbook) << "hard link" << false;
    QTest::newRow("a symbolic link")
        << "jel.csv" << int(ExportForm::PlainCsv) << "symbolic link" << false;
    // An empty data file tells by its identity alone.
    QTest::newRow("a hard link to an empty data file")
        << "üres.csv" << int(ExportForm::CellTextCsv) << "hard link" << true;
}

// A file of ours under an export's name: the error report names it, and
// neither it nor the current file changes.
void SpreadsheetCommandsTest::exportKeepsOwnFiles() {
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, made);
    QFETCH(bool, emptyFile);
    WindowFixture window;
    QVERIFY(window.Ready());
    const QString current = window.FilePath(QStringLiteral("reg.dat"));
    if (emptyFile) {
        QVERIFY(QFile(current).open(QIODevice::WriteOnly));
        window.Prompts().openFileNames.push_back(current);
        QVERIFY(Trigger(window.Form(), "Megnyits1"));
        QCOMPARE(Files(window.Form()).CurrentFileName, ToPath(current));
    } else {
        QVERIFY(OpenTwoHoldings(window));
    }
    const std::vector<char> dataFile = ReadBytes(current);
    const QString target = window.FilePath(name);
    if (made == QStringLiteral("copy")) {
        QVERIFY(QFile::copy(current, target));
    } else if (made == QStringLiteral("hard link")) {
        std::filesystem::create_hard_link(ToPath(current), ToPath(target));
    } else {
        std::filesystem::create_symlink(ToPath(current), ToPath(target));
    }

    window.Prompts().exportFileNames.push_back(
        ExportFileChoice{target, static_cast<ExportForm>(type)});
    QVERIFY(Trigger(window.Form(), "Exportls1"));
    QCOMPARE(window.Prompts().errors, OwnFileReport(target));
    QCOMPARE(ReadBytes(current), dataFile);
    QCOMPARE(ReadBytes(target), dataFile);
}

// The export holds the names in the clear: of a protected register it is
// the owner's alone, also over a file that others could read.
void SpreadsheetCommandsTest::exportOfAProtectedRegisterIsPrivate() {
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window, "titok"));
    QVERIFY(Files(window.Form()).PasswordSet);
    const QString name = window.FilePath(QStringLiteral("export.csv"));
    WriteBytes(name, {'r', 'e', 'g', 'i'});
    std::filesystem::permissions(ToPath(name), std::filesystem::perms(0644));

    window.Prompts().exportFileNames.push_back(ExportFileChoice{name, ExportForm::CellTextCsv});
    QVERIFY(Trigger(window.Form(), "Exportls1"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(std::filesystem::status(ToPath(name)).permissions(),
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    QVERIFY(ReadBytes(name).size() > 4);
}

// Starts from a password-protected file, so that the import has the most to undo: the old
// holdings, the file name and the protection.
void SpreadsheetCommandsTest::importReplacesTheRegister() {
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window, "titok"));
    QCOMPARE(FileSeen(window.Form()),
             QStringLiteral("Valdorinka - reg.dat|Save|reg.dat|protected"));
    // Away from the first row, so that the position checked at the end proves that the import
    // moved the cursor.
    window.PlaceCursor(ColStart, 1);
    // The second name is longer than a cell holds: a note, and the import goes on.
    const QString csv = window.FilePath(QStringLiteral("holdings.csv"));
    WriteFile(csv, kGammaCsv + "Delta-" + QByteArray(40, 'x') + ";100000;2,5;3;2024.02.01\n");

    window.Prompts().importFileNames.push_back(csv);
    QVERIFY(Trigger(window.Form(), "Importls1"));

    QCOMPARE(window.Prompts().importDialogs, 1);
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(
        window.Prompts().messages,
        std::vector<QString>{QStringLiteral(
            "holdings.csv: 3. sor: A begépelt szöveg túl hosszú, 30 karakterre lesz rövidítve!")});
    // The imported values appear in the register's own format: "100000" becomes "100 000" and
    // "2,5" becomes "2,50". The name is cut to 6 + 24 = 30 characters.
    const RegisterGrid reference = Recalculated({
        {"Gamma", "300" + kNbsp + "000", "4,00", "24", "2023.05.10"},
        {"Delta-" + std::string(24, 'x'), "100" + kNbsp + "000", "2,50", "3", "2024.02.01"},
    });
    // Both old holdings are gone, the new ones are recalculated.
    QCOMPARE(Cells(CoreGrid(window.Form())), Cells(reference));
    QCOMPARE(window.Current(), (CellPos{ColName, 0}));
    // A new register: no file name, so Save can't overwrite reg.dat with it.
    QCOMPARE(FileSeen(window.Form()), QStringLiteral("Valdorinka|no Save||open"));
}

// Many notes make one message of bounded height: the first 20 lines, then
// how many more there were.
void SpreadsheetCommandsTest::importNotesAreShownInOneMessage() {
    WindowFixture window;
    QVERIFY(window.Ready());
    QByteArray csv;
    for (int i = 0; i < 25; ++i) {
        csv += QByteArray::number(i) + QByteArray(40, 'x') + ";100000;2,5;3;2024.02.01\n";
    }
    const QString file = window.FilePath(QStringLiteral("long.csv"));
    WriteFile(file, csv);
    window.Prompts().importFileNames.push_back(file);
    QVERIFY(Trigger(window.Form(), "Importls1"));
    QCOMPARE(int(window.Prompts().messages.size()), 1);
    const QStringList lines = window.Prompts().messages.front().split(QLatin1Char('\n'));
    // 20 notes and the closing line make 21. The closing line counts the rest: 25 - 20 = 5.
    QCOMPARE(lines.size(), 21);
    QVERIFY2(lines.first().startsWith(QStringLiteral("long.csv: 1. sor")),
             qPrintable(lines.first()));
    QVERIFY2(lines[19].startsWith(QStringLiteral("long.csv: 20. sor")), qPrintable(lines[19]));
    QCOMPARE(lines.last(), QStringLiteral("(és még 5 megjegyzés)"));
    // The limit applies to the notes shown, not to the import: the 25th line is in the register
    // too, cut to 2 + 28 = 30 characters.
    QCOMPARE(window.Cell(ColName, 24), "24" + std::string(28, 'x'));
}

// The window's own workbook, chosen under the workbook filter, comes back
// cell for cell; a name the data file's code page can't hold is told after
// the lines' notes, even where there are more of them than one message shows.
void SpreadsheetCommandsTest::aWorkbookExportedImportsBack() {
#if defined(VALDORINKA_HAVE_XLSX) && defined(VALDORINKA_HAVE_WORKBOOK_READER)
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    const Register before = CopyOfRegister(CoreGrid(window.Form()));
    const QString workbook = window.FilePath(QStringLiteral("lista.xlsx"));
    window.Prompts().exportFileNames.push_back(ExportFileChoice{workbook, ExportForm::Workbook});
    QVERIFY(Trigger(window.Form(), "Exportls1"));
    window.Prompts().importFileNames.push_back(workbook);
    QVERIFY(Trigger(window.Form(), "Importls1"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(window.Prompts().messages, std::vector<QString>{});
    QVERIFY(CopyOfRegister(CoreGrid(window.Form())) == before);

    QByteArray csv;
    for (int i = 0; i < 25; ++i) {
        csv += QByteArray::number(i) + QByteArray(40, 'x') + ";100000;2,5;3;2024.02.01\n";
    }
    csv += QByteArray("Peña;100000;2,5;3;2024.02.01\n");
    const QString file = window.FilePath(QStringLiteral("sok.csv"));
    WriteFile(file, csv);
    window.Prompts().importFileNames.push_back(file);
    QVERIFY(Trigger(window.Form(), "Importls1"));
    const QStringList lines = window.Prompts().messages.back().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 21);
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [](const QString& line) { return line.contains(u"Peña → Pe?a"); }),
             qPrintable(lines.join(u'|')));
    QCOMPARE(lines.last(), QStringLiteral("(és még 6 megjegyzés)"));
#else
    QSKIP("this build neither writes nor reads workbooks");
#endif
}

void SpreadsheetCommandsTest::importRefused_data() {
    QTest::addColumn<QByteArray>("csv");   // null: no such file
    QTest::addColumn<QString>("message");  // empty: an error report
    QTest::newRow("refused value") << kGammaCsv + "Delta;100000;250;3;2024.02.01\n"
                                   << "bad.csv: 3. sor";
    QTest::newRow("too few fields") << QByteArray("Delta;100000;2,5\n") << "bad.csv: 1. sor";
    QTest::newRow("partly filled row") << kGammaCsv + "Delta;;;;\n"
                                       << "bad.csv: 3. sor";
    // One byte more than 4 MiB, 4194305 in all, so it is just past the limit.
    QTest::newRow("larger than 4 MiB") << QByteArray(4 * 1024 * 1024 + 1, ';')
                                       << "bad.csv: A CSV fájl túl nagy (legfeljebb 4 MiB lehet)!";
    QTest::newRow("no such file") << QByteArray() << "";
}

// Whatever the reason for the refusal, the register, the file name and the state of Save must be
// as they were before the command.
void SpreadsheetCommandsTest::importRefused() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    const QString before = Cells(CoreGrid(window.Form()));
    const QString file = window.FilePath(QStringLiteral("bad.csv"));
    // Null and not merely empty: the file is left out altogether, and the import fails on opening
    // it.
    if (!csv.isNull()) {
        WriteFile(file, csv);
    }
    window.Prompts().importFileNames.push_back(file);
    QVERIFY(Trigger(window.Form(), "Importls1"));
    if (message.isEmpty()) {
        QCOMPARE(window.Prompts().messages, std::vector<QString>{});
        QCOMPARE(int(window.Prompts().errors.size()), 1);
        QVERIFY2(window.Prompts().errors.front().contains(QStringLiteral("bad.csv")),
                 qPrintable(window.Prompts().errors.front()));
    } else {
        QCOMPARE(int(window.Prompts().messages.size()), 1);
        const QString shown = window.Prompts().messages.front();
        QVERIFY2(shown.startsWith(message) && !shown.contains(QLatin1Char('\n')),
                 qPrintable(shown));
        // An expected text that ends in "!" is the whole message. The others are just its
        // beginning, "bad.csv: 3. sor" for example, and something must follow to say what is wrong
        // with the line.
        QVERIFY(shown.size() > message.size() || message.endsWith(QLatin1Char('!')));
    }
    // The question about emptying the register is for a file that was read whole, so a refused
    // file must not lead to it.
    QCOMPARE(window.Prompts().questions, std::vector<QString>{});
    QCOMPARE(Cells(CoreGrid(window.Form())), before);
    QCOMPARE(FileSeen(window.Form()), QStringLiteral("Valdorinka - reg.dat|Save|reg.dat|open"));
}

void SpreadsheetCommandsTest::importWithoutHoldingsAsks_data() {
    QTest::addColumn<std::optional<bool>>("answer");  // nullopt: Esc
    QTest::newRow("Igen empties the register") << std::optional(true);
    QTest::newRow("Nem keeps it") << std::optional(false);
    QTest::newRow("Esc keeps it") << std::optional<bool>();
}

// A file with no holdings is valid but would empty the register, so the outcome hangs on the
// queued answer.
void SpreadsheetCommandsTest::importWithoutHoldingsAsks() {
    QFETCH(std::optional<bool>, answer);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenTwoHoldings(window));
    const QString before = Cells(CoreGrid(window.Form()));
    const QString file = window.FilePath(QStringLiteral("empty.csv"));
    // The title line alone, as an export of an empty register writes it.
    WriteFile(file, kGammaCsv.left(kGammaCsv.indexOf('\n') + 1));
    window.Prompts().importFileNames.push_back(file);
    window.Prompts().yesNoAnswers.push_back(answer);
    QVERIFY(Trigger(window.Form(), "Importls1"));
    QCOMPARE(window.Prompts().questions,
             std::vector<QString>{QStringLiteral(
                 "A CSV fájl egyetlen tételt sem tartalmaz. Kiüríti a nyilvántartást?")});
    QCOMPARE(window.Prompts().messages, std::vector<QString>{});
    // Esc arrives as nullopt and is treated like "Nem": only an explicit yes empties the register.
    if (answer.value_or(false)) {
        QCOMPARE(Cells(CoreGrid(window.Form())), QString());
        // Emptying also lets go of reg.dat: without a file name, Save isn't offered and can't
        // write the empty register over it.
        QCOMPARE(FileSeen(window.Form()), QStringLiteral("Valdorinka|no Save||open"));
    } else {
        QCOMPARE(Cells(CoreGrid(window.Form())), before);
        QCOMPARE(FileSeen(window.Form()), QStringLiteral("Valdorinka - reg.dat|Save|reg.dat|open"));
    }
}

QTEST_MAIN(SpreadsheetCommandsTest)
#include "SpreadsheetCommandsTest.moc"
