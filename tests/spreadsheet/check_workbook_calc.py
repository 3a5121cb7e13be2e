#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A register typed by hand, saved by LibreOffice Calc as .xlsx and .ods, read back.

    check_workbook_calc.py VALDORINKA_WORKBOOK_RECORDS

tests/data/register.fods is a flat ODS sheet with digit groups, percentages,
dates, accents, a text in two styles, an empty row and a formula, after a
sheet of notes. Calc headless converts it to .xlsx and to .ods; the reader's
records of both must be the sheet's texts in the table's forms, from the
register's sheet. The flat file itself must be refused, saying what it is.
Exits 77 (a skipped test) when soffice is missing.
"""

import os
import shutil
import sys
import tempfile

from headless_calc import run_calc
from read_workbook import places, read_workbook

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "register.fods")

EXPECTED = [
    (1, ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul", "Megjegyzés", "Kamatösszeg"],
     "TTTTTTT"),
    (2, ["Állampapír ő ű", "1000000", "5.25%", "12", "2024-01-15", "", ""], "TNNNTTT"),
    (4, ["Betét, ősz", "250000", "4.75%", "6", "2023-03-15", "hűség", ""], "TNNNTTT"),
    (5, ["Kötvény", "2000000", "7", "36", "2022-12-31", "", "140000"], "TNNNTTN"),
]


def main():
    tool = sys.argv[1]
    if shutil.which("soffice") is None:
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for extension in ("xlsx", "ods"):
            out = os.path.join(folder, extension)
            run_calc(folder, "en_US.UTF-8", ["--convert-to", extension, "--outdir", out, SOURCE])
            converted = os.path.join(out, "register." + extension)
            got = read_workbook(tool, converted)
            if got != EXPECTED:
                failures.append(f"{extension}: read {got}\n expected {EXPECTED}")
                continue
            where = places(tool, converted)
            if where[7 + 2] != "Nyilvántartás!C2" or len(where) != 4 * 7:
                failures.append(f"{extension}: places {where}")
                continue
            print(f"{extension}: {got}")
        refusal = read_workbook(tool, SOURCE)
        if not (isinstance(refusal, str) and "(.fods)" in refusal and
                "Mentse .xlsx vagy .ods formában" in refusal):
            failures.append(f"fods: {refusal}")
        else:
            print(f"fods: {refusal}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
