// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/MaturityCalendar.h"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/OutputFile.h"

#ifdef VALDORINKA_HAVE_LIBICAL
#include <libical/ical.h>

#include <cstddef>
#include <cstdio>
#include <memory>

#include "calendar/EventUid.h"
#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/RowOperations.h"
#include "register/Utf8.h"
#endif

namespace valdorinka {

#ifdef VALDORINKA_HAVE_LIBICAL
namespace {

// RFC 5545, 3.1: a content line's octets before its CRLF, continuations'
// leading space included.
constexpr std::size_t kLineOctets = 75;
constexpr const char* kProductId = "-//Valdorinka//Valdorinka " VALDORINKA_VERSION_TEXT "//HU";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kSummaryStart = "Lejár: ";

// The cell's text as a TEXT value may hold it: no control characters, its
// bytes UTF-8, and no blanks at its ends, which readers such as libical's
// drop from the end of a value.
std::string CalendarText(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = DecodeUtf8(text, at);
        if (sequence.length == 0) {
            value += kReplacementCharacter;
            ++at;
            continue;
        }
        const char32_t code = sequence.code;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            value += ' ';
        } else {
            value.append(text.substr(at, sequence.length));
        }
        at += sequence.length;
    }
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

struct ComponentFree {
    void operator()(icalcomponent* component) const noexcept { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// What libical made; where it made nothing (no memory, or a value that it
// refused), a CalendarError with libical's reason.
template <typename T>
T* Made(T* made) {
    if (made == nullptr) {
        throw CalendarError(std::string("A naptár nem készíthető el: ") +
                            icalerror_strerror(icalerrno));
    }
    return made;
}

Component NewComponent(icalcomponent_kind kind) {
    return Component(Made(icalcomponent_new(kind)));
}

void Add(icalcomponent* component, icalproperty* property) {
    icalcomponent_add_property(component, Made(property));
}

// DTSTART or DTEND of the day `day`, made from its text: libical's own date
// values end with the year 3000 (and take 0001-01-01 for no date at all), but
// a property that it reads from its text holds any day of the format.
icalproperty* DateProperty(std::string_view name, DayNumber day) {
    const std::chrono::year_month_day date = ToYmd(day);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    const std::string text = std::string(name) + ";VALUE=DATE:" + digits;
    return Made(icalproperty_new_from_string(text.c_str()));
}

icaltimetype UtcTimeOf(std::chrono::sys_seconds stamp) {
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(stamp);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss<std::chrono::seconds> clock(stamp - day);
    icaltimetype time = icaltime_null_time();
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    time.hour = static_cast<int>(clock.hours().count());
    time.minute = static_cast<int>(clock.minutes().count());
    time.second = static_cast<int>(clock.seconds().count());
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

icaldurationtype Days(int days, bool before) {
    icaldurationtype duration = icaldurationtype_null_duration();
    duration.days = static_cast<unsigned>(days);
    duration.is_neg = before ? 1 : 0;
    return duration;
}

// The details' lines: the typed cells and the yield, then the details that
// the holding has, each with its column's title and its unit.
std::string Description(const Grid& grid, int row) {
    struct Line {
        int column;
        std::string_view unit;
        bool always;
    };
    static constexpr Line kLines[] = {
        {ColFaceValue, " Ft", true}, {ColInterest, " %", true}, {ColMonths, "", true},
        {ColStart, "", true},        {ColYield, " Ft", true},   {ColKind, "", false},
        {ColBank, "", false},        {ColOwner, "", false},     {ColTax, " %", false},
        {ColNote, "", false},
    };
    std::string text;
    for (const Line& line : kLines) {
        const std::string& cell = grid.Cell(line.column, row);
        if (cell.empty() && !line.always) {
            continue;
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += ColumnTitle(line.column);
        text += ": ";
        text += CalendarText(cell);
        text += line.unit;
    }
    return text;
}

Component HoldingEvent(const Grid& grid, int row, const std::string& uid,
                       const CalendarOptions& options) {
    const DayNumber maturity = ParseDate(grid.Cell(ColMaturity, row), options.currentYear);
    const std::string summary = std::string(kSummaryStart) + CalendarText(grid.Cell(ColName, row)) +
                                ", " + CalendarText(grid.Cell(ColPayout, row)) + " Ft";
    Component event = NewComponent(ICAL_VEVENT_COMPONENT);
    icalcomponent* const e = event.get();
    Add(e, icalproperty_new_uid(uid.c_str()));
    Add(e, icalproperty_new_dtstamp(UtcTimeOf(options.stamp)));
    Add(e, DateProperty("DTSTART", maturity));
    if (maturity < kLastDay) {
        Add(e, DateProperty("DTEND", maturity + 1));
    } else {
        // A year of five digits can't be written: one day long all the same.
        Add(e, icalproperty_new_duration(Days(1, false)));
    }
    Add(e, icalproperty_new_summary(summary.c_str()));
    Add(e, icalproperty_new_description(Description(grid, row).c_str()));
    Add(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (options.alarmDays > 0) {
        Component alarm = NewComponent(ICAL_VALARM_COMPONENT);
        Add(alarm.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = Days(options.alarmDays, true);
        icalproperty* const triggerProperty = Made(icalproperty_new_trigger(trigger));
        icalproperty_add_parameter(triggerProperty,
                                   Made(icalparameter_new_related(ICAL_RELATED_START)));
        Add(alarm.get(), triggerProperty);
        Add(alarm.get(), icalproperty_new_description(summary.c_str()));
        icalcomponent_add_component(e, alarm.release());
    }
    return event;
}

// Folds one content line into `out`: at most kLineOctets octets a line, each
// continuation begun with a space, every cut before the first byte of a UTF-8
// sequence.
void AppendFolded(std::string_view line, std::string& out) {
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0u) == 0x80u) {
            --cut;
        }
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kLineOctets - 1;
    }
    out.append(line);
    out += "\r\n";
}

// libical folds its lines itself, but at the limit it may put a fold between
// the CR and the LF that end a line, which no reader takes as one line end:
// its lines are unfolded (every CRLF followed by a space or a tab goes, as a
// reader unfolds them) and folded again here.
std::string Refolded(std::string_view folded) {
    std::string unfolded;
    unfolded.reserve(folded.size());
    for (std::size_t at = 0; at < folded.size();) {
        if (folded.compare(at, 2, "\r\n") == 0 && at + 2 < folded.size() &&
            (folded[at + 2] == ' ' || folded[at + 2] == '\t')) {
            at += 3;
            continue;
        }
        unfolded += folded[at++];
    }
    std::string out;
    out.reserve(folded.size());
    const std::string_view lines = unfolded;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find("\r\n", start);
        if (end == std::string_view::npos) {
            end = lines.size();
        }
        AppendFolded(lines.substr(start, end - start), out);
        start = end + 2;
    }
    return out;
}

struct TextFree {
    void operator()(char* text) const noexcept { icalmemory_free_buffer(text); }
};

}  // namespace
#endif

std::string MaturityCalendar(const Grid& grid, const CalendarOptions& options) {
    if (options.alarmDays < 0 || options.alarmDays > kMaxAlarmDays) {
        throw std::invalid_argument("alarm days out of range");
    }
#ifdef VALDORINKA_HAVE_LIBICAL
    const std::vector<std::string> uids = HoldingUids(grid, options.currentYear);
    Component calendar = NewComponent(ICAL_VCALENDAR_COMPONENT);
    Add(calendar.get(), icalproperty_new_version("2.0"));
    Add(calendar.get(), icalproperty_new_prodid(kProductId));
    Add(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    std::size_t holding = 0;
    for (int row = 0; row < RowCount; ++row) {
        if (IsHolding(grid, row)) {
            icalcomponent_add_component(
                calendar.get(), HoldingEvent(grid, row, uids[holding++], options).release());
        }
    }
    const std::unique_ptr<char, TextFree> text(
        Made(icalcomponent_as_ical_string_r(calendar.get())));
    return Refolded(text.get());
#else
    (void)grid;
    throw CalendarError(std::string(kNoCalendars));
#endif
}

void WriteCalendarFile(const std::filesystem::path& path, const Grid& grid,
                       const CalendarOptions& options, const OutputRules& rules) {
    const std::string text = MaturityCalendar(grid, options);
    ReplaceOutputFile(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), rules);
}

}  // namespace valdorinka
