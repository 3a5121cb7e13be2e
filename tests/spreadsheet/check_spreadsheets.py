#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The companion's exports as spreadsheet programs read them.

    check_spreadsheets.py VALDORINKA_CLI openpyxl|calc

openpyxl: the .xlsx cell by cell (types, number formats, the table of the
holdings with its autofilter and nothing under it, the frozen title line, the
totals sheet's captions, formulas and stored results). calc: LibreOffice
Calc headless opens the .xlsx and both CSV forms under a Hungarian and an
English locale; the cells it reads back (from a flat ODS file) must be typed
and shown right, and the totals it computes must be right. Exits 77 (a
skipped test) when the client is missing.
"""

import os
import re
import shutil
import sys
import tempfile
from datetime import datetime

from companion import run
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
# The totals sheet: the totals window's captions, each with its formula over
# the table and what it gives.
TOTALS = [
    ("Tételek száma:", "=COUNT(Tetelek[Névérték])", len(ROWS), "$B$2:.$B$4"),
    ("Összes alaptőke:", "=SUM(Tetelek[Névérték])", SUMS[1], "$B$2:.$B$4"),
    ("Ősszes hozam:", "=SUM(Tetelek[Hozam])", SUMS[6], "$G$2:.$G$4"),
    ("Összes kifizetés:", "=SUM(Tetelek[Kifizetés])", SUMS[7], "$H$2:.$H$4"),
]
# How the workbook's first holding and its totals show under each locale.
SHOWN = {
    "hu_HU.UTF-8": {"face value": "1\u00a0000\u00a0000", "interest": "5,25%",
                    "start": "2024.01.15", "count": "3 db",
                    "payout": "2\u00a0161\u00a0306\u00a0250 Ft"},
    "en_US.UTF-8": {"face value": "1,000,000", "interest": "5.25%", "start": "2024.01.15",
                    "count": "3 db", "payout": "2,161,306,250 Ft"},
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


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
    path = os.path.join(folder, "register.xlsx")
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ["Nyilvántartás", "Összesítés"], f"sheets {book.sheetnames}")
    sheet = book["Nyilvántartás"]
    check([c.value for c in sheet[1]] == TITLES, "titles")
    check(all(c.font.b for c in sheet[1]), "bold titles")
    check(sheet.freeze_panes == "A2", f"frozen at {sheet.freeze_panes}")
    # One page wide (1, the attribute's default when left out), as many long as it takes (0).
    setup = sheet.page_setup
    check(setup.orientation == "landscape" and sheet.sheet_properties.pageSetUpPr.fitToPage
          and (setup.fitToWidth or 1, setup.fitToHeight) == (1, 0),
          "printed across, on the page's width")
    check(list(sheet.tables.keys()) == ["Tetelek"], f"tables {list(sheet.tables.keys())}")
    if "Tetelek" in sheet.tables:
        table = sheet.tables["Tetelek"]
        check(table.ref == "A1:H4", f"table over {table.ref}")
        check(table.autoFilter is not None and table.autoFilter.ref == "A1:H4",
              f"table's autofilter {table.autoFilter}")
        check(not table.totalsRowCount and not table.totalsRowShown,
              f"totals row {table.totalsRowCount} {table.totalsRowShown}")
    # The table's autofilter is the sheet's only one: no second one over the same cells.
    check(sheet.auto_filter.ref is None, f"sheet's autofilter {sheet.auto_filter.ref}")
    check(sheet.max_row == 1 + len(ROWS), f"{sheet.max_row} rows: something under the holdings")
    formats = [None, "#,##0", "0.00%", "0", r"yyyy\.mm\.dd", r"yyyy\.mm\.dd", "#,##0", "#,##0"]
    for r, expected in enumerate(ROWS, start=2):
        cells = sheet[r]
        check(cells[0].data_type == "s" and cells[0].value == expected[0], f"name in row {r}")
        for c in (1, 2, 3, 6, 7):
            # The interest is the fraction that its percent format shows.
            value = expected[c] / 100 if c == 2 else expected[c]
            check(cells[c].data_type == "n" and cells[c].value == value,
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
    totals = book["Összesítés"]
    stored = openpyxl.load_workbook(path, data_only=True)["Összesítés"]
    check(totals.max_row == len(TOTALS) and totals.max_column == 2,
          f"totals sheet of {totals.max_row} x {totals.max_column}")
    for r, (caption, formula, value, _) in enumerate(TOTALS, start=1):
        label, cell = totals.cell(r, 1), totals.cell(r, 2)
        check(label.value == caption, f"caption {label.value!r}")
        check(cell.value == formula, f"formula {cell.value!r}")
        check(stored.cell(r, 2).value == value, f"stored {caption} {stored.cell(r, 2).value!r}")
        check(cell.number_format == ('0" db"' if r == 1 else '#,##0" Ft"'),
              f"format of {caption} {cell.number_format}")


TABLE = re.compile(r'<table:table table:name="([^"]*)".*?</table:table>', re.S)
ROW = re.compile(r"<table:table-row[^>]*>(.*?)</table:table-row>", re.S)
CELL = re.compile(r"<table:table-cell([^>]*?)(?:/>|>(.*?)</table:table-cell>)", re.S)


def calc_sheets(fods):
    """Each sheet's first rows by the sheet's name: (type, value, shown text,
    formula) for each of the first 13 cells."""
    text = open(fods, encoding="utf-8").read()
    sheets = {}
    for table in TABLE.finditer(text):
        rows = []
        for row in ROW.findall(table.group(0))[:6]:
            cells = []
            for attrs, body in CELL.findall(row):
                kind = re.search(r'office:value-type="(\w+)"', attrs)
                value = re.search(r'office:(?:value|date-value)="([^"]*)"', attrs)
                formula = re.search(r'table:formula="([^"]*)"', attrs)
                repeat = re.search(r'table:number-columns-repeated="(\d+)"', attrs)
                shown = re.sub(r"<[^>]+>", "", body or "").strip()
                cell = (kind.group(1) if kind else None, value.group(1) if value else shown,
                        shown, formula.group(1) if formula else None)
                cells.extend([cell] * min(int(repeat.group(1)) if repeat else 1, 13))
            rows.append(cells[:13])
        sheets[table.group(1)] = rows
    return sheets, text


def convert(source, folder, language, filter_options=None):
    out = os.path.join(folder, f"out-{language}")
    arguments = []
    if filter_options:
        arguments.append(f"--infilter=Text - txt - csv (StarCalc):{filter_options}")
    run_calc(folder, language, arguments + ["--convert-to", "fods", "--outdir", out, source])
    name = os.path.splitext(os.path.basename(source))[0] + ".fods"
    return calc_sheets(os.path.join(out, name))


def check_typed(rows, what, workbook=False, guarded=True):
    """The holdings' lines: the workbook's interest is a percentage cell of
    the fraction, and its dates before 1900.03.01 are text."""
    check([c[:2] for c in rows[0][:8]] == [("string", t) for t in TITLES],
          f"{what}: titles {rows[0][:8]}")
    for r, expected in enumerate(ROWS, start=1):
        cells = rows[r]
        # Unguarded (the plain form, for programs), "=1+1" is Calc's formula.
        if guarded or not expected[0].startswith("="):
            check(cells[0][0] == "string" and
                  cells[0][1].endswith(expected[0].replace('"', "&quot;")),
                  f"{what}: name in line {r + 1}: {cells[0]}")
        for c in (1, 3, 6, 7):
            check(cells[c][0] == "float" and float(cells[c][1]) == expected[c],
                  f"{what}: number in line {r + 1}, column {c + 1}: {cells[c]}")
        interest = (("percentage", expected[2] / 100) if workbook else ("float", expected[2]))
        check((cells[2][0], float(cells[2][1])) == interest,
              f"{what}: interest in line {r + 1}: {cells[2]}")
        for c in (4, 5):
            if workbook and expected[c] < "1900-03-01":
                check(cells[c][0] == "string", f"{what}: text date in line {r + 1}: {cells[c]}")
            else:
                check(cells[c][:2] == ("date", expected[c]),
                      f"{what}: date in line {r + 1}, column {c + 1}: {cells[c]}")


def check_workbook_in_calc(folder, language):
    what = f"xlsx, {language}"
    sheets, text = convert(os.path.join(folder, "register.xlsx"), folder, language)
    check(list(sheets) == ["Nyilvántartás", "Összesítés"], f"{what}: sheets {list(sheets)}")
    rows = sheets.get("Nyilvántartás", [[]] * 6)
    check_typed(rows, what, workbook=True)
    check(all(c[0] is None and not c[2] for c in rows[len(ROWS) + 1]),
          f"{what}: under the holdings {rows[len(ROWS) + 1]}")
    check(re.search(r'<table:database-range table:name="Tetelek" [^>]*'
                    r'table:target-range-address="Nyilvántartás\.A1:Nyilvántartás\.H4"'
                    r'[^>]*table:display-filter-buttons="true"', text) is not None,
          f"{what}: the table with its autofilter")
    shown = SHOWN[language]
    first = rows[1]
    check(first[1][2] == shown["face value"], f"{what}: face value shown {first[1][2]!r}")
    check(first[2][2] == shown["interest"], f"{what}: interest shown {first[2][2]!r}")
    check(first[4][2] == shown["start"], f"{what}: start shown {first[4][2]!r}")
    # Calc computes the formulas on load (headless_calc): the values are its own.
    totals = sheets.get("Összesítés", [[]] * 6)
    for r, (caption, _, value, cells) in enumerate(TOTALS):
        label, cell = (totals[r] + [(None,) * 4] * 2)[:2]
        check(label[:2] == ("string", caption), f"{what}: caption {label}")
        check(cell[0] == "float" and float(cell[1]) == value, f"{what}: {caption} {cell}")
        check(cell[3] is not None and cell[3].endswith(f"[$Nyilvántartás.{cells}])"),
              f"{what}: {caption} formula {cell[3]}")
    check(totals[0][1][2] == shown["count"], f"{what}: count shown {totals[0][1][2]!r}")
    check(totals[3][1][2] == shown["payout"], f"{what}: payout shown {totals[3][1][2]!r}")


def check_calc(folder):
    if shutil.which("soffice") is None:
        sys.exit(77)
    for language in ("hu_HU.UTF-8", "en_US.UTF-8"):
        check_workbook_in_calc(folder, language)
        # The cell texts as Calc's import dialog offers them under a Hungarian
        # locale (tab, comma and semicolon; UTF-8; Hungarian numbers), with
        # "detect special numbers" ticked for the yyyy.mm.dd dates.
        sheets, _ = convert(os.path.join(folder, "cells.csv"), folder, language,
                            "9/44/59,34,76,1,,1038,false,true")
        check_typed(next(iter(sheets.values())), f"cell-text CSV, {language}")
        # The plain form with the dialog's defaults and English numbers.
        sheets, _ = convert(os.path.join(folder, "plain.csv"), folder, language,
                            "9/44/59,34,76,1,,1033,false,false")
        check_typed(next(iter(sheets.values())), f"plain CSV, {language}", guarded=False)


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
