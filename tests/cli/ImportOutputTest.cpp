// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli import run as a program: what it reads, what it refuses, and
// what it leaves of the data file it replaces and of its backup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliScenario.h"
#include "datafile/LockFile.h"

namespace valdorinka::clitest {
namespace {

std::string ManyRows(int count) {
    // Starts from a copy of the shared title line, to which the rows are appended. The titles
    // count as a line but not as a holding, which is why the line number in the expected message
    // is one higher than the number of rows up to there.
    std::string csv = kImportTitles;
    // With a count of 0 or below the loop does not run and the text is the title line alone, an
    // input that the import refuses for another reason: it has no holding at all, see
    // RefusesACsvWithoutAnyHolding.
    for (int i = 0; i < count; ++i) {
        // Every row has its five fields filled with plain values: a name, 1000 as face value, 1 as
        // interest, 1 month and a start date. Nothing in a row should be refused for its own sake,
        // because an error on an earlier line could be reported in place of the one about the
        // number of rows. The names run from "Tétel 1", so "Tétel 1000" is the row over the limit.
        csv += "Tétel " + std::to_string(i + 1) + ";1000;1;1;2024.01.01\n";
    }
    // The text ends with a line feed after the last row, so ManyRows(1000) gives 1001 complete
    // lines and no unfinished one that might be refused for its form.
    return csv;
}

// A window's lock on plain.dat, named after this test process, which runs
// while the companion is run: a live lock.
const LockHolder kHolder = ThisProcessHolder(LockClock::now());
// The whole standard error of an import refused because of the lock. Its middle part is made from
// the same kHolder that LockText writes into .plain.dat.vdk-lock, so the user, host, process and
// time in the message agree with the file; a second call of ThisProcessHolder could carry a
// different time. It must stay below kHolder and above kImport, since objects of one source file
// are initialised in the order of their definitions. The prefix names plain.dat, so the text fits
// only scenarios that import into that file. ReplacesAFileWithAStaleLock reuses the user, host and
// time of kHolder and changes only the third member, the process.
const std::string kHeld =
    "plain.dat: " + HeldFileMessage(kHolder) + " Felülírni csak a --force kapcsolóval lehet.\n";

// Kincstárjegy and Bankbetét of kA and kB as a pandas script has them.
const std::string kFrame = R"(import datetime as dt
import pandas as pd
frame = pd.DataFrame({"Megnevezés": ["Kincstárjegy", "Bankbetét"],
                      "Névérték": [1000000, 800000], "Kamat": [3.66, 4.6], "Hó": [12, 6],
                      "Indul": pd.to_datetime(["2024-01-01", "2024-03-01"])})
)";

const std::string kTwoDecimals =
    ": A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem kerekíti el!\n";

// Each entry runs its steps in order on the same files, so a later export shows what an earlier
// import wrote. A step gives the arguments, the standard input, the exit code and the exact
// standard output and error; a sixth value, as in YearsBeforeOneHundred, names the file under
// which the output is kept for the next step. Refusals exit with 1, and a warning such as a cut
// name still exits with 0. The amounts can be checked by hand: 1 000 000 at 3,66 % for 12 months
// yields 36 600, and 28 % tax leaves 26 352 of it.
const Scenario kImport[] = {
    {"NormalisesEveryCellAndReportsACutName",
     {{{"import", "be.csv", "ki.dat"},
       "",
       0,
       "",
       "be.csv: 2. sor: A begépelt szöveg túl hosszú, 30 karakterre lesz rövidítve!\n"},
      {{"export", "ki.dat"},
       "",
       0,
       kTitles + std::string("Magyar Állampapír Plusz 2024/I;1" NB "000" NB
                             "000;\"3,66\";12;2024.01.01;2025.01.01;36" NB "600;1" NB "036" NB
                             "600\r\n"),
       ""}},
     {{"be.csv",
       kImportTitles + "  Magyar Állampapír Plusz 2024/I sorozat;1000000;3.66;012;2024.01.01\n"}}},
    {"RefusedValue",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 3. sor, Kamat oszlop: „101”: Helyes érték csak a 0..100 tartományban!\n"}},
     {{"be.csv", kImportTitles + kImportA + "Bankbetét;800 000;101;6;2024.03.01\r\n"}},
     "",
     {"ki.dat"}},
    // The details are read and checked; the data file form can hold none of
    // them, so the import into one is refused, naming them, and writes
    // nothing. The register file of our own keeps them.
    {"DetailsAreRefusedByTheDataFile",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "Az adatfájl (.dat) nem tárolja ezeket a mezőket: Bank, Adó. Mentse „Valdorinka "
       "nyilvántartás (*.vny)” formában.\n"},
      {{"import", "be.csv", "ki.vny"}, "", 0, "", ""},
      {{"export", "ki.vny"},
       "",
       0,
       "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés;Fajta;Bank;Tulajdonos;Adó;"
       "Megjegyzés\r\n"
       "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;26" NB "352;1" NB
       "026" NB "352;;OTP;;\"28,00\";\r\n",
       ""}},
     {{"be.csv",
       "Megnevezés;Névérték;Kamat;Hó;Indul;Bank;Adó\r\n"
       "Kincstárjegy;1 000 000;3,66;12;2024.01.01;OTP;28\r\n"}},
     "",
     {"ki.dat"}},
    // A protected register file of our own: a password of any length, from
    // standard input; the export opens it with it, a wrong one is told.
    {"ProtectedRegisterFileOfOurOwn",
     {{{"import", "be.csv", "titkos.vny", "--password-stdin"},
       "hosszú jelszó, ő és ű\n",
       0,
       "",
       ""},
      {{"export", "titkos.vny", "--password-stdin"},
       "hosszú jelszó, ő és ű\n",
       0,
       "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés;Fajta;Bank;Tulajdonos;Adó;"
       "Megjegyzés\r\n"
       "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;26" NB "352;1" NB
       "026" NB "352;;OTP;;\"28,00\";\r\n",
       ""},
      {{"export", "titkos.vny", "--password-stdin"}, "hosszú jelszó\n", 1, "", "Hibás jelszó!\n"}},
     {{"be.csv",
       "Megnevezés;Névérték;Kamat;Hó;Indul;Bank;Adó\r\n"
       "Kincstárjegy;1 000 000;3,66;12;2024.01.01;OTP;28\r\n"}}},
    // A name keeps every character in our own form; the data file's code
    // page has no ñ.
    {"NamesInFullUnicodeInOurOwnForm",
     {{{"import", "be.csv", "ki.vny"}, "", 0, "", ""},
      {{"export", "ki.vny"},
       "",
       0,
       kTitles + std::string("Peña 𝄞;1" NB "000;\"1,00\";1;2024.01.01;2024.02.01;1;1" NB "001\r\n"),
       ""}},
     {{"be.csv", "Peña 𝄞;1000;1,00;1;2024.01.01\r\n"}}},
    {"RefusedDetail",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 3. sor, Fajta oszlop: „Részvény”: A fajta csak Betét, Állampapír, Kötvény vagy "
       "Egyéb lehet!\n"}},
     {{"be.csv", "Megnevezés;Névérték;Kamat;Hó;Indul;Fajta\r\n" + std::string(kImportA) +
                     "Bankbetét;800 000;4,60;6;2024.03.01;Részvény\r\n"}},
     "",
     {"ki.dat"}},
    {"RefusedDateWithoutTitleLine",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 2. sor, Indul oszlop: „2024-13-01”: Érvénytelen Dátum! Írja például 2023.03.15 "
       "vagy 2023-03-15 alakban.\n"}},
     {{"be.csv", kImportA + "Bankbetét;800 000;4,60;6;2024-13-01\r\n"}},
     "",
     {"ki.dat"}},
    {"FaceValueThatIsNoWholeNumber",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 2. sor, Névérték oszlop: „1.000.000,50” nem egész szám: a névérték egész forint, "
       "fillér nélkül!\n"}},
     {{"be.csv", kImportTitles + "Kincstárjegy;1.000.000,50;3,66;12;2024.01.01\r\n"}},
     "",
     {"ki.dat"}},
    {"IncompleteRow",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 4. sor, Kamat oszlop: A mező üres, a tétel hiányos: mind az öt adata (Megnevezés, "
       "Névérték, Kamat, Hó, Indul) kell!\n"}},
     {{"be.csv", kImportTitles + kImportA + ";;;;\r\n" + "Bankbetét;800 000;;6;2024.03.01\r\n"}},
     "",
     {"ki.dat"}},
    {"InvalidUtf8",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 3. sor: A fájl nem UTF-8 kódolású: a sorban álló „Bánkbetét” bájtjai Windows-1250 "
       "vagy Latin-2 (ISO-8859-2) kódolásra vallanak. Mentse a fájlt UTF-8 kódolással!\n"}},
     {{"be.csv", kImportTitles + kImportA + "B\xE1nkbet\xE9t;800 000;4,60;6;2024.03.01\r\n"}},
     "",
     {"ki.dat"}},
    {"TooManyRows",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 1001. sor: Legfeljebb 999 tétel importálható!\n"}},
     {{"be.csv", ManyRows(1000)}},
     "",
     {"ki.dat"}},
    {"FewerThanFiveFields",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 1. sor: „Kincstárjegy;1000000;3,66”: A sorban 3 mező áll (elválasztó: „;”), de "
       "legalább 5 kell: Megnevezés, "
       "Névérték, Kamat, Hó, Indul!\n"}},
     {{"be.csv", "Kincstárjegy;1000000;3,66\n"}},
     "",
     {"ki.dat"}},
    // A name of blanks and control characters alone makes no empty row.
    {"SkipsALineWithABlankName",
     {{{"import", "be.csv", "ki.dat"},
       "",
       0,
       "",
       "be.csv: 3. sor, Megnevezés oszlop: A mezőben csak szóközök vagy vezérlőkarakterek "
       "állnak, a sor többi mezője üres: a sor üres sorként kimarad.\n"},
      {{"export", "ki.dat"}, "", 0, kTitles + kA + kB, ""}},
     {{"be.csv",
       kImportTitles + kImportA + " \t\x01;;;;\r\n" + "Bankbetét;800 000;4,60;6;2024.03.01\r\n"}}},
    // A year of four digits is the year written, through the plain form and
    // back; the year 0 has no date and is refused.
    {"YearsBeforeOneHundred",
     {{{"import", "be.csv", "ki.dat"}, "", 0, "", ""},
      {{"export", "ki.dat", "--plain"},
       "",
       0,
       "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
       "Ókori,1000,12.00,12,0050-03-15,0051-03-15,120,1120\r\n"
       "Régi,1000,12.00,1,0021-02-28,0021-03-28,10,1010\r\n",
       "",
       "plain.csv"},
      {{"import", "plain.csv", "vissza.dat"}, "", 0, "", ""},
      {{"export", "vissza.dat"},
       "",
       0,
       kTitles + std::string("Ókori;1" NB "000;\"12,00\";12;0050.03.15;0051.03.15;120;1" NB
                             "120\r\n"
                             "Régi;1" NB "000;\"12,00\";1;0021.02.28;0021.03.28;10;1" NB "010\r\n"),
       ""},
      {{"import", "nulla.csv", "nulla.dat"},
       "",
       1,
       "",
       "nulla.csv: 2. sor, Indul oszlop: „0000.01.01”: Érvénytelen Dátum! Írja például "
       "2023.03.15 vagy 2023-03-15 alakban.\n"}},
     {{"be.csv", kImportTitles + "Ókori;1000;12;12;0050-03-15\r\nRégi;1000;12;1;0021.02.28\r\n"},
      {"nulla.csv", kImportTitles + "Nulla;1000;12;12;0000.01.01\r\n"}},
     "",
     {"nulla.dat"}},
    // A sheet saved by a spreadsheet under English settings, with its
    // computed columns.
    {"ReadsWhatSpreadsheetsWrite",
     {{{"import", "be.csv", "ki.dat"}, "", 0, "", ""},
      {{"export", "ki.dat"}, "", 0, kTitles + kA, ""}},
     {{"be.csv",
       "\xEF\xBB\xBF"
       "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
       "Kincstárjegy,\"1,000,000\",3.66%,12,2024-01-01,2025-01-01,36600,1036600\r\n"}}},
    // What pandas writes: its index first, untitled, and that index read
    // back and written again under its own title; both are left out.
    {.name = "PandasIndexIsLeftOut",
     .steps = {{{"import", "index.csv", "ki.dat"},
                "",
                0,
                "",
                "index.csv: 1. sor: Kihagyott oszlopok: 1. oszlop (cím nélkül)\n"},
               {{"export", "ki.dat"}, "", 0, kTitles + kA + kB, ""},
               {{"import", "unnamed.csv", "ki.dat"},
                "",
                0,
                "",
                "unnamed.csv: 1. sor: Kihagyott oszlopok: „Unnamed: 0”\n"},
               {{"export", "ki.dat"}, "", 0, kTitles + kA + kB, ""}},
     .pandas = kFrame + R"(frame.to_csv("index.csv")
pd.read_csv("index.csv").to_csv("unnamed.csv", index=False)
)"},
    // A percent column as fractions: 0.0525 is 5,25 %, 1.0 is 100 %.
    {.name = "PandasFractionsArePercents",
     .steps = {{{"import", "be.csv", "ki.dat"},
                "",
                0,
                "",
                "be.csv: A Kamat oszlopot törtként olvasta: 0,0525 → 5,25 %\n"},
               {{"export", "ki.dat", "--plain"},
                "",
                0,
                "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
                "A,1000000,5.25,12,2024-01-01,2025-01-01,52500,1052500\r\n"
                "B,1000000,0.50,12,2024-01-01,2025-01-01,5000,1005000\r\n"
                "C,1000000,100.00,12,2024-01-01,2025-01-01,1000000,2000000\r\n",
                ""}},
     .pandas = kFrame + R"(pd.DataFrame({"Megnevezés": ["A", "B", "C"], "Névérték": [1000000] * 3,
              "Kamat": [0.0525, 0.005, 1.0], "Hó": [12] * 3,
              "Indul": ["2024-01-01"] * 3}).to_csv("be.csv", index=False)
)"},
    // Percents with three decimals are refused, not rounded.
    {.name = "PandasInterestWithThreeDecimals",
     .steps = {{{"import", "be.csv", "ki.dat"},
                "",
                1,
                "",
                "be.csv: 3. sor, Kamat oszlop: „4.605”" + kTwoDecimals}},
     .absent = {"ki.dat"},
     .pandas = kFrame + R"(frame["Kamat"] = [3.66, 4.605]
frame.to_csv("be.csv", index=False)
)"},
    // Dates as Python's datetimes: midnight is the day, another time is
    // refused (pandas then writes the time of every line).
    {.name = "PandasDateTimes",
     .steps = {{{"import", "midnight.csv", "ki.dat"}, "", 0, "", ""},
               {{"export", "ki.dat"}, "", 0, kTitles + kA + kB, ""},
               {{"import", "time.csv", "ki2.dat"},
                "",
                1,
                "",
                "time.csv: 3. sor, Indul oszlop: „2024-03-01 10:30:00” napot és időpontot "
                "(10:30:00) is tartalmaz: az Indul oszlopban csak nap állhat, például "
                "2023-03-15!\n"}},
     .absent = {"ki2.dat"},
     .pandas = kFrame + R"(frame["Indul"] = [dt.datetime(2024, 1, 1), dt.datetime(2024, 3, 1)]
frame["Indul"] = frame["Indul"].astype(object)
frame.to_csv("midnight.csv", index=False)
frame["Indul"] = pd.to_datetime(["2024-01-01", "2024-03-01 10:30"])
frame.to_csv("time.csv", index=False)
with open("midnight.csv", encoding="utf-8") as f:
    assert "2024-01-01 00:00:00" in f.read()
)"},
    // English digit groups: "1,000,000" tells that the "," of "800,000"
    // groups; alone, "800,000" reads two ways.
    {.name = "PandasEnglishDigitGroups",
     .steps = {{{"import", "groups.csv", "ki.dat"}, "", 0, "", ""},
               {{"export", "ki.dat"}, "", 0, kTitles + kA + kB, ""},
               {{"import", "alone.csv", "ki2.dat"},
                "",
                1,
                "",
                "alone.csv: 2. sor, Névérték oszlop: „800,000” kétértelmű: a benne álló „.” vagy "
                "„,” ezres tagolás és tizedesjel is lehet. Írja tagolás nélkül (1000) vagy "
                "szóközzel tagolva (1 000)!\n"}},
     .absent = {"ki2.dat"},
     .pandas = kFrame + R"(frame["Névérték"] = frame["Névérték"].map("{:,}".format)
frame.to_csv("groups.csv", index=False)
frame.iloc[1:].to_csv("alone.csv", index=False)
)"},
    // The data file's code page has no ñ: the import says what the name
    // became, once, after the lines; our own form keeps it.
    {.name = "NamesThatTheCodePageChanges",
     .steps = {{{"import", "be.csv", "ki.dat"},
                "",
                0,
                "",
                "be.csv: Az adatfájl kódlapja (Windows-1250) nem tárolja ezeknek a neveknek minden "
                "karakterét, helyükön „?” áll: Peña → Pe?a; Kincstárjegy Ωmega → Kincstárjegy "
                "?mega. A teljes neveket a „Valdorinka nyilvántartás (*.vny)” forma őrzi meg.\n"},
               {{"export", "ki.dat", "--plain"},
                "",
                0,
                "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
                "Pe?a,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n"
                "Árvíztűrő,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n"
                "Kincstárjegy ?mega,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n",
                ""},
               {{"import", "be.csv", "ki.vny"}, "", 0, "", ""},
               {{"export", "ki.vny", "--plain"},
                "",
                0,
                "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
                "Peña,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n"
                "Árvíztűrő,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n"
                "Kincstárjegy Ωmega,1000,1.00,1,2024-01-01,2024-02-01,1,1001\r\n",
                ""}},
     .pandas = kFrame + R"(pd.DataFrame({"Megnevezés": ["Peña", "Árvíztűrő", "Kincstárjegy Ωmega"],
              "Névérték": [1000] * 3, "Kamat": [1] * 3, "Hó": [1] * 3,
              "Indul": ["2024-01-01"] * 3}).to_csv("be.csv", index=False)
)"},
    {.name = "BadInputLeavesTheDataFileAsItWas",
     .steps =
         {{{"import", "utf16.csv", "plain.dat"},
           "",
           1,
           "",
           "utf16.csv: 1. sor: A fájl UTF-16 kódolású (a bájtsorrend-jele szerint), nem UTF-8. "
           "Mentse UTF-8 kódolással!\n"},
          {{"import", "binary.csv", "plain.dat"},
           "",
           1,
           "",
           "binary.csv: 1. sor: A sorban NUL bájt áll: a fájl nem szöveg, hanem bináris "
           "adat!\n"},
          {{"import", "cut.csv", "plain.dat"},
           "",
           1,
           "",
           "cut.csv: 3. sor: „Bankbetét;800 000;4,6”: A sorban 3 mező áll (elválasztó: „;”), de "
           "legalább 5 kell: "
           "Megnevezés, Névérték, Kamat, Hó, Indul!\n"},
          {{"import", "quote.csv", "plain.dat"},
           "",
           1,
           "",
           "quote.csv: 3. sor, Megnevezés oszlop: „\"Bankbetét;800 000;4,60;6;2024.03.01”: "
           "Lezáratlan idézőjeles mező!\n"},
          {{"import", "huge.csv", "plain.dat"},
           "",
           1,
           "",
           "huge.csv: A CSV fájl túl nagy (legfeljebb 4 MiB lehet)!\n"}},
     .files = {{"utf16.csv", std::string("\xFF\xFEM\0e\0", 6)},
               {"binary.csv", std::string("\x7F"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)},
               {"cut.csv", kImportTitles + kImportA + "Bankbetét;800 000;4,6"},
               {"quote.csv",
                kImportTitles + kImportA + "\"Bankbetét;800 000;4,60;6;2024.03.01\r\n"},
               {"huge.csv", kImportTitles + std::string(4 * 1024 * 1024, '\n')}},
     .absent = {"plain.bak"},
     .sameAsBefore = {{"plain.dat", "plain.dat"}}},
    {"DoesNotReplaceWhatIsNoDataFile",
     {{{"import", "be.csv", "text.dat"}, "", 1, "", "Érvénytelen fájl!\n"}},
     {{"be.csv", kImportTitles + kImportA},
      {"text.dat", "Ez egy szöveg, nem adatfájl; hosszabb, mint egy rekord."}},
     "",
     {},
     {{"text.dat", "text.dat"}}},
    {"ReplacesAProtectedFileOnlyWithItsPassword",
     {{{"import", "be.csv", "protected.dat", "--password-stdin"},
       "rossz\n",
       1,
       "",
       "Hibás jelszó!\n"},
      {{"import", "be.csv", "protected.dat"}, "", 1, "", kNoTerminal}},
     {{"be.csv", kImportTitles + kImportA}},
     "",
     {"protected.bak"},
     {{"protected.dat", "protected.dat"}}},
    {"ProtectsANewFile",
     {{{"import", "be.csv", "new.dat", "--password-stdin"}, "titok\n", 0, "", ""},
      {{"export", "new.dat"}, "", 1, "", kNoTerminal},
      {{"export", "new.dat", "--password-stdin"}, "titok\n", 0, kProtectedCsv, ""}},
     {{"be.csv", kImportTitles + kImportA}}},
    {"RefusesANewPasswordOfNineCharacters",
     {{{"import", "be.csv", "new.dat", "--password-stdin"},
       "kilenckar\n",
       1,
       "",
       "A jelszó hossza csak 1..8 karakter lehet!\n"}},
     {{"be.csv", kImportTitles + kImportA}},
     "",
     {"new.dat"}},
    {"KeepsTheBackupCopy",
     {{{"import", "be.csv", "plain.dat"}, "", 0, "", ""},
      {{"export", "plain.bak"}, "", 0, kPlainCsv, ""}},
     {{"be.csv", kImportTitles + kImportA}},
     "",
     {},
     {{"plain.bak", "plain.dat"}}},
    {"NoBackupWhenAsked",
     {{{"import", "be.csv", "plain.dat", "--no-backup"}, "", 0, "", ""},
      {{"export", "plain.dat"}, "", 0, kTitles + kA, ""}},
     {{"be.csv", kImportTitles + kImportA}},
     "",
     {"plain.bak"}},
    {"NoBackupWhenTheSettingsSayNo",
     {{{"import", "be.csv", "plain.dat"}, "", 0, "", ""}},
     {{"be.csv", kImportTitles + kImportA}},
     "[Settings]\nBackup=0\n",
     {"plain.bak"}},
    // A failed `export > x.csv` imported twice would empty the register and
    // then its backup: plain.bak holds another register to show it is kept.
    {.name = "RefusesACsvWithoutAnyHolding",
     .steps = {{{"import", "empty.csv", "plain.dat"},
                "",
                1,
                "",
                "empty.csv: A CSV fájl egyetlen tételt sem tartalmaz.\n"},
               {{"import", "titles.csv", "plain.dat"},
                "",
                1,
                "",
                "titles.csv: A CSV fájl egyetlen tételt sem tartalmaz.\n"},
               {{"import", "blank.csv", "plain.dat", "--no-backup"},
                "",
                1,
                "",
                "blank.csv: A CSV fájl egyetlen tételt sem tartalmaz.\n"},
               {{"import", "empty.csv", "new.dat"},
                "",
                1,
                "",
                "empty.csv: A CSV fájl egyetlen tételt sem tartalmaz.\n"}},
     .files = {{"empty.csv", ""},
               {"titles.csv", kImportTitles},
               {"blank.csv", kImportTitles + ";;;;\r\n\r\n"}},
     .absent = {"new.dat"},
     .sameAsBefore = {{"plain.dat", "plain.dat"}, {"plain.bak", "plain.bak"}},
     .copies = {{"plain.bak", "protected.dat"}}},
    {.name = "WritesAnEmptyRegisterWhenAsked",
     .steps = {{{"import", "titles.csv", "plain.dat", "--allow-empty"}, "", 0, "", ""},
               {{"export", "plain.dat"}, "", 0, kTitles, ""},
               {{"export", "plain.bak"}, "", 0, kPlainCsv, ""},
               {{"import", "--allow-empty", "empty.csv", "new.dat"}, "", 0, "", ""},
               {{"totals", "new.dat", "--today", "2024.06.01"},
                "",
                0,
                "Tételek száma: 0 db\nÖsszes alaptőke: 0 Ft\nŐsszes hozam: 0 Ft\n"
                "Összes kifizetés: 0 Ft\nA mai napra eső hozam: 0 Ft\n",
                ""}},
     .files = {{"empty.csv", ""}, {"titles.csv", kImportTitles}},
     .sameAsBefore = {{"plain.bak", "plain.dat"}}},
    // The other commands read a held file as usual.
    {.name = "RefusesAFileThatAWindowHolds",
     .steps =
         {{{"import", "be.csv", "plain.dat"}, "", 1, "", kHeld},
          {{"import", "be.csv", "plain.dat", "--no-backup", "--allow-empty"}, "", 1, "", kHeld},
          {{"export", "plain.dat"}, "", 0, kPlainCsv, ""},
          {{"totals", "plain.dat", "--date", "2024.09.02", "--today", "2023.01.01"},
           "",
           0,
           "Tételek száma: 0 db\nÖsszes alaptőke: 0 Ft\nŐsszes hozam: 0 Ft\n"
           "Összes kifizetés: 0 Ft\nA mai napra eső hozam: 83 Ft\n",
           ""},
          {{"schedule", "plain.dat", "--from=2023-07", "--months=1", "--plain", "--tax=0"},
           "",
           0,
           "Hónap,Tételek,Névérték,Hozam,Kifizetés\r\n2023-07,1,500000,15000,515000\r\n",
           ""}},
     .files = {{"be.csv", kImportTitles + kImportA}, {".plain.dat.vdk-lock", LockText(kHolder)}},
     .absent = {"plain.bak"},
     .sameAsBefore = {{"plain.dat", "plain.dat"}, {".plain.dat.vdk-lock", ".plain.dat.vdk-lock"}}},
    {.name = "ForceReplacesAFileThatAWindowHolds",
     .steps = {{{"import", "--force", "be.csv", "plain.dat"}, "", 0, "", ""},
               {{"export", "plain.dat"}, "", 0, kTitles + kA, ""}},
     .files = {{"be.csv", kImportTitles + kImportA}, {".plain.dat.vdk-lock", LockText(kHolder)}},
     .sameAsBefore = {{"plain.bak", "plain.dat"}, {".plain.dat.vdk-lock", ".plain.dat.vdk-lock"}}},
    // A lock whose process is gone is stale: the import goes on.
    {.name = "ReplacesAFileWithAStaleLock",
     .steps = {{{"import", "be.csv", "plain.dat"}, "", 0, "", ""},
               {{"export", "plain.dat"}, "", 0, kTitles + kA, ""}},
     .files = {{"be.csv", kImportTitles + kImportA},
               {".plain.dat.vdk-lock",
                LockText({kHolder.user, kHolder.host, 0x7FFFFFF0, kHolder.since})}}},
};
// Makes one test of the CliOutput suite out of each entry of kImport, with the entry's name as the
// last part of the test's name. GoogleTest accepts only letters, digits and underscores there and
// wants no name twice within an instantiation, so a new scenario needs a unique name without
// spaces or hyphens. Entries without member names are filled by position, which is why some pass
// "" or {} just to reach a later member; those with member names must keep the order in which
// Scenario declares them. In a sameAsBefore pair the two names may differ: {"plain.bak",
// "plain.dat"} expects the backup to equal the data file as it was before the steps.
INSTANTIATE_TEST_SUITE_P(Import, CliOutput, ::testing::ValuesIn(kImport),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valdorinka::clitest
