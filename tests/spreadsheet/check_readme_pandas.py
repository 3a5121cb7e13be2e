#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's pandas lines, run on the three exports of a register.

    check_readme_pandas.py VALDORINKA_CLI README.md

The lines are taken from the README's section on spreadsheets: the workbook's
holdings and totals (pd.read_excel), the cell-text CSV (pd.read_csv with
sep=";") and the plain CSV (pd.read_csv). A register of 50 holdings with
details is imported into a register file of our own and exported in each form
under the file name that its line reads; each line is run as it stands, and
every value of every holding must be the register's (the cell texts of the
companion's export), typed: whole numbers, dates, the interest and the tax
as fractions from the workbook and as percentages from the CSVs, NaN for an
empty detail. The sums must be the companion's totals. Exits 77 (a skipped
test) when pandas or openpyxl is missing.
"""

import csv
import importlib.util
import io
import math
import os
import random
import re
import sys
import tempfile
from datetime import date

from companion import run

TITLES = ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul", "Lejár", "Hozam", "Kifizetés",
          "Fajta", "Bank", "Tulajdonos", "Adó", "Megjegyzés"]
MONEY = ["Névérték", "Hozam", "Kifizetés"]
DATES = ["Indul", "Lejár"]
PERCENTS = ["Kamat", "Adó"]
TEXTS = ["Megnevezés", "Fajta", "Bank", "Tulajdonos", "Megjegyzés"]
TAX = 15  # the register's interest tax, for the holdings without their own
NBSP = "\u00a0"
# The totals window's captions, as the companion's totals and the workbook's
# totals sheet write them.
CAPTIONS = ["Tételek száma:", "Összes alaptőke:", "Ősszes hozam:", "Összes kifizetés:"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def readme_lines(readme):
    """The pandas lines of the spreadsheet section, by the form they read:
    (variable, expression, file name)."""
    text = open(readme, encoding="utf-8").read()
    section = text[text.index("## Working with spreadsheets"):]
    section = section[:section.index("\n## ", 1)]
    lines = {}
    for variable, expression in re.findall(r"^    (\w+) = (pd\.read_\w+\(.*)$", section, re.M):
        name = re.match(r'pd\.read_\w+\("([^"]+)"', expression).group(1)
        if expression.startswith("pd.read_excel("):
            form = "totals" if '"Összesítés"' in expression else "workbook"
        else:
            form = "cell texts" if 'sep=";"' in expression else "plain"
        if form in lines:
            sys.exit(f"README: two lines read the {form}: {lines[form][1]} / {expression}")
        lines[form] = (variable, expression, name)
    if sorted(lines) != ["cell texts", "plain", "totals", "workbook"]:
        sys.exit(f"README: the pandas lines found: {lines}")
    if lines["workbook"][2] != lines["totals"][2]:
        sys.exit("README: the workbook's two lines read two files")
    return lines


def some_holdings():
    """50 holdings as the cell texts of the grid (with details for most), the
    edges of each column among them: the largest face value, 0 and 100 %, 0
    and 255 months, the first day that spreadsheets number alike. No text
    begins with a character that the formula guard of the CSV forms writes
    "'" before, so that every form holds the texts as they are."""
    rng = random.Random(20240115)
    names = ["Állampapír 2024/A", "Név, vesszővel", 'Idézett "név"', "Pontosvessző; itt",
             "Ωmega kötvény", "2025", "Fűzfa utca betét"]
    banks = ["OTP", "Erste", "K&H", "Magyar Államkincstár", "Raiffeisen, Budapest"]
    holdings = []
    for i in range(50):
        face = [1, 2147483647, 2000000000][i] if i < 3 else rng.randrange(10000, 50000000)
        interest = [0, 10000, 525][i] if i < 3 else rng.randrange(1, 1500)
        months = [0, 255, 12][i] if i < 3 else rng.choice([1, 3, 6, 12, 18, 24, 36, 60, 120])
        start = date(1900, 3, 1) if i == 0 else date(rng.randrange(1990, 2040),
                                                     rng.randrange(1, 13), rng.randrange(1, 29))
        row = {
            "Megnevezés": names[i] if i < len(names) else f"Tétel {i + 1:02d}",
            "Névérték": f"{face:,}".replace(",", NBSP),
            "Kamat": f"{interest // 100},{interest % 100:02d}",
            "Hó": str(months),
            "Indul": start.strftime("%Y.%m.%d"),
        }
        if i % 5 != 4:
            tax = rng.choice(["", "", "0,00", "15,00", "28,00"])
            row.update({
                "Fajta": rng.choice(["Betét", "Állampapír", "Kötvény", "Egyéb"]),
                "Bank": rng.choice(banks),
                "Tulajdonos": rng.choice(["Anna", "Béla", ""]),
                "Adó": tax,
                "Megjegyzés": rng.choice(["", "", "évente fizet", "lejáratkor; megújítható"]),
            })
        holdings.append(row)
    return holdings


def the_register(cli, folder, holdings, lines):
    """Imports the holdings, writes the three exports under the README's
    names, and returns the register's lines as the cell-text export gives
    them and the companion's four totals."""
    typed = io.StringIO(newline="")
    writer = csv.writer(typed, delimiter=";", lineterminator="\r\n")
    writer.writerow(TITLES[:5] + TITLES[8:])
    for row in holdings:
        writer.writerow([row.get(title, "") for title in TITLES[:5] + TITLES[8:]])
    with open(os.path.join(folder, "typed.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(typed.getvalue())
    run(cli, "import", "typed.csv", "reg.vny", cwd=folder)
    tax = ["--tax", str(TAX)]
    run(cli, "export", "reg.vny", *tax, "--output", lines["workbook"][2], cwd=folder)
    run(cli, "export", "reg.vny", *tax, "--output", lines["cell texts"][2], cwd=folder)
    run(cli, "export", "reg.vny", *tax, "--plain", "--output", lines["plain"][2], cwd=folder)
    register = list(csv.DictReader(io.StringIO(run(cli, "export", "reg.vny", *tax, cwd=folder),
                                               newline=""), delimiter=";"))
    totals = {}
    for line in run(cli, "totals", "reg.vny", *tax, cwd=folder).splitlines():
        caption, _, value = line.partition(": ")
        if caption + ":" in CAPTIONS:
            totals[caption + ":"] = int(re.sub(r"[^0-9]", "", value))
    if list(totals) != CAPTIONS:
        sys.exit(f"totals: {totals}")
    return register, totals


def hundredths(text):
    whole, _, cents = text.partition(",")
    return int(whole) * 100 + int(cents)


def expected_value(title, text, workbook):
    """What pandas is to give for the cell text `text` of the column `title`."""
    if text == "":
        return None
    if title in MONEY or title == "Hó":
        return int(text.replace(NBSP, ""))
    if title in PERCENTS:
        # The workbook's percent cell holds the fraction, a CSV the percentage.
        return hundredths(text) / (10000 if workbook else 100)
    if title in DATES:
        return date(*map(int, text.split(".")))
    return text


def check_frame(what, frame, register, workbook):
    if list(frame.columns) != TITLES or len(frame) != len(register):
        check(False, f"{what}: {len(frame)} lines of {list(frame.columns)}")
        return
    for title in MONEY + ["Hó"]:
        check(str(frame[title].dtype) == "int64", f"{what}: {title} is {frame[title].dtype}")
    for title in DATES:
        check(str(frame[title].dtype).startswith("datetime64"),
              f"{what}: {title} is {frame[title].dtype}")
    for index, row in enumerate(register):
        for title in TITLES:
            value = frame[title].iloc[index]
            expected = expected_value(title, row[title], workbook)
            if expected is None:
                right = isinstance(value, float) and math.isnan(value)
            elif title in DATES:
                right = hasattr(value, "date") and value.date() == expected
            elif title in TEXTS:
                right = isinstance(value, str) and value == expected
            else:
                right = value == expected
            check(right,
                  f"{what}: line {index + 2}, {title}: {value!r}, the register has {row[title]!r}")


def check_sums(what, frame, totals):
    for title, caption in (("Névérték", "Összes alaptőke:"), ("Hozam", "Ősszes hozam:"),
                           ("Kifizetés", "Összes kifizetés:")):
        check(frame[title].sum() == totals[caption],
              f"{what}: {title} sums to {frame[title].sum()}, the totals say {totals[caption]}")


def check_workbook_arithmetic(frame):
    """The fraction multiplies: face value × interest × months / 12, taxed at
    the holding's own rate or the register's, is the yield to the forint."""
    tax = frame["Adó"].fillna(TAX / 100)
    gross = frame["Névérték"] * frame["Kamat"] * frame["Hó"] / 12 * (1 - tax)
    worst = (gross - frame["Hozam"]).abs().max()
    check(worst <= 0.5 + 1e-6, f"workbook: the yield from the fractions is {worst} forints off")


def main():
    cli, readme = sys.argv[1], sys.argv[2]
    # pandas reads the workbook with openpyxl.
    if importlib.util.find_spec("openpyxl") is None:
        return 77
    try:
        import pandas as pd
    except ImportError:
        return 77
    lines = readme_lines(readme)
    holdings = some_holdings()
    with tempfile.TemporaryDirectory() as folder:
        register, totals = the_register(cli, folder, holdings, lines)
        # The import kept what was typed: the register is the one made here.
        check(len(register) == len(holdings), f"{len(register)} holdings imported")
        for row, typed in zip(register, holdings):
            check(all(row[title] == typed.get(title, "") for title in TITLES[:5] + TITLES[8:]),
                  f"imported {row}, typed {typed}")
        check(totals["Tételek száma:"] == len(holdings), f"totals {totals}")

        # Each line as a user runs it, in the folder of the exports.
        frames = {}
        here = os.getcwd()
        os.chdir(folder)
        try:
            for form, (variable, expression, _) in lines.items():
                scope = {"pd": pd}
                exec(f"{variable} = {expression}", scope)
                frames[form] = scope[variable]
        finally:
            os.chdir(here)
        for form in ("workbook", "cell texts", "plain"):
            check_frame(form, frames[form], register, workbook=form == "workbook")
            check_sums(form, frames[form], totals)
        check_workbook_arithmetic(frames["workbook"])
        stored = frames["totals"]
        check(dict(stored) == totals, f"the workbook's totals {dict(stored)}, the totals {totals}")
    for failure in failures[:40]:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
