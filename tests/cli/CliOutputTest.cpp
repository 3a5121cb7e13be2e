// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli run as a program on small files: the whole standard output,
// standard error and exit status of each step, and what is left on disk.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"

namespace valdorinka::clitest {
namespace {

constexpr const char* kTitles = "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés\r\n";

// plain.dat: a matured holding, one that has not started yet (a name that
// looks like a formula, a negative face value), and two running on 2024.06.01
// that earn 100 Ft a day each (36 600 Ft over 366 days, 18 400 Ft over 184).
const std::vector<Holding> kPlain = {
    {"Állampapír 2023", "500" NB "000", "6,00", "6", "2023.01.01"},
    {"-5% visszaváltás", "-5" NB "000", "10,00", "6", "2024.09.01"},
    {"Kincstárjegy", "1" NB "000" NB "000", "3,66", "12", "2024.01.01"},
    {"Bankbetét", "800" NB "000", "4,60", "6", "2024.03.01"},
};
const std::string kC =
    "Állampapír 2023;500" NB "000;\"6,00\";6;2023.01.01;2023.07.01;15" NB "000;515" NB "000\r\n";
const std::string kD =
    "'-5% visszaváltás;-5" NB "000;\"10,00\";6;2024.09.01;2025.03.01;-250;-5" NB "250\r\n";
const std::string kA = "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;36" NB
                       "600;1" NB "036" NB "600\r\n";
const std::string kB =
    "Bankbetét;800" NB "000;\"4,60\";6;2024.03.01;2024.09.01;18" NB "400;818" NB "400\r\n";
const std::string kPlainCsv = kTitles + kC + kD + kA + kB;

// The same at 15 % interest tax; -212.5 rounds to the even -212.
const std::string kPlainCsvTax15 =
    std::string(kTitles) +
    "Állampapír 2023;500" NB "000;\"6,00\";6;2023.01.01;2023.07.01;12" NB "750;512" NB "750\r\n" +
    "'-5% visszaváltás;-5" NB "000;\"10,00\";6;2024.09.01;2025.03.01;-212;-5" NB "212\r\n" +
    "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;31" NB "110;1" NB "031" NB
    "110\r\n" +
    "Bankbetét;800" NB "000;\"4,60\";6;2024.03.01;2024.09.01;15" NB "640;815" NB "640\r\n";

const std::string kProtectedCsv = kTitles + kA;
const char* const kPassword = "Ősz2024";

// Names that a spreadsheet would run, one that begins with the guard itself,
// and names that need quoting.
const std::vector<Holding> kFormulas = {
    {"=1+1", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"+36 1 234 5678", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"@SUM(A1:A2)", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"'idézett", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"Pont;vessző \"x\"", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"Két\r\nsoros", "1" NB "000", "1,00", "1", "2024.01.01"},
};
const std::string kFormulaTail = ";1" NB "000;\"1,00\";1;2024.01.01;2024.02.01;1;1" NB "001\r\n";
const std::string kFormulasCsv = kTitles + std::string("'=1+1") + kFormulaTail + "'+36 1 234 5678" +
                                 kFormulaTail + "'@SUM(A1:A2)" + kFormulaTail + "''idézett" +
                                 kFormulaTail + "\"Pont;vessző \"\"x\"\"\"" + kFormulaTail +
                                 "\"Két\r\nsoros\"" + kFormulaTail;

const std::string kImportTitles = "Megnevezés;Névérték;Kamat;Hó;Indul\r\n";
const std::string kImportA = "Kincstárjegy;1 000 000;3,66;12;2024.01.01\r\n";

const std::string kHint = "Részletek: valdorinka-cli --help\n";
const std::string kNoTerminal =
    "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet nem "
    "terminál: adja meg a --password-stdin kapcsolóval!\n";

std::string ManyRows(int count) {
    std::string csv = kImportTitles;
    for (int i = 0; i < count; ++i) {
        csv += "Tétel " + std::to_string(i + 1) + ";1000;1;1;2024.01.01\n";
    }
    return csv;
}

struct Step {
    std::vector<std::string> args;
    std::string input;  // standard input
    int exitCode = 0;
    std::string out;
    std::string err;
    std::string saveOutAs = {};  // a file that gets the step's standard output
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::map<std::string, std::string> files = {};  // written before the steps
    std::string settings = {};                      // valdorinka.ini beside the program
    std::vector<std::string> absent = {};           // files that must not exist afterwards
    // {after, before}: file `after` at the end holds what `before` held at the start.
    std::vector<std::pair<std::string, std::string>> sameAsBefore = {};
    // {copy, original}: copies of the files above, made before the steps.
    std::vector<std::pair<std::string, std::string>> copies = {};
    // {file, bytes}: bytes added to the end of a file, after the copies.
    std::vector<std::pair<std::string, std::string>> appended = {};
};

void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

class CliOutput : public ::testing::TestWithParam<Scenario> {};

TEST_P(CliOutput, GivesTheWholeOutput) {
    const Scenario& scenario = GetParam();
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "plain.dat", kPlain);
    WriteDataFile(folder / "protected.dat", {kPlain[2]}, kPassword);
    WriteDataFile(folder / "formulas.dat", kFormulas);
    for (const auto& [name, content] : scenario.files) {
        WriteText(folder / name, content);
    }
    for (const auto& [copy, original] : scenario.copies) {
        fs::copy_file(folder / original, folder / copy, fs::copy_options::overwrite_existing);
    }
    for (const auto& [name, bytes] : scenario.appended) {
        WriteText(folder / name, ReadText(folder / name) + bytes);
    }
    if (!scenario.settings.empty()) {
        WriteText(folder / "valdorinka.ini", scenario.settings);
    }
    std::map<std::string, std::string> before;
    for (const auto& [after, was] : scenario.sameAsBefore) {
        before[was] = ReadText(folder / was);
    }

    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        std::vector<std::string> argv = {cli.string()};
        argv.insert(argv.end(), step.args.begin(), step.args.end());
        const RunResult result = RunProgram(argv, folder.path(), step.input);
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(result.err, step.err);
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.exitCode, step.exitCode);
        if (!step.saveOutAs.empty()) {
            WriteText(folder / step.saveOutAs, result.out);
        }
    }
    for (const std::string& name : scenario.absent) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const auto& [after, was] : scenario.sameAsBefore) {
        ASSERT_TRUE(fs::exists(folder / after)) << after;
        EXPECT_EQ(ReadText(folder / after), before[was])
            << after << " is not what " << was << " was";
    }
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
    // the formula guard stays.
    {"PlainForm",
     {{{"export", "plain.dat", "--plain", "--sort", "2"},
       "",
       0,
       "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
       "Kincstárjegy,1000000,3.66,12,2024-01-01,2025-01-01,36600,1036600\r\n"
       "Bankbetét,800000,4.60,6,2024-03-01,2024-09-01,18400,818400\r\n"
       "Állampapír 2023,500000,6.00,6,2023-01-01,2023-07-01,15000,515000\r\n"
       "'-5% visszaváltás,-5000,10.00,6,2024-09-01,2025-03-01,-250,-5250\r\n",
       ""}}},
    // An existing output file is replaced whole; nothing goes to standard output.
    {.name = "OutputReplacesTheFile",
     .steps = {{{"export", "plain.dat", "--output", "ki.csv"}, "", 0, "", ""}},
     .files = {{"ki.csv", "régi tartalom, hosszabb a mostaninál" + std::string(2000, 'x')},
               {"expected.csv", kPlainCsv}},
     .sameAsBefore = {{"ki.csv", "expected.csv"}}},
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

const std::string kDamaged =
    "A fájl nem olvasható: damaged.dat: a fájl végén 41 bájtnál rövidebb darab áll; az ép "
    "tételek a \"valdorinka-cli export --salvage\" paranccsal menthetők ki.\n";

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
    // A sheet saved by a spreadsheet under English settings, with its
    // computed columns.
    {"ReadsWhatSpreadsheetsWrite",
     {{{"import", "be.csv", "ki.dat"}, "", 0, "", ""},
      {{"export", "ki.dat"}, "", 0, kTitles + kA, ""}},
     {{"be.csv",
       "\xEF\xBB\xBF"
       "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés\r\n"
       "Kincstárjegy,\"1,000,000\",3.66%,12,2024-01-01,2025-01-01,36600,1036600\r\n"}}},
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
};
INSTANTIATE_TEST_SUITE_P(Import, CliOutput, ::testing::ValuesIn(kImport),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kAllTotals =
    "Tételek száma: 4 db\n"
    "Összes alaptőke: 2" NB "295" NB
    "000 Ft\n"
    "Ősszes hozam: 69" NB
    "750 Ft\n"
    "Összes kifizetés: 2" NB "364" NB
    "750 Ft\n"
    "A mai napra eső hozam: 200 Ft\n";
const std::string kTotalsOfOneDay =
    "Tételek száma: 1 db\n"
    "Összes alaptőke: 800" NB
    "000 Ft\n"
    "Ősszes hozam: 18" NB
    "400 Ft\n"
    "Összes kifizetés: 818" NB
    "400 Ft\n"
    "A mai napra eső hozam: 200 Ft\n";

const Scenario kTotals[] = {
    {"AllHoldings", {{{"totals", "plain.dat", "--today", "2024.06.01"}, "", 0, kAllTotals, ""}}},
    {"OneMaturityDay",
     {{{"totals", "plain.dat", "--date", "2024.09.01", "--today", "2024.06.01"},
       "",
       0,
       kTotalsOfOneDay,
       ""}}},
    {"OneMaturityDayWrittenShort",
     {{{"totals", "plain.dat", "--date", "2024.9.1", "--today", "2024.06.01"},
       "",
       0,
       kTotalsOfOneDay,
       ""}}},
    {"NoHoldingThatDay",
     {{{"totals", "plain.dat", "--date", "2024.09.02", "--today", "2023.01.01"},
       "",
       0,
       "Tételek száma: 0 db\nÖsszes alaptőke: 0 Ft\nŐsszes hozam: 0 Ft\n"
       "Összes kifizetés: 0 Ft\nA mai napra eső hozam: 83 Ft\n",
       ""}}},
    // A payout of 2 160 000 000 Ft does not fit in 32 bits: the totals, the
    // day filter, today's yield and the sort read it all the same.
    {.name = "PayoutPast32Bits",
     .steps = {{{"import", "big.csv", "big.dat"}, "", 0, "", ""},
               {{"totals", "big.dat", "--tax", "0", "--today", "2024.06.01"},
                "",
                0,
                "Tételek száma: 2 db\n"
                "Összes alaptőke: 2" NB "000" NB "001" NB "000 Ft\n"
                "Ősszes hozam: 160" NB "000" NB "001 Ft\n"
                "Összes kifizetés: 2" NB "160" NB "001" NB "001 Ft\n"
                "A mai napra eső hozam: 437" NB "158 Ft\n",
                ""},
               {{"totals", "big.dat", "--tax", "0", "--date", "2025.01.01", "--today",
                 "2024.06.01"},
                "",
                0,
                "Tételek száma: 1 db\n"
                "Összes alaptőke: 2" NB "000" NB "000" NB "000 Ft\n"
                "Ősszes hozam: 160" NB "000" NB "000 Ft\n"
                "Összes kifizetés: 2" NB "160" NB "000" NB "000 Ft\n"
                "A mai napra eső hozam: 437" NB "158 Ft\n",
                ""},
               {{"export", "big.dat", "--tax", "0", "--sort", "8"},
                "",
                0,
                kTitles +
                    std::string("Nagy;2" NB "000" NB "000" NB
                                "000;\"8,00\";12;2024.01.01;2025.01.01;160" NB "000" NB "000;2" NB
                                "160" NB "000" NB "000\r\n") +
                    "Kicsi;1" NB "000;\"1,00\";1;2024.01.01;2024.02.01;1;1" NB "001\r\n",
                ""}},
     .files = {{"big.csv", kImportTitles + "Kicsi;1000;1;1;2024.01.01\r\n" +
                               "Nagy;2000000000;8;12;2024.01.01\r\n"}}},
    // A maturity past 9999.12.31 passes the cell check and is saved; opening
    // the file then stops with the recalculation's error.
    {.name = "MaturityPastTheLastDay",
     .steps = {{{"import", "late.csv", "late.dat"}, "", 0, "", ""},
               {{"export", "late.dat"}, "", 1, "", "Invalid argument to date encode.\n"},
               {{"totals", "late.dat", "--today", "2024.06.01"},
                "",
                1,
                "",
                "Invalid argument to date encode.\n"}},
     .files = {{"late.csv", kImportTitles + kImportA + "Késői;1000;5;1;9999.12.01\r\n"}}},
};
INSTANTIATE_TEST_SUITE_P(Totals, CliOutput, ::testing::ValuesIn(kTotals),
                         [](const auto& info) { return std::string(info.param.name); });

Step Usage(std::vector<std::string> args, const std::string& message) {
    return {std::move(args), "", 2, "", message + "\n" + kHint};
}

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
INSTANTIATE_TEST_SUITE_P(Schedule, CliOutput, ::testing::ValuesIn(kSchedule),
                         [](const auto& info) { return std::string(info.param.name); });

const Scenario kUsage[] = {
    {"NoCommand", {Usage({}, "Hiányzik a parancs (export, import, totals, schedule vagy help).")}},
    {"UnknownCommand", {Usage({"frobnicate"}, "Ismeretlen parancs: frobnicate")}},
    {"UnknownOption", {Usage({"export", "plain.dat", "--bogus"}, "Ismeretlen kapcsoló: --bogus")}},
    {"OptionOfAnotherCommand",
     {Usage({"totals", "plain.dat", "--sort", "2"},
            "A(z) --sort kapcsoló nem használható a(z) totals paranccsal.")}},
    {"MissingValue",
     {Usage({"export", "plain.dat", "--sort"}, "Hiányzik a(z) --sort kapcsoló értéke.")}},
    {"SortColumnOutOfRange",
     {Usage({"export", "plain.dat", "--sort", "9"},
            "A(z) --sort értéke csak 1..8 lehet (az oszlop sorszáma)!")}},
    {"TaxOutOfRange",
     {Usage({"export", "plain.dat", "--tax", "51"}, "Helyes érték csak a 0..50 tartományban!")}},
    {"TaxNotAnInteger",
     {Usage({"totals", "plain.dat", "--tax", "abc"}, "'abc' is not a valid integer value.")}},
    {"TodayNotADate",
     {Usage({"totals", "plain.dat", "--today", "2024.02.30"},
            "'2024.02.30' is not a valid date.")}},
    {"PasswordNeverFromTheCommandLine",
     {Usage({"export", "protected.dat", "--password-stdin=" + std::string(kPassword)},
            "A(z) --password-stdin kapcsolónak nincs értéke.")}},
    {"MissingFileName",
     {Usage({"import", "be.csv"},
            "Hiányzó fájlnév. Használat: valdorinka-cli import CSV FÁJL [--password-stdin] "
            "[--no-backup] [--allow-empty]")}},
    {"TooManyFileNames",
     {Usage({"export", "plain.dat", "protected.dat"},
            "Túl sok fájlnév. Használat: valdorinka-cli export FÁJL [--sort OSZLOP] [--tax N] "
            "[--password-stdin] [--salvage] [--plain] [--output KIMENET]")}},
    {"SalvageOnlyForExport",
     {Usage({"import", "be.csv", "ki.dat", "--salvage"},
            "A(z) --salvage kapcsoló nem használható a(z) import paranccsal."),
      Usage({"export", "plain.dat", "--allow-empty"},
            "A(z) --allow-empty kapcsoló nem használható a(z) export paranccsal.")}},
    {"Help", {{{"--help"}, "", 0, CliHelpText(), ""}}},
    {"HelpCommand", {{{"help"}, "", 0, CliHelpText(), ""}}},
    {"HelpAfterACommand", {{{"export", "-h"}, "", 0, CliHelpText(), ""}}},
};
INSTANTIATE_TEST_SUITE_P(Usage, CliOutput, ::testing::ValuesIn(kUsage),
                         [](const auto& info) { return std::string(info.param.name); });

// Text from a file or the command line is echoed in messages with its
// control characters and its bytes that are no UTF-8 written out, so that it
// can't drive the terminal; a backslash stays as it is.
const Scenario kMessages[] = {
    {"ACsvCell",
     {{{"import", "be.csv", "ki.dat"},
       "",
       1,
       "",
       "be.csv: 2. sor, Névérték oszlop: „\\x1b[2J\\x9b31m\\x7f” nem forintösszeg: a névérték "
       "egész szám (például 1 000 000 vagy 1 000 000 Ft)!\n"}},
     {{"be.csv", kImportTitles + "Kincstárjegy;\x1b[2J\xC2\x9b"
                                 "31m\x7f;3,66;12;2024.01.01\r\n"}},
     "",
     {"ki.dat"}},
    {"ACsvFileName",
     {{{"import", "be\\\x1b[2J\xff\t.csv", "ki.dat"},
       "",
       1,
       "",
       "be\\\\x1b[2J\\xff\\x09.csv: A CSV fájl egyetlen tételt sem tartalmaz.\n"}},
     {{"be\\\x1b[2J\xff\t.csv", ""}},
     "",
     {"ki.dat"}},
    {"ADataFileName",
     {{{"export", "n\x1b]0;cím\x07.dat"},
       "",
       1,
       "",
       "A fájl nem olvasható: n\\x1b]0;cím\\x07.dat: No such file or directory.\n"}}},
    {"ACommand", {Usage({"\x1b[2J"}, "Ismeretlen parancs: \\x1b[2J")}},
};
INSTANTIATE_TEST_SUITE_P(Messages, CliOutput, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

// The help is read on a terminal.
TEST(CliHelp, KeepsItsLinesWithin80Characters) {
    const std::string help = CliHelpText();
    std::string_view text = help;
    int lineNumber = 1;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        std::size_t characters = 0;
        for (const char c : line) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_LE(characters, 80u) << "line " << lineNumber << ": " << line;
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        ++lineNumber;
    }
}

// Every option that a command takes is in its usage line in the help.
TEST(CliHelp, ShowsTheUsageLineOfEveryCommand) {
    const auto words = [](std::string_view text) {
        std::string joined;
        for (const char c : text) {
            if (c != ' ' && c != '\n') {
                joined += c;
            } else if (!joined.empty() && joined.back() != ' ') {
                joined += ' ';
            }
        }
        return joined;
    };
    const std::string help = words(CliHelpText());
    for (const CommandDefinition* command : Commands()) {
        const std::string synopsis = CommandSynopsis(*command);
        EXPECT_NE(help.find(synopsis), std::string::npos) << synopsis;
    }
}

}  // namespace
}  // namespace valdorinka::clitest
