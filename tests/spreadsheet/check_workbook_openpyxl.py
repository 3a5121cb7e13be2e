#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Workbooks that openpyxl writes, read by the workbook reader.

    check_workbook_openpyxl.py VALDORINKA_WORKBOOK_RECORDS

openpyxl writes numbers, a date, a date with a time, a percentage and texts
(as inline strings) that must read as the table's forms; a formula, which it
writes without a result, and a boolean must be refused naming their cells.
Where LibreOffice Calc is there, the workbook with the formula saved again by
Calc has the formula's result, which is read. Exits 77 (a skipped test) when
openpyxl is missing.
"""

import datetime
import os
import shutil
import sys
import tempfile

from headless_calc import run_calc
from read_workbook import read_workbook

try:
    import openpyxl
except ImportError:
    sys.exit(77)

TITLES = ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul"]


def register_sheet(path, extra=None):
    """A sheet "Munka1" of titles and two holdings; `extra` changes it before the save."""
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Munka1"
    sheet.append(TITLES)
    sheet.append(["Inline ő ű", 1000000, 0.0525, 12, datetime.date(2024, 1, 15)])
    sheet["C2"].number_format = "0.00%"
    sheet.append(["Kötvény", 2500000.0, 4.75, 36, datetime.datetime(2023, 3, 15, 8, 30)])
    if extra:
        extra(sheet)
    book.save(path)


def with_formula(sheet):
    sheet["B4"] = "=B2*2"
    sheet["A4"] = "Képlettel"


def with_boolean(sheet):
    sheet["C4"] = True


EXPECTED = [
    (1, TITLES, "TTTTT"),
    (2, ["Inline ő ű", "1000000", "5.25%", "12", "2024-01-15"], "TNNNT"),
    (3, ["Kötvény", "2500000", "4.75", "36", "2023-03-15 08:30:00"], "TNNNT"),
]
FORMULA_REFUSED = ("Munka1 munkalap, 4. sor, B oszlop: „=B2*2” képlet, amelynek eredményét a "
                   "munkafüzet nem tárolja (számítás nélkül mentették): nyissa meg és mentse "
                   "újra egy táblázatkezelőben!")
BOOLEAN_REFUSED = "Munka1 munkalap, 4. sor, C oszlop: „IGAZ” logikai érték, nem szám vagy szöveg."


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        cases = [("plain", None, EXPECTED), ("formula", with_formula, FORMULA_REFUSED),
                 ("boolean", with_boolean, BOOLEAN_REFUSED)]
        for name, extra, expected in cases:
            path = os.path.join(folder, name + ".xlsx")
            register_sheet(path, extra)
            got = read_workbook(tool, path)
            if got != expected:
                failures.append(f"{name}: read {got}\n expected {expected}")
            else:
                print(f"{name}: {got}")
        if shutil.which("soffice") is None:
            print("no soffice: the formula's result saved by Calc is not checked")
        else:
            out = os.path.join(folder, "calc")
            run_calc(folder, "en_US.UTF-8",
                     ["--convert-to", "xlsx", "--outdir", out, os.path.join(folder, "formula.xlsx")])
            got = read_workbook(tool, os.path.join(out, "formula.xlsx"))
            expected = EXPECTED + [(4, ["Képlettel", "2000000", "", "", ""], "TNTTT")]
            if got != expected:
                failures.append(f"formula saved by Calc: read {got}\n expected {expected}")
            else:
                print(f"formula saved by Calc: {got}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
