#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The companion's exports as spreadsheet programs read them.

    check_spreadsheets.py VALDORINKA_CLI openpyxl|calc

openpyxl: the .xlsx cell by cell (types, number formats, the frozen title
line, the autofilter, the totals formulas). calc: LibreOffice Calc headless
opens the .xlsx and both CSV forms under a Hungarian and an English locale;
the cells it reads back (from a flat ODS file) must be typed right and the
sums must be right. Exits 77 (a skipped test) when the client is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime

from headless_calc import run_calc

CSV = (
    "Megnevezés;Névérték;Kamat;Hó;Indul\r\n"
    "Állampapír 2024/A;1 000 000;5,25;12;2024.01.15\r\n"
    "=1+1;250000;3;6;2024.03.01\r\n"
    '"Név, vesszővel";2000000000;8;12;1899.12.30\r\n'
)
# What the register computes from it with a 0 % interest tax.
ROWS = [
    ("Állampapír 2024/A", 1000000, 5.25, 12, "2024-01-15", "2025-01-15", 52500, 1052500),
    ("=1+1", 250000, 3.0, 6, "2024-03-01", "2024-09-01", 3750, 253750),
    ("Név, vesszővel", 2000000000, 8.0, 12, "1899-12-30", "1900-12-30", 160000000, 2160000000),
]
SUMS = {1: 2001250000, 6: 160056250, 7: 2161306250}
TITLES = ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul", "Lejár", "Hozam", "Kifizetés"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(cli, *args, cwd):
    result = subprocess.run([cli, *args], cwd=cwd, capture_output=True, text=True,
                            env=dict(os.environ, XDG_CONFIG_HOME=cwd))
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {result.returncode}: {result.stderr}")
    return result.stdout


def exports(cli, folder):
    with open(os.path.join(folder, "in.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(CSV)
    run(cli, "import", "in.csv", "reg.dat", cwd=folder)
    run(cli, "export", "reg.dat", "--tax", "0", "--output", "register.xlsx", cwd=folder)
    run(cli, "export", "reg.dat", "--tax", "0", "--output", "cells.csv", cwd=folder)
    run(cli, "export", "reg.dat", "--tax", "0", "--plain", "--output", "plain.csv", cwd=folder)


def check_openpyxl(folder):
    try:
        import openpyxl
    except ImportError:
        sys.exit(77)
    book = openpyxl.load_workbook(os.path.join(folder, "register.xlsx"))
    check(book.sheetnames == ["Nyilvántartás"], f"sheets {book.sheetnames}")
    sheet = book["Nyilvántartás"]
    check([c.value for c in sheet[1]] == TITLES, "titles")
    check(all(c.font.b for c in sheet[1]), "bold titles")
    check(sheet.freeze_panes == "A2", f"frozen at {sheet.freeze_panes}")
    check(sheet.auto_filter.ref == "A1:H4", f"autofilter {sheet.auto_filter.ref}")
    formats = [None, "#,##0", "0.00", "0", r"yyyy\.mm\.dd", r"yyyy\.mm\.dd", "#,##0", "#,##0"]
    for r, expected in enumerate(ROWS, start=2):
        cells = sheet[r]
        check(cells[0].data_type == "s" and cells[0].value == expected[0], f"name in row {r}")
        for c in (1, 2, 3, 6, 7):
            check(cells[c].data_type == "n" and cells[c].value == expected[c],
                  f"number at {cells[c].coordinate}: {cells[c].value!r}")
            check(cells[c].number_format == formats[c], f"format at {cells[c].coordinate}")
        for c in (4, 5):
            value = cells[c].value
            if expected[c] < "1900-03-01":
                # Before the first day every spreadsheet numbers alike: text.
                check(value == expected[c].replace("-", "."), f"text date at {cells[c].coordinate}")
            else:
                check(isinstance(value, datetime) and value.date().isoformat() == expected[c]
                      and cells[c].number_format == formats[c], f"date at {cells[c].coordinate}")
    totals = sheet[5]
    check(totals[0].value == "=COUNTA(A2:A4)", f"count formula {totals[0].value}")
    for c, letter in ((1, "B"), (6, "G"), (7, "H")):
        check(totals[c].value == f"=SUM({letter}2:{letter}4)", f"sum formula {totals[c].value}")


CELL = re.compile(r"<table:table-cell([^>]*?)(?:/>|>(.*?)</table:table-cell>)", re.S)


def calc_rows(fods):
    """The first rows of the first sheet: (type, value) for each cell."""
    text = open(fods, encoding="utf-8").read()
    rows = []
    for row in re.findall(r"<table:table-row[^>]*>(.*?)</table:table-row>", text, re.S)[:5]:
        cells = []
        for attrs, body in CELL.findall(row):
            kind = re.search(r'office:value-type="(\w+)"', attrs)
            value = re.search(r'office:(?:value|date-value)="([^"]*)"', attrs)
            repeat = re.search(r'table:number-columns-repeated="(\d+)"', attrs)
            shown = re.sub(r"<[^>]+>", "", body or "").strip()
            cell = (kind.group(1) if kind else None, value.group(1) if value else shown)
            cells.extend([cell] * min(int(repeat.group(1)) if repeat else 1, 8))
        rows.append(cells[:8])
    return rows


def convert(source, folder, language, filter_options=None):
    out = os.path.join(folder, f"out-{language}")
    arguments = []
    if filter_options:
        arguments.append(f"--infilter=Text - txt - csv (StarCalc):{filter_options}")
    run_calc(folder, language, arguments + ["--convert-to", "fods", "--outdir", out, source])
    name = os.path.splitext(os.path.basename(source))[0] + ".fods"
    return calc_rows(os.path.join(out, name))


def check_typed(rows, what, dates_as_text_before_1900=False, guarded=True):
    check(rows[0][:8] == [("string", t) for t in TITLES], f"{what}: titles {rows[0][:8]}")
    for r, expected in enumerate(ROWS, start=1):
        cells = rows[r]
        # Unguarded (the plain form, for programs), "=1+1" is Calc's formula.
        if guarded or not expected[0].startswith("="):
            check(cells[0][0] == "string" and
                  cells[0][1].endswith(expected[0].replace('"', "&quot;")),
                  f"{what}: name in line {r + 1}: {cells[0]}")
        for c in (1, 2, 3, 6, 7):
            check(cells[c][0] == "float" and float(cells[c][1]) == expected[c],
                  f"{what}: number in line {r + 1}, column {c + 1}: {cells[c]}")
        for c in (4, 5):
            if dates_as_text_before_1900 and expected[c] < "1900-03-01":
                check(cells[c][0] == "string", f"{what}: text date in line {r + 1}: {cells[c]}")
            else:
                check(cells[c] == ("date", expected[c]),
                      f"{what}: date in line {r + 1}, column {c + 1}: {cells[c]}")


def check_calc(folder):
    if shutil.which("soffice") is None:
        sys.exit(77)
    for language in ("hu_HU.UTF-8", "en_US.UTF-8"):
        rows = convert(os.path.join(folder, "register.xlsx"), folder, language)
        check_typed(rows, f"xlsx, {language}", dates_as_text_before_1900=True)
        totals = rows[4]
        check(totals[0] == ("float", "3"), f"xlsx, {language}: count {totals[0]}")
        for c, expected in SUMS.items():
            check(totals[c][0] == "float" and float(totals[c][1]) == expected,
                  f"xlsx, {language}: sum in column {c + 1}: {totals[c]}")
        # The cell texts as Calc's import dialog offers them under a Hungarian
        # locale (tab, comma and semicolon; UTF-8; Hungarian numbers), with
        # "detect special numbers" ticked for the yyyy.mm.dd dates.
        rows = convert(os.path.join(folder, "cells.csv"), folder, language,
                       "9/44/59,34,76,1,,1038,false,true")
        check_typed(rows, f"cell-text CSV, {language}")
        # The plain form with the dialog's defaults and English numbers.
        rows = convert(os.path.join(folder, "plain.csv"), folder, language,
                       "9/44/59,34,76,1,,1033,false,false")
        check_typed(rows, f"plain CSV, {language}", guarded=False)


def main():
    cli, client = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        exports(cli, folder)
        check_openpyxl(folder) if client == "openpyxl" else check_calc(folder)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
