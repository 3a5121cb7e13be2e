# SPDX-License-Identifier: GPL-3.0-or-later
"""The workbook reader's records of a file, as valdorinka_workbook_records prints them."""

import json
import subprocess


def read_workbook(tool, path):
    """The records of the workbook at `path` as (line, fields, kinds) tuples, kinds a
    string of T (text) and N (number); or the refusal's text."""
    printed = subprocess.run([tool, path], capture_output=True, text=True, check=True).stdout
    lines = [json.loads(line) for line in printed.splitlines()]
    if lines and "refusal" in lines[0]:
        return lines[0]["refusal"]
    for line in lines:
        assert len(line["fields"]) == len(line["kinds"]) == len(line["places"]), line
    return [(line["line"], line["fields"], line["kinds"]) for line in lines]


def places(tool, path):
    """The places of every field of the workbook's records, in their order."""
    printed = subprocess.run([tool, path], capture_output=True, text=True, check=True).stdout
    return [place for line in printed.splitlines() for place in json.loads(line)["places"]]
