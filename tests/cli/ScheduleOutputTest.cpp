// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli schedule run as a program: the payouts by month as CSV.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CliScenario.h"
#include "register/Calendar.h"

namespace valdorinka::clitest {
namespace {

// plain.dat's holdings mature 2023.07.01, 2024.09.01, 2025.01.01 and
// 2025.03.01 (0 % tax).
const Scenario kSchedule[] = {
    {"FromAMonthWithTheMaturedFirst",
     {{{"schedule", "plain.dat", "--from", "2024.09", "--months", "5", "--tax", "0"},
       "",
       0,
       "Hónap;Tételek;Névérték;Hozam;Kifizetés\r\n"
       "Lejárt;1;500" NB "000;15" NB "000;515" NB "000\r\n"
       "2024.09;1;800" NB "000;18" NB "400;818" NB "400\r\n"
       "2024.10;0;0;0;0\r\n"
       "2024.11;0;0;0;0\r\n"
       "2024.12;0;0;0;0\r\n"
       "2025.01;1;1" NB "000" NB "000;36" NB "600;1" NB "036" NB "600\r\n",
       ""}}},
    {"PlainWithoutAMaturedLine",
     {{{"schedule", "plain.dat", "--from=2023-07", "--months=2", "--plain", "--tax=0"},
       "",
       0,
       "Hónap,Tételek,Névérték,Hozam,Kifizetés\r\n"
       "2023-07,1,500000,15000,515000\r\n"
       "2023-08,0,0,0,0\r\n",
       ""}}},
    // No date lies past 9999.12: the schedule ends there.
    {"EndsAtTheLastMonthOfTheCalendar",
     {{{"schedule", "plain.dat", "--from", "9999.11", "--months", "600", "--tax", "0"},
       "",
       0,
       "Hónap;Tételek;Névérték;Hozam;Kifizetés\r\n"
       "Lejárt;4;2" NB "295" NB "000;69" NB "750;2" NB "364" NB "750\r\n"
       "9999.11;0;0;0;0\r\n"
       "9999.12;0;0;0;0\r\n",
       ""}}},
    {"AMonthThatIsNoMonth",
     {{{"schedule", "plain.dat", "--from", "2024.13"},
       "",
       2,
       "",
       "A(z) --from értéke éééé.hh alakú hónap legyen (például 2027.03)!\n" + kHint}}},
    {"TooManyMonths",
     {{{"schedule", "plain.dat", "--months", "601"},
       "",
       2,
       "",
       "A(z) --months értéke csak 1..600 lehet!\n" + kHint}}},
};
// Runs the table through the same CliOutput suite as the import scenarios; the Schedule prefix
// keeps the two sets of tests apart. The matured line of 9999.11 adds up all four holdings, so a
// change to any of them in plain.dat changes its sums.
INSTANTIATE_TEST_SUITE_P(Schedule, CliOutput, ::testing::ValuesIn(kSchedule),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the local date, not the UTC one, as the two can lie in different months around midnight at
// a month's end. The test calls it before and after the program runs.
std::chrono::year_month CurrentMonth() {
    const std::chrono::year_month_day today = ToYmd(LocalToday());
    // Dropping the day leaves a year and month, to which months can be added without ever meeting
    // a day that the target month lacks, such as 31 February.
    return today.year() / today.month();
}

// "2027.03"
std::string MonthText(std::chrono::year_month month) {
    char text[16];
    // The casts are needed: year and month are class types, which a variadic function cannot print
    // as numbers. The zero padding gives "2027.03", the form that the program writes and that a
    // start date needs.
    std::snprintf(text, sizeof text, "%04d.%02u", static_cast<int>(month.year()),
                  static_cast<unsigned>(month.month()));
    return text;
}

// Without --from and --months: twelve months from the current one, which the
// test reads from the clock as the program does. The holdings start on the
// first of months around the current one.
TEST(ScheduleDefaults, GivesTwelveMonthsFromTheCurrentOne) {
    using std::chrono::months;
    // Read once, before the data file is written, so that the start dates and the expected lines
    // count from the same month.
    const std::chrono::year_month first = CurrentMonth();
    // The addition carries over the year: from 2027.02 an offset of -3 gives "2026.11.01".
    const auto startOf = [first](int offset) { return MonthText(first + months{offset}) + ".01"; };
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    // A holding matures at its start offset plus its term: -24 + 6 is long past, -1 + 1 is month
    // 0, 0 + 3 and -3 + 6 both fall on month 3, and -1 + 12 is month 11, the last one listed.
    WriteDataFile(folder / "soon.dat",
                  {
                      {"Régen lejárt", "100" NB "000", "12,00", "6", startOf(-24)},
                      {"Ebben a hónapban", "200" NB "000", "6,00", "1", startOf(-1)},
                      {"Jövő hónapban", "1" NB "200" NB "000", "10,00", "1", startOf(0)},
                      {"Negyedév", "600" NB "000", "6,00", "3", startOf(0)},
                      {"Negyedév is", "400" NB "000", "3,00", "6", startOf(-3)},
                      {"Utolsó hónap", "300" NB "000", "4,00", "12", startOf(-1)},
                      // Matures in the thirteenth month: not counted.
                      {"Egy év", "400" NB "000", "5,00", "12", startOf(0)},
                  });

    const RunResult result = RunProgram({cli.string(), "schedule", "soon.dat"}, folder.path());
    // If the month changed during the run, the program may have counted from either month, so the
    // output proves nothing. The check therefore stands before the comparisons.
    if (CurrentMonth() != first) {
        GTEST_SKIP() << "the month turned while the program ran";
    }

    // The lines of the months with a payout, by their distance from the first.
    const std::map<int, std::string> payouts = {
        {0, ";1;200" NB "000;1" NB "000;201" NB "000\r\n"},
        {1, ";1;1" NB "200" NB "000;10" NB "000;1" NB "210" NB "000\r\n"},
        {3, ";2;1" NB "000" NB "000;15" NB "000;1" NB "015" NB "000\r\n"},
        {11, ";1;300" NB "000;12" NB "000;312" NB "000\r\n"},
    };
    // The matured line: 100 000 at 12 % for 6 months yields 6 000.
    std::string expected =
        "Hónap;Tételek;Névérték;Hozam;Kifizetés\r\n"
        "Lejárt;1;100" NB "000;6" NB "000;106" NB "000\r\n";
    // Month 3 sums two holdings: 600 000 at 6 % for 3 months yields 9 000 and 400 000 at 3 % for 6
    // months yields 6 000, together 15 000.
    for (int offset = 0; offset < 12; ++offset) {
        const auto line = payouts.find(offset);
        // A month without a payout still gets its line, filled with zeros. The texts in the map
        // start with ";" because the month is put before them here.
        expected += MonthText(first + months{offset}) +
                    (line != payouts.end() ? line->second : std::string(";0;0;0;0\r\n"));
    }
    // Standard error comes first, so that a failed run shows the program's own message at the top;
    // EXPECT_EQ goes on after a mismatch, so the output and exit code are reported too.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace valdorinka::clitest
