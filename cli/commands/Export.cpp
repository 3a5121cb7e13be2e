// SPDX-License-Identifier: GPL-3.0-or-later
// export: ReadDataFile, the sort when asked, then the register as CSV on
// `out` or into the --output file. With --salvage the complete records of a
// file with a short trailing piece (SalvageDataFile); the piece's size and the
// records that could not be used are then reported and the status is 1.

#include <array>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/commands/CommandSupport.h"
#include "datafile/DataFile.h"
#include "register/ErrorReport.h"
#include "register/RegisterGrid.h"
#include "register/Sorting.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterExchange.h"

namespace valdorinka {
namespace {

constexpr std::array kOptions = {Option::Sort,       Option::Tax,   Option::PasswordStdin,
                                 Option::Salvage,    Option::Plain, Option::Output,
                                 Option::ArchiveOnly};

int RunExport(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid;
    FileState state;
    std::size_t unreadableBytes = 0;
    std::vector<UnusableRecord> unusable;
    if (invocation.salvage) {
        const SalvagedFile salvaged = SalvageDataFile(
            PathFromUtf8(invocation.files[0]), state, grid, AskingFrom(context.passwords),
            context.interestTaxPercent, context.currentYear);
        if (salvaged.outcome == OpenOutcome::Refused) {
            ReportRefusal(salvaged.outcome.refusal, context);
            return kExitFailed;
        }
        unreadableBytes = salvaged.unreadableBytes;
        unusable = salvaged.unusable;
    } else if (OpenDataFile(invocation.files[0], grid, context, state) == StepOutcome::Refused) {
        return kExitFailed;
    }
    if (invocation.archive) {
        // The archive in the grid's place: at most as many holdings as rows.
        grid = RegisterGrid();
        for (std::size_t at = 0; at < state.Archived.holdings.size(); ++at) {
            grid.Cells().SetRow(static_cast<int>(at), state.Archived.holdings[at]);
        }
    }
    if (invocation.sortColumn) {
        // A salvage has computed every holding it could, with the same rate.
        const Outcome<RowsCheck> sorted =
            invocation.salvage ? SortComputed(grid, *invocation.sortColumn)
                               : Rendez(grid, *invocation.sortColumn, context.interestTaxPercent,
                                        context.currentYear);
        if (sorted == RowsCheck::Refused) {
            ReportRefusal(sorted.refusal, context);
            return kExitFailed;
        }
    }
    int status = kExitOk;
    const CsvForm csvForm = invocation.plain ? CsvForm::Plain : CsvForm::CellTexts;
    if (invocation.output.empty()) {
        context.out << RegisterCsv(grid, csvForm, context.currentYear) << std::flush;
        status = Finished(context);
    } else {
        // The workbook for a name ending in ".xlsx", the CSV for any other,
        // replaced like a data file; never the input or another file of ours.
        WriteExportFile(PathFromUtf8(invocation.output), grid,
                        ExportFormForName(invocation.output, csvForm), context.currentYear,
                        OutputRulesFor(state));
    }
    for (const UnusableRecord& record : unusable) {
        ReportLine(context.err, "A fájl " + std::to_string(record.record) +
                                    ". tétele nem használható: " + ErrorReportText(record.reason));
    }
    if (unreadableBytes > 0) {
        // A rescue is never a success: a script must notice the lost end.
        ReportLine(context.err,
                   "A fájl végén " + std::to_string(unreadableBytes) + " bájt nem olvasható.");
        return kExitFailed;
    }
    if (!unusable.empty()) {
        return kExitFailed;
    }
    return status;
}

}  // namespace

constinit const CommandDefinition kExportCommand = {
    .name = "export",
    .files = "FÁJL",
    .fileCount = 1,
    .options = kOptions,
    .help = R"(Megnyitja az adatfájlt úgy, ahogy a program "Megnyitás..." parancsa
(fájlfej, jelszó, újraszámolás), és a nyilvántartást CSV formában a
szabványos kimenetre írja. Sérült fájlnál (a végén egy rekordnál
rövidebb darab) semmit sem ír ki, hanem hibával áll meg; ilyenkor
a --salvage kapcsoló menti ki az ép tételeket. A --archive a
lejárt tételek archívumát írja ki.)",
    .run = RunExport,
};

}  // namespace valdorinka
