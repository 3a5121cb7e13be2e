// SPDX-License-Identifier: GPL-3.0-or-later
// The payouts window as its command opens it: the table and the chart for
// each choice of months, the matured holdings first, a click that moves the
// grid's cursor, the checks and errors before it opens, the keyboard; and
// the maturing list alone after a file is opened.

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>

#include "dialogs/DialogCommands.h"
#include "dialogs/MaturingDialog.h"
#include "dialogs/PayoutsDialog.h"
#include "register/Register.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/RecordingPrompts.h"
#include "tests/dialogs/SampleRegister.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;
using valdorinka::test::ModalAnswer;

namespace {

// With the sample, the two holdings of 2025.01.01 have matured before it.
const DayNumber kFebruary = test::Day(2025, 2, 15);
// The two of 2025.01.01 mature within 30 days; the one of 2025.06.01 does not.
const DayNumber kDecember = test::Day(2024, 12, 10);

// Finds a table by its object name. A window without that table gives null, which
// maturingAfterOpen uses to tell the maturing list alone from the full window; the helpers below
// take the result unchecked.
QTableView* Table(QDialog* dialog, const char* name) {
    return dialog->findChild<QTableView*>(QString::fromLatin1(name));
}

int Lines(const QTableView* table) {
    return table->model()->rowCount();
}

// Reads the model rather than the view, so scrolling doesn't matter. An index outside the table
// gives an invalid QVariant, whose text is empty.
QVariant Cell(const QTableView* table, int line, int column, int role = Qt::DisplayRole) {
    return table->model()->index(line, column).data(role);
}

QStringList Titles(const QTableView* table) {
    QStringList titles;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        titles.append(table->model()->headerData(column, Qt::Horizontal).toString());
    }
    return titles;
}

// Lines are compared as the user reads them, grouping included: the amounts hold no-break spaces
// (U+00A0) between their groups of three digits.
QStringList Line(const QTableView* table, int line) {
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        texts.append(Cell(table, line, column).toString());
    }
    return texts;
}

// The heights of the chart's bars, one for each line of the table.
QList<qreal> Bars(QDialog* dialog) {
    const auto* view = dialog->findChild<QChartView*>(u"PayoutChart"_s);
    // value(0) is null for a chart without series and the cast passes null on, so the check below
    // covers both that and a first series of another type.
    const auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    // Any other shape gives an empty list, so a test comparing the number of bars fails there
    // instead of reading a bar set that doesn't exist.
    if (series == nullptr || series->count() != 1) {
        return {};
    }
    QList<qreal> heights;
    for (int k = 0; k < series->barSets()[0]->count(); ++k) {
        heights.append(series->barSets()[0]->at(k));
    }
    return heights;
}

// The labels that the chart draws under its bars, left to right: their
// texts as shown and their places in the scene.
struct DrawnLabel {
    QString text;
    // The bounding rectangle in scene coordinates: a label turned by 90 degrees counts with the
    // room it takes after turning.
    QRectF place;
};
std::vector<DrawnLabel> DrawnMonthLabels(QDialog* dialog) {
    auto* view = dialog->findChild<QChartView*>(u"PayoutChart"_s);
    // The plot area is given in the chart's own coordinates, so it is mapped to the scene before
    // label positions are compared with it.
    const qreal bottom =
        view->chart()->mapToScene(view->chart()->plotArea()).boundingRect().bottom();
    std::vector<DrawnLabel> drawn;
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* label = dynamic_cast<QGraphicsTextItem*>(item);
        // Only visible text that starts at or below the plot area's bottom edge counts, which
        // leaves out text beside or above the bars.
        if (label != nullptr && label->isVisible() && !label->toPlainText().isEmpty() &&
            label->sceneBoundingRect().top() >= bottom) {
            drawn.push_back({label->toPlainText(), label->sceneBoundingRect()});
        }
    }
    // The scene lists its items by stacking order, so they are sorted by their horizontal centres
    // to line up with the axis categories.
    std::sort(drawn.begin(), drawn.end(), [](const DrawnLabel& a, const DrawnLabel& b) {
        return a.place.center().x() < b.place.center().x();
    });
    return drawn;
}

// Mouse events of an item view arrive at its viewport, and visualRect() is in the viewport's
// coordinates. The line has to be scrolled into view, or the click would land outside it.
void ClickLine(QTableView* table, int line) {
    const QRect place = table->visualRect(table->model()->index(line, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
}

// Opens the window over `grid` and hands it to `check`, then closes it;
// false when no window opened. The errors reported go to `prompts`.
bool WithWindow(RegisterGrid& grid, DayNumber today, const std::function<void(QDialog*)>& check,
                test::RecordingPrompts& prompts) {
    // Set up before the command runs, because the window is open only while the command is
    // running. A failed QCOMPARE in `check` returns from `check` alone, so the window is still
    // accepted and the command can finish.
    ModalAnswer<PayoutsDialog> answer([&](PayoutsDialog* dialog) {
        check(dialog);
        dialog->accept();
    });
    Vrhatkifizetsek1Click(nullptr, grid, prompts, today);
    return answer.answered();
}

// For tests that look only at the window: the prompts live for this one call, and whatever was
// reported to them is dropped.
bool WithWindow(RegisterGrid& grid, DayNumber today, const std::function<void(QDialog*)>& check) {
    test::RecordingPrompts prompts;
    return WithWindow(grid, today, check, prompts);
}

// Opens the maturing list as an open does and hands it to `check`, then
// closes it; false when no window opened.
bool WithMaturingList(RegisterGrid& grid, DayNumber today,
                      const std::function<void(QDialog*)>& check) {
    ModalAnswer<MaturingDialog> answer([&](MaturingDialog* dialog) {
        check(dialog);
        // `check` may have closed the window itself, as maturingAfterOpen does with Esc; accepting
        // it again would then overwrite the result it closed with.
        if (dialog->isVisible()) {
            dialog->accept();
        }
    });
    // No prompts are passed here, unlike the menu command above, so the tests can tell only
    // whether a window appeared.
    ShowMaturingAfterOpen(nullptr, grid, today);
    return answer.answered();
}

}  // namespace

// QTest runs the slots one by one, and a slot with a matching _data function once for each of its
// rows. Each test fills a register of its own, so cursor moves and spoiled cells don't carry over.
class PayoutsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void tableAndChartForEachChoice();
    void everyBarLabelled_data();
    void everyBarLabelled();
    void clickSelectsTheFirstHoldingOfALine();
    void maturingList();
    void refusalsAndErrorsOpenNothing();
    void keyboard();
    void maturingAfterOpen();
};

// Uses a day after the first two maturities, so the table starts with the line of matured holdings
// and the months follow from the current one.
void PayoutsDialogTest::tableAndChartForEachChoice() {
    RegisterGrid grid;
    test::FillSample(grid);
    const bool opened = WithWindow(grid, kFebruary, [](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), u"Várható kifizetések"_s);
        QTableView* table = Table(dialog, "Schedule");
        QVERIFY(table != nullptr);
        QCOMPARE(Titles(table), QStringList({u"Hónap"_s, u"Tételek"_s, u"Névérték"_s, u"Hozam"_s,
                                             u"Kifizetés"_s}));
        QCOMPARE(Titles(Table(dialog, "Maturing")),
                 QStringList({u"Megnevezés"_s, u"Lejár"_s, u"Kifizetés"_s}));
        // One matured line and twelve months, February 2025 to January 2026.
        QCOMPARE(Lines(table), 13);
        QCOMPARE(Bars(dialog).size(), 13);
        // Both matured holdings share the first bar: 1,036,600 + 518,400 = 1,555,000. June 2025 is
        // at index 5, since February is at 1.
        QCOMPARE(Bars(dialog)[0], 1555000.0);
        QCOMPARE(Bars(dialog)[5], 2020000.0);
        QCOMPARE(Line(table, 0), QStringList({u"Lejárt"_s, u"2"_s, u"1\u00A0500\u00A0000"_s,
                                              u"55\u00A0000"_s, u"1\u00A0555\u00A0000"_s}));
        QCOMPARE(Line(table, 1), QStringList({u"2025.02"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(Line(table, 5), QStringList({u"2025.06"_s, u"1"_s, u"2\u00A0000\u00A0000"_s,
                                              u"20\u00A0000"_s, u"2\u00A0020\u00A0000"_s}));
        QCOMPARE(Cell(table, 12, 0).toString(), u"2026.01"_s);
        // The month column is left out; the counts and amounts are right-aligned. Testing the bit
        // with & accepts a vertical alignment flag set beside it.
        for (int column = 1; column < 5; ++column) {
            QVERIFY(Cell(table, 0, column, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                    Qt::AlignRight);
        }
        // QFontInfo describes the font actually in use, while QFont would only repeat what was
        // asked for.
        QVERIFY(QFontInfo(table->font()).fixedPitch());

        auto* months = dialog->findChild<QComboBox*>(u"Months"_s);
        struct Choice {
            int index;  // in the combo box
            int lines;  // the matured line and the months
            QString last;
        };
        // The window opens with 12 months, so index 0 comes last: chosen first, it would change
        // nothing and prove nothing. The last month follows from the count: 59 months after
        // 2025.02 is 2030.01.
        const Choice choices[] = {{.index = 2, .lines = 61, .last = u"2030.01"_s},
                                  {.index = 1, .lines = 25, .last = u"2027.01"_s},
                                  {.index = 0, .lines = 13, .last = u"2026.01"_s}};
        for (const Choice& c : choices) {
            months->setCurrentIndex(c.index);
            QCOMPARE(Lines(table), c.lines);
            QCOMPARE(Bars(dialog).size(), c.lines);
            // A longer span only adds months at the end, so June 2025 keeps its place.
            QCOMPARE(Bars(dialog)[5], 2020000.0);
            QCOMPARE(Cell(table, 0, 0).toString(), u"Lejárt"_s);
            QCOMPARE(Cell(table, c.lines - 1, 0).toString(), c.last);
        }
    });
    QVERIFY(opened);
}

// Twelve months get short month names written level; the longer spans get year and month turned
// upright, to fit 25 or 61 labels side by side.
void PayoutsDialogTest::everyBarLabelled_data() {
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("second");  // the label of the first month
    QTest::newRow("12 months") << 12 << 0 << u"febr."_s;
    QTest::newRow("24 months") << 24 << -90 << u"2025.02"_s;
    QTest::newRow("60 months") << 60 << -90 << u"2025.02"_s;
}

// Each bar, the matured one first, has a label of its own, drawn whole and
// apart from its neighbours.
void PayoutsDialogTest::everyBarLabelled() {
    QFETCH(int, months);
    QFETCH(int, angle);
    QFETCH(QString, second);
    RegisterGrid grid;
    test::FillSample(grid);
    const bool opened = WithWindow(grid, kFebruary, [&](QDialog* dialog) {
        // The cast holds because WithWindow hands over a PayoutsDialog. The span is set directly
        // here; the combo box is covered by tableAndChartForEachChoice.
        static_cast<PayoutsDialog*>(dialog)->ShowMonths(months);
        // Lets the event loop run so that the chart can lay out its new labels before their places
        // are measured.
        QTest::qWait(50);
        const auto* view = dialog->findChild<QChartView*>(u"PayoutChart"_s);
        auto* axis = qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis != nullptr);
        const QStringList categories = axis->categories();
        QCOMPARE(categories.size(), Bars(dialog).size());
        // The matured line adds one to the months: 12 months give 13 categories.
        QCOMPARE(categories.size(), months + 1);
        QCOMPARE(categories.value(0), u"Lejárt"_s);
        QCOMPARE(categories.value(1), second);
        QCOMPARE(axis->labelsAngle(), angle);
        QVERIFY(axis->labelsVisible());

        const std::vector<DrawnLabel> drawn = DrawnMonthLabels(dialog);
        QStringList texts;
        for (const DrawnLabel& label : drawn) {
            texts << label.text;
        }
        // Compares what is drawn with what the axis was given: a label that is cut short, hidden
        // or missing makes the lists differ.
        QCOMPARE(texts, categories);
        // Each label is held against its left neighbour, hence the start at 1. An overlap of up to
        // half a unit passes, which leaves room for rounding.
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            QVERIFY2(drawn[k - 1].place.right() <= drawn[k].place.left() + 0.5,
                     qPrintable(drawn[k].text));
        }
    });
    QVERIFY(opened);
}

void PayoutsDialogTest::clickSelectsTheFirstHoldingOfALine() {
    RegisterGrid grid;
    test::FillSample(grid);
    // Row 2 copied to row 5: the June line's first holding is still row 2.
    for (int column = 1; column <= 8; ++column) {
        // All eight columns are copied, so June 2025 has two holdings, in rows 2 and 5, and only
        // the order of rows decides which one is selected.
        grid.SetCell(column, 5, grid.Cell(column, 2));
    }
    // A cursor and top row that no later step expects, so a click that should leave the grid alone
    // can be told from one that moved it.
    grid.SetCursor({ColPayout, 7});
    grid.SetTopRow(4);
    const bool opened = WithWindow(grid, kDecember, [&](QDialog* dialog) {
        QTableView* table = Table(dialog, "Schedule");
        QCOMPARE(Cell(table, 6, 0).toString(), u"2025.06"_s);
        ClickLine(table, 0);  // December: nothing matures
        QCOMPARE(grid.Cursor(), (CellPos{ColPayout, 7}));
        QCOMPARE(grid.TopRow(), 4);
        ClickLine(table, 6);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 2}));
        QCOMPARE(grid.TopRow(), 2);
        // Enter on a line does what a click does.
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 0}));
        QCOMPARE(grid.TopRow(), 0);
        // In this list a line stands for one holding, so the second line leads to row 1 although
        // row 0 matures on the same day.
        ClickLine(Table(dialog, "Maturing"), 1);
        QCOMPARE(grid.Cursor(), (CellPos{ColName, 1}));
    });
    QVERIFY(opened);
}

void PayoutsDialogTest::maturingList() {
    RegisterGrid grid;
    test::FillSample(grid);
    struct Case {
        DayNumber today;
        QList<QStringList> lines;
    };
    // From 2024.12.10 to 2025.01.01 is 22 days, inside the 30. From 2024.12.01 it is 31, one too
    // many, so the last case expects an empty list.
    const Case cases[] = {
        {.today = kDecember,
         .lines = {{u"Kincstárjegy"_s, u"2025.01.01"_s, u"1\u00A0036\u00A0600"_s},
                   {u"Betét"_s, u"2025.01.01"_s, u"518\u00A0400"_s}}},
        // Matured long ago counts; 2025.06.01 is the 31st day after 2025.05.01.
        {.today = test::Day(2025, 5, 1),
         .lines = {{u"Kincstárjegy"_s, u"2025.01.01"_s, u"1\u00A0036\u00A0600"_s},
                   {u"Betét"_s, u"2025.01.01"_s, u"518\u00A0400"_s}}},
        {.today = test::Day(2024, 12, 1), .lines = {}},
    };
    for (const Case& c : cases) {
        const bool opened = WithWindow(grid, c.today, [&](QDialog* dialog) {
            QTableView* list = Table(dialog, "Maturing");
            // The count is compared first: on a mismatch QCOMPARE leaves the callback before
            // c.lines[line] could run past its end.
            QCOMPARE(Lines(list), c.lines.size());
            for (int line = 0; line < Lines(list); ++line) {
                QCOMPARE(Line(list, line), c.lines[line]);
            }
        });
        // This window opens even when nothing matures soon, unlike the list shown after a file is
        // opened.
        QVERIFY(opened);
    }
}

void PayoutsDialogTest::refusalsAndErrorsOpenNothing() {
    RegisterGrid partly;
    test::FillSample(partly);
    // Row 3 is the first one below the sample and gets nothing but a name. Rows count from 0 in
    // the grid and from 1 in the message, hence "4.".
    partly.SetCell(ColName, 3, "Félig");
    test::RecordingPrompts refused;
    QVERIFY(!WithWindow(
        partly, kDecember, [](QDialog*) {}, refused));
    QCOMPARE(refused.messages, std::vector<QString>{u"Hiba a(z) 4. sorban!"_s});

    // Reported, before anything shows, and nothing opens.
    for (const int column : {ColMaturity, ColPayout, ColYield}) {
        // Each round spoils one cell of an otherwise complete row, so the report can come only
        // from that column.
        RegisterGrid grid;
        test::FillSample(grid);
        grid.SetCell(column, 2, "x");
        test::RecordingPrompts prompts;
        // onError runs while the report is being made, so a modal widget active at that moment
        // would mean the window came up first.
        bool shownBeforeTheReport = false;
        prompts.onError = [&](const std::exception&) {
            shownBeforeTheReport = QApplication::activeModalWidget() != nullptr;
        };
        QVERIFY2(!WithWindow(
                     grid, kDecember, [](QDialog*) {}, prompts),
                 qPrintable(QString::number(column)));
        QCOMPARE(prompts.errors.size(), std::size_t{1});
        QVERIFY(!shownBeforeTheReport);
    }
}

void PayoutsDialogTest::keyboard() {
    RegisterGrid grid;
    test::FillSample(grid);
    // Built and shown directly, not through the command, so the test itself sends the keys in
    // sequence without a callback.
    PayoutsDialog dialog(ComputePayouts(grid, kDecember), grid);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QWidget*> order = {dialog.findChild<QComboBox*>(u"Months"_s),
                                   Table(&dialog, "Schedule"), Table(&dialog, "Maturing"),
                                   dialog.findChild<QPushButton*>(u"Button1"_s)};
    // Only an active window has a focus widget; without this wait focusWidget() could still be
    // null.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), order[0]);
    // Tab goes round the controls in the order of the layout.
    for (int k = 0; k < order.size(); ++k) {
        QVERIFY(order[k] != nullptr);
        QVERIFY(!order[k]->accessibleName().isEmpty());
        // Tab goes to whichever control has the focus, and the remainder wraps the last one back
        // to the first. After the loop the choice of months has the focus again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[(k + 1) % order.size()]);
    }
    // Down on the choice moves to 24 months.
    QTest::keyClick(order[0], Qt::Key_Down);
    // 24 lines and not 25, because on this day there is no matured line.
    QCOMPARE(Lines(Table(&dialog, "Schedule")), 24);
    QTest::keyClick(Table(&dialog, "Schedule"), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // Esc on a plain QDialog gives Rejected; this window is expected to close as accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void PayoutsDialogTest::maturingAfterOpen() {
    RegisterGrid grid;
    test::FillSample(grid);
    QVERIFY(WithMaturingList(grid, kDecember, [](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), u"Lejáró tételek"_s);
        QVERIFY(Table(dialog, "Schedule") == nullptr);
        QCOMPARE(Lines(Table(dialog, "Maturing")), 2);
        // Closes the window from inside the check, so WithMaturingList finds it hidden and doesn't
        // accept it again.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    }));

    // Nothing within 30 days, or a cell that can't be read: no window, no error.
    QVERIFY(!WithMaturingList(grid, test::Day(2024, 12, 1), [](QDialog*) {}));
    // Row 0 matures within the 30 days, so its payout would have to be shown. The same day gave
    // two lines above, so the spoiled cell alone keeps the window away.
    grid.SetCell(ColPayout, 0, "x");
    QVERIFY(!WithMaturingList(grid, kDecember, [](QDialog*) {}));
    RegisterGrid empty;
    QVERIFY(!WithMaturingList(empty, kDecember, [](QDialog*) {}));
}

// Supplies main() with a QApplication. The .moc include has to follow because a Q_OBJECT class
// defined in a source file needs its generated code compiled with it.
QTEST_MAIN(PayoutsDialogTest)
#include "PayoutsDialogTest.moc"
