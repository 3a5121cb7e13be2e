// SPDX-License-Identifier: GPL-3.0-or-later
// calendar: ReadDataFile with the completeness check, then the holdings'
// maturities as an iCalendar file on `out` or into the --output file, each
// event with an alarm --alarm-days days before it (7 unless given; 0: none).

#include <array>
#include <string>

#include "calendar/MaturityCalendar.h"
#include "cli/Commands.h"
#include "cli/commands/CommandSupport.h"
#include "datafile/DataFile.h"
#include "register/RegisterGrid.h"

namespace valdorinka {
namespace {

constexpr std::array kOptions = {Option::Output, Option::AlarmDays, Option::PasswordStdin};

int RunCalendar(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid;
    FileState state;
    if (OpenCompleteDataFile(invocation.files[0], grid, context, state) == StepOutcome::Refused) {
        return kExitFailed;
    }
    const CalendarOptions options{.alarmDays = invocation.alarmDays.value_or(kDefaultAlarmDays),
                                  .stamp = context.now,
                                  .currentYear = context.currentYear};
    if (!invocation.output.empty()) {
        // Replaced as an export is: never the input or another file of ours.
        WriteCalendarFile(PathFromUtf8(invocation.output), grid, options, OutputRulesFor(state));
        return kExitOk;
    }
    // Made in full before anything is printed: an error leaves no half calendar.
    const std::string calendar = MaturityCalendar(grid, options);
    context.out << calendar << std::flush;
    return Finished(context);
}

}  // namespace

constinit const CommandDefinition kCalendarCommand = {
    .name = "calendar",
    .files = "FÁJL",
    .fileCount = 1,
    .options = kOptions,
    .help = R"(Megnyitja az adatfájlt, mint az export, és a tételek lejáratait
iCalendar (RFC 5545) naptárként a szabványos kimenetre vagy az
--output fájlba írja, amelyet egy naptárprogram importálhat: minden
tétel egy egész napos esemény a lejárata napján, "Lejár:
<megnevezés>, <kifizetés> Ft" címmel, a tétel adataival a
leírásában, és emlékeztetővel, alapesetben 7 nappal előtte
(--alarm-days). Az esemény azonosítója (UID) a megnevezésből és a
kezdőnapból készül, így egy újabb naptár importja rendezés vagy
módosítás után is ugyanazt az eseményt frissíti, és nem vesz fel
újat.)",
    .run = RunCalendar,
};

}  // namespace valdorinka
