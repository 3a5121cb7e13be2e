// The payouts window as its command opens it: the table and the chart for
// each choice of months, the matured holdings first, a click that moves the
// grid's cursor, the checks and errors before it opens, the keyboard; and
// the maturing list alone after a file is opened.

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "dialogs/PayoutsDialog.h"
#include "register/ConversionError.h"
#include "register/Register.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/SampleRegister.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;
using valdorinka::test::ModalAnswer;

namespace {

// With the sample, the two holdings of 2025.01.01 have matured before it.
const DayNumber kFebruary = test::Day(2025, 2, 15);
// The two of 2025.01.01 mature within 30 days; the one of 2025.06.01 does not.
const DayNumber kDecember = test::Day(2024, 12, 10);

QStringList Line(const QTableWidget* table, int line) {
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(line, column);
        texts.append(item != nullptr ? item->text() : u"<none>"_s);
    }
    return texts;
}

QTableWidget* Table(QDialog* dialog, const char* name) {
    return dialog->findChild<QTableWidget*>(QString::fromLatin1(name));
}

int BarCount(QDialog* dialog) {
    const auto* view = dialog->findChild<QChartView*>(u"PayoutChart"_s);
    const auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    return series != nullptr && series->count() == 1 ? series->barSets()[0]->count() : -1;
}

void ClickLine(QTableWidget* table, int line) {
    const QRect place = table->visualItemRect(table->item(line, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
}

// Opens the window over `grid` and hands it to `check`, then closes it;
// false when no window opened.
bool WithWindow(RegisterGrid& grid, DayNumber today, const std::function<void(QDialog*)>& check) {
    ModalAnswer<PayoutsDialog> answer([&](PayoutsDialog* dialog) {
        check(dialog);
        dialog->accept();
    });
    Vrhatkifizetsek1Click(nullptr, grid, today);
    return answer.answered();
}

}  // namespace

class PayoutsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void tableAndChartForEachChoice();
    void clickSelectsTheFirstHoldingOfALine();
    void maturingList();
    void refusalsAndErrorsOpenNothing();
    void keyboard();
    void maturingAfterOpen();
};

void PayoutsDialogTest::tableAndChartForEachChoice() {
    RegisterGrid grid;
    test::FillSample(grid);
    const bool opened = WithWindow(grid, kFebruary, [](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), u"Várható kifizetések"_s);
        QTableWidget* table = Table(dialog, "Schedule");
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 13);
        QCOMPARE(BarCount(dialog), 13);
        QCOMPARE(Line(table, 0), QStringList({u"Lejárt"_s, u"2"_s, u"1\u00A0500\u00A0000"_s,
                                              u"55\u00A0000"_s, u"1\u00A0555\u00A0000"_s}));
        QCOMPARE(Line(table, 1), QStringList({u"2025.02"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(Line(table, 5), QStringList({u"2025.06"_s, u"1"_s, u"2\u00A0000\u00A0000"_s,
                                              u"20\u00A0000"_s, u"2\u00A0020\u00A0000"_s}));
        QCOMPARE(table->item(12, 0)->text(), u"2026.01"_s);
        for (int column = 1; column < 5; ++column) {
            QVERIFY(table->item(0, column)->textAlignment() & Qt::AlignRight);
        }
        QVERIFY(QFontInfo(table->font()).fixedPitch());

        auto* months = dialog->findChild<QComboBox*>(u"Months"_s);
        const struct {
            int choice;
            int lines;
            QString last;
        } choices[] = {{2, 61, u"2030.01"_s}, {1, 25, u"2027.01"_s}, {0, 13, u"2026.01"_s}};
        for (const auto& c : choices) {
            months->setCurrentIndex(c.choice);
            QCOMPARE(table->rowCount(), c.lines);
            QCOMPARE(BarCount(dialog), c.lines);
            QCOMPARE(table->item(0, 0)->text(), u"Lejárt"_s);
            QCOMPARE(table->item(c.lines - 1, 0)->text(), c.last);
        }
    });
    QVERIFY(opened);
}

void PayoutsDialogTest::clickSelectsTheFirstHoldingOfALine() {
    RegisterGrid grid;
    test::FillSample(grid);
    // Row 2 copied to row 5: the June line's first holding is still row 2.
    for (int column = 1; column <= 8; ++column) {
        grid.SetCell(column, 5, grid.Cell(column, 2));
    }
    grid.SetCursor({ColPayout, 7});
    grid.SetTopRow(4);
    const bool opened = WithWindow(grid, kDecember, [&](QDialog* dialog) {
        QTableWidget* table = Table(dialog, "Schedule");
        QCOMPARE(table->item(6, 0)->text(), u"2025.06"_s);
        ClickLine(table, 0);  // December: nothing matures
        QCOMPARE(grid.Cursor(), (CellPos{ColPayout, 7}));
        QCOMPARE(grid.TopRow(), 4);
        ClickLine(table, 6);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 2}));
        QCOMPARE(grid.TopRow(), 2);
        // Enter on a line does what a click does.
        table->setFocus();
        table->setCurrentCell(1, 0);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 0}));
        QCOMPARE(grid.TopRow(), 0);
        ClickLine(Table(dialog, "Maturing"), 1);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 1}));
    });
    QVERIFY(opened);
}

void PayoutsDialogTest::maturingList() {
    RegisterGrid grid;
    test::FillSample(grid);
    const struct {
        DayNumber today;
        QList<QStringList> lines;
    } cases[] = {
        {kDecember,
         {{u"Kincstárjegy"_s, u"2025.01.01"_s, u"1\u00A0036\u00A0600"_s},
          {u"Betét"_s, u"2025.01.01"_s, u"518\u00A0400"_s}}},
        // Matured long ago counts; 2025.06.01 is the 31st day after 2025.05.01.
        {test::Day(2025, 5, 1),
         {{u"Kincstárjegy"_s, u"2025.01.01"_s, u"1\u00A0036\u00A0600"_s},
          {u"Betét"_s, u"2025.01.01"_s, u"518\u00A0400"_s}}},
        {test::Day(2024, 12, 1), {}},
    };
    for (const auto& c : cases) {
        const bool opened = WithWindow(grid, c.today, [&](QDialog* dialog) {
            QTableWidget* list = Table(dialog, "Maturing");
            QCOMPARE(list->rowCount(), c.lines.size());
            for (int line = 0; line < list->rowCount(); ++line) {
                QCOMPARE(Line(list, line), c.lines[line]);
            }
        });
        QVERIFY(opened);
    }
}

void PayoutsDialogTest::refusalsAndErrorsOpenNothing() {
    RegisterGrid partly;
    test::FillSample(partly);
    partly.SetCell(ColName, 3, "Félig");
    QVERIFY(!WithWindow(partly, kDecember, [](QDialog*) {}));
    QCOMPARE(partly.Messages(), std::vector<std::string>{"Hiba a(z) 4. sorban!"});

    // Thrown for the command's boundary to report, before anything shows.
    for (const int column : {ColMaturity, ColPayout, ColYield}) {
        RegisterGrid grid;
        test::FillSample(grid);
        grid.SetCell(column, 2, "x");
        ModalAnswer<PayoutsDialog> answer([](PayoutsDialog* dialog) { dialog->reject(); });
        QVERIFY_THROWS_EXCEPTION(ConversionError, Vrhatkifizetsek1Click(nullptr, grid, kDecember));
        QVERIFY2(!answer.answered(), qPrintable(QString::number(column)));
    }
}

void PayoutsDialogTest::keyboard() {
    RegisterGrid grid;
    test::FillSample(grid);
    PayoutsDialog dialog(grid, kDecember);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QWidget*> order = {dialog.findChild<QComboBox*>(u"Months"_s),
                                   Table(&dialog, "Schedule"), Table(&dialog, "Maturing"),
                                   dialog.findChild<QPushButton*>(u"Button1"_s)};
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), order[0]);
    // Tab goes round the controls in the order of the layout.
    for (int k = 0; k < order.size(); ++k) {
        QVERIFY(order[k] != nullptr);
        QVERIFY(!order[k]->accessibleName().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[(k + 1) % order.size()]);
    }
    // Down on the choice moves to 24 months.
    QTest::keyClick(order[0], Qt::Key_Down);
    QCOMPARE(Table(&dialog, "Schedule")->rowCount(), 24);
    QTest::keyClick(Table(&dialog, "Schedule"), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void PayoutsDialogTest::maturingAfterOpen() {
    RegisterGrid grid;
    test::FillSample(grid);
    int shown = 0;
    ModalAnswer<PayoutsDialog> answer([&](PayoutsDialog* dialog) {
        ++shown;
        QCOMPARE(dialog->windowTitle(), u"Lejáró tételek"_s);
        QVERIFY(Table(dialog, "Schedule") == nullptr);
        QCOMPARE(Table(dialog, "Maturing")->rowCount(), 2);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(ShowMaturingAfterOpen(nullptr, grid, kDecember));
    QCOMPARE(shown, 1);

    // Nothing within 30 days, or a cell that can't be read: no window, no error.
    QVERIFY(!ShowMaturingAfterOpen(nullptr, grid, test::Day(2024, 12, 1)));
    grid.SetCell(ColPayout, 0, "x");
    QVERIFY(!ShowMaturingAfterOpen(nullptr, grid, kDecember));
    RegisterGrid empty;
    QVERIFY(!ShowMaturingAfterOpen(nullptr, empty, kDecember));
}

QTEST_MAIN(PayoutsDialogTest)
#include "PayoutsDialogTest.moc"
