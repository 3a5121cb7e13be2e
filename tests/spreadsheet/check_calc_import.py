#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A sheet typed in LibreOffice Calc, saved as CSV by Calc, imported by the companion.

    check_calc_import.py VALDORINKA_CLI

The sheet is a flat ODS file with typed cells: texts, numbers in Calc's
default format, with digit groups, as a percentage and with " Ft", dates shown
as 2023-03-15 and, under Hungarian settings, in the locale's own date format.
Calc headless saves it as CSV with the defaults of its dialog (comma, UTF-8)
under an English and a Hungarian locale, and with the semicolon a Hungarian
user picks; each CSV is imported and the holdings exported again must be the
typed ones. A CSV in Calc's 8-bit default character set must be refused with
its encoding named. Exits 77 (a skipped test) when soffice is missing.
"""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

from headless_calc import run_calc

TITLES = ["Megnevezés", "Névérték", "Kamat", "Hó", "Indul"]

# (name, face value, its style, interest, its style, months, start, its style),
# and the five cell texts that the register holds after the import.
ROWS = [
    (("Állampapír 2024/A", 1000000, None, 5.25, None, 12, "2024-01-15", "iso"),
     ["Állampapír 2024/A", "1\u00a0000\u00a0000", "5,25", "12", "2024.01.15"]),
    (("Név, vesszővel", 2000000000, "groups", 0.08, "percent", 12, "2023-03-15", "iso"),
     ["Név, vesszővel", "2\u00a0000\u00a0000\u00a0000", "8,00", "12", "2023.03.15"]),
    (("=1+1", 3000000, "forints", 3, None, 6, "2024-03-01", "iso"),
     ["'=1+1", "3\u00a0000\u00a0000", "3,00", "6", "2024.03.01"]),
]
# Under a Hungarian locale a date in the locale's format too.
HUNGARIAN_ROW = (("Bankbetét", 500000, "groups", 4.5, None, 6, "2024-06-01", "hungarian"),
                 ["Bankbetét", "500\u00a0000", "4,50", "6", "2024.06.01"])

STYLES = """
  <number:date-style style:name="Niso">
   <number:year number:style="long"/><number:text>-</number:text>
   <number:month number:style="long"/><number:text>-</number:text>
   <number:day number:style="long"/>
  </number:date-style>
  <number:date-style style:name="Nhungarian">
   <number:year number:style="long"/><number:text>. </number:text>
   <number:month number:style="long"/><number:text>. </number:text>
   <number:day number:style="long"/><number:text>.</number:text>
  </number:date-style>
  <number:number-style style:name="Ngroups">
   <number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/>
  </number:number-style>
  <number:number-style style:name="Nforints">
   <number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/>
   <number:text> Ft</number:text>
  </number:number-style>
  <number:percentage-style style:name="Npercent">
   <number:number number:decimal-places="2" number:min-integer-digits="1"/>
   <number:text>%</number:text>
  </number:percentage-style>
  <style:style style:name="iso" style:family="table-cell" style:data-style-name="Niso"/>
  <style:style style:name="hungarian" style:family="table-cell" style:data-style-name="Nhungarian"/>
  <style:style style:name="groups" style:family="table-cell" style:data-style-name="Ngroups"/>
  <style:style style:name="forints" style:family="table-cell" style:data-style-name="Nforints"/>
  <style:style style:name="percent" style:family="table-cell" style:data-style-name="Npercent"/>
"""


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def cell(kind, value, style=None):
    styled = f' table:style-name="{style}"' if style else ""
    if kind == "string":
        return (f'<table:table-cell office:value-type="string"{styled}>'
                f"<text:p>{escape(value)}</text:p></table:table-cell>")
    if kind == "date":
        return (f'<table:table-cell office:value-type="date" office:date-value="{value}"'
                f"{styled}/>")
    if style == "percent":
        return (f'<table:table-cell office:value-type="percentage" office:value="{value}"'
                f"{styled}/>")
    return f'<table:table-cell office:value-type="float" office:value="{value}"{styled}/>'


def sheet(rows):
    lines = ["<table:table-row>" + "".join(cell("string", t) for t in TITLES) + "</table:table-row>"]
    for (name, face, face_style, interest, interest_style, months, start, start_style), _ in rows:
        lines.append("<table:table-row>" + cell("string", name) +
                     cell("float", face, face_style) + cell("float", interest, interest_style) +
                     cell("float", months) + cell("date", start, start_style) +
                     "</table:table-row>")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>{STYLES} </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Munkalap1">
  {chr(10).join(lines)}
 </table:table></office:spreadsheet></office:body>
</office:document>
"""


def write_sheet(folder, rows):
    fods = os.path.join(folder, "sheet.fods")
    with open(fods, "w", encoding="utf-8") as f:
        f.write(sheet(rows))
    return fods


def save_as_csv(fods, folder, language, filter_options=None):
    """The CSV that Calc writes for the sheet, as bytes."""
    out = os.path.join(folder, f"out-{language}-{filter_options}")
    target = "csv" + (f":Text - txt - csv (StarCalc):{filter_options}" if filter_options else "")
    run_calc(folder, language, ["--convert-to", target, "--outdir", out, fods])
    with open(os.path.join(out, "sheet.csv"), "rb") as f:
        return f.read()


def holdings_after_import(cli, csv_bytes, folder):
    """The five typed cell texts of each holding, or the companion's refusal."""
    source = os.path.join(folder, "calc.csv")
    target = os.path.join(folder, "calc.dat")
    with open(source, "wb") as f:
        f.write(csv_bytes)
    if os.path.exists(target):
        os.remove(target)
    env = dict(os.environ, XDG_CONFIG_HOME=folder)
    imported = subprocess.run([cli, "import", source, target], capture_output=True, text=True,
                              env=env)
    if imported.returncode != 0:
        return f"import refused: {imported.stderr.strip()}"
    exported = subprocess.run([cli, "export", target], capture_output=True, text=True, env=env,
                              check=True)
    lines = list(csv.reader(io.StringIO(exported.stdout, newline=""), delimiter=";"))
    return [line[:5] for line in lines[1:]]


def main():
    cli = sys.argv[1]
    if shutil.which("soffice") is None:
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        # Calc's CSV dialog offers a comma, double quotes and the system's
        # character set (UTF-8 on a Debian desktop); the language of the sheet
        # decides the numbers and dates. A Hungarian user picks the semicolon.
        for language, filter_options, what in (
                ("en_US.UTF-8", "44,34,76,1,,1033", "English, the dialog's defaults"),
                ("hu_HU.UTF-8", "44,34,76,1,,1038", "Hungarian, the dialog's defaults"),
                ("hu_HU.UTF-8", "59,34,76,1,,1038", "Hungarian, semicolon")):
            rows = ROWS + ([HUNGARIAN_ROW] if language.startswith("hu") else [])
            written = save_as_csv(write_sheet(folder, rows), folder, language, filter_options)
            got = holdings_after_import(cli, written, folder)
            expected = [texts for _, texts in rows]
            if got != expected:
                failures.append(f"{what}: Calc wrote\n{written.decode('utf-8', 'replace')}"
                                f"the register holds {got}\n expected {expected}")
            else:
                print(f"{what}: Calc wrote\n{written.decode('utf-8')}", end="")
        # Without any options headless Calc writes the locale's 8-bit character
        # set, here (no such locale installed) Windows-1252, with "?" for "ő":
        # the import must name the encoding instead of storing a wrong name.
        # (Where the locale is installed, it is UTF-8 and must import.)
        written = save_as_csv(write_sheet(folder, ROWS), folder, "en_US.UTF-8")
        got = holdings_after_import(cli, written, folder)
        try:
            written.decode("utf-8")
            refusal_expected = False
        except UnicodeDecodeError:
            refusal_expected = True
        if refusal_expected and "nem UTF-8 kódolású" not in got:
            failures.append(f"8-bit CSV: {got}")
        elif not refusal_expected and got != [texts for _, texts in ROWS]:
            failures.append(f"CSV without options: {written!r}: {got}")
        else:
            print(f"CSV without options: {got}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
