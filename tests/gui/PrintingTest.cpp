// SPDX-License-Identifier: GPL-3.0-or-later
// The register on paper and in PDF: the PDF read back with poppler-utils
// (page count, the text of the first and the last page, a page rendered),
// the alignment of the columns, texts cut at their column, the registers with
// one holding and none, the file name's extension, a PDF that can't be
// written, the printer's pages and page ranges, a page drawn for the
// preview, the print preview dialog, and the two commands of the "Fájl"
// menu.

#include <sys/stat.h>

#include <QImage>
#include <QLabel>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <functional>
#include <map>

#include "GuiTestSupport.h"
#include "app/RegisterPrinting.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/Prompts.h"
#include "files/FileAccessError.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

const PrintHeading kHeading{QStringLiteral("befektetések.dat"), QStringLiteral("2026.12.23")};

// The name of holding `i` (0-based): unique, with the long Hungarian accents.
std::string HoldingName(int i) {
    return "Őszi kötvény űr " +
           QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
}

// `count` holdings in rows 0 up, recalculated with the default tax.
RegisterGrid Holdings(int count) {
    RegisterGrid grid;
    for (int i = 0; i < count; ++i) {
        grid.SetCell(ColName, i, HoldingName(i));
        grid.SetCell(ColFaceValue, i, FormatMoney(1'000 + static_cast<std::int64_t>(i) * 104'729));
        grid.SetCell(ColInterest, i, FormatInterest(static_cast<std::uint32_t>(100 + i % 900)));
        grid.SetCell(ColMonths, i, FormatMonths(static_cast<std::uint32_t>(1 + i % 120)));
        grid.SetCell(ColStart, i, FormatDate(EncodeDate(2020 + i % 7, 1 + i % 12, 1 + i % 28)));
    }
    Recalculate(grid, Settings{}.InterestTaxPercent, 2026);
    return grid;
}

// Prints `printout` into the PDF file `pdf` on a high-resolution printer with
// the register's page layout turned to `orientation`; only `pages` when any
// are given. The layout the printer printed with.
QPageLayout PrintToPdf(const RegisterPrintout& printout, const QString& pdf,
                       QPageLayout::Orientation orientation = QPageLayout::Landscape,
                       const std::vector<int>& pages = {}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(RegisterPageLayout());
    printer.setPageOrientation(orientation);
    printer.setOutputFileName(pdf);
    if (!pages.empty()) {
        QPageRanges ranges;
        for (const int page : pages) {
            ranges.addPage(page);
        }
        printer.setPageRanges(ranges);
    }
    printout.Print(printer);
    return printer.pageLayout();
}

bool HavePoppler() {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return false;
        }
    }
    return true;
}

#define REQUIRE_POPPLER()                                                                     \
    if (!HavePoppler()) {                                                                     \
        QSKIP(                                                                                \
            "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed: apt-get install " \
            "poppler-utils");                                                                 \
    }

// The standard output of a poppler tool, which must succeed.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The lines of `text` with every run of blanks (U+00A0 too) made one space.
QStringList Lines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.replace(QChar(0xA0), QLatin1Char(' '));
        lines << line.simplified();
    }
    return lines;
}

QString Simple(const std::string& cell) {
    return QString::fromStdString(cell).replace(QChar(0xA0), QLatin1Char(' '));
}

// The line of a printed row: its eight cells as pdftotext lays them out.
QString RowLine(const Grid& grid, int row) {
    QStringList cells;
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        cells << Simple(grid.Cell(column, row));
    }
    return cells.join(QLatin1Char(' '));
}

const QString kTitles = QStringLiteral("Megnevezés Névérték Kamat Hó Indul Lejár Hozam Kifizetés");

// A word that pdftotext -bbox places on a page, in points.
struct Word {
    QString text;
    double xMin, yMin, xMax;
};

std::vector<Word> Words(const QString& pdf) {
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        words.push_back({match.captured(4), match.captured(1).toDouble(),
                         match.captured(2).toDouble(), match.captured(3).toDouble()});
    }
    return words;
}

// The words of the line at height `y`, left to right.
std::vector<Word> WordsAt(const std::vector<Word>& words, double y) {
    std::vector<Word> line;
    for (const Word& w : words) {
        if (std::abs(w.yMin - y) < 0.5) {
            line.push_back(w);
        }
    }
    std::sort(line.begin(), line.end(),
              [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    return line;
}

// Every printed row once, in order, the titles on every page, and each page
// number once.
void CheckWholeDocument(const QString& pdf, const Grid& grid, int pages) {
    const QStringList all = Lines(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    qsizetype at = 0;
    for (const int row : PrintedRows(grid)) {
        const qsizetype found = all.indexOf(RowLine(grid, row), at);
        QVERIFY2(found >= 0, qPrintable(RowLine(grid, row)));
        at = found + 1;
    }
    QCOMPARE(all.count(kTitles), pages);
    for (int page = 1; page <= pages; ++page) {
        QCOMPARE(all.count(QStringLiteral("%1 / %2").arg(page).arg(pages)), 1);
    }
}

// A printout of 120 holdings in the print preview, opened over a window of
// its own as "Nyomtatás..." does, asking through `prompts`.
struct PreviewFixture {
    RegisterGrid grid = Holdings(120);
    RegisterPrintout printout{grid, kHeading};
    QWidget parent;
    RecordingPrompts prompts;

    // Opens the preview and hands it to `inspect`; closes it when `inspect`
    // leaves it open. Whether it opened; `printed`, when given, tells whether
    // the pages went to the printer.
    bool Open(const std::function<void(PrintPreviewDialog&)>& inspect, bool* printed = nullptr) {
        const ModalAnswer<PrintPreviewDialog> answer([&](PrintPreviewDialog* dialog) {
            inspect(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        const bool done = ShowPrintPreview(&parent, prompts, RegisterPageLayout(), printout);
        if (printed != nullptr) {
            *printed = done;
        }
        return answer.answered();
    }
};

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

  private slots:
    void pdfOf999Holdings();
    void columnsAligned();
    void longTextsCutAtTheirColumn();
    void largestNumbersPrintedWhole_data();
    void largestNumbersPrintedWhole();
    void smallRegisters_data();
    void smallRegisters();
    void pdfExtension_data();
    void pdfExtension();
    void headingOfTheCurrentFile();
    void unwritablePdfIsReported();
    void printerDrawsTheSamePages();
    void printerPageRange();
    void portraitPageHoldsEveryColumn();
    void pageDrawnOnAnotherDevice();
    void previewOpensOnTheFirstPage();
    void previewGoesFromPageToPage();
    void previewZooms();
    void previewTurnsThePaper();
    void previewPrintsThroughThePrintDialog();
    void previewPageSetup();
    void previewOpensAfreshTheNextTime();
    void pdfMenuItem();
    void pdfKeepsOwnFiles();
    void pdfOfAProtectedRegisterIsPrivate();
    void printMenuItem();

  private:
    QTemporaryDir m_folder;
};

void PrintingTest::pdfOf999Holdings() {
    REQUIRE_POPPLER();
    const RegisterGrid grid = Holdings(RowCount);
    const QString pdf = m_folder.filePath(QStringLiteral("999.pdf"));
    WriteRegisterPdf(ToPath(pdf), RegisterPrintout(grid, kHeading), OutputRules{});

    const int pages = PageCount(pdf);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

    const QStringList first = Lines(PageText(pdf, 1));
    QVERIFY(first.value(0).startsWith(QStringLiteral("befektetések.dat ")));
    QVERIFY(first.value(0).endsWith(QStringLiteral(" 2026.12.23")));
    QVERIFY(first.contains(kTitles));
    QVERIFY(first.contains(RowLine(grid, 0)));
    QVERIFY(first.contains(RowLine(grid, 1)));
    QVERIFY(first.contains(QStringLiteral("1 / %1").arg(pages)));
    QVERIFY(!first.join(QLatin1Char('\n')).contains(QStringLiteral("Összesítés")));

    const TotalsTexts totals = FormatTotals(ComputeTotals(grid, {}));
    const QStringList last = Lines(PageText(pdf, pages));
    QVERIFY(last.contains(kTitles));
    QVERIFY(last.contains(RowLine(grid, LastRow)) ||
            // the totals may stand alone on the last page
            Lines(PageText(pdf, pages - 1)).contains(RowLine(grid, LastRow)));
    QVERIFY(last.contains(QStringLiteral("Összesítés")));
    QVERIFY(last.contains(QStringLiteral("Tételek száma: 999 db")));
    QVERIFY(last.contains(QStringLiteral("Összes alaptőke: ") + Simple(totals.faceValue)));
    QVERIFY(last.contains(QStringLiteral("Ősszes hozam: ") + Simple(totals.yield)));
    QVERIFY(last.contains(QStringLiteral("Összes kifizetés: ") + Simple(totals.payout)));
    QVERIFY(last.contains(QStringLiteral("%1 / %1").arg(pages)));

    CheckWholeDocument(pdf, grid, pages);

    // Page 1 drawn: landscape A4, with ink on it.
    const QString prefix = m_folder.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
         QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, prefix});
    const QImage image(prefix + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    QVERIFY(std::abs(image.width() * 210.0 / 297.0 - image.height()) < 3);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    QVERIFY2(dark > image.width() * image.height() / 100, qPrintable(QString::number(dark)));
}

// The name starts at one place in every row, the numbers end at one place in
// their column, whatever their length.
void PrintingTest::columnsAligned() {
    REQUIRE_POPPLER();
    RegisterGrid grid;
    const std::vector<Holding> holdings = {
        {"Alfa", FormatMoney(7), "5,50", "3", "2024.01.15"},
        {"Béta", FormatMoney(45'678), "12,25", "120", "2024.03.01"},
        {"Gamma", FormatMoney(12'345'671), "0,75", "36", "2023.05.10"},
    };
    valdorinka::testing::PutHoldings(grid, holdings);
    Recalculate(grid, 15, 2026);
    const QString pdf = m_folder.filePath(QStringLiteral("aligned.pdf"));
    WriteRegisterPdf(ToPath(pdf), RegisterPrintout(grid, kHeading), OutputRules{});
    const std::vector<Word> words = Words(pdf);

    std::vector<double> nameLeft, faceRight, interestRight, monthsRight;
    for (const Holding& holding : holdings) {
        const auto name = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return w.text == QString::fromStdString(holding.name);
        });
        QVERIFY(name != words.end());
        const std::vector<Word> line = WordsAt(words, name->yMin);
        const auto interest = std::find_if(line.begin(), line.end(), [&](const Word& w) {
            return w.text == QString::fromStdString(holding.interest);
        });
        QVERIFY(interest != line.begin() && interest + 1 != line.end());
        nameLeft.push_back(name->xMin);
        faceRight.push_back((interest - 1)->xMax);
        interestRight.push_back(interest->xMax);
        monthsRight.push_back((interest + 1)->xMax);
    }
    for (const std::vector<double>* edge : {&nameLeft, &faceRight, &interestRight, &monthsRight}) {
        for (double x : *edge) {
            QVERIFY2(std::abs(x - edge->front()) < 0.2,
                     qPrintable(QStringLiteral("%1 %2").arg(x).arg(edge->front())));
        }
    }
    QVERIFY(nameLeft.front() < faceRight.front());
}

// A text is printed whole while it fits its column and the half gap beside
// it, and cut short with "…" when it doesn't, whatever its letters.
void PrintingTest::longTextsCutAtTheirColumn() {
    REQUIRE_POPPLER();
    RegisterGrid grid = Holdings(4);
    const std::string thirty = "Őszi kötvény űr ÁÉÍÓÖŐÚÜŰ 12345";
    const std::string latin(60, 'x');
    const std::string cyrillic = "Облигация государственная долгосрочная номер один";
    for (const auto& [row, name] :
         {std::pair{0, thirty}, std::pair{1, latin}, std::pair{2, cyrillic}}) {
        grid.SetCell(ColName, row, name);
    }
    // A payout as wide as its column.
    grid.SetCell(ColPayout, 3, FormatMoney(999'999'999'999));
    const QString pdf = m_folder.filePath(QStringLiteral("long.pdf"));
    WriteRegisterPdf(ToPath(pdf), RegisterPrintout(grid, kHeading), OutputRules{});
    const QString text = PageText(pdf, 1);

    QVERIFY(Lines(text).contains(RowLine(grid, 0)));
    QVERIFY(Lines(text).contains(RowLine(grid, 3)));
    for (const std::string& cut : {latin, cyrillic}) {
        const QString whole = QString::fromStdString(cut);
        QVERIFY2(!text.contains(whole), qPrintable(whole));
        // Cut after at least the column's 30 characters, before the gap ends.
        const QRegularExpressionMatch shown =
            QRegularExpression(QRegularExpression::escape(whole.left(30)) +
                               QStringLiteral("(\\S*)…"))
                .match(text);
        QVERIFY2(shown.hasMatch(), qPrintable(whole));
        QVERIFY(whole.startsWith(whole.left(30) + shown.captured(1)));
        QVERIFY(shown.captured(1).size() < 5);
    }
}

void PrintingTest::largestNumbersPrintedWhole_data() {
    QTest::addColumn<bool>("portrait");
    QTest::newRow("PDF, landscape") << false;
    QTest::newRow("printer, portrait") << true;
}

// The largest holding a row can hold, 999 times, untaxed: its face value,
// interest, yield and payout, and the totals, are printed with every digit,
// on the landscape PDF and on the narrower portrait page alike.
void PrintingTest::largestNumbersPrintedWhole() {
    REQUIRE_POPPLER();
    QFETCH(bool, portrait);
    RegisterGrid grid;
    for (int row = 0; row < RowCount; ++row) {
        valdorinka::testing::PutHolding(grid, row,
                                        {"Legnagyobb", FormatMoney(2'147'483'647),
                                         FormatInterest(10'000), FormatMonths(255), "2000.01.01"});
    }
    Recalculate(grid, 0, 2026);
    QCOMPARE(grid.Cell(ColInterest, 0), std::string("100,00"));
    QVERIFY(grid.Cell(ColPayout, 0).size() >= 13);  // ten digits and their three spaces
    const RegisterPrintout printout(grid, kHeading);
    const QString pdf = m_folder.filePath(QStringLiteral("largest.pdf"));
    if (portrait) {
        PrintToPdf(printout, pdf, QPageLayout::Portrait, {1});
    } else {
        WriteRegisterPdf(ToPath(pdf), printout, OutputRules{});
    }

    QVERIFY(Lines(PageText(pdf, 1)).contains(RowLine(grid, 0)));
    if (!portrait) {
        const TotalsTexts totals = FormatTotals(ComputeTotals(grid, {}));
        const QString last = PageText(pdf, PageCount(pdf)).replace(QChar(0xA0), QLatin1Char(' '));
        for (const std::string* amount : {&totals.faceValue, &totals.yield, &totals.payout}) {
            QVERIFY2(last.contains(Simple(*amount)), amount->c_str());
        }
    }
}

void PrintingTest::smallRegisters_data() {
    QTest::addColumn<int>("holdings");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("count");
    // Holdings(1) and a holding in row 5: the empty rows between are not printed.
    QTest::newRow("two holdings, empty rows between")
        << 1 << kHeading.fileName << kHeading.fileName << QStringLiteral("2 db");
    // No file yet, and nothing to list: the titles and the totals alone.
    QTest::newRow("empty, untitled")
        << 0 << QString() << QStringLiteral("Névtelen") << QStringLiteral("0 db");
}

void PrintingTest::smallRegisters() {
    REQUIRE_POPPLER();
    QFETCH(int, holdings);
    QFETCH(QString, fileName);
    QFETCH(QString, heading);
    QFETCH(QString, count);
    RegisterGrid grid = Holdings(holdings);
    // A row left empty between holdings is not printed.
    if (holdings > 0) {
        valdorinka::testing::PutHolding(
            grid, 5,
            {"Zeta", FormatMoney(500), FormatInterest(100), FormatMonths(1), "2026.01.01"});
        Recalculate(grid, 15, 2026);
    }
    const QString pdf = m_folder.filePath(QStringLiteral("small.pdf"));
    WriteRegisterPdf(ToPath(pdf), RegisterPrintout(grid, {fileName, kHeading.date}), OutputRules{});

    QCOMPARE(PageCount(pdf), 1);
    QStringList lines = Lines(PageText(pdf, 1));
    lines.removeAll(QString());
    QVERIFY(lines.value(0).startsWith(heading + QLatin1Char(' ')));
    QCOMPARE(lines.value(1), kTitles);
    int next = 2;
    if (holdings > 0) {
        QCOMPARE(lines.value(next++), RowLine(grid, 0));
        QCOMPARE(lines.value(next++), RowLine(grid, 5));
    }
    QCOMPARE(lines.value(next++), QStringLiteral("Összesítés"));
    QCOMPARE(lines.value(next++), QStringLiteral("Tételek száma: ") + count);
    QCOMPARE(lines.value(next + 3), QStringLiteral("1 / 1"));
}

void PrintingTest::pdfExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << "/tmp/lista"
                          << "/tmp/lista.pdf";
    QTest::newRow("there") << "/tmp/lista.pdf"
                           << "/tmp/lista.pdf";
    QTest::newRow("capitals") << "/tmp/lista.PDF"
                              << "/tmp/lista.PDF";
    QTest::newRow("another") << "/tmp/lista.dat"
                             << "/tmp/lista.dat.pdf";
    QTest::newRow("folder's") << "/tmp/régi.pdf/lista"
                              << "/tmp/régi.pdf/lista.pdf";
}

void PrintingTest::pdfExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(WithPdfExtension(ToPath(typed)), ToPath(written));
}

void PrintingTest::headingOfTheCurrentFile() {
    const PrintHeading named = HeadingFor(
        ToPath(QStringLiteral("/home/anna/Pénzügyek/kötvények.dat")), EncodeDate(2026, 3, 5));
    QCOMPARE(named.fileName, QStringLiteral("kötvények.dat"));
    QCOMPARE(named.date, QStringLiteral("2026.03.05"));
    QCOMPARE(HeadingFor({}, EncodeDate(2026, 3, 5)).fileName, QString());
}

void PrintingTest::unwritablePdfIsReported() {
    const RegisterGrid grid = Holdings(3);
    const QString missing = m_folder.filePath(QStringLiteral("nincs/lista.pdf"));
    try {
        WriteRegisterPdf(ToPath(missing), RegisterPrintout(grid, kHeading), OutputRules{});
        QFAIL("no error");
    } catch (const FileAccessError& error) {
        QVERIFY2(QString::fromUtf8(error.what())
                     .startsWith(QStringLiteral("A fájl nem hozható létre: ") + missing +
                                 QStringLiteral(": ")),
                 error.what());
    }
    QVERIFY(!QFile::exists(missing));

    // A file in the way of the new one stays as it was.
    const QString folder = m_folder.filePath(QStringLiteral("mappa.pdf"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY_THROWS_EXCEPTION(
        FileAccessError,
        WriteRegisterPdf(ToPath(folder), RegisterPrintout(grid, kHeading), OutputRules{}));
    QVERIFY(QFileInfo(folder).isDir());
}

// The printer gets the same document; its resolution may fit another row on
// a page.
void PrintingTest::printerDrawsTheSamePages() {
    REQUIRE_POPPLER();
    const RegisterGrid grid = Holdings(120);
    const QString printed = m_folder.filePath(QStringLiteral("printed.pdf"));
    PrintToPdf(RegisterPrintout(grid, kHeading), printed);

    const int pages = PageCount(printed);
    QVERIFY(pages > 1);
    CheckWholeDocument(printed, grid, pages);
    QVERIFY(Lines(PageText(printed, pages)).contains(QStringLiteral("Tételek száma: 120 db")));
}

// A printer's page range prints those pages alone, numbered in the whole
// printout, the totals on the last.
void PrintingTest::printerPageRange() {
    REQUIRE_POPPLER();
    const RegisterGrid grid = Holdings(120);
    const RegisterPrintout printout(grid, kHeading);
    const QString whole = m_folder.filePath(QStringLiteral("whole.pdf"));
    PrintToPdf(printout, whole);
    const int pages = PageCount(whole);
    QVERIFY(pages > 2);
    const QString part = m_folder.filePath(QStringLiteral("part.pdf"));
    PrintToPdf(printout, part, QPageLayout::Landscape, {2, pages});
    QCOMPARE(PageCount(part), 2);
    QCOMPARE(PageText(part, 1), PageText(whole, 2));
    QCOMPARE(PageText(part, 2), PageText(whole, pages));
    QVERIFY(Lines(PageText(part, 2)).contains(QStringLiteral("Tételek száma: 120 db")));
}

// On A4 portrait the eight columns fit the page in a smaller type: no word
// runs into the right margin, and every row is there whole.
void PrintingTest::portraitPageHoldsEveryColumn() {
    REQUIRE_POPPLER();
    const RegisterGrid grid = Holdings(120);
    const QString printed = m_folder.filePath(QStringLiteral("portrait-columns.pdf"));
    const QPageLayout layout =
        PrintToPdf(RegisterPrintout(grid, kHeading), printed, QPageLayout::Portrait);

    const double right =
        layout.fullRect(QPageLayout::Point).width() - layout.margins(QPageLayout::Point).right();
    const std::vector<Word> words = Words(printed);
    QVERIFY(!words.empty());
    for (const Word& word : words) {
        QVERIFY2(word.xMax <= right + 0.5, qPrintable(word.text));
    }
    const int pages = PageCount(printed);
    CheckWholeDocument(printed, grid, pages);
}

// A page drawn for the preview, on a device of another resolution scaled to
// the printer's, lands where the printer puts it, word for word.
void PrintingTest::pageDrawnOnAnotherDevice() {
    REQUIRE_POPPLER();
    const RegisterGrid grid = Holdings(120);
    const RegisterPrintout printout(grid, kHeading);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(RegisterPageLayout());
    const int pages = printout.PageCount(printer);
    QVERIFY(pages > 2);
    const QString printed = m_folder.filePath(QStringLiteral("pages-printed.pdf"));
    PrintToPdf(printout, printed, QPageLayout::Landscape, {1, pages});
    const QString drawn = m_folder.filePath(QStringLiteral("pages-drawn.pdf"));
    {
        QPdfWriter writer(drawn);
        writer.setPageLayout(RegisterPageLayout());
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.scale(300.0 / printer.resolution(), 300.0 / printer.resolution());
        printout.PaintPage(painter, printer, 1);
        writer.newPage();
        printout.PaintPage(painter, printer, pages);
    }
    QCOMPARE(PageCount(drawn), 2);

    const std::vector<Word> expected = Words(printed);
    const std::vector<Word> words = Words(drawn);
    QVERIFY(expected.size() > 100);
    QCOMPARE(words.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(words[i].text, expected[i].text);
        QVERIFY2(std::abs(words[i].xMin - expected[i].xMin) < 0.5 &&
                     std::abs(words[i].yMin - expected[i].yMin) < 0.5 &&
                     std::abs(words[i].xMax - expected[i].xMax) < 0.5,
                 qPrintable(words[i].text));
    }
    QVERIFY(Lines(PageText(drawn, 2)).contains(QStringLiteral("Tételek száma: 120 db")));
}

// The preview opens on its first page, drawn as it opens, and draws only the
// pages in view.
void PrintingTest::previewOpensOnTheFirstPage() {
    PreviewFixture preview;
    QVERIFY(preview.Open([](PrintPreviewDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Nyomtatási kép"));
        PrintPageView& view = dialog.Pages();
        const int pages = view.PageCount();
        QVERIFY(pages > 2);
        QVERIFY(QTest::qWaitFor([&] { return !view.PagesPainted().empty(); }, 10'000));
        QCOMPARE(view.PagesPainted().front(), 1);
        QVERIFY(view.PagesPainted().size() < 3);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("PageCount"))->text(),
                 QStringLiteral("/ %1").arg(pages));
        QVERIFY(!dialog.findChild<QToolButton*>(QStringLiteral("Previous"))->isEnabled());
    }));
}

// The keys, the page number and the arrows go from page to page.
void PrintingTest::previewGoesFromPageToPage() {
    PreviewFixture preview;
    QVERIFY(preview.Open([](PrintPreviewDialog& dialog) {
        PrintPageView& view = dialog.Pages();
        const int pages = view.PageCount();
        auto* page = dialog.findChild<QSpinBox*>(QStringLiteral("Page"));
        auto* next = dialog.findChild<QToolButton*>(QStringLiteral("Next"));
        QVERIFY(page != nullptr && next != nullptr);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.CurrentPage(), pages);
        QCOMPARE(page->value(), pages);
        QVERIFY(!next->isEnabled());
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.CurrentPage(), 1);
        page->setValue(2);
        QCOMPARE(view.CurrentPage(), 2);
        QVERIFY(QTest::qWaitFor(
            [&] { return !view.PagesPainted().empty() && view.PagesPainted().front() == 2; },
            10'000));
        next->click();
        QCOMPARE(view.CurrentPage(), 3);
        QCOMPARE(page->value(), 3);
    }));
}

// Zoom by a step, and the whole page in view, the current page kept.
void PrintingTest::previewZooms() {
    PreviewFixture preview;
    QVERIFY(preview.Open([](PrintPreviewDialog& dialog) {
        PrintPageView& view = dialog.Pages();
        view.ShowPage(3);
        const qreal fitted = view.Zoom();
        dialog.findChild<QToolButton*>(QStringLiteral("ZoomIn"))->click();
        QCOMPARE(view.FitMode(), PrintPageView::Fit::None);
        QVERIFY(qAbs(view.Zoom() - fitted * 1.25) < 1e-9);
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("Zoom"))->value(),
                 qRound(view.Zoom() * 100));
        dialog.findChild<QToolButton*>(QStringLiteral("FitPage"))->click();
        const QPrinter& printer = dialog.Printer();
        const qreal sheetHeight = printer.paperRect(QPrinter::DevicePixel).height() * view.Zoom() *
                                  view.viewport()->logicalDpiY() / printer.resolution();
        QVERIFY(sheetHeight <= view.viewport()->height());
        QCOMPARE(view.CurrentPage(), 3);
    }));
}

// Portrait shows the pages of a portrait print; and back.
void PrintingTest::previewTurnsThePaper() {
    REQUIRE_POPPLER();
    PreviewFixture preview;
    const QString portraitPdf = m_folder.filePath(QStringLiteral("portrait.pdf"));
    PrintToPdf(preview.printout, portraitPdf, QPageLayout::Portrait);
    QVERIFY(preview.Open([&](PrintPreviewDialog& dialog) {
        PrintPageView& view = dialog.Pages();
        const int pages = view.PageCount();
        dialog.findChild<QToolButton*>(QStringLiteral("Portrait"))->click();
        QCOMPARE(dialog.Printer().pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(view.PageCount(), PageCount(portraitPdf));
        dialog.findChild<QToolButton*>(QStringLiteral("Landscape"))->click();
        QCOMPARE(view.PageCount(), pages);
    }));
}

// "Nyomtatás..." asks through the print dialog, offering every page:
// cancelled, the preview stays; confirmed, every page is printed and the
// preview closes.
void PrintingTest::previewPrintsThroughThePrintDialog() {
    REQUIRE_POPPLER();
    PreviewFixture preview;
    RecordingPrompts& prompts = preview.prompts;
    const QString printed = m_folder.filePath(QStringLiteral("from-preview.pdf"));
    int pages = 0;
    bool printedBy = false;
    QVERIFY(preview.Open(
        [&](PrintPreviewDialog& dialog) {
            pages = dialog.Pages().PageCount();
            auto* print = dialog.findChild<QToolButton*>(QStringLiteral("Print"));
            print->click();
            QCOMPARE(prompts.printDialogs, 1);
            QCOMPARE(prompts.printPageCount, pages);
            QVERIFY(dialog.isVisible());
            prompts.print = [&](QPrinter& printer) {
                printer.setOutputFileName(printed);
                return true;
            };
            print->click();
            QVERIFY(!dialog.isVisible());
        },
        &printedBy));
    QVERIFY(printedBy);
    QCOMPARE(PageCount(printed), pages);
    CheckWholeDocument(printed, preview.grid, pages);
}

// "Oldalbeállítás..." asks through the page setup dialog; the pages are laid
// out again on the paper chosen.
void PrintingTest::previewPageSetup() {
    PreviewFixture preview;
    RecordingPrompts& prompts = preview.prompts;
    QVERIFY(preview.Open([&](PrintPreviewDialog& dialog) {
        PrintPageView& view = dialog.Pages();
        const int landscapePages = view.PageCount();
        auto* setup = dialog.findChild<QToolButton*>(QStringLiteral("PageSetup"));
        setup->click();  // cancelled
        QCOMPARE(prompts.pageSetups, 1);
        QCOMPARE(view.PageCount(), landscapePages);
        prompts.pageSetup = [](QPrinter& printer) {
            printer.setPageSize(QPageSize(QPageSize::A3));
            return true;
        };
        setup->click();
        QCOMPARE(dialog.Printer().pageLayout().pageSize().id(), QPageSize::A3);
        QVERIFY(view.PageCount() < landscapePages);
        QVERIFY(dialog.isVisible());
    }));
}

// The window again, as a new preview: the same window, from page 1, fitted
// to the width, on a printer as the layout asks, the print's file not kept.
// Closed, nothing is printed.
void PrintingTest::previewOpensAfreshTheNextTime() {
    PreviewFixture preview;
    const PrintPreviewDialog* first = nullptr;
    QVERIFY(preview.Open([&](PrintPreviewDialog& dialog) {
        first = &dialog;
        dialog.Pages().ShowPage(3);
        dialog.findChild<QToolButton*>(QStringLiteral("ZoomIn"))->click();
        dialog.findChild<QToolButton*>(QStringLiteral("Portrait"))->click();
        dialog.Printer().setOutputFileName(m_folder.filePath(QStringLiteral("kept.pdf")));
    }));
    bool printed = true;
    QVERIFY(preview.Open(
        [&](PrintPreviewDialog& dialog) {
            QCOMPARE(&dialog, first);
            PrintPageView& view = dialog.Pages();
            QCOMPARE(view.CurrentPage(), 1);
            QCOMPARE(view.FitMode(), PrintPageView::Fit::Width);
            QCOMPARE(view.verticalScrollBar()->value(), 0);
            QCOMPARE(dialog.Printer().pageLayout().orientation(), QPageLayout::Landscape);
            QVERIFY(dialog.Printer().outputFileName().isEmpty());
            QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("Page"))->value(), 1);
            QVERIFY(QTest::qWaitFor([&] { return !view.PagesPainted().empty(); }, 10'000));
            QCOMPARE(view.PagesPainted().front(), 1);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        &printed));
    QVERIFY(!printed);
}

void PrintingTest::pdfMenuItem() {
    REQUIRE_POPPLER();
    WindowFixture window;
    QVERIFY(window.Ready());
    window.PutHolding(0, "Alfa", "1" NB "000", "5,00", "12", "2025.01.01");
    window.PutHolding(2, "Béta", "20" NB "000", "3,00", "6", "2025.02.01");

    // Cancelled: nothing written, nothing computed.
    QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
    QCOMPARE(window.Prompts().pdfDialogs, 1);
    QVERIFY(window.Cell(ColPayout, 0).empty());

    // Written with ".pdf" added, after a recalculation.
    const QString typed = window.FilePath(QStringLiteral("lista"));
    window.Prompts().pdfFileNames = {typed};
    QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
    QVERIFY(window.Prompts().errors.empty());
    QVERIFY(!window.Cell(ColPayout, 0).empty());
    const QStringList lines = Lines(PageText(typed + QStringLiteral(".pdf"), 1));
    QVERIFY(lines.value(0).startsWith(QStringLiteral("Névtelen ")));
    QVERIFY(lines.contains(RowLine(CoreGrid(window.Form()), 0)));
    QVERIFY(lines.contains(RowLine(CoreGrid(window.Form()), 2)));

    // A row left incomplete is reported, and no file is written.
    window.SetCell(ColMonths, 2, "");
    const QString refused = window.FilePath(QStringLiteral("hiányos.pdf"));
    window.Prompts().pdfFileNames = {refused};
    QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
    QCOMPARE(window.Prompts().messages.back(), QStringLiteral("Hiba a(z) 3. sorban!"));
    QVERIFY(!QFile::exists(refused));

    // A folder that does not exist: the error report.
    window.SetCell(ColMonths, 2, "6");
    window.Prompts().pdfFileNames = {window.FilePath(QStringLiteral("nincs/lista.pdf"))};
    QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
    QVERIFY(
        window.Prompts().errors.front().startsWith(QStringLiteral("A fájl nem hozható létre: ")));
}

// The PDF never replaces a file of ours: a copy of the current file, or the
// current file itself through a hard link, under a PDF's name.
void PrintingTest::pdfKeepsOwnFiles() {
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenDataFile(window, {{"Alfa", "1" NB "000", "5,00", "12", "2025.01.01"}}));
    const QString current = window.FilePath(QStringLiteral("reg.dat"));
    const std::vector<char> dataFile = ReadBytes(current);
    const QString copy = window.FilePath(QStringLiteral("másolat.pdf"));
    const QString link = window.FilePath(QStringLiteral("link.pdf"));
    QVERIFY(QFile::copy(current, copy));
    std::filesystem::create_hard_link(ToPath(current), ToPath(link));

    for (const QString& target : {copy, link}) {
        window.Prompts().errors.clear();
        window.Prompts().pdfFileNames = {target};
        QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
        QCOMPARE(window.Prompts().errors, OwnFileReport(target));
        QCOMPARE(ReadBytes(target), dataFile);
    }
    QCOMPARE(ReadBytes(current), dataFile);
}

// The PDF of a protected register is its owner's alone; of an open register
// it has the default rights of a new file.
void PrintingTest::pdfOfAProtectedRegisterIsPrivate() {
    const struct Umask {
        mode_t kept = ::umask(022);
        ~Umask() { ::umask(kept); }
    } umask;
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenDataFile(window, {{"Alfa", "1" NB "000", "5,00", "12", "2025.01.01"}}, "titok"));
    for (const bool protectedFile : {true, false}) {
        Files(window.Form()).PasswordSet = protectedFile;
        const QString pdf = window.FilePath(protectedFile ? QStringLiteral("védett.pdf")
                                                          : QStringLiteral("nyílt.pdf"));
        window.Prompts().pdfFileNames = {pdf};
        QVERIFY(Trigger(window.Form(), "ExportlsPDFbe1"));
        QCOMPARE(window.Prompts().errors, std::vector<QString>{});
        QCOMPARE(std::filesystem::status(ToPath(pdf)).permissions(),
                 protectedFile ? std::filesystem::perms(0600) : std::filesystem::perms(0644));
    }
}

void PrintingTest::printMenuItem() {
    REQUIRE_POPPLER();
    WindowFixture window;
    QVERIFY(window.Ready());
    window.PutHolding(0, "Alfa", "1" NB "000", "5,00", "12", "2025.01.01");

    // Closed without printing, over the window, on a printer as the
    // register's layout asks.
    QPageLayout layout;
    QWidget* over = nullptr;
    {
        const ModalAnswer<PrintPreviewDialog> close([&](PrintPreviewDialog* dialog) {
            layout = dialog->Printer().pageLayout();
            over = dialog->parentWidget();
            dialog->reject();
        });
        QVERIFY(Trigger(window.Form(), "Nyomtats1"));
        QVERIFY(close.answered());
    }
    QCOMPARE(over, &window.Form());
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QVERIFY(!window.Cell(ColPayout, 0).empty());

    // Printed through the print dialog, here to a PDF file.
    const QString printed = window.FilePath(QStringLiteral("nyomtatott.pdf"));
    window.Prompts().print = [&](QPrinter& printer) {
        printer.setOutputFileName(printed);
        return true;
    };
    {
        const ModalAnswer<PrintPreviewDialog> print([](PrintPreviewDialog* dialog) {
            dialog->findChild<QToolButton*>(QStringLiteral("Print"))->click();
        });
        QVERIFY(Trigger(window.Form(), "Nyomtats1"));
        QVERIFY(print.answered());
    }
    QCOMPARE(window.Prompts().printDialogs, 1);
    QVERIFY(window.Prompts().errors.empty());
    QCOMPARE(PageCount(printed), 1);
    const QStringList lines = Lines(PageText(printed, 1));
    QVERIFY(lines.contains(RowLine(CoreGrid(window.Form()), 0)));
    QVERIFY(lines.contains(QStringLiteral("Tételek száma: 1 db")));

    // A row left incomplete is reported before the preview opens.
    window.SetCell(ColStart, 0, "");
    const ModalAnswer<PrintPreviewDialog> none(
        [](PrintPreviewDialog* dialog) { dialog->reject(); });
    QVERIFY(Trigger(window.Form(), "Nyomtats1"));
    QCOMPARE(window.Prompts().messages.back(), QStringLiteral("Hiba a(z) 1. sorban!"));
    QVERIFY(!none.answered());
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
