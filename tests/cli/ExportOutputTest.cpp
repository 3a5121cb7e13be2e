// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli export run as a program: the CSV of a data file, sorted, at a
// tax rate, of a protected file, into a file (never over a file of ours; the
// owner's alone for a protected file), and the complete holdings of a damaged
// file; a round trip through import.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "CliScenario.h"
#include "datafile/Records.h"
#include "register/Calendar.h"

namespace valdorinka::clitest {
namespace {

// The same at 15 % interest tax; -212.5 rounds to the even -212.
const std::string kPlainCsvTax15 =
    std::string(kTitles) +
    "Állampapír 2023;500" NB "000;\"6,00\";6;2023.01.01;2023.07.01;12" NB "750;512" NB "750\r\n" +
    "'-5% visszaváltás;-5" NB "000;\"10,00\";6;2024.09.01;2025.03.01;-212;-5" NB "212\r\n" +
    "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;31" NB "110;1" NB "031" NB
    "110\r\n" +
    "Bankbetét;800" NB "000;\"4,60\";6;2024.03.01;2024.09.01;15" NB "640;815" NB "640\r\n";

std::string OwnFile(const std::string& name) {
    return "A(z) " + name + " a program saját fájlja, exporttal nem írható felül.\n";
}

const Scenario kExport[] = {
    {"PlainFile", {{{"export", "plain.dat"}, "", 0, kPlainCsv, ""}}},
    {"SortedByFaceValue",
     {{{"export", "plain.dat", "--sort", "2"}, "", 0, kTitles + kA + kB + kC + kD, ""}}},
    {"SortedByMaturityWithTheValueJoined",
     {{{"export", "--sort=6", "plain.dat"}, "", 0, kTitles + kC + kB + kA + kD, ""}}},
    {"TaxGiven", {{{"export", "plain.dat", "--tax", "15"}, "", 0, kPlainCsvTax15, ""}}},
    {"TaxFromTheSettingsFile",
     {{{"export", "plain.dat"}, "", 0, kPlainCsvTax15, ""}},
     {},
     "[Settings]\r\nKamatado=15\r\n"},
    {"TaxGivenOverridesTheSettingsFile",
     {{{"export", "plain.dat", "--tax", "0"}, "", 0, kPlainCsv, ""}},
     {},
     "[Settings]\r\nKamatado=15\r\n"},
    {"ProtectedWithTheRightPassword",
     {{{"export", "protected.dat", "--password-stdin"},
       kPassword + std::string("\n"),
       0,
       kProtectedCsv,
       ""}}},
    {"ProtectedWithTheRightPasswordAndCrLf",
     {{{"export", "protected.dat", "--password-stdin"},
       kPassword + std::string("\r\n"),
       0,
       kProtectedCsv,
       ""}}},
    {"ProtectedWithAWrongPassword",
     {{{"export", "protected.dat", "--password-stdin"}, "ősz2024\n", 1, "", "Hibás jelszó!\n"}}},
    {"ProtectedWithoutAWayToAsk", {{{"export", "protected.dat"}, "", 1, "", kNoTerminal}}},
    {"PasswordStdinWithNothingThere",
     {{{"export", "protected.dat", "--password-stdin"},
       "",
       1,
       "",
       "A szabványos bemeneten nem érkezett jelszó!\n"}}},
    {"NotADataFile",
     {{{"export", "text.dat"}, "", 1, "", "Érvénytelen fájl!\n"}},
     {{"text.dat", "Ez egy szöveg, nem adatfájl; hosszabb, mint egy rekord."}}},
    {"MissingFile",
     {{{"export", "nincs.dat"},
       "",
       1,
       "",
       "A fájl nem olvasható: nincs.dat: No such file or directory.\n"}}},
    // Bare numbers with a decimal point, ISO dates, "," between the fields;
    // names as they are, without the formula guard of the cell texts.
    {"PlainForm",
     {{{"export", "plain.dat", "--plain", "--sort", "2"},
       "",
       0,
       "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
       "Kincstárjegy,1000000,3.66,12,2024-01-01,2025-01-01,36600,1036600\r\n"
       "Bankbetét,800000,4.60,6,2024-03-01,2024-09-01,18400,818400\r\n"
       "Állampapír 2023,500000,6.00,6,2023-01-01,2023-07-01,15000,515000\r\n"
       "-5% visszaváltás,-5000,10.00,6,2024-09-01,2025-03-01,-250,-5250\r\n",
       ""}}},
    // An existing output file is replaced whole; nothing goes to standard output.
    {.name = "OutputReplacesTheFile",
     .steps = {{{"export", "plain.dat", "--output", "ki.csv"}, "", 0, "", ""}},
     .files = {{"ki.csv", "régi tartalom, hosszabb a mostaninál" + std::string(2000, 'x')},
               {"expected.csv", kPlainCsv}},
     .sameAsBefore = {{"ki.csv", "expected.csv"}}},
    // A file of ours is never replaced by an export: the input, its backup,
    // another data file (also under a CSV name), and an empty input,
    // which is a data file by its identity alone.
    {.name = "OutputOverTheInputIsRefused",
     .steps = {{{"export", "plain.dat", "--output", "plain.dat"}, "", 1, "", OwnFile("plain.dat")}},
     .sameAsBefore = {{"plain.dat", "plain.dat"}}},
    {.name = "OutputOverABackupIsRefused",
     .steps = {{{"export", "plain.dat", "--output", "plain.bak"}, "", 1, "", OwnFile("plain.bak")}},
     .sameAsBefore = {{"plain.bak", "plain.bak"}},
     .copies = {{"plain.bak", "plain.dat"}}},
    {.name = "OutputOverAnotherDataFileIsRefused",
     .steps = {{{"export", "plain.dat", "--output", "protected.dat"},
                "",
                1,
                "",
                OwnFile("protected.dat")},
               {{"export", "plain.dat", "--output", "lista.csv"}, "", 1, "", OwnFile("lista.csv")}},
     .sameAsBefore = {{"protected.dat", "protected.dat"}, {"lista.csv", "lista.csv"}},
     .copies = {{"lista.csv", "formulas.dat"}}},
    {.name = "OutputOverAnEmptyInputIsRefused",
     .steps = {{{"export", "ures.dat", "--output", "ures.dat"}, "", 1, "", OwnFile("ures.dat")}},
     .files = {{"ures.dat", ""}},
     .sameAsBefore = {{"ures.dat", "ures.dat"}}},
    {"OutputIntoAMissingFolder",
     {{{"export", "plain.dat", "--output", "nincs/ki.csv"},
       "",
       1,
       "",
       "A fájl nem hozható létre: nincs/ki.csv: No such file or directory.\n"}}},
    {"OutputNeedsAName",
     {{{"export", "plain.dat", "--output="},
       "",
       2,
       "",
       "Hiányzik a(z) --output kapcsoló értéke.\n" + kHint}}},
};
INSTANTIATE_TEST_SUITE_P(Export, CliOutput, ::testing::ValuesIn(kExport),
                         [](const auto& info) { return std::string(info.param.name); });

// The input under another name is the input: an empty data file, whose
// content tells nothing, is kept through a hard link and a symbolic link.
TEST(ExportOutput, NeverReplacesTheInputThroughALink) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteText(folder / "ures.dat", "");
    fs::create_hard_link(folder / "ures.dat", folder / "kemeny.csv");
    std::vector<std::string> links = {"kemeny.csv"};
#ifndef _WIN32
    fs::create_symlink("ures.dat", folder / "jel.csv");
    links.push_back("jel.csv");
#endif
    for (const std::string& link : links) {
        const RunResult result =
            RunProgram({cli.string(), "export", "ures.dat", "--output", link}, folder.path());
        EXPECT_EQ(result.err, OwnFile(link));
        EXPECT_EQ(result.exitCode, 1) << link;
        EXPECT_EQ(ReadText(folder / "ures.dat"), "") << link;
    }
}

// The export of a protected register holds its names in the clear: it is the
// owner's alone, also over a file that others could read; an export of an
// open register keeps the default rights.
TEST(ExportOutput, OfAProtectedRegisterIsTheOwnersAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no POSIX rights";
#else
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "plain.dat", kPlain);
    WriteDataFile(folder / "protected.dat", {kPlain[2]}, kPassword);
    WriteText(folder / "regi.csv", "régi");
    fs::permissions(folder / "regi.csv", fs::perms(0644));
    const ::mode_t umask = ::umask(022);
    const struct {
        const char* input;
        const char* output;
        fs::perms expected;
    } cases[] = {
        {"protected.dat", "uj.csv", fs::perms(0600)},
        {"protected.dat", "regi.csv", fs::perms(0600)},
        {"protected.dat", "uj.xlsx", fs::perms(0600)},
        {"plain.dat", "nyilt.csv", fs::perms(0644)},
    };
    for (const auto& c : cases) {
        const RunResult result =
            RunProgram({cli.string(), "export", c.input, "--password-stdin", "--output", c.output},
                       folder.path(), kPassword + std::string("\n"));
        EXPECT_EQ(result.err, "") << c.output;
        EXPECT_EQ(result.exitCode, 0) << c.output;
        EXPECT_EQ(fs::status(folder / c.output).permissions(), c.expected) << c.output;
    }
    ::umask(umask);
#endif
}

const std::string kDamaged =
    "A fájl nem olvasható: damaged.dat: a fájl végén 41 bájtnál rövidebb darab áll; az ép "
    "tételek a \"valdorinka-cli export --salvage\" paranccsal menthetők ki.\n";

// An unprotected holding "X" of 1 Ft for a month from 9999.12.31: its
// maturity can't be computed.
std::string LateRecord() {
    HoldingRecord holding;
    holding.Name[0] = 'X';
    holding.FaceValue = 1;
    holding.Months = 1;
    holding.StartDate = kLastDay;
    RecordBytes bytes{};
    EncodeRecord(holding, bytes);
    return {bytes.begin(), bytes.end()};
}

const std::string kLateLine = "X;1;\"0,00\";1;9999.12.31;;;\r\n";
const std::string kLateUnusable =
    "A fájl 5. tétele nem használható: Invalid argument to date encode.\n";

// damaged.dat: a data file with a piece shorter than a record at its end.
const Scenario kSalvage[] = {
    {.name = "DamagedFileGivesItsCompleteHoldings",
     .steps = {{{"export", "damaged.dat"}, "", 1, "", kDamaged},
               {{"export", "damaged.dat", "--salvage"},
                "",
                1,
                kPlainCsv,
                "A fájl végén 7 bájt nem olvasható.\n",
                "rescued.csv"},
               {{"export", "--salvage", "damaged.dat", "--sort", "2"},
                "",
                1,
                kTitles + kA + kB + kC + kD,
                "A fájl végén 7 bájt nem olvasható.\n"},
               // The rescued CSV mends the file.
               {{"import", "rescued.csv", "damaged.dat"}, "", 0, "", ""},
               {{"export", "damaged.dat"}, "", 0, kPlainCsv, ""}},
     .copies = {{"damaged.dat", "plain.dat"}},
     .appended = {{"damaged.dat", "\x01\x02\x03\x04\x05\x06\x07"}}},
    {.name = "DamagedProtectedFileTakesItsPassword",
     .steps = {{{"export", "damaged.dat", "--salvage", "--password-stdin"},
                kPassword + std::string("\n"),
                1,
                kProtectedCsv,
                "A fájl végén 40 bájt nem olvasható.\n"},
               {{"export", "damaged.dat", "--salvage", "--password-stdin"},
                "ősz2024\n",
                1,
                "",
                "Hibás jelszó!\n"}},
     .copies = {{"damaged.dat", "protected.dat"}},
     .appended = {{"damaged.dat", std::string(40, 'x')}}},
    // A holding whose maturity passes 9999 is named, and every other one
    // is rescued.
    {.name = "UnusableHoldingIsNamedAndTheOthersRescued",
     .steps = {{{"export", "late.dat"}, "", 1, "", "Invalid argument to date encode.\n"},
               {{"export", "late.dat", "--salvage"}, "", 1, kPlainCsv + kLateLine, kLateUnusable},
               // Sorted without computing again: the rescued holding's empty
               // computed cells do not stop the sort.
               {{"export", "late.dat", "--salvage", "--sort", "2"},
                "",
                1,
                kTitles + kA + kB + kC + kLateLine + kD,
                kLateUnusable},
               {{"export", "damaged.dat", "--salvage"},
                "",
                1,
                kPlainCsv + kLateLine,
                kLateUnusable + "A fájl végén 3 bájt nem olvasható.\n"}},
     .copies = {{"late.dat", "plain.dat"}, {"damaged.dat", "plain.dat"}},
     .appended = {{"late.dat", LateRecord()}, {"damaged.dat", LateRecord() + "\x01\x02\x03"}}},
    {.name = "IntactFileAsWithoutIt",
     .steps = {{{"export", "plain.dat", "--salvage"}, "", 0, kPlainCsv, ""}}},
    {.name = "NotADataFile",
     .steps = {{{"export", "text.dat", "--salvage"}, "", 1, "", "Érvénytelen fájl!\n"}},
     .files = {{"text.dat", "Ez egy szöveg, nem adatfájl; hosszabb, mint egy rekord."}}},
};
INSTANTIATE_TEST_SUITE_P(Salvage, CliOutput, ::testing::ValuesIn(kSalvage),
                         [](const auto& info) { return std::string(info.param.name); });

const Scenario kRoundTrip[] = {
    {"FormulaLookingNamesSurvive",
     {{{"export", "formulas.dat"}, "", 0, kFormulasCsv, "", "round.csv"},
      {{"import", "round.csv", "round.dat"}, "", 0, "", ""},
      {{"export", "round.dat"}, "", 0, kFormulasCsv, ""}}},
    {"ProtectedFileKeepsItsPassword",
     {{{"export", "protected.dat", "--password-stdin"},
       kPassword + std::string("\n"),
       0,
       kProtectedCsv,
       "",
       "p.csv"},
      {{"import", "p.csv", "protected.dat", "--password-stdin"},
       kPassword + std::string("\n"),
       0,
       "",
       ""},
      {{"export", "protected.dat"}, "", 1, "", kNoTerminal},
      {{"export", "protected.dat", "--password-stdin"},
       kPassword + std::string("\n"),
       0,
       kProtectedCsv,
       ""}}},
};
INSTANTIATE_TEST_SUITE_P(RoundTrip, CliOutput, ::testing::ValuesIn(kRoundTrip),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valdorinka::clitest
