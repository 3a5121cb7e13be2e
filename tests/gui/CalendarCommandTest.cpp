// SPDX-License-Identifier: GPL-3.0-or-later
// "Exportálás naptárba..." of the "Fájl" menu: its own group before
// "Kilépés", the file dialog, the recalculation first, the calendar written
// with its extension and a week's alarm, the current file left as it is, and
// the refusals and failures told as the other exports tell them.

#include <QFile>
#include <QMenu>
#include <filesystem>

#include "GuiTestSupport.h"
#include "calendar/MaturityCalendar.h"
#include "register/Recalculation.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// `text` without its DTSTAMP lines, the one thing that depends on the clock.
std::string WithoutStamps(const std::string& text) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 2;
        if (text.compare(at, 8, "DTSTAMP:") != 0) {
            kept.append(text, at, next - at);
        }
        at = next;
    }
    return kept;
}

// The names of the items and separators of a menu, in order.
QStringList Names(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* action : actions) {
        names << action->objectName();
    }
    return names;
}

}  // namespace

class CalendarCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void itemStandsInItsOwnGroupBeforeTheEnd();
    void writesTheCalendar_data();
    void writesTheCalendar();
    void refusedOrFailed_data();
    void refusedOrFailed();
};

void CalendarCommandTest::itemStandsInItsOwnGroupBeforeTheEnd() {
    WindowFixture window;
    const QStringList names =
        Names(window.Form().findChild<QMenu*>(QStringLiteral("Fjl1"))->actions());
    const qsizetype at = names.indexOf(QStringLiteral("Exportlsnaptrba1"));
    QVERIFY(at > 2);
    QCOMPARE(names.mid(at - 2, 4),
             QStringList({"Nemmentettmunkk1", "N15", "Exportlsnaptrba1", "N18"}));
    QCOMPARE(names.mid(names.size() - 2), QStringList({"N2", "Kilps1"}));
    QCOMPARE(Caption(Item(window.Form(), "Exportlsnaptrba1")),
             QStringLiteral("Exportálás naptárba..."));
}

void CalendarCommandTest::writesTheCalendar_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("protectedRegister");
    QTest::newRow("extension added") << "lejaratok"
                                     << "lejaratok.ics" << false;
    QTest::newRow("extension kept in any case, protected") << "Naptar.ICS"
                                                           << "Naptar.ICS" << true;
}

// The calendar is the core's of the register the window shows after its
// recalculation, with the alarm a week before; of a protected register it is
// the owner's alone, and it is no save.
void CalendarCommandTest::writesTheCalendar() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, protectedRegister);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenDataFile(window, kTwoHoldings,
                         protectedRegister ? std::optional<std::string>("titok") : std::nullopt));
    const std::vector<char> dataFile = ReadBytes(window.FilePath(QStringLiteral("reg.dat")));
    // Typed since the open: the maturity shown is out of date until the
    // command recalculates.
    window.SetCell(ColMonths, 0, "24");
    const QString before = FileSeen(window.Form());

    window.Prompts().calendarFileNames.push_back(window.FilePath(typed));
    QVERIFY(Trigger(window.Form(), "Exportlsnaptrba1"));

    QCOMPARE(window.Prompts().calendarDialogs, 1);
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    QCOMPARE(window.Prompts().messages, std::vector<QString>{});
    QCOMPARE(window.Cell(ColMaturity, 0), std::string("2026.01.15"));
    const std::vector<char> bytes = ReadBytes(window.FilePath(written));
    const std::string text(bytes.begin(), bytes.end());
    const std::string expected = MaturityCalendar(
        CoreGrid(window.Form()),
        {.alarmDays = 7, .currentYear = static_cast<int>(ToYmd(LocalToday()).year())});
    QCOMPARE(WithoutStamps(text), WithoutStamps(expected));
    QVERIFY(text.find("DTSTART;VALUE=DATE:20260115\r\n") != std::string::npos);
    QVERIFY(text.find("TRIGGER;RELATED=START:-P7D\r\n") != std::string::npos);
    if (protectedRegister) {
        QCOMPARE(std::filesystem::status(ToPath(window.FilePath(written))).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    QCOMPARE(FileSeen(window.Form()), before);
    QCOMPARE(ReadBytes(window.FilePath(QStringLiteral("reg.dat"))), dataFile);
}

void CalendarCommandTest::refusedOrFailed_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("cancelled") << "cancelled";
    QTest::newRow("partly filled row: the check's message") << "partly filled";
    QTest::newRow("missing folder: the error report") << "missing folder";
    QTest::newRow("the data file under the name: the error report") << "own file";
}

void CalendarCommandTest::refusedOrFailed() {
    QFETCH(QString, what);
    WindowFixture window;
    QVERIFY(window.Ready());
    QVERIFY(OpenDataFile(window, kTwoHoldings));
    const QString current = window.FilePath(QStringLiteral("reg.dat"));
    const std::vector<char> dataFile = ReadBytes(current);
    QString name = window.FilePath(QStringLiteral("lejaratok.ics"));
    std::vector<QString> errors;
    std::vector<QString> messages;
    if (what == QLatin1String("partly filled")) {
        window.SetCell(ColName, 5, "Fél");
        messages = {QStringLiteral("Hiba a(z) 6. sorban!")};
    } else if (what == QLatin1String("missing folder")) {
        name = window.FilePath(QStringLiteral("nincs/lejaratok.ics"));
        errors = {QStringLiteral("A fájl nem hozható létre: ") + name +
                  QStringLiteral(": No such file or directory.")};
    } else if (what == QLatin1String("own file")) {
        std::filesystem::create_hard_link(ToPath(current), ToPath(name));
        errors = OwnFileReport(name);
    }
    if (what != QLatin1String("cancelled")) {
        window.Prompts().calendarFileNames.push_back(name);
    }
    QVERIFY(Trigger(window.Form(), "Exportlsnaptrba1"));
    QCOMPARE(window.Prompts().calendarDialogs, 1);
    QCOMPARE(window.Prompts().messages, messages);
    QCOMPARE(window.Prompts().errors, errors);
    QCOMPARE(ReadBytes(current), dataFile);
    QCOMPARE(QFile::exists(name), what == QLatin1String("own file"));
}

QTEST_MAIN(CalendarCommandTest)
#include "CalendarCommandTest.moc"
