// SPDX-License-Identifier: GPL-3.0-or-later
// taxyear: ReadDataFile, then the interest and the interest tax of the
// holdings by the calendar year in which they pay out, as CSV on `out`; a
// register file of our own (where a holding may have a rate of its own) adds
// under each year a line per rate; --year keeps one year's lines.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/commands/CommandSupport.h"
#include "datafile/FileState.h"
#include "register/RegisterGrid.h"
#include "register/Valuation.h"
#include "spreadsheet/Csv.h"

namespace valdorinka {
namespace {

constexpr std::array kOptions = {Option::Year, Option::Tax, Option::PasswordStdin, Option::Plain};

constexpr std::array<std::string_view, 5> kTaxYearTitles = {"Év", "Tételek", "Bruttó kamat",
                                                            "Kamatadó", "Nettó hozam"};

// The year, and a rate's line its rate as the "Adó" cells show it ("2026
// (15,00 %)"), or with a decimal point.
std::string YearField(const TaxYearReportLine& line, bool plain) {
    std::string text = TaxYearLabel(line);
    if (plain) {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    return text;
}

int RunTaxYear(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid;
    FileState state;
    if (OpenCompleteDataFile(invocation.files[0], grid, context, state) == StepOutcome::Refused) {
        return kExitFailed;
    }
    // The matured holdings of a register file's archive count with the grid's.
    const std::vector<TaxYearLine> lines =
        TaxYears(grid, state.Archived, context.interestTaxPercent, context.currentYear);
    // Only a register file of our own holds rates of the holdings' own.
    const std::vector<TaxYearReportLine> report =
        TaxYearReport(lines, state.Form == FileForm::RegisterFile, invocation.year);

    const bool plain = invocation.plain;
    const char separator = ReportSeparator(plain);
    const std::vector<std::string> titles(kTaxYearTitles.begin(), kTaxYearTitles.end());
    std::string csv = CsvRecordLine(titles, separator);
    for (const TaxYearReportLine& line : report) {
        const std::array<std::string, 5> fields = {
            YearField(line, plain), std::to_string(line.sums.count),
            ReportAmount(line.sums.gross, plain), ReportAmount(line.sums.tax, plain),
            ReportAmount(line.sums.net, plain)};
        csv += CsvRecordLine(fields, separator);
    }
    context.out << csv << std::flush;
    return Finished(context);
}

}  // namespace

constinit const CommandDefinition kTaxYearCommand = {
    .name = "taxyear",
    .files = "FÁJL",
    .fileCount = 1,
    .options = kOptions,
    .help = R"text(Megnyitja az adatfájlt, mint az export, és a kamatot és a
kamatadót a kifizetés (a lejárat) éve szerint CSV formában írja
ki: "Év;Tételek;Bruttó kamat;Kamatadó;Nettó hozam", évenként egy
sor (minden adókulcs együtt), év szerint. A saját
nyilvántartás-formájú (.vny) fájlnál minden év sora után
adókulcsonként egy sor következik, adókulcs szerint, az Év
mezőben az évvel és az adókulccsal: "2026 (15,00 %)" (--plain
esetén "2026 (15.00 %)"). Az adókulcs a tétel saját Adó értéke,
ha van, különben a --tax (vagy a beállításfájl) szerinti; a
bruttó kamat a hozam adó nélkül, a nettó hozam a tétel Hozam
értéke, a kamatadó a kettő különbsége. --year esetén csak annak
az évnek a sorai.)text",
    .run = RunTaxYear,
};

}  // namespace valdorinka
