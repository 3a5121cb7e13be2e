# SPDX-License-Identifier: GPL-3.0-or-later
"""LibreOffice Calc headless, as the spreadsheet checks run it."""

import os
import subprocess


def run_calc(folder, language, arguments):
    """Runs soffice --headless with `arguments` under the locale `language`,
    with a profile of its own in `folder` for each locale."""
    subprocess.run(["soffice", "--headless",
                    f"-env:UserInstallation=file://{folder}/profile-{language}", *arguments],
                   check=True, capture_output=True, timeout=120,
                   env=dict(os.environ, LANG=language, LC_ALL=language, HOME=folder))
