// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli calendar run as a program: the maturities of a data file as
// an iCalendar file on standard output and in the --output file, its alarm,
// the tax it computes the payouts at, and its refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CliScenario.h"

namespace valdorinka::clitest {
namespace {

// An event as written: its UID (worked out apart from the program: FNV-1a 64
// of the name, NUL and the start's yyyymmdd), its dates, and its SUMMARY and
// DESCRIPTION lines, escaped and folded at 75 octets.
struct WrittenEvent {
    std::string uid;
    std::string start;
    std::string end;
    std::string summary;
    std::string description;
};

// plain.dat at 0 %.
const WrittenEvent kStateBond = {"b3d02b225149e0cc-1", "20230701", "20230702",
                                 "Lejár: Állampapír 2023\\, 515" NB "000 Ft",
                                 "Névérték: 500" NB
                                 "000 Ft\\nKamat: 6\\,00 %\\nHó: 6\\nIndul: 2023.0\r\n"
                                 " 1.01\\nHozam: 15" NB "000 Ft"};
const WrittenEvent kNegative = {"9f55349273990e01-1", "20250301", "20250302",
                                "Lejár: -5% visszaváltás\\, -5" NB "250 Ft",
                                "Névérték: -5" NB
                                "000 Ft\\nKamat: 10\\,00 %\\nHó: 6\\nIndul: 2024.0\r\n"
                                " 9.01\\nHozam: -250 Ft"};
const WrittenEvent kTreasuryBill = {"2b972fcf6de87a1c-1", "20250101", "20250102",
                                    "Lejár: Kincstárjegy\\, 1" NB "036" NB "600 Ft",
                                    "Névérték: 1" NB "000" NB
                                    "000 Ft\\nKamat: 3\\,66 %\\nHó: 12\\nIndul: 20\r\n"
                                    " 24.01.01\\nHozam: 36" NB "600 Ft"};
const WrittenEvent kDeposit = {"0b2d8e91c51412cc-1", "20240901", "20240902",
                               "Lejár: Bankbetét\\, 818" NB "400 Ft",
                               "Névérték: 800" NB
                               "000 Ft\\nKamat: 4\\,60 %\\nHó: 6\\nIndul: 2024.0\r\n"
                               " 3.01\\nHozam: 18" NB "400 Ft"};
// protected.dat's one holding at the 15 % of the settings file.
const WrittenEvent kTreasuryBillAt15 = {"2b972fcf6de87a1c-1", "20250101", "20250102",
                                        "Lejár: Kincstárjegy\\, 1" NB "031" NB "110 Ft",
                                        "Névérték: 1" NB "000" NB
                                        "000 Ft\\nKamat: 3\\,66 %\\nHó: 12\\nIndul: 20\r\n"
                                        " 24.01.01\\nHozam: 31" NB "110 Ft"};

// The whole calendar, each DTSTAMP written "DTSTAMP:@".
std::string Calendar(const std::vector<WrittenEvent>& events, int alarmDays) {
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "PRODID:-//Valdorinka//Valdorinka " VALDORINKA_VERSION_TEXT
        "//HU\r\n"
        "CALSCALE:GREGORIAN\r\n";
    for (const WrittenEvent& event : events) {
        text += "BEGIN:VEVENT\r\nUID:" + event.uid + "@valdorinka\r\nDTSTAMP:@\r\n" +
                "DTSTART;VALUE=DATE:" + event.start + "\r\nDTEND;VALUE=DATE:" + event.end +
                "\r\nSUMMARY:" + event.summary + "\r\nDESCRIPTION:" + event.description +
                "\r\nTRANSP:TRANSPARENT\r\n";
        if (alarmDays > 0) {
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=START:-P" +
                    std::to_string(alarmDays) + "D\r\nDESCRIPTION:" + event.summary +
                    "\r\nEND:VALARM\r\n";
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

std::chrono::sys_seconds Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// `text` with every DTSTAMP value replaced by "@", each checked to be the
// UTC time of a moment between `before` and `after`.
std::string WithoutStamps(const std::string& text, std::chrono::sys_seconds before,
                          std::chrono::sys_seconds after) {
    constexpr std::string_view kStamp = "\r\nDTSTAMP:";
    std::string kept;
    std::size_t from = 0;
    for (std::size_t at = text.find(kStamp); at != std::string::npos;
         at = text.find(kStamp, from)) {
        const std::size_t value = at + kStamp.size();
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        char zone = 0;
        EXPECT_EQ(std::sscanf(text.c_str() + value, "%4d%2d%2dT%2d%2d%2d%c", &y, &mo, &d, &h, &mi,
                              &s, &zone),
                  7);
        EXPECT_EQ(zone, 'Z');
        using namespace std::chrono;
        const sys_seconds stamp =
            sys_days(year(y) / month(static_cast<unsigned>(mo)) / day(static_cast<unsigned>(d))) +
            hours(h) + minutes(mi) + seconds(s);
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
        kept.append(text, from, value - from);
        kept += '@';
        from = text.find("\r\n", value);
    }
    kept.append(text, from);
    return kept;
}

// Standard output and the --output file, the alarm's days (7 unless given;
// 0: none), a protected file, and the settings file's tax in the payouts.
TEST(CalendarOutput, IsTheWholeCalendar) {
    struct Run {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string file = {};  // the --output file's name and what it holds
        std::string fileText = {};
        std::string settings = {};  // valdorinka.ini beside the program, from this run on
    };
    const std::vector<WrittenEvent> plain = {kStateBond, kNegative, kTreasuryBill, kDeposit};
    const std::vector<Run> runs = {
        {{"calendar", "plain.dat"}, "", Calendar(plain, 7)},
        {{"calendar", "plain.dat", "--alarm-days", "0", "--output", "lejaratok.ics"},
         "",
         "",
         "lejaratok.ics",
         Calendar(plain, 0)},
        {.args = {"calendar", "--alarm-days=365", "protected.dat", "--password-stdin"},
         .input = std::string(kPassword) + "\n",
         .out = Calendar({kTreasuryBillAt15}, 365),
         .settings = "[Settings]\r\nKamatado=15\r\n"},
    };
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "plain.dat", kPlain);
    WriteDataFile(folder / "protected.dat", {kPlain[2]}, kPassword);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.args[1] + " " + run.args.back());
        if (!run.settings.empty()) {
            WriteText(folder / "valdorinka.ini", run.settings);
        }
        std::vector<std::string> argv = {cli.string()};
        argv.insert(argv.end(), run.args.begin(), run.args.end());
        const std::chrono::sys_seconds before = Now();
        const RunResult result = RunProgram(argv, folder.path(), run.input);
        const std::chrono::sys_seconds after = Now();
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(WithoutStamps(result.out, before, after), run.out);
        if (!run.file.empty()) {
            EXPECT_EQ(WithoutStamps(ReadText(folder / run.file), before, after), run.fileText);
        }
    }
}

const std::string kUsageLine =
    "valdorinka-cli calendar FÁJL [--output KIMENET] [--alarm-days N] [--password-stdin]";

Step AlarmDays(const std::string& value) {
    return {{"calendar", "plain.dat", "--alarm-days", value},
            "",
            2,
            "",
            "A(z) --alarm-days értéke csak 0..365 lehet!\n" + kHint};
}

const Scenario kCalendar[] = {
    {"AlarmDaysOutOfRange", {AlarmDays("366"), AlarmDays("-1"), AlarmDays("7 nap"), AlarmDays("")}},
    {"AnOptionOfAnotherCommand",
     {{{"calendar", "plain.dat", "--tax", "15"},
       "",
       2,
       "",
       "A(z) --tax kapcsoló nem használható a(z) calendar paranccsal.\n" + kHint}}},
    {"NoFileName",
     {{{"calendar"}, "", 2, "", "Hiányzó fájlnév. Használat: " + kUsageLine + "\n" + kHint}}},
    {"AFileThatDoesNotOpen",
     {{{"calendar", "nincs.dat"},
       "",
       1,
       "",
       "A fájl nem olvasható: nincs.dat: No such file or directory.\n"}}},
    {"AProtectedFileWithoutAWayToAsk", {{{"calendar", "protected.dat"}, "", 1, "", kNoTerminal}}},
    {"AProtectedFileWithAWrongPassword",
     {{{"calendar", "protected.dat", "--password-stdin"}, "ősz2024\n", 1, "", "Hibás jelszó!\n"}}},
    // The calendar never replaces a file of ours, the input least of all.
    {.name = "NeverOverTheInput",
     .steps = {{{"calendar", "plain.dat", "--output", "plain.dat"},
                "",
                1,
                "",
                "A(z) plain.dat a program saját fájlja, exporttal nem írható felül.\n"}},
     .sameAsBefore = {{"plain.dat", "plain.dat"}}},
    {.name = "IntoAMissingFolder",
     .steps = {{{"calendar", "plain.dat", "--output", "nincs/naptar.ics"},
                "",
                1,
                "",
                "A fájl nem hozható létre: nincs/naptar.ics: No such file or directory.\n"}}},
};
INSTANTIATE_TEST_SUITE_P(Calendar, CliOutput, ::testing::ValuesIn(kCalendar),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valdorinka::clitest
