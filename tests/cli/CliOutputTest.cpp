// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli run as a program on what every command shares: the usage
// errors, the escaping of messages and the help.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliScenario.h"
#include "ExpectedHelp.h"
#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"

namespace valdorinka::clitest {
namespace {

// Checks what valdorinka-cli prints and the exit status it ends with, where that doesn't depend on
// one command's work. Two tables of scenarios, kUsage and kMessages, feed the parameterized
// CliOutput tests, and Usage builds the step they share for a refused command line: exit status 2,
// no output, and the message followed by a newline and kHint as the error text. The locale test
// starts the program itself, once per environment. The help tests start no program: they call
// CliHelpText() and CommandSynopsis() directly and compare the strings.
Step Usage(std::vector<std::string> args, const std::string& message) {
    return {std::move(args), "", 2, "", message + "\n" + kHint};
}

// Each entry is a name and one or more steps; entries with two steps check two sides of one rule,
// such as --guarantee without --euro-rate and --euro-rate without --guarantee. The rejected values
// lie just outside what is allowed: 9 for a column of 1..8, 51 for a tax of 0..50, 402,505 with
// three decimals where two are the limit. The help and version entries are no errors, so they
// spell out their step with status 0 and the text as output instead of calling Usage.
const Scenario kUsage[] = {
    {"NoCommand",
     {Usage({},
            "Hiányzik a parancs (export, import, totals, schedule, value, taxyear, calendar vagy "
            "help).")}},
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
            "[--no-backup] [--allow-empty] [--force]")}},
    {"TooManyFileNames",
     {Usage({"export", "plain.dat", "protected.dat"},
            "Túl sok fájlnév. Használat: valdorinka-cli export FÁJL [--sort OSZLOP] [--tax N] "
            "[--password-stdin] [--salvage] [--plain] [--output KIMENET] [--archive]")}},
    {"SalvageOnlyForExport",
     {Usage({"import", "be.csv", "ki.dat", "--salvage"},
            "A(z) --salvage kapcsoló nem használható a(z) import paranccsal."),
      Usage({"export", "plain.dat", "--allow-empty"},
            "A(z) --allow-empty kapcsoló nem használható a(z) export paranccsal.")}},
    {"TotalsByWhatIsNoDetail",
     {Usage({"totals", "plain.dat", "--by", "name"},
            "A(z) --by értéke csak bank, owner vagy kind lehet!")}},
    {"EuroRateThatIsNoRate",
     {Usage({"totals", "plain.dat", "--guarantee", "--euro-rate", "402,505"},
            "A(z) --euro-rate értéke az euró árfolyama forintban, legfeljebb két tizedessel "
            "(például 402,50)!"),
      Usage({"totals", "plain.dat", "--guarantee", "--euro-rate", "0"},
            "A(z) --euro-rate értéke az euró árfolyama forintban, legfeljebb két tizedessel "
            "(például 402,50)!")}},
    {"TotalsOptionsThatGoTogether",
     {Usage({"totals", "plain.dat", "--guarantee"},
            "A(z) --guarantee kapcsoló csak a(z) --euro-rate kapcsolóval együtt használható."),
      Usage({"totals", "plain.dat", "--euro-rate", "402,50"},
            "A(z) --euro-rate kapcsoló csak a(z) --guarantee kapcsolóval együtt használható."),
      Usage({"totals", "plain.dat", "--plain"},
            "A(z) --plain kapcsoló a(z) totals paranccsal csak a(z) --by vagy a(z) --guarantee "
            "kapcsolóval használható.")}},
    {"TotalsOptionsThatExcludeEachOther",
     {Usage({"totals", "plain.dat", "--by", "bank", "--guarantee", "--euro-rate", "402,50"},
            "A(z) --by és a(z) --guarantee kapcsoló együtt nem használható."),
      Usage({"totals", "plain.dat", "--date", "2024.09.01", "--by", "kind"},
            "A(z) --date és a(z) --by kapcsoló együtt nem használható."),
      Usage({"totals", "plain.dat", "--guarantee", "--euro-rate", "400", "--today", "2024.06.01"},
            "A(z) --today és a(z) --guarantee kapcsoló együtt nem használható.")}},
    {"ByOnlyForTotals",
     {Usage({"export", "plain.dat", "--by", "bank"},
            "A(z) --by kapcsoló nem használható a(z) export paranccsal.")}},
    {"Help", {{{"--help"}, "", 0, CliHelpText(), ""}}},
    {"HelpCommand", {{{"help"}, "", 0, CliHelpText(), ""}}},
    {"HelpAfterACommand", {{{"export", "-h"}, "", 0, CliHelpText(), ""}}},
    // The version of the build, the one its package and manual page carry.
    {"Version", {{{"--version"}, "", 0, "valdorinka-cli " VALDORINKA_VERSION_TEXT "\n", ""}}},
    {"CompletionOfAnotherShell",
     {Usage({"--completion", "zsh"}, "A(z) --completion értéke csak bash lehet!")}},
    {"VersionIsNoCommandsOption",
     {Usage({"export", "plain.dat", "--version"}, "Ismeretlen kapcsoló: --version")}},
};
// The lambda makes the entry's name the last part of the test's name, as in NoCommand. GoogleTest
// accepts only letters, digits and underscores there and no duplicates within one instantiation,
// so a new entry needs a unique name of that form.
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
// A second instantiation of the same CliOutput tests: the prefix Messages must differ from Usage
// above, and it keeps the two sets apart in the test names and in filters.
INSTANTIATE_TEST_SUITE_P(Messages, CliOutput, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The system's text of an error comes in the language of the environment's
// locale (LC_ALL, else LC_MESSAGES, else LANG), in its character set; the
// program's own words stay as they are.
TEST(CliSystemMessages, FollowTheLocale) {
    // The C library lists an installed locale with its character set in normalized form, so the
    // search is for hu_HU.utf8 although the cases below select it as hu_HU.UTF-8.
    const RunResult locales = RunProgram({"locale", "-a"}, ".");
    if (locales.out.find("hu_HU.utf8") == std::string::npos) {
        GTEST_SKIP() << "the locale hu_HU.UTF-8 is not installed (scripts/setup makes it)";
    }
    const std::string hungarian = "Nincs ilyen fájl vagy könyvtár";
    const std::string english = "No such file or directory";
    // Each case pairs the variables given to the program with the reason expected in its message.
    // An empty LC_ALL or LC_MESSAGES counts as unset, so a value inherited from the tester's shell
    // can't decide the result: in the second case the choice falls through to LANG. In the third,
    // LC_MESSAGES=C wins over the Hungarian LANG and the reason is English.
    const struct {
        std::vector<std::string> environment;
        std::string reason;
    } cases[] = {
        {{"LC_ALL=hu_HU.UTF-8"}, hungarian},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=hu_HU.UTF-8"}, hungarian},
        {{"LC_ALL=", "LC_MESSAGES=C", "LANG=hu_HU.UTF-8"}, english},
        {{"LC_ALL=C"}, english},
        {{"LC_ALL=C.UTF-8"}, english},
    };
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.back());
        // No nincs.dat is ever made in the folder, so opening it fails with the "no such file"
        // error whose text depends on the locale.
        const RunResult result =
            RunProgram({cli.string(), "export", "nincs.dat"}, folder.path(), "", c.environment);
        // Only the reason varies between the cases; the Hungarian words before it are expected
        // even where the reason is English.
        EXPECT_EQ(result.err, "A fájl nem olvasható: nincs.dat: " + c.reason + ".\n");
        EXPECT_EQ(result.exitCode, 1);
    }
}
#endif

TEST(CliHelp, IsTheTextWrittenOut) {
    // The help scenarios above take their expected output from CliHelpText() itself, so they would
    // pass with any wording. This comparison with a separately kept text is what notices a change,
    // and an intended change of the help has to be made in both places.
    EXPECT_EQ(CliHelpText(), kExpectedHelp);
}

// The help is read on a terminal.
TEST(CliHelp, KeepsItsLinesWithin80Characters) {
    // The string owns the text that the view below walks through, so it must outlive the loop.
    const std::string help = CliHelpText();
    std::string_view text = help;
    int lineNumber = 1;
    while (!text.empty()) {
        // Without a further line break, find gives npos and substr takes the rest, so a last line
        // with no break at its end is measured too.
        const std::string_view line = text.substr(0, text.find('\n'));
        std::size_t characters = 0;
        // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and adds
        // nothing. The two bytes C3 A9 of "é" count as one, so accented Hungarian letters don't
        // use up the limit twice.
        for (const char c : line) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        // An EXPECT rather than an ASSERT, so that one run reports every line that is too long.
        EXPECT_LE(characters, 80u) << "line " << lineNumber << ": " << line;
        // Drops the line and its break. For "ab\ncd" the first round removes 3 bytes; the second
        // would ask for 3 of the remaining 2, and removing more than the view holds is undefined,
        // hence the min.
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        ++lineNumber;
    }
}

// Every option that a command takes is in its usage line in the help.
TEST(CliHelp, ShowsTheUsageLineOfEveryCommand) {
    // Joins the words of a text with single spaces, so that a usage line broken and indented in
    // the help still matches: "export FÁJL\n    [--sort" becomes "export FÁJL [--sort".
    const auto words = [](std::string_view text) {
        std::string joined;
        for (const char c : text) {
            if (c != ' ' && c != '\n') {
                joined += c;
            } else if (!joined.empty() && joined.back() != ' ') {
                // Reached only for the first blank after a word: blanks at the start and repeated
                // ones add nothing, while one at the very end leaves a single space.
                joined += ' ';
            }
        }
        return joined;
    };
    const std::string help = words(CliHelpText());
    // Goes through the program's own list of commands, so a command added there is checked without
    // a change here.
    for (const CommandDefinition* command : Commands()) {
        // The synopsis is searched for as it is, not passed through words, so it has to be a
        // single line with single spaces to be found.
        const std::string synopsis = CommandSynopsis(*command);
        EXPECT_NE(help.find(synopsis), std::string::npos) << synopsis;
    }
}

}  // namespace
}  // namespace valdorinka::clitest
