// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calendar/MaturityCalendar.h"
#include "cli/Commands.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/ErrorReport.h"
#include "register/Register.h"
#include "register/Totals.h"
#include "settings/Settings.h"

namespace valdorinka {
namespace {

// In the order of the help's list; a command's usage line names its options
// in its own order.
constexpr std::array<OptionDefinition, 19> kOptions = {{
    {"--sort", Option::Sort, "OSZLOP",
     "Rendezés az OSZLOP (1..8) szerint, ahogy a \"Rendezés\" menü:\n"
     "1 Megnevezés, 2 Névérték, 3 Kamat, 4 Hó, 5 Indul, 6 Lejár,\n"
     "7 Hozam, 8 Kifizetés. A szöveg- és dátumoszlopok növekvő, a\n"
     "számoszlopok csökkenő sorrendbe kerülnek."},
    {"--tax", Option::Tax, "N",
     "A kamatadó mértéke százalékban, 0..50. Nélküle a program\n"
     "beállításfájljának (valdorinka.ini a valdorinka-cli\n"
     "mappájában, telepített programnál a ~/.config/valdorinka\n"
     "mappában) Kamatado értéke, ha nincs ilyen fájl: 0."},
    {"--date", Option::Date, "DÁTUM",
     "A totals csak a DÁTUM (éééé.hh.nn) napján lejáró tételeket\n"
     "összesíti; a value a DÁTUM napján mért értéket írja ki\n"
     "(alapesetben a mai napét)."},
    {"--today", Option::Today, "DÁTUM", "A mai hozam ehhez a naphoz; nélküle a mai nap."},
    {"--by", Option::By, "CSOPORT",
     "Az összesítés csoportonként, CSV formában: CSOPORT bank (a\n"
     "Bank), owner (a Tulajdonos) vagy kind (a Fajta szerint). Az\n"
     "első sor a címsor, például \"Bank;Tételek;Névérték;\n"
     "Kifizetés\", utána csoportonként egy sor; a csoportok a\n"
     "szövegoszlopok rendezése szerint, a megadatlan érték\n"
     "\"(nincs megadva)\" néven utolsóként áll."},
    {"--guarantee", Option::Guarantee, "",
     "A \"Betét\" fajtájú tételek bankonként és tulajdonosonként,\n"
     "a betétbiztosítás szerint, CSV formában: \"Bank;Tulajdonos;\n"
     "Tételek;Névérték;Kifizetés;Euróban;100 000 € felett\". Az\n"
     "utolsó mezőben \"igen\" áll, ha a kifizetés az --euro-rate\n"
     "árfolyamán 100 000 eurónál több. Csak az --euro-rate\n"
     "kapcsolóval együtt használható."},
    {"--euro-rate", Option::EuroRate, "ÁRFOLYAM",
     "Az euró árfolyama forintban, legfeljebb két tizedessel\n"
     "(például 402,50 vagy 402.5); ehhez méri a --guarantee a\n"
     "100 000 eurós határt."},
    {"--password-stdin", Option::PasswordStdin, "",
     "A jelszó a szabványos bemenet első sora (a sorvég nélkül).\n"
     "Importnál az új fájl ezzel a jelszóval védett lesz (1..8\n"
     "karakter)."},
    {"--no-backup", Option::NoBackup, "",
     "Import esetén nem készül .bak biztonsági másolat, akármit\n"
     "mond a beállításfájl Backup értéke."},
    {"--salvage", Option::Salvage, "",
     "Export esetén a sérült fájl minden ép tételét kiírja, és a\n"
     "szabványos hibakimeneten megmondja, hány bájt nem\n"
     "olvasható a fájl végén; ilyenkor a kilépési kód 1. Ép\n"
     "fájlnál ugyanaz, mint a kapcsoló nélkül. A tételt, amelynek\n"
     "lejárata nem számítható ki, a számított mezők nélkül írja\n"
     "ki, és a szabványos hibakimeneten megnevezi; a kilépési kód\n"
     "ekkor is 1."},
    {"--archive", Option::ArchiveOnly, "",
     "Export esetén a nyilvántartás helyett a saját\n"
     "nyilvántartás-formájú (.vny) fájl archívumát (a lejárt,\n"
     "archivált tételeket) írja ki, az archiválás sorrendjében."},
    {"--allow-empty", Option::AllowEmpty, "",
     "Import esetén a tétel nélküli CSV fájl is beolvasható: üres\n"
     "nyilvántartást ment a FÁJL helyére."},
    {"--force", Option::Force, "",
     "Import esetén a FÁJL akkor is felülíródik, ha a program egy\n"
     "ablakában meg van nyitva (a mellette álló .FÁJL.vdk-lock\n"
     "zárfájl szerint). Az ablak következő mentése az import\n"
     "változatát külön másolatként megtartja."},
    {"--from", Option::From, "ÉÉÉÉ.HH",
     "A schedule első hónapja (például 2027.03); alapesetben a\n"
     "mostani hónap."},
    {"--months", Option::Months, "N", "A schedule hónapjainak száma (1..600); alapesetben 12."},
    {"--year", Option::Year, "ÉV", "A taxyear csak ennek az évnek (1..9999) a sorait írja ki."},
    {"--alarm-days", Option::AlarmDays, "N",
     "A calendar eseményeinek emlékeztetője N nappal a lejárat\n"
     "előtt jelez (0..365; 0: nincs emlékeztető); alapesetben 7."},
    {"--plain", Option::Plain, "",
     "Export, schedule, value, taxyear és a totals --by és\n"
     "--guarantee listája esetén a CSV a programoknak szóló,\n"
     "egyszerű alakban készül: a mezőket \",\" választja el, a\n"
     "számok ezres csoportok nélkül, tizedesponttal, a dátumok\n"
     "éééé-hh-nn, a hónapok éééé-hh alakban állnak."},
    {"--output", Option::Output, "KIMENET",
     "Export esetén a kimenet nem a szabványos kimenetre, hanem a\n"
     "KIMENET fájlba kerül, amelyet úgy cserél le, mint egy\n"
     "adatfájlt. Ha a neve .xlsx-re végződik, táblázatkezelő\n"
     "munkafüzet (Excel, LibreOffice Calc) készül: a tételek a\n"
     "Nyilvántartás munkalap táblázatában, a számok számként, a\n"
     "kamat százalékként, a dátumok dátumként, az összesítés az\n"
     "Összesítés munkalapon. A bemeneti fájlt (más néven, kemény\n"
     "vagy szimbolikus linken át sem) és a program más fájljait\n"
     "(adatfájl, .bak másolat) nem írja felül. A calendar\n"
     "ugyanígy írja a naptárat a KIMENET fájlba."},
}};

// An option's row is found by its enumerator.
static_assert([] {
    // Checks at compile time that row i holds enumerator i, so that DefinitionOf can index the
    // table directly: row 2 has to be Option::Date, for example. A row removed while the array
    // size stays 19 leaves a value-initialised last row, whose option is Sort (0), and the build
    // stops here.
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        if (kOptions[i].option != static_cast<Option>(i)) {
            return false;
        }
    }
    return true;
}());

// Options that go only with another one, or never with another one: the
// lists of totals by a detail and for the deposit guarantee are of every
// holding (no day to filter by, no today's yield), and the guarantee is
// reckoned at the euro rate given.
struct OptionPairing {
    // The option whose presence makes the rule apply; when it isn't given, the row is skipped.
    Option option;
    Option other;
    bool needsOther;  // false: the two exclude each other
};
// A "needs" row works in one direction only, so --guarantee and --euro-rate have a row each way.
// An exclusion is symmetric and one row covers both orders on the command line. CheckPairings goes
// from the top and reports the first broken row.
constexpr std::array<OptionPairing, 8> kPairings = {{
    {Option::ArchiveOnly, Option::Salvage, false},
    {Option::Guarantee, Option::EuroRate, true},
    {Option::EuroRate, Option::Guarantee, true},
    {Option::By, Option::Guarantee, false},
    {Option::Date, Option::By, false},
    {Option::Date, Option::Guarantee, false},
    {Option::Today, Option::By, false},
    {Option::Today, Option::Guarantee, false},
}};

// Plain indexing without a bounds check; it relies on the static_assert above, which ties each
// row's position to its enumerator.
const OptionDefinition& DefinitionOf(Option option) {
    return kOptions[static_cast<std::size_t>(option)];
}

bool Takes(const CommandDefinition& command, Option option) {
    return std::find(command.options.begin(), command.options.end(), option) !=
           command.options.end();
}

// Turns a ConversionError into a UsageError with the same text, so that RunCli answers a bad
// number with the usage status and the --help hint instead of the general failure status.
std::uint8_t ReadTax(const std::string& value) {
    std::int32_t percent = 0;
    try {
        percent = ReadInteger(value);
    } catch (const ConversionError& error) {
        throw UsageError(ErrorReportText(error));
    }
    // The range has to be checked on the 32-bit value, before the narrowing below: 300 cast to
    // std::uint8_t would become 44 and look like a valid rate.
    if (!IsInterestTaxPercent(percent)) {
        throw UsageError(std::string(kInterestTaxRangeMessage));
    }
    return static_cast<std::uint8_t>(percent);
}

// A month from "2027.03" (or "2027-03").
std::chrono::year_month ReadMonth(const std::string& value) {
    // The first separator splits the text, so "2027.03" and "2027-03" both give "2027" and "03".
    const std::size_t dot = value.find_first_of(".-");
    std::int32_t year = 0;
    std::int32_t month = 0;
    // The missing separator is tested first, because the later substr calls need a real position.
    // The length test at the end refuses a shortened year: in "27.03" the year 27 is within
    // 1..9999, but its text has two characters, not four. The month's length isn't tested, so
    // "2027.3" also means March.
    if (dot == std::string::npos || !TryReadInteger(value.substr(0, dot), year) ||
        !TryReadInteger(value.substr(dot + 1), month) || year < 1 || year > 9999 || month < 1 ||
        month > 12 || value.substr(0, dot).size() != 4) {
        throw UsageError("A(z) --from értéke éééé.hh alakú hónap legyen (például 2027.03)!");
    }
    // The checks above leave the month within 1..12, so the cast to the unsigned type that
    // std::chrono::month takes can't wrap.
    return {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month))};
}

// Text that isn't a number and a number out of range get the same message. Zero is refused too, so
// a schedule has at least one month and at most 600, which is 50 years.
int ReadMonthCount(const std::string& value) {
    std::int32_t count = 0;
    if (!TryReadInteger(value, count) || count < 1 || count > 600) {
        throw UsageError("A(z) --months értéke csak 1..600 lehet!");
    }
    return count;
}

// Takes the number literally: "27" is the year 27, not 2027, since the current year plays no part
// here, unlike in ReadDay.
int ReadYear(const std::string& value) {
    std::int32_t year = 0;
    if (!TryReadInteger(value, year) || year < 1 || year > 9999) {
        throw UsageError("A(z) --year értéke csak 1..9999 lehet!");
    }
    return year;
}

// Zero is a valid answer, meaning no reminder; Invocation keeps the value in an optional, so 0
// stays distinct from the option not being given. The message takes its limit from kMaxAlarmDays,
// but the help text in kOptions spells the limit out and has to be changed along with the
// constant.
int ReadAlarmDays(const std::string& value) {
    std::int32_t days = 0;
    if (!TryReadInteger(value, days) || days < 0 || days > kMaxAlarmDays) {
        throw UsageError("A(z) --alarm-days értéke csak 0.." + std::to_string(kMaxAlarmDays) +
                         " lehet!");
    }
    return days;
}

// Returns the column number as typed, because the numbers the user counts are the data column
// constants themselves. The bounds come from those constants, while the message and the help spell
// out 1..8.
int ReadSortColumn(const std::string& value) {
    std::int32_t column = 0;
    if (!TryReadInteger(value, column) || column < FirstDataColumn || column > LastDataColumn) {
        throw UsageError("A(z) --sort értéke csak 1..8 lehet (az oszlop sorszáma)!");
    }
    return column;
}

// The match is exact and case-sensitive, so "Bank" is refused. Invocation::detailColumn uses 0 for
// no grouping, so a column returned here must not be 0.
int ReadDetailColumn(const std::string& value) {
    if (value == "bank") {
        return ColBank;
    }
    if (value == "owner") {
        return ColOwner;
    }
    if (value == "kind") {
        return ColKind;
    }
    throw UsageError("A(z) --by értéke csak bank, owner vagy kind lehet!");
}

// The result is in hundredths of a forint, so 402,50 is held as 40250. An empty optional from
// ReadEuroRate becomes the usage message below.
std::int32_t ReadEuroRateValue(const std::string& value) {
    if (const std::optional<std::int32_t> rate = ReadEuroRate(value)) {
        return *rate;
    }
    throw UsageError(
        "A(z) --euro-rate értéke az euró árfolyama forintban, legfeljebb két tizedessel "
        "(például 402,50)!");
}

// The pairings that the options given break, and totals' plain form, which is a
// form of its lists alone.
void CheckPairings(const CommandDefinition& command,
                   const std::array<bool, kOptions.size()>& given) {
    // Asks what was typed, not what Invocation holds, because a field with its default value can't
    // tell whether its option was given.
    const auto isGiven = [&given](Option option) {
        return given[static_cast<std::size_t>(option)];
    };
    for (const OptionPairing& pairing : kPairings) {
        // A pairing is kept when the other option's presence equals needsOther. With --guarantee
        // alone, the other is absent (false) but needed (true), so it throws; with --by and
        // --guarantee, the other is present (true) but excluded (false), so it throws too.
        if (!isGiven(pairing.option) || isGiven(pairing.other) == pairing.needsOther) {
            continue;
        }
        const std::string option(DefinitionOf(pairing.option).name);
        const std::string other(DefinitionOf(pairing.other).name);
        throw UsageError(pairing.needsOther ? "A(z) " + option + " kapcsoló csak a(z) " + other +
                                                  " kapcsolóval együtt használható."
                                            : "A(z) " + option + " és a(z) " + other +
                                                  " kapcsoló együtt nem használható.");
    }
    // Compares addresses, since each command is a single global definition and FindCommand returns
    // a pointer to it. The rule stands outside kPairings because it holds for one command only and
    // is satisfied by either of two options.
    if (&command == &kTotalsCommand && isGiven(Option::Plain) && !isGiven(Option::By) &&
        !isGiven(Option::Guarantee)) {
        throw UsageError(
            "A(z) --plain kapcsoló a(z) totals paranccsal csak a(z) --by vagy a(z) --guarantee "
            "kapcsolóval használható.");
    }
}

// Like ReadTax, passes the conversion's own message on as a UsageError, so a mistyped date counts
// as a wrong command line and not as a failed command.
DayNumber ReadDay(const std::string& value, int currentYear) {
    try {
        return ParseDate(value, currentYear);
    } catch (const ConversionError& error) {
        throw UsageError(ErrorReportText(error));
    }
}

}  // namespace

Invocation ParseArguments(const std::vector<std::string>& args, int currentYear) {
    // Each name is added with ", " after it, and the last two characters are cut off in the
    // message. This needs at least one command in the table; otherwise size() - 2 would wrap
    // around.
    if (args.empty()) {
        std::string names;
        for (const CommandDefinition* command : Commands()) {
            names += command->name;
            names += ", ";
        }
        throw UsageError("Hiányzik a parancs (" + names.substr(0, names.size() - 2) +
                         " vagy help).");
    }
    Invocation invocation;
    const std::string& name = args.front();
    // The default Invocation has a null command, which RunCli takes as a request for the help.
    // Whatever follows the word is not looked at, and the same goes for --version below.
    if (name == "help" || name == "--help" || name == "-h") {
        return invocation;
    }
    if (name == "--version") {
        invocation.version = true;
        return invocation;
    }
    if (name == "--completion") {
        // The size is tested first, so args[1] is read only when it exists. Further arguments are
        // refused here, unlike after --version.
        if (args.size() != 2 || args[1] != "bash") {
            throw UsageError("A(z) --completion értéke csak bash lehet!");
        }
        invocation.completion = true;
        return invocation;
    }
    // The command has to be known before the loop, because each option is checked against the list
    // of that command.
    const CommandDefinition* const command = FindCommand(name);
    if (command == nullptr) {
        throw UsageError("Ismeretlen parancs: " + name);
    }
    invocation.command = command;

    bool optionsEnded = false;
    // One flag per option, indexed by enumerator and filled in the loop for CheckPairings.
    std::array<bool, kOptions.size()> given{};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as file names. Once "--" has been seen everything
        // does, so "-- -x.csv" gives the file "-x.csv" and a second "--" is a file name as well.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            invocation.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help replaces all that was read so far, including the command, so RunCli sees a null
        // command. Arguments are read from left to right, though: a mistake before --help throws
        // first, and one after it is never noticed.
        if (arg == "--help" || arg == "-h") {
            invocation = Invocation{};
            return invocation;
        }
        // Only the first "=" splits, so "--output=a=b.csv" has the value "a=b.csv". Without one,
        // equals is npos and substr gives the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string optionName = arg.substr(0, equals);
        const auto option =
            std::find_if(kOptions.begin(), kOptions.end(),
                         [&](const OptionDefinition& o) { return o.name == optionName; });
        if (option == kOptions.end()) {
            throw UsageError("Ismeretlen kapcsoló: " + optionName);
        }
        // Checked before the value is read, so an option foreign to the command gets this message
        // even when its value is missing too.
        if (!Takes(*command, option->option)) {
            throw UsageError("A(z) " + optionName + " kapcsoló nem használható a(z) " + name +
                             " paranccsal.");
        }
        std::string value;
        // A non-empty placeholder in the table is what marks an option as taking a value; there is
        // no separate flag.
        if (!option->value.empty()) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Consumes the next argument whatever it looks like, even "--" or "--help". That
                // lets "--months -5" reach ReadMonthCount and get the message about the range. The
                // increment keeps the loop from reading the value again as a file name.
                value = args[++i];
            } else {
                throw UsageError("Hiányzik a(z) " + optionName + " kapcsoló értéke.");
            }
        } else if (equals != std::string::npos) {
            throw UsageError("A(z) " + optionName + " kapcsolónak nincs értéke.");
        }
        // Giving an option twice isn't refused; the later value overwrites the earlier one, so
        // "--months 6 --months 24" means 24.
        given[static_cast<std::size_t>(option->option)] = true;
        // There is no default branch, so a compiler that warns about incomplete switches will
        // point out a new enumerator without a case.
        switch (option->option) {
            case Option::Sort:
                invocation.sortColumn = ReadSortColumn(value);
                break;
            case Option::Tax:
                invocation.interestTaxPercent = ReadTax(value);
                break;
            // One option fills two fields: the day number and, as formatted text, the filter on
            // the payout date. Both come from the same parsed day, so they can't disagree.
            case Option::Date:
                // As the maturity cells show it, so that 2025.6.30 finds 2025.06.30.
                invocation.day = ReadDay(value, currentYear);
                invocation.payoutDateFilter = FormatDate(*invocation.day);
                break;
            case Option::Today:
                invocation.today = ReadDay(value, currentYear);
                break;
            case Option::By:
                invocation.detailColumn = ReadDetailColumn(value);
                break;
            case Option::Guarantee:
                invocation.guarantee = true;
                break;
            case Option::EuroRate:
                invocation.euroRate = ReadEuroRateValue(value);
                break;
            // Only notes the wish. RunCli reads the password line after parsing, so a refused
            // command line takes nothing from standard input.
            case Option::PasswordStdin:
                invocation.passwordFromStdin = true;
                break;
            case Option::NoBackup:
                invocation.noBackup = true;
                break;
            case Option::Salvage:
                invocation.salvage = true;
                break;
            case Option::ArchiveOnly:
                invocation.archive = true;
                break;
            case Option::AllowEmpty:
                invocation.allowEmpty = true;
                break;
            case Option::Force:
                invocation.force = true;
                break;
            case Option::Plain:
                invocation.plain = true;
                break;
            case Option::From:
                invocation.fromMonth = ReadMonth(value);
                break;
            case Option::Months:
                invocation.months = ReadMonthCount(value);
                break;
            case Option::Year:
                invocation.year = ReadYear(value);
                break;
            case Option::AlarmDays:
                invocation.alarmDays = ReadAlarmDays(value);
                break;
            case Option::Output:
                // An empty output means standard output in Invocation, so "--output=" has to be
                // refused here or it would silently print instead of writing a file.
                if (value.empty()) {
                    throw UsageError("Hiányzik a(z) " + optionName + " kapcsoló értéke.");
                }
                invocation.output = value;
                break;
        }
    }

    // Has to wait until the loop is done, since options come in any order and --euro-rate may
    // stand before --guarantee. A broken pairing is reported ahead of a wrong number of files.
    CheckPairings(*command, given);
    // The count must match exactly; the message says whether names are missing or too many and
    // adds the command's usage line.
    if (invocation.files.size() != command->fileCount) {
        const std::string what = invocation.files.size() < command->fileCount ? "Hiányzó fájlnév. "
                                                                              : "Túl sok fájlnév. ";
        throw UsageError(what + "Használat: " + CommandSynopsis(*command));
    }
    return invocation;
}

std::span<const OptionDefinition> Options() {
    return kOptions;
}

// Builds the line from the same table the parser searches, in the order of the command's own
// option list. An option with a value shows as "[--sort OSZLOP]", one without as "[--plain]".
std::string CommandSynopsis(const CommandDefinition& command) {
    std::string line = "valdorinka-cli ";
    line += command.name;
    line += ' ';
    line += command.files;
    for (const Option taken : command.options) {
        const OptionDefinition& option = DefinitionOf(taken);
        line += " [";
        line += option.name;
        if (!option.value.empty()) {
            line += ' ';
            line += option.value;
        }
        line += ']';
    }
    return line;
}

}  // namespace valdorinka
