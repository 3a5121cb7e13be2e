// SPDX-License-Identifier: GPL-3.0-or-later
// The details of the holdings (columns 9 to 13) in the window: shown after
// "Kifizetés" with their header buttons, every column as wide as without them
// at the initial width, the keys reaching the last shown column; and gone
// again, down to the nine columns of the data file form.

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/ColumnWidths.h"
#include "dialogs/GuaranteeDialog.h"
#include "dialogs/ValueDialog.h"
#include "register/CellFormat.h"
#include "register/Valuation.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

// Drives a main window through its detail columns: showing and hiding them, moving by keys,
// typing, sorting, and the two dialogs that read them. Each slot builds its own WindowFixture and
// the class holds no data, so the cases do not depend on their order. Input goes in as key
// presses, clicks, menu actions or cells set directly, and results are read back from the grid,
// the header buttons or a dialog's widgets. Where a command opens a modal dialog, a ModalAnswer is
// set up before the command, and its callback reads the dialog and closes it.
class DetailColumnsTest : public QObject {
    Q_OBJECT

  private slots:
    void shownAfterThePayoutAndHiddenAgain();
    void keysReachTheLastShownColumn();
    void typedDetailsAreCheckedAndAKindProposesItsRate_data();
    void typedDetailsAreCheckedAndAKindProposesItsRate();
    void theKindsEditorOffersEveryKind();
    void aDetailsButtonAndItemSortByIt();
    void depositsPerBankAndOwnerAgainstTheGuarantee();
    void theValueOnADay();
};

void DetailColumnsTest::shownAfterThePayoutAndHiddenAgain() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    // The reference for the width loop below, so it has to be taken while the form still has its
    // width without the details. It is indexed by column number.
    const std::array<int, GridColCount> before = ColumnWidthsFor(form.width());

    // As wide as the screen allows (the offscreen screen is narrower than the
    // detailed window); here made as wide as a wider screen would.
    form.ShowDetails(true);
    // Columns count from 0, the row numbers' column included, so the last index plus one is the
    // count.
    QCOMPARE(form.Model()->columnCount(), LastDetailColumn + 1);
    const int screenWidth = form.screen()->availableGeometry().width();
    // The detailed width, cut to the screen but never below the initial width. With an initial
    // width of 800 and a detailed one of 1300, a screen of 1000 gives 1000 and a screen of 700
    // gives 800.
    QCOMPARE(form.minimumWidth(),
             std::max(TForm1::kInitialWidth, std::min(kDetailedWindowWidth, screenWidth)));
    QCOMPARE(form.width(), form.minimumWidth());
    form.resize(kDetailedWindowWidth, form.height());
    // The new size may arrive only after events are handled; this waits for it, because the column
    // widths checked next depend on it.
    QTRY_COMPARE(form.width(), kDetailedWindowWidth);
    TStringGrid& grid = window.Grid1();
    // Every column keeps its width at the initial window's scale.
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        // One pixel of difference is allowed, for the rounding when widths are scaled to the
        // window.
        QVERIFY2(std::abs(grid.ColWidth(column) - before[static_cast<std::size_t>(column)]) <= 1,
                 qPrintable(QString::number(column)));
    }
    // The buttons stand side by side over their columns, the blank last.
    int right = form.HeaderButtons()[ColPayout]->geometry().right();
    // `right` carries the right edge of the previous button from step to step, starting at the
    // payout's, so a gap or an overlap anywhere in the row fails at the column where it occurs.
    for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
        // The detail buttons are an array of their own that starts at 0, hence the shift by
        // FirstDetailColumn.
        QPushButton* button =
            form.DetailButtons()[static_cast<std::size_t>(column - FirstDetailColumn)];
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(),
                 QString::fromUtf8(ColumnTitle(column).data(),
                                   static_cast<qsizetype>(ColumnTitle(column).size())));
        // QRect::right() is the last pixel inside, x + width - 1. A button at x 100 with a width
        // of 50 ends at 149, and its neighbour starts at 150.
        QCOMPARE(button->x(), right + 1);
        QCOMPARE(button->width(), grid.ColWidth(column) + 1);
        right = button->geometry().right();
    }
    // The last header button follows whatever column is shown last: the note here, and the payout
    // again once the details are hidden.
    QCOMPARE(form.HeaderButtons()[TForm1::kHeaderButtonCount - 1]->x(), right + 1);
    // The columns fill the grid: nothing to scroll sideways.
    QTRY_VERIFY(!grid.horizontalScrollBar()->isVisible());

    form.ShowDetails(false);
    QCOMPARE(form.Model()->columnCount(), GridColCount);
    for (QPushButton* button : form.DetailButtons()) {
        QVERIFY(!button->isVisible());
    }
    // The minimum has to shrink as well, or the window could not be made narrow again after the
    // details are gone.
    QCOMPARE(form.minimumWidth(), TForm1::kInitialWidth);
    QCOMPARE(form.HeaderButtons()[TForm1::kHeaderButtonCount - 1]->x(),
             form.HeaderButtons()[ColPayout]->geometry().right() + 1);
}

// Checks that End, Tab and Backtab go by the columns shown at the moment, not by a fixed last
// column. The same key in the same row ends on the payout without the details and on the note with
// them.
void DetailColumnsTest::keysReachTheLastShownColumn() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    window.PlaceCursor(ColName, 3);
    window.Key(Qt::Key_End);
    QCOMPARE(window.Current(), (CellPos{ColPayout, 3}));

    form.ShowDetails(true);
    window.PlaceCursor(ColName, 3);
    window.Key(Qt::Key_End);
    QCOMPARE(window.Current(), (CellPos{ColNote, 3}));
    // Tab on the last shown column goes on to the name in the next row, skipping the number
    // column, and Backtab takes the same way back.
    window.Key(Qt::Key_Tab);
    QCOMPARE(window.Current(), (CellPos{ColName, 4}));
    window.Key(Qt::Key_Backtab);
    QCOMPARE(window.Current(), (CellPos{ColNote, 3}));

    // Back to the nine columns, a cursor on a detail goes to the payout.
    form.ShowDetails(false);
    QCOMPARE(window.Current(), (CellPos{ColPayout, 3}));
}

// A row holds the start date, the tax cell as it was, the text typed as the kind, and the kind and
// tax expected after Enter. The kind may be typed in lower case; the cell then shows the list's
// spelling.
void DetailColumnsTest::typedDetailsAreCheckedAndAKindProposesItsRate_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("taxBefore");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tax");
    QTest::newRow("deposit from 2023-07-01") << "2024.01.15"
                                             << ""
                                             << "betét"
                                             << "Betét"
                                             << "28,00";
    // One day before the limit named in the row above. The rate follows the holding's start and
    // not the test's clock, which stands in 2027 and would give 28,00.
    QTest::newRow("deposit before") << "2023.06.30"
                                    << ""
                                    << "Betét"
                                    << "Betét"
                                    << "15,00";
    QTest::newRow("government security") << "2024.01.15"
                                         << ""
                                         << "állampapír"
                                         << "Állampapír"
                                         << "0,00";
    // With no start the clock's day, 2027-01-03, decides, and that lies after the limit.
    QTest::newRow("no start yet: today's rate") << ""
                                                << ""
                                                << "kötvény"
                                                << "Kötvény"
                                                << "28,00";
    QTest::newRow("a rate of the holding's own stays") << "2024.01.15"
                                                       << "10,00"
                                                       << "Betét"
                                                       << "Betét"
                                                       << "10,00";
    QTest::newRow("no kind: refused, nothing proposed") << "2024.01.15"
                                                        << ""
                                                        << "részvény"
                                                        << ""
                                                        << "";
}

void DetailColumnsTest::typedDetailsAreCheckedAndAKindProposesItsRate() {
    QFETCH(QString, start);
    QFETCH(QString, taxBefore);
    QFETCH(QString, typed);
    QFETCH(QString, kind);
    QFETCH(QString, tax);
    // The second argument is the window's clock. Fixing it keeps the row without a start from
    // depending on the day the test runs.
    WindowFixture window({}, [] { return EncodeDate(2027, 1, 3); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    form.ShowDetails(true);
    // The start and the tax go in before the kind, since the proposal is made from them when the
    // kind is entered.
    window.SetCell(ColStart, 2, start.toStdString());
    window.SetCell(ColTax, 2, taxBefore.toStdString());
    window.PlaceCursor(ColKind, 2);
    window.Type(typed);
    window.Key(Qt::Key_Return);
    QCOMPARE(window.CellQ(ColKind, 2), kind);
    QCOMPARE(window.CellQ(ColTax, 2), tax);
    // A refusal tells the user exactly once, and an accepted kind says nothing.
    QCOMPARE(window.Prompts().messages.size(), std::size_t{kind.isEmpty() ? 1U : 0U});
    // A refused kind or a kept rate leaves no pair of changes, so there is nothing for the undo
    // check below to show.
    if (kind.isEmpty() || !taxBefore.isEmpty()) {
        return;
    }
    // The kind and the rate it proposed are one step.
    QVERIFY(Trigger(form, "Visszavons1"));
    // One undo has to empty both cells. Recorded as two steps, it would take back just one of them
    // and leave the other standing.
    QCOMPARE(window.CellQ(ColKind, 2), QString());
    QCOMPARE(window.CellQ(ColTax, 2), QString());
}

void DetailColumnsTest::theKindsEditorOffersEveryKind() {
    WindowFixture window;
    QVERIFY(window.Ready());
    window.Form().ShowDetails(true);
    window.PlaceCursor(ColKind, 0);
    window.Key(Qt::Key_F2);
    QVERIFY(window.Grid1().EditorMode());
    // The cast gives null when the focus is on something other than a line edit, so a missing
    // editor fails the next check instead of crashing.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && editor->completer());
    QTRY_VERIFY(editor->completer()->popup()->isVisible());
    QStringList offered;
    // completionCount() covers the entries that match the typed prefix. Nothing is typed yet, so
    // the whole list comes out, and the comparison below also fixes its order.
    for (int row = 0; row < editor->completer()->completionCount(); ++row) {
        editor->completer()->setCurrentRow(row);
        offered << editor->completer()->currentCompletion();
    }
    QCOMPARE(offered, (QStringList{QStringLiteral("Betét"), QStringLiteral("Állampapír"),
                                   QStringLiteral("Kötvény"), QStringLiteral("Egyéb")}));
    // A free-text detail offers nothing.
    window.Key(Qt::Key_Escape);
    window.PlaceCursor(ColBank, 0);
    window.Key(Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The editor is fetched again after the move. A completer left over from the kind's editor
    // would fail here.
    QVERIFY(editor && !editor->completer());
}

void DetailColumnsTest::aDetailsButtonAndItemSortByIt() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    // The menu item for a detail is hidden as long as its column is.
    QVERIFY(!Item(form, "Bank1")->isVisible());
    form.ShowDetails(true);
    QVERIFY(Item(form, "Bank1")->isVisible() && Item(form, "Bank1")->isEnabled());
    const char* banks[] = {"OTP", "Erste", "K&H"};
    for (int row = 0; row < 3; ++row) {
        window.SetCell(ColBank, row, banks[row]);
    }
    // The rows stand as OTP, Erste, K&H before the click, so an ascending sort has to move every
    // one of them.
    form.DetailButtons()[ColBank - FirstDetailColumn]->click();
    QCOMPARE(
        window.Cell(ColBank, 0) + "," + window.Cell(ColBank, 1) + "," + window.Cell(ColBank, 2),
        std::string("Erste,K&H,OTP"));
    // The holdings moved with their banks, and the sort is one step.
    QCOMPARE(window.Cell(ColName, 0), std::string("Béta"));
    // The undo item's caption names the step it would take back, so it shows that the sort came
    // last, after the cells set above.
    QCOMPARE(Caption(Item(form, "Visszavons1")), QStringLiteral("Visszavonás: Rendezés"));
    QVERIFY(Trigger(form, "Tulajdonos1"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
}

void DetailColumnsTest::depositsPerBankAndOwnerAgainstTheGuarantee() {
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    form.ShowDetails(true);
    // Alfa and Béta: deposits of Anna at OTP (1 052 500 + 253 750 Ft paid
    // out); Gamma: a government security, never counted.
    const char* kinds[] = {"Betét", "Betét", "Állampapír"};
    // The bank and the owner are the same in the three rows, so only the kind can keep Gamma out
    // of the sum.
    for (int row = 0; row < 3; ++row) {
        window.SetCell(ColKind, row, kinds[row]);
        window.SetCell(ColBank, row, "OTP");
        window.SetCell(ColOwner, row, "Anna");
    }
    QStringList rows;
    QString note;
    // Each reading replaces the one before, so what is compared after the dialog closes is the
    // list as it stood once the rate was typed.
    const auto readList = [&rows](GuaranteeDialog* dialog) {
        rows = ListedLines(dialog, "GuaranteeList");
    };
    ModalAnswer<GuaranteeDialog> first([&](GuaranteeDialog* dialog) {
        readList(dialog);
        auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("EuroRateEdit"));
        QTest::keyClicks(rate, QStringLiteral("10"));  // 10 Ft: 130 625 euro, over the limit
        readList(dialog);
        note = dialog->findChild<QLabel*>(QStringLiteral("GuaranteeNote"))->text();
        dialog->reject();
    });
    QVERIFY(Trigger(form, "Bankstulajdonosszerint1"));
    QVERIFY(first.answered());
    // Two deposits make one line: 1 000 000 + 250 000 = 1 250 000 face value, 1 052 500 + 253 750
    // = 1 306 250 paid out, and at 10 Ft to the euro 130 625, marked as over the limit.
    QCOMPARE(rows,
             QStringList{QStringLiteral("OTP|Anna|2|1") + QString::fromUtf8(test::kNbsp.c_str()) +
                         "250" + QString::fromUtf8(test::kNbsp.c_str()) + "000|1" +
                         QString::fromUtf8(test::kNbsp.c_str()) + "306" +
                         QString::fromUtf8(test::kNbsp.c_str()) + "250|130" +
                         QString::fromUtf8(test::kNbsp.c_str()) + "625|igen"});
    QVERIFY(note.contains(QStringLiteral("állampapírok nem szerepelnek")));

    // The rate stays the register's: the next window opens with it.
    QString shownRate;
    ModalAnswer<GuaranteeDialog> second([&](GuaranteeDialog* dialog) {
        shownRate = dialog->findChild<QLineEdit*>(QStringLiteral("EuroRateEdit"))->text();
        dialog->reject();
    });
    QVERIFY(Trigger(form, "Bankstulajdonosszerint1"));
    // Typed as "10" and shown with two decimals, so the value was taken over as a number and not
    // as the text.
    QCOMPARE(shownRate, QStringLiteral("10,00"));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
}

// "Érték adott napon...": the window shows what the core values each holding
// at on the day given, today first, then on a day typed, in rows as high as
// the grid's.
void DetailColumnsTest::theValueOnADay() {
    WindowFixture window({}, [] { return EncodeDate(2024, 7, 15); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));
    const auto lines = [](ValueDialog* dialog) { return ListedLines(dialog, "ValueList"); };
    // Builds the expected lines from the core's own valuation, so this test covers what the dialog
    // shows and not whether the valuation is right. Each line is name, face value, accrued and
    // value, joined by bars as ListedLines gives them.
    const auto expected = [&window, &form](DayNumber day) {
        QStringList out;
        const Valuation valuation = ValueHoldings(CoreGrid(form), day);
        const auto line = [](const QString& name, const HoldingValue& value) {
            return QStringList{name, QString::fromStdString(FormatMoney(value.faceValue)),
                               QString::fromStdString(FormatMoney(value.accrued)),
                               QString::fromStdString(FormatMoney(value.value))}
                .join(QLatin1Char('|'));
        };
        for (const HoldingValue& holding : valuation.holdings) {
            // A valued holding carries its grid row instead of its name, so the name is looked up
            // there.
            out << line(window.CellQ(ColName, holding.row), holding);
        }
        out << line(QStringLiteral("Összesen"), valuation.total);
        return out;
    };
    QStringList today, typed;
    int rowHeight = 0;
    ModalAnswer<ValueDialog> answer([&](ValueDialog* dialog) {
        today = lines(dialog);
        // Read inside the callback, because the dialog and its table may be gone once the command
        // returns.
        rowHeight = dialog->findChild<QTableWidget*>(QStringLiteral("ValueList"))->rowHeight(0);
        auto* day = dialog->findChild<QLineEdit*>(QStringLiteral("ValueDayEdit"));
        // The field opens with today's date in it; without clearing it the typed keys would be
        // added to that.
        day->clear();
        QTest::keyClicks(day, QStringLiteral("2025.01.15"));
        typed = lines(dialog);
        dialog->reject();
    });
    QVERIFY(Trigger(form, "rtkadottnapon1"));
    QVERIFY(answer.answered());
    // Three holdings and the line of totals.
    QCOMPARE(today.size(), 4);
    QCOMPARE(today, expected(EncodeDate(2024, 7, 15)));
    QCOMPARE(typed, expected(EncodeDate(2025, 1, 15)));
    // Proves that the two days give different lines; otherwise the comparison for the typed day
    // would pass even if typing had no effect.
    QVERIFY(today != typed);
    // Its rows are as high as the grid's.
    QCOMPARE(rowHeight, window.Grid1().rowHeight(0));
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
}

QTEST_MAIN(DetailColumnsTest)
#include "DetailColumnsTest.moc"
