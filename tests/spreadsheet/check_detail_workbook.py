#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The workbook of a register with details as openpyxl reads it.

    check_detail_workbook.py DETAILED_WORKBOOK

DETAILED_WORKBOOK writes the register of tests/cli/DetailedRegister.h as a
workbook. The five details must follow "Kifizetés": text cells (also those
that look like formulas), the tax the fraction of its percentage shown with
two decimals, like the interest, empty cells for a holding without details;
the table and its autofilter span them. Exits 77 (a skipped test) when
openpyxl is missing.
"""

import os
import subprocess
import sys
import tempfile

TITLES = ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul", "Lejár", "Hozam", "Kifizetés",
          "Fajta", "Bank", "Tulajdonos", "Adó", "Megjegyzés"]
# Columns I to M of the holdings' lines, in the register's order.
DETAILS = [
    ("Betét", "OTP", "Anna", None, 'Ωmega; "idézve"'),
    ("Betét", "OTP", "Anna", None, None),
    (None, None, None, None, None),
    ("Állampapír", "Magyar Államkincstár", "Anna", None, "@kamatfizetés évente"),
    ("Betét", "=Erste", "+Béla", None, "-"),
    ("Kötvény", None, "Anna", 0.28, "'idézett"),
    ("Betét", None, None, None, None),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def main():
    try:
        import openpyxl
    except ImportError:
        return 77
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "details.xlsx")
        subprocess.run([sys.argv[1], path], check=True)
        sheet = openpyxl.load_workbook(path)["Nyilvántartás"]
        check([c.value for c in sheet[1]] == TITLES, f"titles {[c.value for c in sheet[1]]}")
        check(all(c.font.b for c in sheet[1]), "bold titles")
        last = len(DETAILS) + 1
        table = sheet.tables["Tetelek"] if "Tetelek" in sheet.tables else None
        check(table is not None and table.ref == f"A1:M{last}"
              and table.autoFilter.ref == f"A1:M{last}",
              f"table {table.ref if table else None}")
        for r, expected in enumerate(DETAILS, start=2):
            cells = sheet[r][8:13]
            check([c.value for c in cells] == list(expected),
                  f"details in row {r}: {[c.value for c in cells]}")
            for cell, value in zip(cells, expected):
                if isinstance(value, str):
                    check(cell.data_type == "s", f"text at {cell.coordinate}: {cell.data_type}")
                elif value is not None:
                    check(cell.data_type == "n" and cell.number_format == "0.00%",
                          f"number at {cell.coordinate}: {cell.number_format}")
        check(sheet.max_row == last, f"{sheet.max_row} rows: something under the holdings")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
