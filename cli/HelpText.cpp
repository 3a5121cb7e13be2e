// SPDX-License-Identifier: GPL-3.0-or-later
// The help of --help, which is also the manual page: the usage lines, the
// commands' and the options' paragraphs come from their tables, the rest is
// written here. At most 80 characters a line, for a terminal.

#include <algorithm>
#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "register/Cp1250.h"

namespace valdorinka {
namespace {

// Builds the full --help text and the one-line version text as UTF-8 strings; nothing is printed
// here. CliHelpText appends to a single string from top to bottom: intro, usage lines, command
// paragraphs, option paragraphs, then the fixed sections. AppendUsage breaks a long synopsis by
// itself, while AppendParagraph only indents, so the line breaks of a paragraph are those already
// in its table text.
constexpr std::size_t kLineWidth = 80;
constexpr std::string_view kIndent = "  ";
// The space at the end counts: it separates the name from the version in CliVersionText, and
// AppendUsage includes it in the indent of continued lines, 2 + 15 = 17 columns.
constexpr std::string_view kProgram = "valdorinka-cli ";
// The column where the text of a command's and of an option's paragraph
// begins, after the indent.
constexpr std::size_t kCommandColumn = 9;
constexpr std::size_t kOptionColumn = 18;

constexpr std::string_view kIntro =
    "valdorinka-cli: a Valdorinka nyilvántartás parancssori társprogramja\n";
constexpr std::string_view kHelpUsage = "valdorinka-cli help | --help | -h";
constexpr std::string_view kHelpCommandName = "help";
constexpr std::string_view kHelpCommandHelp = "Ez a leírás.";
constexpr std::string_view kVersionUsage = "valdorinka-cli --version";
constexpr std::string_view kVersionName = "--version";
constexpr std::string_view kVersionHelp = "Egyedül, parancs nélkül: a program verziószáma.";
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kEndOfOptionsHelp = "Utána minden argumentum fájlnév.";

// Appended as it stands, so the line width has to be kept by hand here. In a raw literal the \x1b
// below is four visible characters, not an escape, and the text begins right after the
// parenthesis, without an empty line.
constexpr std::string_view kSections =
    R"(Jelszó:
  A jelszót a program soha nem veszi át a parancssorból, és soha nem írja ki.
  Jelszóval védett fájlnál --password-stdin nélkül a terminálon kéri be,
  visszhang nélkül; ha a szabványos bemenet nem terminál, hibával áll meg.

Kilépési kód:
  0  siker
  1  elutasítás vagy hiba (az ok a szabványos hibakimeneten), és --salvage
     esetén az is, ha a fájl végén olvashatatlan darab maradt
  2  hibás használat: ismeretlen parancs vagy kapcsoló, hiányzó vagy hibás
     érték, rossz számú fájlnév; ilyenkor semmit sem olvas és semmit sem ír

CSV formátum:
  UTF-8 szöveg bájtsorrend-jel (BOM) nélkül; importnál a BOM megengedett.
  A mezőket ";" választja el, minden sor CRLF-fel végződik (importnál az LF
  is jó). Az a mező, amelyben ";", ",", tabulátor, idézőjel, CR vagy LF áll,
  idézőjelek közé kerül, a benne álló idézőjelek megkettőzve (RFC 4180), így
  a táblázatkezelő akkor is a jó oszlopokat kapja, ha a vesszőt és a
  tabulátort is elválasztónak veszi.
  Az első sor a nyolc oszlopcím:
    Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés
  és ha valamelyik tételnek van részlete, utánuk a részletek öt oszlopcíme:
    Fajta;Bank;Tulajdonos;Adó;Megjegyzés
  Utána a táblázat minden nem üres sora egy sor, minden mező pontosan úgy,
  ahogy a táblázat mutatja: az összegek ezres csoportjai között nem törő
  szóköz (U+00A0) áll, a kamat két tizedesjegyű, tizedesvesszővel, a dátumok
  éééé.hh.nn alakúak.
  Az a megnevezés és részlet (az Adó kivételével), amelyet egy táblázatkezelő
  képletként futtatna (=, +, -, @, tabulátor vagy CR az elején), egy elé írt
  "'" jellel kerül a fájlba, és így kerül az is, amelyik "'" jellel kezdődik;
  az import ezt a jelet leveszi.
  Importnál az első sor kimarad, ha az első öt mezője az oszlopcímek; a
  hatodik mezőtől kezdve minden mező figyelmen kívül marad (a program
  kiszámítja), kivéve a részleteket: a Fajta, Bank, Tulajdonos, Adó és
  Megjegyzés címet (kis- és nagybetűtől függetlenül, bármilyen sorrendben)
  az oszlopcímek sorában keresi, és azt a mezőt úgy ellenőrzi, ahogy a
  táblázat. Kimarad minden sor, amelynek első öt mezője üres.
  Az import azt is beolvassa, amit a táblázatkezelők írnak: az elválasztó
  ";", "," vagy tabulátor (az oszlopcímek sorából), a dátum 2023-03-15 vagy
  2023. 03. 15. alakú is lehet, az összegben szóköz, nem törő szóköz vagy
  egyértelmű "." illetve "," tagolás és a végén " Ft", a kamat után "%"
  állhat. Ami kétféleképpen olvasható (például 1.000), azt elutasítja;
  minden elutasítás megnevezi a sort, az oszlopot és a szöveget.
  A --plain alakban a mezőket "," választja el, a számok tagolás nélkül,
  tizedesponttal, a dátumok éééé-hh-nn alakban állnak.

Üzenetek:
  A fájlokból és a parancssorból származó szövegben (fájlnév, CSV cella) a
  vezérlőkarakterek és a nem UTF-8 bájtok \x1b alakban jelennek meg, hogy ne
  vezérelhessék a terminált; a fordított perjel változatlan marad.
)";

// A usage line broken before an option that would pass the line width, the
// rest indented under the command.
void AppendUsage(std::string& help, std::string_view synopsis) {
    std::string line(kIndent);
    std::size_t at = 0;
    while (at < synopsis.size()) {
        // Cuts before each " [", so "a [b] [c]" gives "a", " [b]" and " [c]". From the second
        // piece on, `at` stands on such a match itself; a search from `at` instead of at + 1 would
        // find it again and the loop would never advance. Without a further match, min turns npos
        // into the end of the text.
        const std::size_t next = std::min(synopsis.find(" [", at + 1), synopsis.size());
        const std::string_view word = synopsis.substr(at, next - at);
        // A line of exactly 80 still fits, and the first piece is never moved down, however long
        // it is. Counting bytes with size() would break too early, as "FÁJL" is four characters
        // but five bytes in UTF-8.
        if (at > 0 && CharCount(line) + CharCount(word) > kLineWidth) {
            help += line;
            help += '\n';
            line.assign(kIndent.size() + kProgram.size(), ' ');
            // A piece that gets here starts with the space before its bracket; dropping it puts
            // the bracket exactly at the indent.
            line += word.substr(1);
        } else {
            line += word;
        }
        at = next;
    }
    // The loop writes a line out only when it starts another, so the last one is still pending
    // here.
    help += line;
    help += '\n';
}

// "  name" padded to `column`, then the paragraph's lines, each after the
// first indented to the column.
void AppendParagraph(std::string& help, std::string_view name, std::size_t column,
                     std::string_view text) {
    help += kIndent;
    help += name;
    // "help" in the command column gets 9 - 4 = 5 spaces. A name as wide as the column or wider
    // still gets one, which keeps it apart from its text, though that first line then starts
    // further right.
    help += std::string(column > CharCount(name) ? column - CharCount(name) : 1, ' ');
    for (const char c : text) {
        help += c;
        // Later lines get 2 + 9 = 11 spaces for a command and 2 + 18 = 20 for an option. A text
        // ending in a line break would leave a line of spaces, so the table texts should end
        // without one. Going byte by byte is fine in UTF-8, where no longer character contains
        // this byte.
        if (c == '\n') {
            help += std::string(kIndent.size() + column, ' ');
        }
    }
    help += '\n';
}

}  // namespace

std::string CliHelpText() {
    std::string help(kIntro);
    help += "\nHasználat:\n";
    for (const CommandDefinition* command : Commands()) {
        AppendUsage(help, CommandSynopsis(*command));
    }
    // These two usage lines are written without AppendUsage, so they have to stay short enough for
    // one line.
    help += kIndent;
    help += kHelpUsage;
    help += '\n';
    help += kIndent;
    help += kVersionUsage;
    help += "\n\nParancsok:\n";
    for (const CommandDefinition* command : Commands()) {
        AppendParagraph(help, command->name, kCommandColumn, command->help);
        // The help's own line follows totals, where it has always stood.
        if (command == &kTotalsCommand) {
            // The test compares addresses, not names: this line appears only while Commands()
            // lists a pointer to kTotalsCommand itself.
            AppendParagraph(help, kHelpCommandName, kCommandColumn, kHelpCommandHelp);
        }
    }
    help += "\nKapcsolók:\n";
    for (const OptionDefinition& option : Options()) {
        // The value's placeholder becomes part of the name, so that the padding is measured from
        // the end of both.
        std::string name(option.name);
        if (!option.value.empty()) {
            name += ' ';
            name += option.value;
        }
        AppendParagraph(help, name, kOptionColumn, option.help);
    }
    AppendParagraph(help, kVersionName, kOptionColumn, kVersionHelp);
    AppendParagraph(help, kEndOfOptions, kOptionColumn, kEndOfOptionsHelp);
    // Gives the empty line before the sections, which bring their own final line break.
    help += '\n';
    help += kSections;
    return help;
}

std::string CliVersionText() {
    return std::string(kProgram) + VALDORINKA_VERSION_TEXT + '\n';
}

}  // namespace valdorinka
