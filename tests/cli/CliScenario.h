// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// valdorinka-cli run as a program on small files: a scenario is a run of
// steps, each compared in its whole standard output, standard error and exit
// status, and what is left on disk afterwards. Each command's scenarios are in
// a file of their own; the data files they share are here.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CliTestSupport.h"

namespace valdorinka::clitest {

inline constexpr const char* kTitles =
    "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés\r\n";

// plain.dat: a matured holding, one that has not started yet (a name that
// looks like a formula, a negative face value), and two running on 2024.06.01
// that earn 100 Ft a day each (36 600 Ft over 366 days, 18 400 Ft over 184).
inline const std::vector<Holding> kPlain = {
    {"Állampapír 2023", "500" NB "000", "6,00", "6", "2023.01.01"},
    {"-5% visszaváltás", "-5" NB "000", "10,00", "6", "2024.09.01"},
    {"Kincstárjegy", "1" NB "000" NB "000", "3,66", "12", "2024.01.01"},
    {"Bankbetét", "800" NB "000", "4,60", "6", "2024.03.01"},
};
inline const std::string kC =
    "Állampapír 2023;500" NB "000;\"6,00\";6;2023.01.01;2023.07.01;15" NB "000;515" NB "000\r\n";
inline const std::string kD =
    "'-5% visszaváltás;-5" NB "000;\"10,00\";6;2024.09.01;2025.03.01;-250;-5" NB "250\r\n";
inline const std::string kA =
    "Kincstárjegy;1" NB "000" NB "000;\"3,66\";12;2024.01.01;2025.01.01;36" NB "600;1" NB "036" NB
    "600\r\n";
inline const std::string kB =
    "Bankbetét;800" NB "000;\"4,60\";6;2024.03.01;2024.09.01;18" NB "400;818" NB "400\r\n";
inline const std::string kPlainCsv = kTitles + kC + kD + kA + kB;

inline const std::string kProtectedCsv = kTitles + kA;
inline const char* const kPassword = "Ősz2024";

// Names that a spreadsheet would run, one that begins with the guard itself,
// and names that need quoting.
inline const std::vector<Holding> kFormulas = {
    {"=1+1", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"+36 1 234 5678", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"@SUM(A1:A2)", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"'idézett", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"Pont;vessző \"x\"", "1" NB "000", "1,00", "1", "2024.01.01"},
    {"Két\r\nsoros", "1" NB "000", "1,00", "1", "2024.01.01"},
};
inline const std::string kFormulaTail =
    ";1" NB "000;\"1,00\";1;2024.01.01;2024.02.01;1;1" NB "001\r\n";
inline const std::string kFormulasCsv =
    kTitles + std::string("'=1+1") + kFormulaTail + "'+36 1 234 5678" + kFormulaTail +
    "'@SUM(A1:A2)" + kFormulaTail + "''idézett" + kFormulaTail + "\"Pont;vessző \"\"x\"\"\"" +
    kFormulaTail + "\"Két\r\nsoros\"" + kFormulaTail;

inline const std::string kImportTitles = "Megnevezés;Névérték;Kamat;Hó;Indul\r\n";
inline const std::string kImportA = "Kincstárjegy;1 000 000;3,66;12;2024.01.01\r\n";

inline const std::string kHint = "Részletek: valdorinka-cli --help\n";
inline const std::string kNoTerminal =
    "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet nem "
    "terminál: adja meg a --password-stdin kapcsolóval!\n";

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
    // A script that Debian's python3 runs in the folder after the files above,
    // to write files as pandas writes them; the scenario is skipped where
    // pandas is missing.
    std::string pandas = {};
};

inline void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

class CliOutput : public ::testing::TestWithParam<Scenario> {};

}  // namespace valdorinka::clitest
