#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The companion's calendar as the icalendar package reads it.

    check_icalendar.py VALDORINKA_CLI

Imports a small register of our own form (details, escaped characters, a
leap day, the year's end, a negative amount, a term of 0 months, two holdings
alike), writes its calendar to standard output and with --output, and reads
both back with icalendar.Calendar.from_ical: the events, their dates,
summaries, descriptions, alarms and UIDs, and the UIDs again after the rows
are reversed. Exits 77 (a skipped test) when icalendar is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from datetime import date, datetime, timedelta, timezone

try:
    from icalendar import Calendar
except ImportError:
    sys.exit(77)

NB = "\u00a0"
TITLES = "Megnevezés;Névérték;Kamat;Hó;Indul;Fajta;Bank;Tulajdonos;Adó;Megjegyzés\r\n"
ROWS = [
    '"Ő, ű; \\ kötvény";1 000 000;5;12;2026.01.15;Kötvény;"K&H, Budapest";Anna;0;'
    '"kamat évente; tőke a végén"\r\n',
    "Szökőnap;1200;10;6;2027.08.29;;;;;\r\n",
    "Év vége;1200;10;2;2026.10.31;;;;;\r\n",
    "Negatív;-5000;10;6;2024.09.01;;;;;\r\n",
    "Nulla hó;1000;3;0;2026.05.05;;;;;\r\n",
    "Nulla hó;1000;3;0;2026.05.05;;;;;\r\n",
]
# At a tax of 0 % (no settings file beside the program): name, maturity, the
# day after it, payout, and the description's lines.
EVENTS = [
    ("Ő, ű; \\ kötvény", date(2027, 1, 15), date(2027, 1, 16), f"1{NB}050{NB}000",
     [f"Névérték: 1{NB}000{NB}000 Ft", "Kamat: 5,00 %", "Hó: 12", "Indul: 2026.01.15",
      f"Hozam: 50{NB}000 Ft", "Fajta: Kötvény", "Bank: K&H, Budapest", "Tulajdonos: Anna",
      "Adó: 0,00 %", "Megjegyzés: kamat évente; tőke a végén"]),
    ("Szökőnap", date(2028, 2, 29), date(2028, 3, 1), f"1{NB}260",
     [f"Névérték: 1{NB}200 Ft", "Kamat: 10,00 %", "Hó: 6", "Indul: 2027.08.29", "Hozam: 60 Ft"]),
    ("Év vége", date(2026, 12, 31), date(2027, 1, 1), f"1{NB}220",
     [f"Névérték: 1{NB}200 Ft", "Kamat: 10,00 %", "Hó: 2", "Indul: 2026.10.31", "Hozam: 20 Ft"]),
    ("Negatív", date(2025, 3, 1), date(2025, 3, 2), f"-5{NB}250",
     [f"Névérték: -5{NB}000 Ft", "Kamat: 10,00 %", "Hó: 6", "Indul: 2024.09.01",
      "Hozam: -250 Ft"]),
    ("Nulla hó", date(2026, 5, 5), date(2026, 5, 6), f"1{NB}000",
     [f"Névérték: 1{NB}000 Ft", "Kamat: 3,00 %", "Hó: 0", "Indul: 2026.05.05", "Hozam: 0 Ft"]),
]
EVENTS.append(EVENTS[-1])

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(cli, *args, cwd):
    result = subprocess.run([cli, *args], cwd=cwd, capture_output=True,
                            env=dict(os.environ, XDG_CONFIG_HOME=cwd))
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {result.returncode}: {result.stderr.decode()}")
    return result.stdout


def check_lines(data, what):
    check(data.endswith(b"\r\n"), f"{what}: the last line ends in CRLF")
    for number, line in enumerate(data.split(b"\r\n")[:-1], start=1):
        check(len(line) <= 75, f"{what}: line {number} has {len(line)} octets")
        check(b"\r" not in line and b"\n" not in line, f"{what}: line {number} breaks")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            failures.append(f"{what}: line {number} cuts a character")


def check_calendar(data, what, alarm_days, before, after):
    check_lines(data, what)
    calendar = Calendar.from_ical(data)
    check(str(calendar["VERSION"]) == "2.0", f"{what}: version")
    check(str(calendar["PRODID"]).startswith("-//Valdorinka//"), f"{what}: prodid")
    check(str(calendar["CALSCALE"]) == "GREGORIAN", f"{what}: calscale")
    events = calendar.walk("VEVENT")
    check(len(events) == len(EVENTS), f"{what}: {len(events)} events")
    for event, (name, maturity, end, payout, lines) in zip(events, EVENTS):
        where = f"{what}, {name}"
        summary = f"Lejár: {name}, {payout} Ft"
        check(event.decoded("DTSTART") == maturity, f"{where}: DTSTART {event.decoded('DTSTART')}")
        check(event["DTSTART"].params.get("VALUE") == "DATE", f"{where}: DTSTART a date")
        check(event.decoded("DTEND") == end, f"{where}: DTEND {event.decoded('DTEND')}")
        check(str(event["SUMMARY"]) == summary, f"{where}: SUMMARY {event['SUMMARY']!r}")
        check(str(event["DESCRIPTION"]) == "\n".join(lines),
              f"{where}: DESCRIPTION {event['DESCRIPTION']!r}")
        check(str(event["TRANSP"]) == "TRANSPARENT", f"{where}: TRANSP")
        stamp = event.decoded("DTSTAMP")
        check(stamp.tzinfo is not None and before <= stamp <= after, f"{where}: DTSTAMP {stamp}")
        alarms = event.walk("VALARM")
        if alarm_days == 0:
            check(alarms == [], f"{where}: an alarm")
            continue
        check(len(alarms) == 1, f"{where}: {len(alarms)} alarms")
        for alarm in alarms:
            check(str(alarm["ACTION"]) == "DISPLAY", f"{where}: ACTION")
            check(alarm.decoded("TRIGGER") == timedelta(days=-alarm_days),
                  f"{where}: TRIGGER {alarm.decoded('TRIGGER')}")
            check(alarm["TRIGGER"].params.get("RELATED") == "START", f"{where}: RELATED")
            check(str(alarm["DESCRIPTION"]) == summary, f"{where}: alarm DESCRIPTION")
    return [str(event["UID"]) for event in events]


def now():
    return datetime.now(timezone.utc).replace(microsecond=0)


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        # The program beside no settings file: the tax is 0 %.
        placed = os.path.join(folder, "valdorinka-cli")
        shutil.copy(cli, placed)
        for name, rows in (("in.csv", ROWS), ("reversed.csv", ROWS[::-1])):
            with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
                f.write(TITLES + "".join(rows))
        run(placed, "import", "in.csv", "reg.vny", cwd=folder)
        run(placed, "import", "reversed.csv", "reversed.vny", cwd=folder)

        before = now()
        printed = run(placed, "calendar", "reg.vny", cwd=folder)
        run(placed, "calendar", "reg.vny", "--output", "lejaratok.ics", "--alarm-days", "0",
            cwd=folder)
        reversed_printed = run(placed, "calendar", "reversed.vny", "--alarm-days=30", cwd=folder)
        after = now()
        with open(os.path.join(folder, "lejaratok.ics"), "rb") as f:
            written = f.read()

        uids = check_calendar(printed, "standard output", 7, before, after)
        check(check_calendar(written, "--output", 0, before, after) == uids, "--output: UIDs")
        check(len(set(uids)) == len(uids), f"UIDs not unique: {uids}")
        check(all(re.fullmatch(r"[0-9a-f]{16}-[12]@valdorinka", uid) for uid in uids),
              f"UIDs {uids}")
        check(uids[4][:16] == uids[5][:16] and uids[4] != uids[5], "the two alike")
        # Reversed, each holding keeps its UID; the two alike, told apart by
        # their order alone, take one another's.
        calendar = Calendar.from_ical(reversed_printed)
        expected = uids[::-1]
        expected[0], expected[1] = expected[1], expected[0]
        check([str(e["UID"]) for e in calendar.walk("VEVENT")] == expected, "reversed UIDs")
        check(all(a.decoded("TRIGGER") == timedelta(days=-30) for a in calendar.walk("VALARM")),
              "reversed: --alarm-days=30")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
