# SPDX-License-Identifier: GPL-3.0-or-later
"""The companion, as the spreadsheet checks run it."""

import os
import subprocess
import sys


def run(cli, *args, cwd):
    """Runs valdorinka-cli with `args` in the folder `cwd`, which also holds
    its settings; its standard output, or the end of the check when it fails."""
    result = subprocess.run([cli, *args], cwd=cwd, capture_output=True, text=True,
                            env=dict(os.environ, XDG_CONFIG_HOME=cwd))
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {result.returncode}: {result.stderr}")
    return result.stdout
