#pragma once

// The three commands of valdorinka-cli. Each opens or saves data files
// exactly as the window does and reports on the streams it is given; each
// returns the exit status (0 done, 1 refused or failed).

#include <cstdint>
#include <ostream>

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

// ReadDataFile, the sort when asked, then the register as CSV on `out`.
int RunExport(const Invocation& invocation, CommandContext& context);

// The CSV checked into a register, then SaveDataFile. Nothing is written when
// the CSV or the existing data file is refused.
int RunImport(const Invocation& invocation, CommandContext& context);

// ReadDataFile, then the four totals lines and today's yield on `out`.
int RunTotals(const Invocation& invocation, CommandContext& context);

}  // namespace valdorinka
