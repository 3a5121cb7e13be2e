// SPDX-License-Identifier: GPL-3.0-or-later
// "Adatok" → "Adóév..." in the window: the lines of the core's TaxYears summed
// by year, with each year's rates under it in a register of our own form and
// without them in a data file's, every year or the one typed.

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <map>

#include "GuiTestSupport.h"
#include "dialogs/TaxYearDialog.h"
#include "register/CellFormat.h"
#include "register/Valuation.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

QString Line(const QString& label, const TaxYearLine& sums) {
    return QStringList{label, QString::number(sums.count),
                       QString::fromStdString(FormatMoney(sums.gross)),
                       QString::fromStdString(FormatMoney(sums.tax)),
                       QString::fromStdString(FormatMoney(sums.net))}
        .join(QLatin1Char('|'));
}

// What the window is to list of the core's lines by year and rate: each
// year's sums, followed, `withRates`, by its lines as TaxYears gives them.
QStringList ExpectedLines(const std::vector<TaxYearLine>& lines, bool withRates, int onlyYear) {
    std::map<int, TaxYearLine> years;
    for (const TaxYearLine& line : lines) {
        TaxYearLine& sums = years[line.year];
        sums.count += line.count;
        sums.gross += line.gross;
        sums.tax += line.tax;
        sums.net += line.net;
    }
    QStringList out;
    for (const auto& [year, sums] : years) {
        if (onlyYear != 0 && year != onlyYear) {
            continue;
        }
        out << Line(QString::number(year), sums);
        for (const TaxYearLine& line : lines) {
            if (withRates && line.year == year) {
                out << Line(QStringLiteral("%1 (%2 %)")
                                .arg(year)
                                .arg(QString::fromStdString(FormatInterest(line.taxHundredths))),
                            line);
            }
        }
    }
    return out;
}

}  // namespace

class TaxYearWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void theCoresLinesByYear_data();
    void theCoresLinesByYear();
};

void TaxYearWindowTest::theCoresLinesByYear_data() {
    QTest::addColumn<bool>("registerFile");
    QTest::addColumn<int>("lineCount");
    // Béta pays out in 2024, Alfa and Gamma in 2025.
    QTest::newRow("data file: a line per year") << false << 2;
    // Alfa's own 0 % apart from Gamma's register rate: 2024 and its rate,
    // 2025 and its two.
    QTest::newRow("register file: each year's rates under it") << true << 5;
}

void TaxYearWindowTest::theCoresLinesByYear() {
    QFETCH(bool, registerFile);
    QFETCH(int, lineCount);
    WindowFixture window({}, [] { return EncodeDate(2024, 7, 15); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    UserSettings(form).InterestTaxPercent = 15;
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    if (registerFile) {
        window.Prompts().saveFileNames.push_back(window.FilePath(QStringLiteral("sajat")));
        window.Prompts().saveFilters.push_back(kRegisterFileSaveFilter);
        QVERIFY(Trigger(form, "Mentsmsknt1"));
        QCOMPARE(Files(form).Form, FileForm::RegisterFile);
        window.SetCell(ColTax, 0, "0,00");
    }

    std::vector<TaxYearLine> core;
    QStringList every, typed, unreadable, cleared;
    QString note;
    ModalAnswer<TaxYearDialog> answer([&](TaxYearDialog* dialog) {
        // The window has recalculated before it opened.
        core = TaxYears(CoreGrid(form), 15, 2024);
        every = ListedLines(dialog, "TaxYearList");
        auto* year = dialog->findChild<QLineEdit*>(QStringLiteral("TaxYearEdit"));
        QCOMPARE(year->text(), QString());
        QTest::keyClicks(year, QStringLiteral("2025"));
        typed = ListedLines(dialog, "TaxYearList");
        QTest::keyClicks(year, QStringLiteral("x"));
        unreadable = ListedLines(dialog, "TaxYearList");
        note = dialog->findChild<QLabel*>(QStringLiteral("TaxYearNote"))->text();
        year->clear();
        QTest::keyClick(year, Qt::Key_Space);
        cleared = ListedLines(dialog, "TaxYearList");
        dialog->reject();
    });
    QVERIFY(Trigger(form, "Advt1"));
    QVERIFY(answer.answered());

    QCOMPARE(every.size(), lineCount);
    QCOMPARE(every, ExpectedLines(core, registerFile, 0));
    QCOMPARE(typed, ExpectedLines(core, registerFile, 2025));
    QVERIFY(typed.size() < every.size());
    QCOMPARE(unreadable, QStringList());
    QVERIFY(!note.isEmpty());
    QCOMPARE(cleared, every);
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
}

QTEST_MAIN(TaxYearWindowTest)
#include "TaxYearWindowTest.moc"
