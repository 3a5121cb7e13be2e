// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three commands of valdorinka-cli. Each opens or saves data files
// exactly as the window does and reports on the streams it is given; each
// returns the exit status (0 done, 1 refused or failed).

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/PasswordInput.h"
#include "register/Calendar.h"

namespace valdorinka {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    PasswordSource& passwords;
    std::uint8_t interestTaxPercent = 0;
    bool backupEnabled = true;
    int currentYear = 0;  // places two-digit years
    DayNumber today = 0;
};

// The text as a message may show it on a terminal, so that a file name or a
// CSV cell can't move the cursor, clear or recolour the screen: every C0
// control (also tab, CR and LF), DEL and C1 control (U+0080 to U+009F) becomes
// "\x" and two lower-case hex digits of its code point, and so does every byte
// that is not part of valid UTF-8. A backslash stays as it is, so that Windows
// paths read as they are typed. Everything else is kept.
std::string EscapeControls(std::string_view text);

// One line of a message on `err`: the text with EscapeControls, then LF. Every
// message of the companion goes through here.
void ReportLine(std::ostream& err, std::string_view message);

// ReadDataFile, the sort when asked, then the register as CSV on `out`. With
// --salvage the complete records of a file with a short trailing piece
// (SalvageDataFile); the piece's size is then reported and the status is 1.
int RunExport(const Invocation& invocation, CommandContext& context);

// The CSV checked into a register, then SaveDataFile. Nothing is written when
// the CSV or the existing data file is refused, nor for a CSV without any
// holding unless --allow-empty asks for an empty register.
int RunImport(const Invocation& invocation, CommandContext& context);

// ReadDataFile, then the four totals lines and today's yield on `out`.
int RunTotals(const Invocation& invocation, CommandContext& context);

// ReadDataFile, then the payouts by month as CSV on `out`: the titles, a line
// "Lejárt" for the holdings that matured before the first month (when there
// are any), then a line per month (empty months with zeros). The first month
// is --from or the current one; --months months, 12 unless given.
int RunSchedule(const Invocation& invocation, CommandContext& context);

}  // namespace valdorinka
