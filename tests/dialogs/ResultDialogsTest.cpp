// SPDX-License-Identifier: GPL-3.0-or-later
// The totals and today's yield as their commands show them: the checks before
// the window opens, the filter of the one-day totals, a cell that can't be
// read reported before the window opens with its value fields empty.

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "dialogs/DialogCommands.h"
#include "dialogs/TodaysYieldDialog.h"
#include "dialogs/TotalsDialog.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/RecordingPrompts.h"
#include "tests/dialogs/SampleRegister.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;
using valdorinka::test::ModalAnswer;

namespace {

// The command under test. The data tables carry it as an int, which needs no metatype
// registration, and the tests cast it back.
enum class Command { Totals, OneDay, TodaysYield };

// What a result dialog showed, and what happened before it was shown.
struct Shown {
    // Stays false when the command refuses before showing anything; caption and labels are then
    // empty too.
    bool opened = false;
    QString caption;
    QStringList labels;  // Label1 to Label9 (Label1 alone for today's yield)
    // The error reports, each with whether a dialog was already shown then.
    std::vector<std::pair<QString, bool>> reports;
    // The plain messages.
    std::vector<QString> messages;
};

// A missing label gives a text of its own, because an empty one is a valid result: the value
// fields are expected to be empty after an unreadable cell.
QString LabelText(const QDialog* dialog, int n) {
    const auto* label = dialog->findChild<QLabel*>(u"Label"_s + QString::number(n));
    return label != nullptr ? label->text() : u"<missing>"_s;
}

// Runs one command from start to end and gathers what it showed. `filter` is the caller's string,
// so the tests can see what the totals commands leave in it; today's yield doesn't take it.
// `today` matters only to today's yield, and its default is a day on which two sample holdings
// run.
Shown Run(Command command, RegisterGrid& grid, std::string& filter,
          DayNumber today = test::Day(2024, 7, 1)) {
    Shown shown;
    test::RecordingPrompts prompts;
    // Keeps the exception's bare text, not the full report that RecordingPrompts stores. The modal
    // widget is looked up at this very moment, since afterwards nothing would tell whether the
    // dialog was already up.
    prompts.onError = [&](const std::exception& error) {
        shown.reports.emplace_back(QString::fromUtf8(error.what()),
                                   QApplication::activeModalWidget() != nullptr);
    };
    // Typed as QDialog so that one callback serves the dialogs of all three commands. The labels
    // are read before accept(), while the dialog is still there.
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        shown.caption = dialog->windowTitle();
        const int labels = command == Command::TodaysYield ? 1 : 9;
        for (int n = 1; n <= labels; ++n) {
            shown.labels.append(LabelText(dialog, n));
        }
        dialog->accept();
    });
    switch (command) {
        case Command::Totals:
            sszests1Click(nullptr, grid, filter, prompts);
            break;
        case Command::OneDay:
            Adottnapikifizets1Click(nullptr, grid, filter, prompts);
            break;
        case Command::TodaysYield:
            Maihozam1Click(nullptr, grid, prompts, today);
            break;
    }
    // Read after the command has returned, when a dialog that came up has been answered and
    // closed.
    shown.opened = answer.answered();
    shown.messages = prompts.messages;
    return shown;
}

// The texts of Label1 to Label9 in order: the heading, then four pairs of a fixed caption and its
// value. The count is therefore at index 2 and the face value at index 4.
QStringList TotalsShown(const QString& heading, const QString& count, const QString& faceValue,
                        const QString& yield, const QString& payout) {
    return {heading,   u"Tételek száma:"_s, count, u"Összes alaptőke:"_s,
            faceValue, u"Ősszes hozam:"_s,  yield, u"Összes kifizetés:"_s,
            payout};
}

}  // namespace

// Each slot works on a register and a filter of its own, so the order of the tests doesn't matter.
class ResultDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void totals_data();
    void totals();
    void allAfterOneDay();
    void todaysYield_data();
    void todaysYield();
    void unreadableCell_data();
    void unreadableCell();
    void noMaturityDate_data();
    void noMaturityDate();
    void partlyFilledRow_data();
    void partlyFilledRow();
    void longAmountsShownWhole_data();
    void longAmountsShownWhole();
};

void ResultDialogsTest::totals_data() {
    QTest::addColumn<bool>("sample");
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("filter");

    // The cursor row plays no part in this command. The amounts are the sums of the two one-day
    // cases below: 1,500,000 + 2,000,000 = 3,500,000 face value and 55,000 + 20,000 = 75,000
    // yield.
    QTest::newRow("all holdings") << true << 2 << int(Command::Totals) << u"Összesítés"_s
                                  << TotalsShown(u"Mindegyik bejegyzés"_s, u"3 db"_s,
                                                 u"3\u00A0500\u00A0000 Ft"_s, u"75\u00A0000 Ft"_s,
                                                 u"3\u00A0575\u00A0000 Ft"_s)
                                  << QString();
    // An empty register is no error: the window opens with zeros.
    QTest::newRow("empty register")
        << false << 0 << int(Command::Totals) << u"Összesítés"_s
        << TotalsShown(u"Mindegyik bejegyzés"_s, u"0 db"_s, u"0 Ft"_s, u"0 Ft"_s, u"0 Ft"_s)
        << QString();
    // The cursor row counts with every other row of the same maturity.
    QTest::newRow("one day") << true << 1 << int(Command::OneDay) << u"Adott napi kifizetés"_s
                             << TotalsShown(u"2025.01.01 napi kifizetés"_s, u"2 db"_s,
                                            u"1\u00A0500\u00A0000 Ft"_s, u"55\u00A0000 Ft"_s,
                                            u"1\u00A0555\u00A0000 Ft"_s)
                             << u"2025.01.01"_s;
    QTest::newRow("one day, a single holding")
        << true << 2 << int(Command::OneDay) << u"Adott napi kifizetés"_s
        << TotalsShown(u"2025.06.01 napi kifizetés"_s, u"1 db"_s, u"2\u00A0000\u00A0000 Ft"_s,
                       u"20\u00A0000 Ft"_s, u"2\u00A0020\u00A0000 Ft"_s)
        << u"2025.06.01"_s;
}

void ResultDialogsTest::totals() {
    QFETCH(bool, sample);
    QFETCH(int, cursorRow);
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(QStringList, labels);
    QFETCH(QString, filter);
    RegisterGrid grid;
    if (sample) {
        test::FillSample(grid);
    }
    // The cursor stands in the face value column to show that its row alone picks the day, not the
    // cell it is on.
    grid.SetCursor({ColFaceValue, cursorRow});
    // A leftover date that no sample holding matures on. A command that failed to replace or empty
    // it would show in the totals and in the last comparison.
    std::string payoutDateFilter = "1999.01.01";
    const Shown shown = Run(static_cast<Command>(command), grid, payoutDateFilter);
    QVERIFY(shown.opened);
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.labels, labels);
    QVERIFY(shown.reports.empty());
    QVERIFY(shown.messages.empty());
    QCOMPARE(QString::fromStdString(payoutDateFilter), filter);
}

// The filter is emptied first, so the totals after a one-day total cover
// every holding again.
void ResultDialogsTest::allAfterOneDay() {
    RegisterGrid grid;
    test::FillSample(grid);
    // One string goes through both runs, so the second starts with the date left by the first.
    std::string filter;
    // The cursor isn't set here; the row where a new grid has it is one of the two that mature on
    // 2025.01.01. Index 2 is the count, Label3.
    QCOMPARE(Run(Command::OneDay, grid, filter).labels.value(2), u"2 db"_s);
    QCOMPARE(filter, "2025.01.01");
    QCOMPARE(Run(Command::Totals, grid, filter).labels.value(2), u"3 db"_s);
    QVERIFY(filter.empty());
}

// Each running holding adds 100 Ft a day. The start day and the maturity day both count, so the
// sum is still 200 on 2025.01.01 and drops to 0 a day later, before the third holding starts.
void ResultDialogsTest::todaysYield_data() {
    QTest::addColumn<DayNumber>("today");
    QTest::addColumn<QString>("text");
    const QString zero = u"A mai napra eső hozam: 0 Ft"_s;
    QTest::newRow("before every start") << test::Day(2023, 12, 31) << zero;
    QTest::newRow("first start day") << test::Day(2024, 1, 1) << u"A mai napra eső hozam: 100 Ft"_s;
    QTest::newRow("two running") << test::Day(2024, 7, 1) << u"A mai napra eső hozam: 200 Ft"_s;
    QTest::newRow("maturity day of both")
        << test::Day(2025, 1, 1) << u"A mai napra eső hozam: 200 Ft"_s;
    QTest::newRow("between terms") << test::Day(2025, 1, 2) << zero;
}

void ResultDialogsTest::todaysYield() {
    QFETCH(DayNumber, today);
    QFETCH(QString, text);
    RegisterGrid grid;
    test::FillSample(grid);
    std::string filter;
    // The filter is passed only because Run takes one.
    const Shown shown = Run(Command::TodaysYield, grid, filter, today);
    QVERIFY(shown.opened);
    QCOMPARE(shown.caption, u"Mai hozam"_s);
    QCOMPARE(shown.labels, QStringList{text});
    QVERIFY(shown.reports.empty());
}

void ResultDialogsTest::unreadableCell_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");

    // A complete row typed since the last recalculation has no yield yet.
    QTest::newRow("all holdings, yield not computed")
        << int(Command::Totals) << int(ColYield) << QString()
        << u"'' is not a valid integer value"_s << u"Összesítés"_s << u"Mindegyik bejegyzés"_s;
    // The maturity date stays readable, so the heading can still name the day while the amounts
    // are left empty.
    QTest::newRow("one day, unreadable payout")
        << int(Command::OneDay) << int(ColPayout) << u"sok"_s
        << u"'sok' is not a valid integer value"_s << u"Adott napi kifizetés"_s
        << u"2025.01.01 napi kifizetés"_s;
    QTest::newRow("today's yield, unreadable yield")
        << int(Command::TodaysYield) << int(ColYield) << u"12a"_s
        << u"'12a' is not a valid integer value"_s << u"Mai hozam"_s << QString();
    // Has the form of a date, but there is no thirteenth month; the report quotes the cell as
    // typed.
    QTest::newRow("today's yield, unreadable start")
        << int(Command::TodaysYield) << int(ColStart) << u"2024.13.01"_s
        << u"'2024.13.01' is not a valid date"_s << u"Mai hozam"_s << QString();
}

void ResultDialogsTest::unreadableCell() {
    QFETCH(int, command);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, report);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    RegisterGrid grid;
    test::FillSample(grid);
    // The spoiled cell is in row 1 while the cursor is in row 0. Both rows mature on 2025.01.01,
    // so the one-day total has to read row 1 as well.
    grid.SetCell(column, 1, cell.toStdString());
    grid.SetCursor({ColName, 0});
    std::string filter;
    const Shown shown = Run(static_cast<Command>(command), grid, filter);

    // One report for the whole run. The comparison also guards the front() calls below, because a
    // failure leaves the test here.
    QCOMPARE(shown.reports.size(), std::size_t{1});
    QCOMPARE(shown.reports.front().first, report);
    QVERIFY2(!shown.reports.front().second, "reported after the dialog was shown");
    // The error doesn't keep the dialog away: it is reported first, then the dialog opens without
    // values.
    QVERIFY(shown.opened);
    QCOMPARE(shown.caption, caption);
    if (static_cast<Command>(command) == Command::TodaysYield) {
        // Today's yield has its caption and amount in a single label, so the whole text is empty;
        // the totals keep their heading and captions and lose only the values.
        QCOMPARE(shown.labels, QStringList{QString()});
    } else {
        QCOMPARE(shown.labels, TotalsShown(heading, {}, {}, {}, {}));
    }
}

// Two ways for the cursor row to have no maturity date: nothing typed at all, or the input typed
// but the computed columns still empty.
void ResultDialogsTest::noMaturityDate_data() {
    QTest::addColumn<bool>("typedRow");
    QTest::newRow("empty row") << false;
    QTest::newRow("complete row not yet recalculated") << true;
}

void ResultDialogsTest::noMaturityDate() {
    QFETCH(bool, typedRow);
    RegisterGrid grid;
    test::FillSample(grid);
    if (typedRow) {
        // The last three columns, maturity among them, are empty, as in a row that hasn't been
        // recalculated.
        test::SetRow(grid, 3, {"Új", "100\u00A0000", "5,00", "12", "2025.02.01", "", "", ""});
    }
    grid.SetCursor({ColName, 3});
    std::string filter = "2025.01.01";
    const Shown shown = Run(Command::OneDay, grid, filter);
    QVERIFY(!shown.opened);
    QCOMPARE(shown.messages, std::vector<QString>{QString::fromUtf8(kNoMaturityMessage)});
    // The wording is spelled out once more, so a change to the constant fails here; the line above
    // would follow it unnoticed.
    QCOMPARE(std::string(kNoMaturityMessage),
             "Olyan (létező) sorra kell állni, melynek lejárati napjára kérjük az összesítést!");
    // The earlier date is gone although no window opened: the filter is emptied before the
    // maturity date is looked for.
    QVERIFY(filter.empty());
}

void ResultDialogsTest::partlyFilledRow_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("all holdings") << int(Command::Totals);
    QTest::newRow("one day") << int(Command::OneDay);
    QTest::newRow("today's yield") << int(Command::TodaysYield);
}

void ResultDialogsTest::partlyFilledRow() {
    QFETCH(int, command);
    RegisterGrid grid;
    test::FillSample(grid);
    // Only a name, with empty rows 3 and 4 above it. Empty rows are accepted, so the message names
    // the sixth row.
    grid.SetCell(ColName, 5, "Félkész");
    std::string filter = "2025.01.01";
    const Shown shown = Run(static_cast<Command>(command), grid, filter);
    QVERIFY(!shown.opened);
    QCOMPARE(shown.messages, std::vector<QString>{u"Hiba a(z) 6. sorban!"_s});
    // Unlike in noMaturityDate, the old filter survives: the rows are checked before the filter is
    // touched.
    QCOMPARE(filter, "2025.01.01");
}

// Both texts show 999 times 2,147,483,647, which is 2,145,336,163,353 and far beyond 32 bits, so
// the sums need a wider type than the cells.
void ResultDialogsTest::longAmountsShownWhole_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("face value total")
        << int(Command::Totals) << u"Label5"_s << u"2\u00A0145\u00A0336\u00A0163\u00A0353 Ft"_s;
    QTest::newRow("today's yield")
        << int(Command::TodaysYield) << u"Label1"_s
        << u"A mai napra eső hozam: 2\u00A0145\u00A0336\u00A0163\u00A0353 Ft"_s;
}

// Totals beyond what the fields were laid out for are shown whole in a
// smaller font instead of losing their leading digits.
void ResultDialogsTest::longAmountsShownWhole() {
    QFETCH(int, command);
    QFETCH(QString, label);
    QFETCH(QString, text);
    RegisterGrid grid;
    // The largest signed 32-bit value, grouped with no-break spaces as the grid writes amounts.
    const std::string most = "2\u00A0147\u00A0483\u00A0647";
    // Fills every row of the grid. The term runs from 2024.07.01 to 2024.07.02, a single day, so
    // the whole yield falls on one day and today's yield reaches the same sum as the totals.
    for (int row = 0; row < RowCount; ++row) {
        test::SetRow(grid, row,
                     {"Nagy", most, "1,00", "0", "2024.07.01", "2024.07.02", most, most});
    }
    std::string filter;
    bool checked = false;
    // Run returns texts only, and this test needs the font and width of the live label, so it
    // answers the dialog itself.
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        const auto* shown = dialog->findChild<QLabel*>(label);
        QCOMPARE(shown->text(), text);
        // Measured with the label's own font, so the text has to fit after shrinking; the next
        // check shows that it did shrink from the usual 13 pixels.
        QVERIFY(QFontMetrics(shown->font()).horizontalAdvance(text) <= shown->width());
        QVERIFY(shown->font().pixelSize() < 13);
        // A text that fits keeps the font.
        if (static_cast<Command>(command) == Command::Totals) {
            QCOMPARE(dialog->findChild<QLabel*>(u"Label3"_s)->text(), u"999 db"_s);
            QCOMPARE(dialog->findChild<QLabel*>(u"Label3"_s)->font().pixelSize(), 13);
        }
        // Reached only when no check above has ended the callback, which answered() alone wouldn't
        // show.
        checked = true;
        dialog->accept();
    });
    test::RecordingPrompts prompts;
    if (static_cast<Command>(command) == Command::Totals) {
        sszests1Click(nullptr, grid, filter, prompts);
    } else {
        Maihozam1Click(nullptr, grid, prompts, test::Day(2024, 7, 1));
    }
    QVERIFY(answer.answered());
    QVERIFY(checked);
}

QTEST_MAIN(ResultDialogsTest)
#include "ResultDialogsTest.moc"
