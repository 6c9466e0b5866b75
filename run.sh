#!/usr/bin/env bash
# Starts Runvane (runvane.exe under Wine) on the bundled sample machine, a
# 64-bit Windows 10 workstation. With a display the window opens for you;
# without one it runs under Xvfb, prints the summary line and the four lists
# read from the window, saves a screenshot and closes the window again.
# Give another sample folder as argument (samples/NAME).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh win32 >/dev/null
# The host tool that tells which files a scan of the sample probes.
bash scripts/build.sh host runvane-e2e-facts >/dev/null
exec scripts/e2e/show.sh "${1:-samples/win10-x64}"
