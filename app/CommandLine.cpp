// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace valdorinka {
namespace {

// Written here, not by QCommandLineParser::helpText(): its headings follow
// Qt's translations, which the program may or may not find.
constexpr const char* kHelp =
    "Használat: valdorinka [-h | --help] [-v | --version] [--] [FÁJL]\n"
    "\n"
    "Valdorinka: lekötött, fix kamatozású befektetések nyilvántartása.\n"
    "A megnevezett nyilvántartást (.dat) az ablak megnyitja, ahogy a\n"
    "Fájl > Megnyitás... teszi; jelszóval védett fájlnál a jelszót bekéri.\n"
    "Csak az első fájl nyílik meg.\n"
    "\n"
    "Kapcsolók:\n"
    "  -h, --help     Ez a leírás.\n"
    "  -v, --version  A program verziószáma.\n"
    "  --             Utána minden argumentum fájlnév (a \"-\" jellel\n"
    "                 kezdődő nevű fájl is).\n"
    "\n"
    "A parancssori társprogram: valdorinka-cli --help\n";

}  // namespace

ProgramCommandLine ParseProgramCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Ez a leírás."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("A program verziószáma."));
    parser.addOption(help);
    parser.addOption(version);
    const bool parsed = parser.parse(arguments);

    ProgramCommandLine result;
    if (parser.isSet(help)) {
        result.action = ProgramCommandLine::Action::Help;
        result.text = QString::fromUtf8(kHelp);
    } else if (parser.isSet(version)) {
        result.action = ProgramCommandLine::Action::Version;
        result.text = QStringLiteral("valdorinka " VALDORINKA_VERSION_TEXT "\n");
    } else if (!parsed) {
        result.action = ProgramCommandLine::Action::Error;
        result.text = parser.errorText();
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The unknown name as the user wrote it, with its dashes.
            const QString dashes =
                unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            result.text = QStringLiteral("Ismeretlen kapcsoló: ") + dashes + unknown.front();
        }
    } else if (!parser.positionalArguments().isEmpty()) {
        result.file = parser.positionalArguments().front();
    }
    return result;
}

}  // namespace valdorinka
