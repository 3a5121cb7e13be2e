// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli value and taxyear run as a program: what the holdings are
// worth on a day, and the interest and its tax by the year of payout and rate.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "CliScenario.h"
#include "register/Calendar.h"

namespace valdorinka::clitest {
namespace {

// A register of our own form, where a holding may have its own tax: 28 % for
// the bond, 0 % for the holding of a negative face value (which starts on
// 2024.09.01, a term of 181 days), the register's rate for the other two.
const std::string kRatesCsv =
    "Megnevezés;Névérték;Kamat;Hó;Indul;Adó\r\n"
    "Kincstárjegy;1 000 000;3,66;12;2024.01.01;\r\n"
    "Kötvény;1 000 000;3,00;12;2024.01.01;28\r\n"
    "Bankbetét;800 000;4,60;6;2024.03.01;\r\n"
    "-5% visszaváltás;-5 000;10,00;6;2024.09.01;0\r\n";
const Step kImportRates = {{"import", "be.csv", "adok.vny"}, "", 0, "", ""};

const std::string kValueTitles = "Megnevezés;Névérték;Felhalmozott hozam;Érték\r\n";

// plain.dat at 0 %: on 2024.06.01 the first holding has matured, the second
// not started, the other two are 152 of 366 and 92 of 184 days in.
const Scenario kValue[] = {
    {"OnADayOfRunningAndMaturedHoldings",
     {{{"value", "plain.dat", "--date", "2024.06.01", "--tax", "0"},
       "",
       0,
       kValueTitles + "Állampapír 2023;500" NB "000;15" NB "000;515" NB "000\r\n" +
           "'-5% visszaváltás;-5" NB "000;0;-5" NB "000\r\n" +
           "Kincstárjegy;1" NB "000" NB "000;15" NB "200;1" NB "015" NB "200\r\n" +
           "Bankbetét;800" NB "000;9" NB "200;809" NB "200\r\n" +
           "Összesen;2" NB "295" NB "000;39" NB "400;2" NB "334" NB "400\r\n",
       ""}}},
    // 2024.09.02: the deposit matured the day before; the holding of a
    // negative face value is a day in (-250 * 1/181 rounds to -1); the yields
    // are the cells' at 15 %, a holding's own rate included.
    {.name = "PlainAtARegisterRateAndOwnRates",
     .steps = {kImportRates,
               {{"value", "adok.vny", "--date=2024.9.2", "--tax=15", "--plain"},
                "",
                0,
                "Megnevezés,Névérték,Felhalmozott hozam,Érték\r\n"
                "Kincstárjegy,1000000,20825,1020825\r\n"
                "Kötvény,1000000,14459,1014459\r\n"
                "Bankbetét,800000,15640,815640\r\n"
                "'-5% visszaváltás,-5000,-1,-5001\r\n"
                "Összesen,2795000,50923,2845923\r\n",
                ""}},
     .files = {{"be.csv", kRatesCsv}}},
    {"ADayThatIsNoDay",
     {{{"value", "plain.dat", "--date", "2024.13.01"},
       "",
       2,
       "",
       "'2024.13.01' is not a valid date.\n" + kHint}}},
    {"AnOptionOfAnotherCommand",
     {{{"value", "plain.dat", "--year", "2024"},
       "",
       2,
       "",
       "A(z) --year kapcsoló nem használható a(z) value paranccsal.\n" + kHint}}},
    {"AFileThatDoesNotOpen",
     {{{"value", "nincs.dat"},
       "",
       1,
       "",
       "A fájl nem olvasható: nincs.dat: No such file or directory.\n"}}},
    {"AProtectedFileWithItsPassword",
     {{{"value", "protected.dat", "--password-stdin", "--date", "2025.01.01", "--tax", "0"},
       std::string(kPassword) + "\n",
       0,
       kValueTitles + "Kincstárjegy;1" NB "000" NB "000;36" NB "600;1" NB "036" NB "600\r\n" +
           "Összesen;1" NB "000" NB "000;36" NB "600;1" NB "036" NB "600\r\n",
       ""}}},
};
INSTANTIATE_TEST_SUITE_P(Value, CliOutput, ::testing::ValuesIn(kValue),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kTaxYearTitles = "Év;Tételek;Bruttó kamat;Kamatadó;Nettó hozam\r\n";

const Scenario kTaxYear[] = {
    // plain.dat's holdings pay out in 2023, 2024 and 2025 (two); at 15 % the
    // -250 Ft of the last rounds to -212 after tax. A data file has no rates
    // of its own: a line per year alone.
    {"ByYearAtTheRegisterRate",
     {{{"taxyear", "plain.dat", "--tax", "15"},
       "",
       0,
       kTaxYearTitles + "2023;1;15" NB "000;2" NB "250;12" NB "750\r\n" +
           "2024;1;18" NB "400;2" NB "760;15" NB "640\r\n" +
           "2025;2;36" NB "350;5" NB "452;30" NB "898\r\n",
       ""},
      {{"taxyear", "plain.dat", "--tax", "15", "--year", "2025", "--plain"},
       "",
       0,
       "Év,Tételek,Bruttó kamat,Kamatadó,Nettó hozam\r\n"
       "2025,2,36350,5452,30898\r\n",
       ""}}},
    // A register file of our own: under each year's line its rates, the
    // holdings' own and the register's, each a line of its own.
    {.name = "OwnRatesUnderTheirYearAndOneYearPlain",
     .steps = {kImportRates,
               {{"taxyear", "adok.vny", "--tax", "15"},
                "",
                0,
                kTaxYearTitles + "2024;1;18" NB "400;2" NB "760;15" NB "640\r\n" +
                    "\"2024 (15,00 %)\";1;18" NB "400;2" NB "760;15" NB "640\r\n" +
                    "2025;3;66" NB "350;13" NB "890;52" NB "460\r\n" +
                    "\"2025 (0,00 %)\";1;-250;0;-250\r\n" +
                    "\"2025 (15,00 %)\";1;36" NB "600;5" NB "490;31" NB "110\r\n" +
                    "\"2025 (28,00 %)\";1;30" NB "000;8" NB "400;21" NB "600\r\n",
                ""},
               {{"taxyear", "adok.vny", "--tax=10", "--plain", "--year=2025"},
                "",
                0,
                "Év,Tételek,Bruttó kamat,Kamatadó,Nettó hozam\r\n"
                "2025,3,66350,12060,54290\r\n"
                "2025 (0.00 %),1,-250,0,-250\r\n"
                "2025 (10.00 %),1,36600,3660,32940\r\n"
                "2025 (28.00 %),1,30000,8400,21600\r\n",
                ""}},
     .files = {{"be.csv", kRatesCsv}}},
    {"AYearWithoutPayouts",
     {{{"taxyear", "plain.dat", "--year", "2030"}, "", 0, kTaxYearTitles, ""}}},
    {"AYearOutOfRange",
     {{{"taxyear", "plain.dat", "--year", "10000"},
       "",
       2,
       "",
       "A(z) --year értéke csak 1..9999 lehet!\n" + kHint}}},
    {"AFileThatDoesNotOpen",
     {{{"taxyear", "nincs.dat"},
       "",
       1,
       "",
       "A fájl nem olvasható: nincs.dat: No such file or directory.\n"}}},
};
INSTANTIATE_TEST_SUITE_P(TaxYear, CliOutput, ::testing::ValuesIn(kTaxYear),
                         [](const auto& info) { return std::string(info.param.name); });

// "2027.03.14"
std::string DayText(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Without --date: the value today, which the test reads from the clock as the
// program does. A holding of 366 000 Ft yield that started 10 days ago.
TEST(ValueDefaults, IsTheValueOfToday) {
    using namespace std::chrono;
    const sys_days today = sys_days(ToYmd(LocalToday()));
    const year_month_day start(today - days{10});
    const year_month_day maturity = start + years{1};
    const std::int64_t term = (sys_days(maturity) - sys_days(start)).count();
    // 366 000 * 10 / term: 10 000, or 10 027,4 over 365 days.
    const std::string accrued = term == 366 ? "10" NB "000" : "10" NB "027";
    const std::string fields = ";3" NB "660" NB "000;" + accrued + ";3" NB "670" NB +
                               accrued.substr(accrued.size() - 3) + "\r\n";
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "ma.dat",
                  {{"Egy év", "3" NB "660" NB "000", "10,00", "12", DayText(start)}});

    const RunResult result =
        RunProgram({cli.string(), "value", "ma.dat", "--tax", "0"}, folder.path());
    if (sys_days(ToYmd(LocalToday())) != today) {
        GTEST_SKIP() << "the day turned while the program ran";
    }
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kValueTitles + "Egy év" + fields + "Összesen" + fields);
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace valdorinka::clitest
