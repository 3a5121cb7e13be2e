// SPDX-License-Identifier: GPL-3.0-or-later
// totals: ReadDataFile, then the four totals lines and today's yield on `out`.

#include "register/Totals.h"

#include <array>
#include <string>

#include "cli/Commands.h"
#include "cli/commands/CommandSupport.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"

namespace valdorinka {
namespace {

constexpr std::array kOptions = {Option::Date, Option::Today, Option::Tax, Option::PasswordStdin};

int RunTotals(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid;
    if (OpenDataFile(invocation.files[0], grid, context) == StepOutcome::Refused) {
        return kExitFailed;
    }
    if (const Outcome<RowsCheck> check = CheckRowsComplete(grid); check == RowsCheck::Refused) {
        ReportRefusal(check.refusal, context);
        return kExitFailed;
    }
    // Both are computed before anything is printed, so that an error leaves
    // no half report.
    const TotalsTexts totals = FormatTotals(ComputeTotals(grid, invocation.payoutDateFilter));
    const std::int64_t todaysYield = ComputeTodaysYield(grid, context.today);
    // In the order of kTotalsCaptions.
    const std::array<const std::string*, 4> values = {&totals.count, &totals.faceValue,
                                                      &totals.yield, &totals.payout};
    static_assert(values.size() == kTotalsCaptions.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        context.out << kTotalsCaptions[i] << ' ' << *values[i] << '\n';
    }
    context.out << FormatTodaysYield(todaysYield) << '\n' << std::flush;
    return Finished(context);
}

}  // namespace

constinit const CommandDefinition kTotalsCommand = {
    .name = "totals",
    .files = "FÁJL",
    .fileCount = 1,
    .options = kOptions,
    .help = R"(Kiírja az összesítés négy sorát (Tételek száma, Összes alaptőke,
Ősszes hozam, Összes kifizetés) minden tételre, vagy --date esetén a
megadott napon lejáró tételekre, majd a mai napra eső hozamot.)",
    .run = RunTotals,
};

}  // namespace valdorinka
