// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The holdings' maturities as an iCalendar file (RFC 5545), for a calendar
// program to import: one all-day event on the maturity of each holding, with
// what it pays in its summary, its details in its description and, when
// asked, an alarm some days before. The events keep their identity (UIDs,
// calendar/EventUid.h) from export to export, so that an import of a later
// file updates them.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/OutputFile.h"
#include "register/Grid.h"

namespace valdorinka {

inline constexpr int kDefaultAlarmDays = 7;
inline constexpr int kMaxAlarmDays = 365;
inline constexpr std::string_view kCalendarExtension = ".ics";

inline constexpr std::string_view kNoCalendars = "Ez a változat nem ír iCalendar naptárfájlt.";

// A calendar that can't be made; the message is the user's.
class CalendarError : public std::runtime_error {
  public:
    explicit CalendarError(const std::string& message) : std::runtime_error(message) {}
};

struct CalendarOptions {
    // The alarm's days before the maturity, 0 to kMaxAlarmDays; 0: no alarm.
    int alarmDays = kDefaultAlarmDays;
    // When the calendar is made (each event's DTSTAMP, in UTC).
    std::chrono::sys_seconds stamp{};
    // Places the two-digit year of a date cell.
    int currentYear = 0;
};

// The iCalendar text of the holdings (IsHolding) of `grid`, as the
// recalculation left their cells: one VCALENDAR (VERSION 2.0, the program's
// PRODID, CALSCALE GREGORIAN) and a VEVENT for each holding, in row order:
// - DTSTART;VALUE=DATE the maturity, DTEND;VALUE=DATE the day after it (for
//   9999-12-31, which has no day after it in the format, DURATION:P1D);
// - DTSTAMP the stamp, in UTC; UID from HoldingUids; TRANSP:TRANSPARENT, as
//   a maturity takes no one's time;
// - SUMMARY "Lejár: <name>, <payout> Ft", the payout cell's text as the grid
//   shows it (its digit groups apart with U+00A0);
// - DESCRIPTION a line for each of the face value, the interest, the term, the
//   start and the yield, then for each detail that the holding has, each
//   "<column title>: <cell>" with its unit ("Ft", "%") where it has one;
// - with alarm days, a VALARM: ACTION:DISPLAY, TRIGGER;RELATED=START:-P<n>D,
//   DESCRIPTION the summary.
// The texts are escaped as RFC 5545 asks (backslash, comma, semicolon, line
// break); a control character in a cell becomes a space, a byte that is not
// UTF-8 becomes U+FFFD, and the blanks at the ends of a cell's text go. Lines
// end in CRLF and are folded at 75 octets, never inside a UTF-8 sequence.
// A date or a start cell that can't be read throws ConversionError, as the
// other exports do; a build without libical (VALDORINKA_HAVE_LIBICAL unset)
// throws CalendarError with kNoCalendars.
[[nodiscard]] std::string MaturityCalendar(const Grid& grid, const CalendarOptions& options);

// Writes MaturityCalendar to `path`, replaced as an export is
// (ReplaceOutputFile: never a file that `rules` keep); a failure is thrown and
// leaves any previous file whole.
void WriteCalendarFile(const std::filesystem::path& path, const Grid& grid,
                       const CalendarOptions& options, const OutputRules& rules);

}  // namespace valdorinka
