// SPDX-License-Identifier: GPL-3.0-or-later
// The maturities' calendar read back by libical's own parser: the events and
// their dates, texts and alarms, the folding of the lines, and the identities
// of the events across a sort and an edit.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "TempFolder.h"
#include "calendar/EventUid.h"
#include "calendar/MaturityCalendar.h"
#include "files/OutputFile.h"
#include "register/CellFormat.h"
#include "register/Details.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "register/Sorting.h"
#include "register/Utf8.h"

#ifdef VALDORINKA_HAVE_LIBICAL
#include <libical/ical.h>
#endif

namespace valdorinka {
namespace {

using namespace std::chrono_literals;
using testing::ConversionErrorOf;
using testing::Holding;
using testing::PutHoldings;

constexpr int kYear = 2026;
const std::chrono::sys_seconds kStamp = std::chrono::sys_days{2026y / 3 / 14} + 9h + 26min + 53s;

// The FNV-1a 64 reference values of the algorithm's authors, and a UID worked
// out apart from the program: FNV-1a 64 of "Kincstárjegy", NUL, "20240101".
TEST(CalendarUid, IsTheHashOfNameAndStartWithTheOccurrence) {
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325u);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8u);

    RegisterGrid grid;
    // The same start written two ways is the same day; another start, or
    // another name, another identity.
    PutHoldings(grid, {
                          {"Kincstárjegy", "1000", "1,00", "12", "2024.01.01"},
                          {"Kincstárjegy", "2000", "2,00", "6", "24.1.1"},
                          {"Kincstárjegy", "1000", "1,00", "12", "2024.01.02"},
                          {"Kincstárjegy ", "1000", "1,00", "12", "2024.01.01"},
                      });
    const std::vector<std::string> uids = HoldingUids(grid, kYear);
    ASSERT_EQ(uids.size(), 4u);
    EXPECT_EQ(uids[0], "2b972fcf6de87a1c-1@valdorinka");
    EXPECT_EQ(uids[1], "2b972fcf6de87a1c-2@valdorinka");
    EXPECT_EQ(uids[2].substr(uids[2].size() - 13), "-1@valdorinka");
    EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), 4u);

    grid.SetCell(ColStart, 3, "2024.02.30");
    EXPECT_EQ(ConversionErrorOf([&] { (void)HoldingUids(grid, kYear); }),
              "'2024.02.30' is not a valid date");
}

#ifdef VALDORINKA_HAVE_LIBICAL

struct ComponentFree {
    void operator()(icalcomponent* component) const noexcept { icalcomponent_free(component); }
};
using Parsed = std::unique_ptr<icalcomponent, ComponentFree>;

std::string DateDigits(DayNumber day) {
    const std::chrono::year_month_day date = ToYmd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string DigitsOf(const icaltimetype& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.year, time.month, time.day);
    return text;
}

// Every physical line ends in CRLF and holds at most 75 octets before it, and
// is UTF-8 on its own, so that no fold cuts a character in two.
void ExpectFoldedLines(const std::string& text) {
    ASSERT_TRUE(text.ends_with("\r\n"));
    std::size_t at = 0;
    int number = 1;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string_view line = std::string_view(text).substr(at, end - at);
        EXPECT_LE(line.size(), 75u) << "line " << number << ": " << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "line " << number;
        for (std::size_t byte = 0; byte < line.size();) {
            const std::size_t length = DecodeUtf8(line, byte).length;
            ASSERT_GT(length, 0u) << "line " << number << " cuts a character: " << line;
            byte += length;
        }
        at = end + 2;
        ++number;
    }
}

// The calendar parsed by libical, which it must read without an error.
Parsed Parse(const std::string& text) {
    Parsed root(icalparser_parse_string(text.c_str()));
    EXPECT_NE(root, nullptr);
    if (root) {
        EXPECT_EQ(icalcomponent_isa(root.get()), ICAL_VCALENDAR_COMPONENT);
        EXPECT_EQ(icalcomponent_count_errors(root.get()), 0);
    }
    return root;
}

std::vector<icalcomponent*> Events(icalcomponent* root) {
    std::vector<icalcomponent*> events;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        events.push_back(event);
    }
    return events;
}

std::vector<std::string> UidsOf(const std::string& text) {
    const Parsed root = Parse(text);
    std::vector<std::string> uids;
    for (icalcomponent* event : Events(root.get())) {
        uids.emplace_back(icalcomponent_get_uid(event));
    }
    return uids;
}

// A cell's text as the calendar carries it: without the blanks at its ends.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the event of a holding must say: the summary and the description
// written out from the cells as the user reads them.
std::string ExpectedSummary(const Grid& grid, int row) {
    return "Lejár: " + Trimmed(grid.Cell(ColName, row)) + ", " + grid.Cell(ColPayout, row) + " Ft";
}

std::string ExpectedDescription(const Grid& grid, int row) {
    std::string text =
        "Névérték: " + grid.Cell(ColFaceValue, row) + " Ft\nKamat: " + grid.Cell(ColInterest, row) +
        " %\nHó: " + grid.Cell(ColMonths, row) + "\nIndul: " + grid.Cell(ColStart, row) +
        "\nHozam: " + grid.Cell(ColYield, row) + " Ft";
    const auto detail = [&](const char* title, int column, const char* unit) {
        if (!grid.Cell(column, row).empty()) {
            text += std::string("\n") + title + ": " + Trimmed(grid.Cell(column, row)) + unit;
        }
    };
    detail("Fajta", ColKind, "");
    detail("Bank", ColBank, "");
    detail("Tulajdonos", ColOwner, "");
    detail("Adó", ColTax, " %");
    detail("Megjegyzés", ColNote, "");
    return text;
}

// The one VALARM of `event`, or nullptr; more than one fails.
icalcomponent* AlarmOf(icalcomponent* event) {
    icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    EXPECT_EQ(icalcomponent_count_components(event, ICAL_VALARM_COMPONENT), alarm ? 1 : 0);
    return alarm;
}

// Checks the event of the holding in `row` against its cells; `summary`, when
// given, is the summary expected in place of the one of the cells' texts.
void ExpectEventOf(const Grid& grid, int row, icalcomponent* event, int alarmDays,
                   std::string summary = {}) {
    SCOPED_TRACE("row " + std::to_string(row) + " " + grid.Cell(ColName, row));
    const DayNumber maturity = ParseDate(grid.Cell(ColMaturity, row), kYear);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    EXPECT_TRUE(start.is_date);
    EXPECT_EQ(DigitsOf(start), DateDigits(maturity));
    icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    if (maturity < kLastDay) {
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(icalproperty_get_dtend(end).is_date);
        EXPECT_EQ(DigitsOf(icalproperty_get_dtend(end)), DateDigits(maturity + 1));
    } else {
        EXPECT_EQ(end, nullptr);
        EXPECT_EQ(icaldurationtype_as_int(icalcomponent_get_duration(event)), 86400);
    }
    const icaltimetype stamp = icalcomponent_get_dtstamp(event);
    EXPECT_TRUE(icaltime_is_utc(stamp));
    EXPECT_EQ(icaltime_as_timet(stamp),
              std::chrono::duration_cast<std::chrono::seconds>(kStamp.time_since_epoch()).count());
    if (summary.empty()) {
        summary = ExpectedSummary(grid, row);
    }
    EXPECT_EQ(icalcomponent_get_summary(event), summary);
    EXPECT_EQ(icalcomponent_get_description(event), ExpectedDescription(grid, row));
    icalproperty* transp = icalcomponent_get_first_property(event, ICAL_TRANSP_PROPERTY);
    ASSERT_NE(transp, nullptr);
    EXPECT_EQ(icalproperty_get_transp(transp), ICAL_TRANSP_TRANSPARENT);

    icalcomponent* alarm = AlarmOf(event);
    if (alarmDays == 0) {
        EXPECT_EQ(alarm, nullptr);
        return;
    }
    ASSERT_NE(alarm, nullptr);
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(icalproperty_get_action(action), ICAL_ACTION_DISPLAY);
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration),
              -alarmDays * 86400);
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(icalparameter_get_related(related), ICAL_RELATED_START);
    EXPECT_EQ(icalcomponent_get_description(alarm), summary);
}

// Checks the whole calendar of `grid`: its lines, its header, and one event
// for each holding, in row order, with unique UIDs.
void ExpectCalendarOf(const Grid& grid, int alarmDays) {
    const std::string text =
        MaturityCalendar(grid, {.alarmDays = alarmDays, .stamp = kStamp, .currentYear = kYear});
    ExpectFoldedLines(text);
    const Parsed root = Parse(text);
    ASSERT_NE(root, nullptr);
    icalproperty* version = icalcomponent_get_first_property(root.get(), ICAL_VERSION_PROPERTY);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(icalproperty_get_version(version), "2.0");
    icalproperty* product = icalcomponent_get_first_property(root.get(), ICAL_PRODID_PROPERTY);
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(std::string(icalproperty_get_prodid(product)).starts_with("-//Valdorinka//"));
    icalproperty* scale = icalcomponent_get_first_property(root.get(), ICAL_CALSCALE_PROPERTY);
    ASSERT_NE(scale, nullptr);
    EXPECT_STREQ(icalproperty_get_calscale(scale), "GREGORIAN");

    const std::vector<icalcomponent*> events = Events(root.get());
    std::set<std::string> uids;
    std::size_t next = 0;
    for (int row = 0; row < RowCount; ++row) {
        if (grid.Cell(ColName, row).empty()) {
            continue;
        }
        ASSERT_LT(next, events.size()) << "no event for row " << row;
        ExpectEventOf(grid, row, events[next], alarmDays);
        uids.insert(icalcomponent_get_uid(events[next]));
        ++next;
    }
    EXPECT_EQ(next, events.size()) << "more events than holdings";
    EXPECT_EQ(uids.size(), events.size()) << "a UID stands twice";
}

// Random holdings and details of every kind of text a calendar must carry:
// accents, the characters that are escaped, three- and four-byte characters,
// long notes that fold at every offset; a few holdings share a name and a
// start. Recalculated at 15 %.
RegisterGrid RandomRegister(std::mt19937& random, int holdings) {
    static const std::vector<std::string> kPieces = {"a", "Z",  "7",  " ", "ő", "ű", "Á",       ",",
                                                     ";", "\\", "\"", ":", "€", "😀", "\xC2\xA0"};
    const auto text = [&](int most) {
        std::string value = "x";
        const int length = std::uniform_int_distribution<int>(0, most - 1)(random);
        for (int i = 0; i < length; ++i) {
            value += kPieces[random() % kPieces.size()];
        }
        return value;
    };
    RegisterGrid grid;
    for (int row = 0; row < holdings; ++row) {
        if (row > 0 && random() % 8 == 0) {
            grid.SetCell(ColName, row, grid.Cell(ColName, row - 1));
            grid.SetCell(ColStart, row, grid.Cell(ColStart, row - 1));
        } else {
            grid.SetCell(ColName, row, text(30));
            grid.SetCell(ColStart, row,
                         FormatDate(std::uniform_int_distribution<DayNumber>(
                             EncodeDate(1990, 1, 1), EncodeDate(2090, 12, 31))(random)));
        }
        grid.SetCell(ColFaceValue, row,
                     FormatMoney(std::uniform_int_distribution<std::int32_t>(-1'000'000,
                                                                             100'000'000)(random)));
        grid.SetCell(
            ColInterest, row,
            FormatInterest(std::uniform_int_distribution<std::uint32_t>(0, 10000)(random)));
        grid.SetCell(ColMonths, row,
                     FormatMonths(std::uniform_int_distribution<std::uint32_t>(0, 255)(random)));
        if (random() % 2 == 0) {
            grid.SetCell(ColKind, row, std::string(kHoldingKindTexts[random() % 4]));
            grid.SetCell(ColBank, row, text(40));
            grid.SetCell(ColTax, row, random() % 2 == 0 ? "28,00" : "");
            grid.SetCell(ColNote, row, text(200));
        } else if (random() % 2 == 0) {
            grid.SetCell(ColOwner, row, text(20));
        }
    }
    Recalculate(grid, 15, kYear);
    return grid;
}

TEST(MaturityCalendar, EveryHoldingIsAnEventThatLibicalReads) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const RegisterGrid grid = RandomRegister(random, 150);
        for (const int alarmDays : {0, 7, 365}) {
            SCOPED_TRACE("alarm " + std::to_string(alarmDays));
            ExpectCalendarOf(grid, alarmDays);
        }
    }
}

// Names and notes of every length in characters of one to four bytes, so that
// a fold falls at every offset of a line and of a character, also right
// before the line's end.
TEST(MaturityCalendar, LinesFoldAtEveryLength) {
    RegisterGrid grid;
    int row = 0;
    for (const std::string piece : {"a", "ő", "€", "😀"}) {
        for (int length = 1; length <= 200; ++length) {
            std::string name;
            std::string note;
            for (int i = 0; i < length; ++i) {
                note += piece;
                if (i <= length % 30) {
                    name += piece;
                }
            }
            testing::PutHolding(grid, row, {name, "1" NB "000", "1,00", "1", "2026.01.01"});
            grid.SetCell(ColNote, row, note);
            ++row;
        }
    }
    Recalculate(grid, 0, kYear);
    ExpectCalendarOf(grid, 7);
}

// The edges a calendar gets wrong: the texts that are escaped, control
// characters, a negative amount, a term of 0 months (the maturity is the
// start), a leap day, the year's end (DTEND in the next year) and the last
// day there is.
TEST(MaturityCalendar, EdgeCasesReadBackAsTheyStand) {
    struct Case {
        Holding holding;
        std::string start;    // DTSTART
        std::string end;      // DTEND; empty: DURATION:P1D
        std::string summary;  // as libical reads it
        std::string line;     // the SUMMARY line as written, unfolded
    };
    const std::vector<Case> cases = {
        {{"Ő, ű; \\ kötvény", "1" NB "000" NB "000", "5,00", "12", "2026.01.15"},
         "20270115",
         "20270116",
         "Lejár: Ő, ű; \\ kötvény, 1" NB "050" NB "000 Ft",
         "SUMMARY:Lejár: Ő\\, ű\\; \\\\ kötvény\\, 1" NB "050" NB "000 Ft"},
        {{"Negatív", "-5" NB "000", "10,00", "6", "2024.09.01"},
         "20250301",
         "20250302",
         "Lejár: Negatív, -5" NB "250 Ft",
         "SUMMARY:Lejár: Negatív\\, -5" NB "250 Ft"},
        {{"Nulla hó", "1" NB "000", "3,00", "0", "2026.05.05"},
         "20260505",
         "20260506",
         "Lejár: Nulla hó, 1" NB "000 Ft",
         "SUMMARY:Lejár: Nulla hó\\, 1" NB "000 Ft"},
        {{"Szökőnap", "1" NB "200", "10,00", "6", "2027.08.29"},
         "20280229",
         "20280301",
         "Lejár: Szökőnap, 1" NB "260 Ft",
         "SUMMARY:Lejár: Szökőnap\\, 1" NB "260 Ft"},
        {{"Év vége", "1" NB "200", "10,00", "2", "2026.10.31"},
         "20261231",
         "20270101",
         "Lejár: Év vége, 1" NB "220 Ft",
         "SUMMARY:Lejár: Év vége\\, 1" NB "220 Ft"},
        {{"Utolsó nap", "1" NB "200", "10,00", "2", "9999.10.31"},
         "99991231",
         "",
         "Lejár: Utolsó nap, 1" NB "220 Ft",
         "SUMMARY:Lejár: Utolsó nap\\, 1" NB "220 Ft"},
        {{"Két\nsoros\tnév\x7F", "1" NB "000", "0,00", "1", "2026.01.01"},
         "20260201",
         "20260202",
         "Lejár: Két soros név, 1" NB "000 Ft",
         "SUMMARY:Lejár: Két soros név\\, 1" NB "000 Ft"},
    };
    RegisterGrid grid;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        testing::PutHolding(grid, static_cast<int>(i), cases[i].holding);
    }
    Recalculate(grid, 0, kYear);
    const std::string text =
        MaturityCalendar(grid, {.alarmDays = 3, .stamp = kStamp, .currentYear = kYear});
    ExpectFoldedLines(text);
    std::string unfolded = text;
    for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) {
        unfolded.erase(at, 3);
    }
    const Parsed root = Parse(text);
    ASSERT_NE(root, nullptr);
    const std::vector<icalcomponent*> events = Events(root.get());
    ASSERT_EQ(events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.holding.name);
        EXPECT_EQ(DigitsOf(icalcomponent_get_dtstart(events[i])), c.start);
        icalproperty* end = icalcomponent_get_first_property(events[i], ICAL_DTEND_PROPERTY);
        EXPECT_EQ(end ? DigitsOf(icalproperty_get_dtend(end)) : std::string(), c.end);
        EXPECT_NE(unfolded.find("\r\n" + c.line + "\r\n"), std::string::npos);
        ExpectEventOf(grid, static_cast<int>(i), events[i], 3, c.summary);
    }
    EXPECT_NE(unfolded.find("\r\nDURATION:P1D\r\n"), std::string::npos);
}

// An event keeps its UID whatever happens to the other holdings and to its
// own amount, rate and term: a sort by any column, an edit of another
// holding, a new holding before it. Its name is its identity.
TEST(MaturityCalendar, UidsFollowTheHoldingNotItsRow) {
    std::mt19937 random(7);
    RegisterGrid grid = RandomRegister(random, 60);
    // Each holding told apart by a tag in its owner cell, which no sort
    // here looks at.
    for (int row = 0; row < 60; ++row) {
        grid.SetCell(ColOwner, row, "#" + std::to_string(row));
    }
    const CalendarOptions options{.alarmDays = 0, .stamp = kStamp, .currentYear = kYear};
    const auto uidByTag = [&] {
        const std::vector<std::string> uids = UidsOf(MaturityCalendar(grid, options));
        std::map<std::string, std::string> byTag;
        for (int row = 0, event = 0; row < RowCount; ++row) {
            if (!grid.Cell(ColName, row).empty()) {
                byTag[grid.Cell(ColOwner, row)] = uids.at(static_cast<std::size_t>(event++));
            }
        }
        return byTag;
    };
    // Holdings alike in name and start are told apart by their order only,
    // which a sort may change: for them the set of their UIDs stays.
    std::map<std::string, int> alike;
    for (int row = 0; row < 60; ++row) {
        ++alike[grid.Cell(ColName, row) + '|' + grid.Cell(ColStart, row)];
    }
    const auto unique = [&](int row) {
        return alike[grid.Cell(ColName, row) + '|' + grid.Cell(ColStart, row)] == 1;
    };
    const std::map<std::string, std::string> before = uidByTag();
    std::set<std::string> allBefore;
    for (const auto& [tag, uid] : before) {
        allBefore.insert(uid);
    }
    const auto expectKept = [&](const std::string& what, const std::string& changedTag = {}) {
        SCOPED_TRACE(what);
        const std::map<std::string, std::string> after = uidByTag();
        std::set<std::string> all;
        for (int row = 0; row < RowCount; ++row) {
            const std::string& tag = grid.Cell(ColOwner, row);
            if (tag.empty()) {
                continue;
            }
            all.insert(after.at(tag));
            if (unique(row) && tag != changedTag) {
                EXPECT_EQ(after.at(tag), before.at(tag)) << tag;
            }
        }
        if (changedTag.empty()) {
            EXPECT_EQ(all, allBefore);
        }
        return after;
    };

    for (const int column : {ColFaceValue, ColName, ColMaturity, ColPayout, ColStart}) {
        ASSERT_EQ(Rendez(grid, column, 15, kYear), RowsCheck::Complete);
        expectKept("sorted by column " + std::to_string(column));
    }
    // The first holding of a unique identity has its amount, rate and term
    // corrected, and another holding its name; a new holding comes first.
    int own = 0;
    while (!unique(own)) {
        ++own;
    }
    const std::string ownTag = grid.Cell(ColOwner, own);
    grid.SetCell(ColFaceValue, own, FormatMoney(123'456));
    grid.SetCell(ColInterest, own, "9,99");
    grid.SetCell(ColMonths, own, "3");
    const int other = own == 0 ? 1 : 0;
    const std::string otherTag = grid.Cell(ColOwner, other);
    grid.SetCell(ColName, other, grid.Cell(ColName, other) + " új");
    Recalculate(grid, 15, kYear);
    const std::map<std::string, std::string> edited = expectKept("edited", otherTag);
    EXPECT_EQ(edited.at(ownTag), before.at(ownTag));
    EXPECT_NE(edited.at(otherTag), before.at(otherTag));
}

// An unreadable date stops the export with the conversion error, and the file
// is not written; the file is replaced as an export is, never over a file of
// the program's own.
TEST(MaturityCalendar, IsRefusedOrWrittenAsTheOtherExports) {
    RegisterGrid grid;
    PutHoldings(grid, {{"Alfa", "1" NB "000", "1,00", "1", "2026.01.01"},
                       {"Béta", "1" NB "000", "1,00", "1", "2026.01.01"}});
    Recalculate(grid, 0, kYear);
    const CalendarOptions options{.stamp = kStamp, .currentYear = kYear};
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "lejaratok.ics";

    WriteCalendarFile(path, grid, options, {});
    const testing::Bytes written = testing::ReadBytes(path);
    const std::string expected = MaturityCalendar(grid, options);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);

    grid.SetCell(ColMaturity, 1, "2026.13.01");
    EXPECT_EQ(ConversionErrorOf([&] { WriteCalendarFile(path, grid, options, {}); }),
              "'2026.13.01' is not a valid date");
    EXPECT_EQ(testing::ReadBytes(path), written);

    Recalculate(grid, 0, kYear);
    constexpr std::string_view kOwnStarts[] = {"BEGIN:VCALENDAR"};
    EXPECT_THROW(WriteCalendarFile(path, grid, options, {.ownStarts = kOwnStarts}), OwnFileError);
    EXPECT_EQ(testing::ReadBytes(path), written);
}

#else

// Without libical the export refuses with its message and writes nothing.
TEST(MaturityCalendar, IsRefusedWithoutLibical) {
    RegisterGrid grid;
    PutHoldings(grid, {{"Alfa", "1" NB "000", "1,00", "1", "2026.01.01"}});
    Recalculate(grid, 0, kYear);
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "lejaratok.ics";
    try {
        WriteCalendarFile(path, grid, {.stamp = kStamp, .currentYear = kYear}, {});
        ADD_FAILURE() << "written without libical";
    } catch (const CalendarError& error) {
        EXPECT_EQ(error.what(), kNoCalendars);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

#endif

}  // namespace
}  // namespace valdorinka
