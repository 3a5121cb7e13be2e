# SPDX-License-Identifier: GPL-3.0-or-later
"""LibreOffice Calc headless, as the spreadsheet checks run it."""

import os
import subprocess

# Calc keeps the results stored beside a workbook's formulas unless told to
# compute them on load: a check of the formulas must see what they compute.
RECALCULATE_ON_LOAD = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
 xmlns:xs="http://www.w3.org/2001/XMLSchema"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode"
 oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode"
 oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def run_calc(folder, language, arguments):
    """Runs soffice --headless with `arguments` under the locale `language`,
    with a profile of its own in `folder` for each locale, which recalculates
    every formula of a file it opens."""
    profile = os.path.join(folder, f"profile-{language}")
    settings = os.path.join(profile, "user", "registrymodifications.xcu")
    if not os.path.exists(settings):
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w", encoding="utf-8") as f:
            f.write(RECALCULATE_ON_LOAD)
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{profile}",
                    *arguments],
                   check=True, capture_output=True, timeout=120,
                   env=dict(os.environ, LANG=language, LC_ALL=language, HOME=folder))
